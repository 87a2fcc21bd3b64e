// The program says what happened: no design for a water nobody entered, no claim the program
// cannot back. Driven through the whole program as the engineer meets it.
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/product_selection.h"
#include "core/design/product_work.h"
#include "core/water/carbonate.h"
#include "core/water/streams.h"
#include "dialogs/chemicals_window.h"
#include "dialogs/flows_window.h"
#include "platform/core/fixed_text.h"
#include "tests/shell/whole_program.h"
#include "tools/graph_charts.h"
#include "tools/optimize_window.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {
class StatedResults : public WholeProgram {
  protected:
    int BoxesTitled(const std::string& title) const {
        return static_cast<int>(std::count_if(boxes.shown().begin(), boxes.shown().end(),
                                              [&](const auto& b) { return b.title == title; }));
    }
    // Answers every box OK from here on, up to n of them.
    void AnswerOk(int n) {
        for (int i = 0; i < n; ++i)
            boxes.answer(MsgResult::OK);
    }
    bool AppliedFeedIsEmpty() const {
        return GetStreamTDS(AppliedFeedStream) == 0 && GetStreamTDS(RawFeedStream) == 0 &&
               Projects[0].StreamCopy[0].IonConc == IonArray{};
    }
};
} // namespace

// The feed window shows a small balanced water for an empty analysis; another window that needs
// the applied feed must not take it for the engineer's water.
TEST_F(StatedResults, PlaceholderWaterIsNeverAppliedByAnotherWindow) {
    const char* commands[] = {"menuSpecifyFlowRates", "menuAnalyticalChemical", "menuGraphs",
                              "menuResultsConc", "menuView"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
        Menu("menuFileNew");
        ASSERT_FALSE(State.FeedApplied);
        boxes.clear();
        AnswerOk(6);
        Menu(command);
        EXPECT_GE(BoxesTitled("Please enter Feedwater!"), 1);
        EXPECT_FALSE(State.FeedApplied);
        EXPECT_TRUE(AppliedFeedIsEmpty());
        EXPECT_TRUE(Feed().isShown());
        // The window still shows the placeholder for the engineer to start from.
        EXPECT_EQ(Cell(IonNa, 0), "1.00");
        EXPECT_EQ(Cell(IonCl, 0), "1.54");
        boxes.clear();
    }
}

// What the engineer typed is applied by another window; the placeholder applied from the feed
// window's own OK is the engineer's choice.
TEST_F(StatedResults, EnteredWaterAndThePlaceholderAcceptedWithOkAreApplied) {
    TypeIon(IonCa, 0, "40.08");
    TypeIon(IonCl, 0, "72.44");
    AnswerOk(2);
    Menu("menuSpecifyFlowRates");
    EXPECT_EQ(BoxesTitled("Please enter Feedwater!"), 0);
    EXPECT_TRUE(State.FeedApplied);
    EXPECT_DOUBLE_EQ(Streams[AppliedFeedStream].IonConc[IonCa], 40.08);

    Menu("menuFileNew");
    boxes.clear();
    Menu("menuSpecifyFeed");
    Feed().btnOk->click();
    Flush();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(State.FeedApplied);
    EXPECT_DOUBLE_EQ(Streams[AppliedFeedStream].IonConc[IonNa], 1.0);
}

namespace {
struct BalanceCase {
    const char* how;
    int ion; // the one ion typed, in meq/l, over the start-up water
    const char* meq;
    bool pressBalance; // else OK balances it (error above 5 %) with message 11
    const char* markedRow;
    const char* note;
};
} // namespace

// Start-up water Na 0.0435, Cl 0.0434, HCO3 0.0002 meq/l. Cl 1.5 meq/l: Na becomes 1.5002,
// (1.5002 - 0.0435) x 22.99 = 33.49 mg/l. Ca 2 meq/l: Cl becomes 2.0433,
// (2.0433 - 0.0434) x 35.45 = 70.90 mg/l.
TEST_F(StatedResults, BalancingReachesTheReport) {
    const BalanceCase cases[] = {
        {"Balance button", IonCl, "1.5", true, "Sodium **", "Feed water Balanced with 33.5 ppm Na"},
        {"OK", IonCa, "2", false, "Chloride **", "Feed water Balanced with 70.9 ppm Cl"},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.how);
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
        Menu("menuFileNew");
        Menu("menuSpecifyFeed");
        boxes.clear();
        TypeIon(c.ion, 1, c.meq);
        if (c.pressBalance)
            Feed().btnBalance->click();
        else
            boxes.answer(MsgResult::OK); // message 11
        Feed().btnOk->click();
        Flush();
        ASSERT_TRUE(State.FeedApplied);
        const std::vector<std::string> lines = ReportLines();
        EXPECT_TRUE(HasLineStarting(lines, c.markedRow));
        EXPECT_EQ(LineStarting(lines, "Feed water Balanced"),
                  c.note + std::string(80 - std::string(c.note).size(), ' '));
        EXPECT_EQ(boxes.unanswered(), 0u);
        boxes.clear();
    }
    // A new project forgets the balancing.
    boxes.answer(MsgResult::No);
    Menu("menuFileNew");
    Menu("menuSpecifyFeed");
    EnterFeed({{IonNa, "23"}, {IonCl, "35.45"}}, "7.0");
    const std::vector<std::string> lines = ReportLines();
    EXPECT_FALSE(HasLineStarting(lines, "Feed water Balanced"));
    EXPECT_FALSE(HasLineStarting(lines, "Sodium **"));
}

namespace {
// Soft water without bicarbonate at pH 7.0: the concentrate pH reads 7.0 whatever the acid.
const std::vector<std::pair<int, const char*>> NoBicarbonate{
    {IonNa, "230"}, {IonCl, "354.5"}, {IonHCO3, "0"}};
} // namespace

// Sulfuric acid with "set concentrate pH" 6.5 doses down to feed pH 2.0 and the concentrate
// stays at 7.0: the engineer is told once for the change, and the product window and the report
// say the target was not reached and where the acid stops.
TEST_F(StatedResults, UnreachableAcidTargetIsNotReportedAsMet) {
    EnterFeed(NoBicarbonate, "7.0");
    Menu("menuAnalyticalChemical");
    dlgChemicals& w = forms::Get<dlgChemicals>();
    ASSERT_TRUE(w.isShown());
    NewUserAction();
    w.rbAcid[1]->click();
    NewUserAction();
    w.rbPH[2]->click(); // the default 7.5 is met
    EXPECT_TRUE(boxes.shown().empty());

    NewUserAction();
    boxes.answer(MsgResult::OK);
    w.txtPH->setText("6.5");
    Leave(w.txtPH);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The concentrate pH of 6.5 cannot be reached with acid. The "
                                     "acid stops at a feed pH of 2.0.");
    EXPECT_NEAR(GetStreamPH(TreatedFeedStream), 2.0, 1e-9);
    EXPECT_GE(GetStreamPH(ConcentrateStream), 6.95);
    EXPECT_NE(w.lblStatus->text().toStdString().find(
                  "Target NOT reached: the acid stops at a feed pH of 2.0."),
              std::string::npos)
        << w.lblStatus->text().toStdString();
    // The status fits its label, also in its longest form: a product unfit at this recovery,
    // with the longest name in the list, and the acid note.
    EXPECT_LE(w.lblStatus->heightForWidth(w.lblStatus->width()), w.lblStatus->height());
    ProductStatusInput longest;
    longest.Project = &Projects[0];
    for (const ProductWork& product : ProductWorkList)
        if (product.Name.size() > longest.ProductName.size()) longest.ProductName = product.Name;
    longest.ProductOK = false;
    longest.AcidNote = AcidTargetMissedStatus(LastAcidControl);
    const QString shown = w.lblStatus->text();
    w.lblStatus->setText(QString::fromStdString(ComputeProductStatus(longest).Status));
    EXPECT_LE(w.lblStatus->heightForWidth(w.lblStatus->width()), w.lblStatus->height());
    EXPECT_LE(w.lblStatus->parentWidget()->geometry().bottom(), w.centralWidget()->height());
    w.lblStatus->setText(shown);

    boxes.clear();
    // Viewing the report recalculates nothing, so it tells nothing again.
    const std::vector<std::string> lines = ReportLines();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(LineStarting(lines, "pH Control Method:"),
              "pH Control Method:          You specified a concentrate pH of:               6.5");
    EXPECT_EQ(LineStarting(lines, "Target NOT reached:"),
              "Target NOT reached:         The acid stops at a feed pH of:                  2.0");

    // A target the acid reaches says nothing more.
    boxes.clear();
    boxes.answer(MsgResult::OK); // showing the window recalculates: still 6.5
    Menu("menuAnalyticalChemical");
    NewUserAction();
    w.txtPH->setText("7.5");
    Leave(w.txtPH);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(w.lblStatus->text().toStdString().find("Target NOT reached"), std::string::npos);
    EXPECT_FALSE(HasLineStarting(ReportLines(), "Target NOT reached:"));
}

// Feed iron 0.12 mg/l: the product passes its iron limit (mg/l), the concentrate verdict warns
// (saturation): the product window shows the warning with its recommendation.
TEST_F(StatedResults, ProductWindowShowsTheConcentratesWarnings) {
    std::vector<std::pair<int, const char*>> feed = NoBicarbonate;
    feed.push_back({IonFe, "0.12"});
    EnterFeed(feed, "7.0");
    Menu("menuAnalyticalChemical");
    dlgChemicals& w = forms::Get<dlgChemicals>();
    ASSERT_TRUE(ProductOK);
    ASSERT_EQ(WarningCount, 1);
    const std::string status = w.lblStatus->text().toStdString();
    EXPECT_NE(status.find("Recommended FEED Dose"), std::string::npos) << status;
    EXPECT_NE(status.find("1 warning was found. See Warnings for details."), std::string::npos)
        << status;
    EXPECT_TRUE(w.btnWarnings->isVisibleTo(&w));
    EXPECT_LE(w.lblStatus->heightForWidth(w.lblStatus->width()), w.lblStatus->height());
    EXPECT_NE(LineStarting(ReportLines(), "1 warning was found."), "");
}

// A project saved when product 1 had another name: the window names the product the
// calculation uses, today's.
TEST_F(StatedResults, ProductLabelNamesTheProductCalculated) {
    EnterFeed(NoBicarbonate, "7.0");
    // As File > Open leaves it: the data windows closed, the saved record in place.
    UnloadDataForms();
    Projects[0].ProductIndex = 1;
    Projects[0].ProductSnapshot[1].Name = "Product of an older list";
    Menu("menuAnalyticalChemical");
    dlgChemicals& w = forms::Get<dlgChemicals>();
    EXPECT_EQ(w.lblProdName->text().toStdString(), TrimRight(ProductWorkList[1].Name));
    EXPECT_EQ(w.lblProdName->text().toStdString(), "HYX MORVA SC");
    EXPECT_EQ(w.lblStatus->text().toStdString().rfind("HYX MORVA SC at ", 0), 0u);
}

// The report's mark of a maximised recovery holds while the design keeps the recovery the
// search set.
TEST_F(StatedResults, MaximizedRecoveryMarkEndsWithAHandChangeOfRecovery) {
    EnterFeed({{IonCa, "120"},
               {IonMg, "30"},
               {IonNa, "150"},
               {IonK, "5"},
               {IonHCO3, "300"},
               {IonCl, "250"},
               {IonSO4, "150"},
               {IonSiO2, "20"}},
              "7.8");
    ASSERT_TRUE(boxes.shown().empty());
    boxes.answer(MsgResult::OK); // "Maximize Recovery ... OK/Cancel"
    Menu("menuAnalyticalOptimize");
    dlgOptimize* search = forms::Find<dlgOptimize>();
    ASSERT_NE(search, nullptr);
    const double found = Projects[0].SysRecoveryPct;
    ASSERT_NE(found, 75.0);
    search->btnOK->click();
    Flush();
    const std::string mark = "Maximized Recovery is Used!";
    EXPECT_NE(LineStarting(ReportLines(), "System Information").find(mark), std::string::npos);

    Menu("menuSpecifyFlowRates");
    dlgFlows& flows = forms::Get<dlgFlows>();
    flows.txtSysRecov->setText("75");
    Leave(flows.txtSysRecov);
    flows.btnApply->click();
    Flush();
    ASSERT_EQ(Projects[0].SysRecoveryPct, 75.0);
    EXPECT_EQ(LineStarting(ReportLines(), "System Information").find(mark), std::string::npos);
}

// The quick view's legend names the product with its dose only where the report gives that
// dose as advice: without a feed there is no dose, nor for a product unfit at the design point.
TEST_F(StatedResults, QuickViewLegendGivesNoDoseWhereThereIsNone) {
    for (int i = 0; i < 4; ++i)
        boxes.answer(MsgResult::OK); // the feed asked for, the graphs not completed
    Menu("menuGraphs");
    EXPECT_EQ(graph_charts::SeriesName(0, 1).toStdString(), "None");
    boxes.clear();

    // Brackish water at 99 %: no product is fit for its concentrate.
    Menu("menuFileNew");
    Menu("menuSpecifyFeed");
    boxes.answer(MsgResult::OK); // balanced
    EnterFeed({{IonCa, "120"},
               {IonMg, "30"},
               {IonNa, "150"},
               {IonHCO3, "300"},
               {IonCl, "250"},
               {IonSO4, "150"}},
              "7.8");
    Menu("menuSpecifyFlowRates");
    dlgFlows& flows = forms::Get<dlgFlows>();
    flows.txtSysRecov->setText("99");
    Leave(flows.txtSysRecov);
    flows.btnOk->click();
    Flush();
    boxes.clear();
    ASSERT_EQ(LineStarting(ReportLines(), "Recommended Dose Rates:").find(NoRecommendationText),
              28u);
    Menu("menuGraphs");
    EXPECT_EQ(graph_charts::SeriesName(0, 1).toStdString(), "HYX MORVA SC");
}
