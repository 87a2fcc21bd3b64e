// The design changes only when the engineer edits it: viewing, drawing and switching windows
// leave the project record and its changed mark alone, and what a window shows is what it
// will store.
#include "core/water/streams.h"
#include "core/files/water_file.h"
#include "reports/print_dialog.h"
#include "reports/results_window.h"
#include "tests/shell/saved_design.h"
#include "tools/graph_window.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {
using DesignTrust = SavedDesign;

// A click as the window system delivers it (focus and activation first), on the box or
// indicator at the left of the button.
void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

DesignEntry RecycleDesign() {
    DesignEntry d;
    d.Name = "recycle";
    d.Ions = BrackishIons();
    d.Recycle = "25";
    return d;
}

DesignEntry FeedPHDesign() {
    DesignEntry d;
    d.Name = "feedph";
    d.Ions = BrackishIons();
    d.Acid = 1;
    d.PHMode = 1;
    d.Target = "7.00";
    return d;
}
} // namespace

// A recycle of 25 at 75 % system recovery is 60 % RO recovery; the recovery sweep visits
// other recoveries and must hand the design back as it was, with its boxes.
TEST_F(DesignTrust, RecoveryGraphLeavesARecycleDesignAsItWas) {
    EnterDesign(RecycleDesign());
    const ProjectData before = Projects[0];
    ASSERT_NEAR(before.RORecoveryPct, 60, 1e-9);
    const std::string record = Record();

    Menu("menuGraphs");
    dlgGraph& graph = forms::Get<dlgGraph>();
    graph.SSTab1->setCurrentIndex(1);
    graph.btnSettingsOK->click();
    Flush();

    const ProjectData& p = Projects[0];
    EXPECT_DOUBLE_EQ(p.RecycleFlow, before.RecycleFlow);
    EXPECT_DOUBLE_EQ(p.RORecoveryPct, 60);
    EXPECT_DOUBLE_EQ(p.SysRecoveryPct, 75);
    EXPECT_DOUBLE_EQ(p.FeedDose, before.FeedDose);
    EXPECT_TRUE(Record() == record) << "changed:" << Difference(before, p);
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_TRUE(GraphDrawn[1]);
    dlgFlows& flows = forms::Get<dlgFlows>();
    EXPECT_EQ(Text(flows.txtRecycle), "25.0");
    EXPECT_EQ(Text(flows.txtSysRecov), "75");
}

// A target of 7.125 read from a file: the pH sweep's restore must not round it to 7.13.
TEST_F(DesignTrust, FeedPHGraphKeepsTheTargetExactly) {
    EnterDesign(FeedPHDesign());
    dlgChemicals& chem = Chemicals();
    chem.TextFeedPH->setText("7.125"); // not left: the apply takes it as typed
    chem.btnOk->click();
    Flush();
    ASSERT_DOUBLE_EQ(Projects[0].TargetFeedPH, 7.125);
    const double acid = Projects[0].ChemDose[1];
    const ProjectData before = Projects[0];
    const std::string record = Record();

    Menu("menuGraphs");
    EXPECT_TRUE(GraphDrawn[2]);
    EXPECT_DOUBLE_EQ(Projects[0].TargetFeedPH, 7.125);
    EXPECT_DOUBLE_EQ(Projects[0].ChemDose[1], acid);
    EXPECT_TRUE(Record() == record) << "changed:" << Difference(before, Projects[0]);
    EXPECT_EQ(Text(chem.TextFeedPH), "7.125");
    EXPECT_TRUE(chem.rbPH[1]->isChecked());
    EXPECT_TRUE(chem.rbAcid[1]->isChecked());
}

// Viewing the results after the graphs neither marks the project changed nor takes the graph
// page away from "Print This Now".
TEST_F(DesignTrust, ViewingResultsChangesNothing) {
    EnterDesign(RecycleDesign());
    Menu("menuGraphs");
    forms::Get<dlgGraph>().btnOK->click();
    Flush();
    ASSERT_TRUE(GraphsAllDrawn);
    ScriptedFileDialogs files;
    files.choose(dir.file("recycle.hyx"));
    Menu("menuFileSaveAs");
    ASSERT_FALSE(State.ProjectDirty);
    const std::string record = Record();

    Menu("menuView");
    wndResults& results = forms::Get<wndResults>();
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_TRUE(Record() == record) << "the project record changed";
    EXPECT_TRUE(GraphDrawn[0] && GraphDrawn[1] && GraphDrawn[2]);
    bool graphsOffered = false;
    QTimer::singleShot(0, [&] {
        dlgPrint& print = forms::Get<dlgPrint>();
        graphsOffered = !print.sectionUnavailable(2) && print.chkPrintOption[2]->isEnabled();
        print.btnCancel->click();
    });
    results.btnPrint->click();
    Flush();
    EXPECT_TRUE(graphsOffered);
    EXPECT_FALSE(State.ProjectDirty);
}

// The feed window's seawater box shows the flag it will store: a fresh-water file loaded after
// a seawater file clears both.
TEST_F(DesignTrust, SeawaterBoxFollowsEachLoadedFile) {
    EnterDesign(RecycleDesign());
    const std::string sea = dir.file("sea.h2o"), fresh = dir.file("fresh.h2o");
    Streams[WorkingFeedStream] = Projects[0].StreamCopy[RawFeedStream];
    SetStreamWaterType(WorkingFeedStream, 1);
    ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, sea));
    SetStreamWaterType(WorkingFeedStream, 0);
    ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, fresh));
    const double dose = Projects[0].FeedDose;

    dlgFeed& feed = OpenFeed();
    ScriptedFileDialogs files;
    files.choose(sea);
    feed.btnLoad->click();
    EXPECT_TRUE(feed.chkSeawater->isChecked());
    EXPECT_TRUE(State.SeawaterFlag);
    files.choose(fresh);
    feed.btnLoad->click();
    EXPECT_FALSE(feed.chkSeawater->isChecked());
    EXPECT_FALSE(State.SeawaterFlag);

    feed.btnOk->click();
    Flush();
    EXPECT_FALSE(State.SeawaterFlag);
    EXPECT_NEAR(Projects[0].FeedDose, dose, 1e-9);
}

// A product click while a target is refused stores nothing: the product and its dose stay
// together.
TEST_F(DesignTrust, ProductClickInARefusedStateStoresNothing) {
    EnterDesign(FeedPHDesign());
    dlgChemicals& chem = Chemicals();
    ASSERT_GE(chem.lstChem->count(), 2);
    const int16_t product = Projects[0].ProductIndex;
    const double dose = Projects[0].FeedDose;
    chem.TextFeedPH->setText("12.00"); // what the spin button allows and the apply refuses

    boxes.answer(MsgResult::OK);
    const int other = product == 1 ? 1 : 0;
    chem.lstChem->setCurrentRow(other);
    Flush();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(Projects[0].ProductIndex, product);
    EXPECT_DOUBLE_EQ(Projects[0].FeedDose, dose);

    // Once the target is put right the click takes effect.
    chem.TextFeedPH->setText("7.00");
    chem.btnOk->click();
    Flush();
    EXPECT_EQ(Projects[0].ProductIndex, other + 1);
}

// Balance changes the window's analysis and so leaves the feed to be applied: the commands
// that apply it only when not applied then take the balanced water.
TEST_F(DesignTrust, BalanceLeavesTheFeedToBeApplied) {
    EnterDesign(RecycleDesign());
    // The analysis is off balance by about 0.1 %: Balance adds sodium or chloride.
    const IonArray applied = Projects[0].StreamCopy[RawFeedStream].IonConc;
    dlgFeed& feed = OpenFeed();
    feed.btnBalance->click();
    const double na = feed.IonValues[IonNa], cl = feed.IonValues[IonCl];
    ASSERT_GT(std::abs(na - applied[IonNa]) + std::abs(cl - applied[IonCl]), 0.1);
    EXPECT_FALSE(State.FeedApplied);

    Menu("menuSpecifyFlowRates");
    EXPECT_TRUE(State.FeedApplied);
    EXPECT_NEAR(Projects[0].StreamCopy[RawFeedStream].IonConc[IonNa], na, 1e-9);
    EXPECT_NEAR(Projects[0].StreamCopy[RawFeedStream].IonConc[IonCl], cl, 1e-9);
}

// With the product-selection window open, the flows window opened and closed: the next click
// on an acid option or a pretreatment box takes effect at once.
TEST_F(DesignTrust, ClickAfterTheFlowsWindowClosesIsNeverLost) {
    EnterDesign(RecycleDesign());
    for (int attempt = 0; attempt < 2; ++attempt) {
        dlgChemicals& chem = Chemicals();
        dlgFlows& flows = FlowsWindow();
        flows.btnOk->click();
        Flush();
        const int acid = attempt == 0 ? 1 : 2;
        Click(chem.rbAcid[acid]);
        EXPECT_TRUE(Projects[0].AcidChoice[acid]) << attempt;
        Flush();
        EXPECT_TRUE(Projects[0].AcidChoice[acid]) << attempt;
        EXPECT_TRUE(chem.rbAcid[acid]->isChecked()) << attempt;

        FlowsWindow().btnOk->click();
        Flush();
        const bool lime = Projects[0].PretreatFlags[0];
        Click(chem.chkPretreat[0]);
        EXPECT_NE(Projects[0].PretreatFlags[0], lime) << attempt;
        Flush();
        EXPECT_NE(Projects[0].PretreatFlags[0], lime) << attempt;
        EXPECT_EQ(chem.chkPretreat[0]->isChecked(), Projects[0].PretreatFlags[0]) << attempt;
    }
}

// With the results window open, a change of product shows in its text and in what it copies.
TEST_F(DesignTrust, ResultsTextFollowsTheProduct) {
    EnterDesign(RecycleDesign());
    Menu("menuView");
    wndResults& results = forms::Get<wndResults>();
    dlgChemicals& chem = Chemicals();
    ASSERT_GE(chem.lstChem->count(), 2);
    const int other = Projects[0].ProductIndex == 1 ? 1 : 0;
    const std::string name = ProductWorkList[other + 1].Name.substr(
        0, ProductWorkList[other + 1].Name.find_last_not_of(" ") + 1);
    ASSERT_EQ(results.resultsText().find(name), std::string::npos) << name;
    chem.lstChem->setCurrentRow(other);
    Flush();
    EXPECT_NE(results.resultsText().find(name), std::string::npos);
    EXPECT_NE(results.Text1->toPlainText().toStdString().find(name), std::string::npos);
}
