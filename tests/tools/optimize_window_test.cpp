/*
 * Drives the recovery-maximizing window through the shell hooks, using a brackish design whose
 * product limit makes 63 % the first recovery that warns. The fixture's product-selection view
 * stands in for the calculation's last step. It evaluates the product, then records the recovery
 * of each run and whether the wait cursor was up, so each test can check the exact sequence of
 * recoveries the search tried. The tests cover the loaded texts, a full search and its result,
 * placement in the MDI host, reactivation, a warning at the lowest step, a missing feed, cancel,
 * and the new-project hook.
 */
#include "tools/optimize_window.h"

#include "core/design/conc_results.h"
#include "core/design/evaluation.h"
#include "core/design/recalc.h"
#include "core/design/recovery_search.h"
#include "core/common/utilities.h"
#include "reports/report_context.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/recording_views.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/widget_input.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A second top-level window. Showing it and then the optimize window again makes the optimize
// window activate anew.
class OtherWindow : public Form {
  public:
    OtherWindow() : Form(FormKind::TopLevel) {}
};

// The main window's MDI area stand-in.
class Frame : public Form {
  public:
    // Registers its MDI area as the host for hosted forms, so the optimize window opens as a
    // subwindow of it. The test that uses it clears the host afterwards.
    Frame() : Form(FormKind::TopLevel) {
        auto* area = new QMdiArea(this);
        setCentralWidget(area);
        setHostedArea(area);
        setMdiHost(area);
        resize(1000, 700);
    }
};

// The brackish design with product "Test" at 75 % recovery; the product's silica limit set so
// that the first warning comes at 63 % (so the search ends at 62 %). The product-selection
// window, as the calculation reaches it, evaluates the product.
class OptimizeWindow : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        Hooks() = ShellHooks{};
        ReportSourceHooks() = ReportSources{};
        InstallOptimizeWindow();
        // These counters show how often a search unloads the flows and graph windows.
        RegisterDataForm(DataForm::Flows, [this] { ++flowsUnloaded; });
        RegisterDataForm(DataForm::Graph, [this] { ++graphUnloaded; });
        // Whether the results window counts as active decides whether cancelling refreshes it.
        Hooks().ResultsActive = [this] { return resultsActive; };
        Hooks().RefreshResults = [this] { ++resultsRefreshed; };
        // Runs at every recalculation the search makes. It records that run's recovery and whether
        // the wait cursor was up at that moment.
        views.productSelection = [this] {
            EvaluateProduct(Projects[0].ProductIndex);
            recalcs.push_back(Projects[0].SysRecoveryPct);
            const QCursor* cursor = QApplication::overrideCursor();
            waitCursor.push_back(cursor && cursor->shape() == Qt::WaitCursor);
        };
        // A 4-unit feed split into 3 permeate and 1 concentrate, which is 75 % recovery.
        ProjectData& p = Projects[0];
        p.ProductIndex = 1;
        p.FeedFlow = 4;
        p.PermFlow = 3;
        p.ConcFlow = 1;
        p.SysRecoveryPct = 75;
        p.RORecoveryPct = 75;
        SetWorkingFlowsFrom(p);

        double dose = 0, acid = 0;
        int16_t acidIndex = 0;
        // The silica saturations at 62 % and 63 % bracket the limit. With the limit set to their
        // midpoint, 62 % passes and 63 % warns.
        RunAtRecovery(62, dose, acid, acidIndex);
        const double below = SatResult[ScaleSiO2];
        RunAtRecovery(63, dose, acid, acidIndex);
        ProductWorkList[1].Max[ScaleSiO2] = (below + SatResult[ScaleSiO2]) / 2;
        // Back at 75 %, so every test starts from this design and this dose.
        RunAtRecovery(75, dose, acid, acidIndex);
        doseAt75 = Projects[0].FeedDose;
        // Reset after the runs above, so each test starts unmarked and records only its own
        // recalculations.
        RecoveryMaximized = false;
        AtMaxRecovery = true;
        recalcs.clear();
        waitCursor.clear();
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
        RegisterDataForm(DataForm::Flows, nullptr);
        RegisterDataForm(DataForm::Graph, nullptr);
        RecoverySearchHooks() = RecoverySearchWindows{};
        ReportSourceHooks() = ReportSources{};
        Hooks() = ShellHooks{};
    }

    // The main window's command after its question was answered OK.
    dlgOptimize& Start() {
        // Calls the hook the window installed, as the main window's command does.
        Hooks().StartOptimize();
        dlgOptimize* w = forms::Find<dlgOptimize>();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    RecordingViews views;
    std::vector<double> recalcs;
    std::vector<bool> waitCursor;
    double doseAt75 = 0;
    int flowsUnloaded = 0;
    int graphUnloaded = 0;
    bool resultsActive = false;
    int resultsRefreshed = 0;
};
} // namespace

TEST_F(OptimizeWindow, TextsAndButtonsAsLoaded) {
    dlgOptimize& w = forms::Get<dlgOptimize>();
    EXPECT_EQ(w.windowTitle(), "Maximize Recovery");
    EXPECT_EQ(w.btnOptimize->text(), "Go For It!");
    EXPECT_EQ(w.btnOK->text(), "OK/Close");
    EXPECT_EQ(w.btnCancel->text(), "Cancel/Exit/Revert to Old Recovery");
    EXPECT_FALSE(w.btnCancel->isVisibleTo(&w));
    EXPECT_TRUE(w.btnOptimize->isVisibleTo(&w));
    const std::vector<std::pair<QLabel*, std::string>> labels{
        {w.lblCurrRecovery, "Current Recovery"},
        {w.lblCurrChemHYX, "Current Product"},
        {w.lblCurrDose, "Current Dose"},
        {w.lblMaxRecov, "Not calculated"},
        {w.lblMaxChemHYX, "Not calculated"},
        {w.lblMaxDose, "Not calculated"},
        {w.Label2, "You Selected  Recovery "},
        {w.Label3, "ESTIMATED Max Recovery"},
        {w.Label4, "Recovery"},
        {w.Label5, "HYX Product"},
        {w.Label6, "HYX Feed ppm"},
    };
    for (const auto& [label, text] : labels)
        EXPECT_EQ(Text(label), text);
    for (QLabel* band : w.Label1)
        EXPECT_EQ(Text(band), "");
    EXPECT_TRUE(recalcs.empty()); // loading alone searches nothing
}

TEST_F(OptimizeWindow, CommandSearchesAndShowsTheResult) {
    dlgOptimize& w = Start();

    // The coarse steps up to the first warning at 65 %, then the band 60..65 %.
    EXPECT_EQ(recalcs, (std::vector<double>{10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 60, 61,
                                            62, 63, 62}));
    // Every run happened under the wait cursor, and the cursor is restored once the search ends.
    for (bool wait : waitCursor)
        EXPECT_TRUE(wait);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(Text(w.lblCurrRecovery), "75.00%");
    EXPECT_EQ(Text(w.lblCurrChemHYX), "Test");
    EXPECT_EQ(Text(w.lblCurrDose), FormatPattern(doseAt75, "#,##0.00"));
    EXPECT_EQ(Text(w.lblMaxRecov), "62.00%");
    EXPECT_EQ(Text(w.lblMaxChemHYX), "Test");
    EXPECT_EQ(Text(w.lblMaxDose), FormatPattern(Projects[0].FeedDose, "#,##0.00"));
    EXPECT_NE(Projects[0].FeedDose, doseAt75);

    EXPECT_FALSE(w.btnOptimize->isEnabled());
    EXPECT_TRUE(w.btnOK->isEnabled());
    EXPECT_TRUE(RecoveryMaximized);
    EXPECT_TRUE(AtMaxRecovery);
    EXPECT_TRUE(CurrentReportContext().RecoveryMaximized);
    // The search unloads the graph and flows windows once each.
    EXPECT_EQ(graphUnloaded, 1);
    EXPECT_EQ(flowsUnloaded, 1);
    EXPECT_TRUE(State.FlowsDefined);

    // OK closes; the design stays at the recovery found.
    w.btnOK->click();
    Flush();
    EXPECT_FALSE(forms::IsLoaded<dlgOptimize>());
    EXPECT_EQ(Projects[0].SysRecoveryPct, 62);
    EXPECT_EQ(Projects[0].RecycleFlow, 0);
    EXPECT_TRUE(RecoveryMaximized);
}

TEST_F(OptimizeWindow, OpensInTheMainWindowAtItsPlaceAndSize) {
    Frame& frame = forms::Get<Frame>();
    frame.showForm();
    dlgOptimize& w = Start();
    EXPECT_EQ(w.subWindow()->mdiArea(), frame.hostedArea());
    // Placement goes through pixels, so each expected twips value is round-tripped the same way.
    EXPECT_EQ(w.leftTwips(), PixelsToTwips(TwipsToPixels(200)));
    EXPECT_EQ(w.topTwips(), PixelsToTwips(TwipsToPixels(1200)));
    EXPECT_EQ(w.widthTwips(), PixelsToTwips(TwipsToPixels(7700)));
    EXPECT_EQ(w.heightTwips(), PixelsToTwips(TwipsToPixels(2700)));
    forms::DestroyAll();
    // The MDI host is static. Clearing it keeps later tests from opening inside this frame.
    Form::setMdiHost(nullptr);
}

TEST_F(OptimizeWindow, ActivatedAgainKeepsTheResultOnlyWhileTheDesignIsUnchanged) {
    dlgOptimize& w = Start();
    ASSERT_EQ(Text(w.lblMaxRecov), "62.00%");
    const std::string dose = Text(w.lblMaxDose);
    const size_t runs = recalcs.size();

    // Saved since: the result still describes the design.
    State.ProjectDirty = false;
    forms::Get<OtherWindow>().showForm();
    w.showForm();
    EXPECT_EQ(recalcs.size(), runs); // no second search
    EXPECT_EQ(Text(w.lblCurrRecovery), "62.00%");
    EXPECT_EQ(Text(w.lblMaxRecov), "62.00%");
    EXPECT_EQ(Text(w.lblMaxChemHYX), "Test");
    EXPECT_EQ(Text(w.lblMaxDose), dose);
    // The mark is cleared on reactivation even when the result is kept, and Go For It! is offered
    // again.
    EXPECT_FALSE(RecoveryMaximized);
    EXPECT_TRUE(w.btnOptimize->isEnabled());
    EXPECT_FALSE(w.btnOK->isEnabled());

    // Changed since: not calculated.
    State.ProjectDirty = true;
    forms::Get<OtherWindow>().showForm();
    w.showForm();
    for (QLabel* l : {w.lblMaxRecov, w.lblMaxChemHYX, w.lblMaxDose})
        EXPECT_EQ(Text(l), "Not Calculated");
    EXPECT_EQ(recalcs.size(), runs);

    // Go For It! searches again from the design as it stands.
    w.btnOptimize->click();
    EXPECT_GT(recalcs.size(), runs);
    EXPECT_EQ(Text(w.lblMaxRecov), "62.00%");
    EXPECT_EQ(SavedRecovery, 62);
    EXPECT_TRUE(RecoveryMaximized);
}

TEST_F(OptimizeWindow, WarningAt5ReadsLessThan5Percent) {
    // Even 10 % warns, so the search drops to 5 %, which also warns, and it ends at 4 %.
    ProductWorkList[1].Max[ScaleLSI] = 0.5; // warns at every recovery
    dlgOptimize& w = Start();
    EXPECT_EQ(recalcs, (std::vector<double>{10, 5, 4}));
    EXPECT_EQ(Text(w.lblMaxRecov), "Less than 5%");
    EXPECT_EQ(Text(w.lblMaxChemHYX), "Test");
    EXPECT_EQ(Projects[0].SysRecoveryPct, 4);
    EXPECT_TRUE(RecoveryMaximized);
}

// Without an applied feed nothing is searched: the result stays not calculated and the report
// does not claim a maximised recovery.
TEST_F(OptimizeWindow, NoFeedIsNoResult) {
    // With no feed applied, the command shows exactly one message box and runs no calculation.
    State.FeedApplied = false;
    State.ProjectDirty = true;
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    dlgOptimize& w = Start();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Feedwater is missing!");
    EXPECT_TRUE(recalcs.empty());
    for (QLabel* l : {w.lblMaxRecov, w.lblMaxChemHYX, w.lblMaxDose})
        EXPECT_EQ(Text(l), "Not Calculated");
    EXPECT_FALSE(RecoveryMaximized);
    EXPECT_FALSE(CurrentReportContext().RecoveryMaximized);
    EXPECT_EQ(Projects[0].SysRecoveryPct, 75);
    // OK stays enabled so the window can still be closed.
    EXPECT_TRUE(w.btnOK->isEnabled());
}

TEST_F(OptimizeWindow, CancelRevertsToTheOldRecovery) {
    // With the results window active, reverting must refresh it exactly once.
    resultsActive = true;
    dlgOptimize& w = Start();
    ASSERT_EQ(Projects[0].SysRecoveryPct, 62);
    // From here on, only the recalculations made by the revert are recorded.
    recalcs.clear();
    resultsRefreshed = 0;
    w.btnCancel->click();
    Flush();
    EXPECT_FALSE(forms::IsLoaded<dlgOptimize>());
    EXPECT_EQ(Projects[0].SysRecoveryPct, 75);
    EXPECT_DOUBLE_EQ(Projects[0].FeedFlow, 4);
    EXPECT_DOUBLE_EQ(Projects[0].FeedDose, doseAt75);
    // Reverting recalculates twice at 75 % and restores flow and dose to their values from before
    // the search.
    EXPECT_EQ(recalcs, (std::vector<double>{75, 75}));
    EXPECT_FALSE(RecoveryMaximized);
    EXPECT_EQ(resultsRefreshed, 1);
}

TEST_F(OptimizeWindow, CancelWithoutASearchOnlyCloses) {
    AtMaxRecovery = true; // an activation that does not search
    dlgOptimize& w = forms::Get<dlgOptimize>();
    w.showForm();
    ASSERT_TRUE(recalcs.empty());
    w.btnCancel->click();
    Flush();
    EXPECT_FALSE(forms::IsLoaded<dlgOptimize>());
    EXPECT_TRUE(recalcs.empty());
    EXPECT_EQ(Projects[0].SysRecoveryPct, 75);
}

// The mark belongs to the design the search set: a new or opened project does not carry it.
TEST_F(OptimizeWindow, NewProjectClearsTheMaximisedMark) {
    // InstallOptimizeWindow wraps the NewProjectSetup hook already present. The earlier hook still
    // runs once, and the mark is cleared both globally and in the report context.
    int earlierSetup = 0;
    Hooks() = ShellHooks{};
    Hooks().NewProjectSetup = [&] { ++earlierSetup; };
    InstallOptimizeWindow();
    RecoveryMaximized = true;
    Hooks().NewProjectSetup();
    EXPECT_EQ(earlierSetup, 1);
    EXPECT_FALSE(RecoveryMaximized);
    EXPECT_FALSE(CurrentReportContext().RecoveryMaximized);
}
