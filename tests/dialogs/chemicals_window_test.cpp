#include "dialogs/chemicals_window.h"

#include "core/common/app_paths.h"
#include "core/common/utilities.h"
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/recalc.h"
#include "platform/core/number_text.h"
#include "platform/qt/spin_button.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "shell/window_flags.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/recording_views.h"
#include "tests/support/locale_guard.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
class OtherWindow : public Form {
  public:
    OtherWindow() : Form(FormKind::TopLevel) {}
};

// Three products besides "None": 1 and 3 with generous limits and minimum doses of 5 and
// 4 mg/L, 2 with limits every concentrate exceeds.
void AddProducts() {
    Products.assign(4, ProductInfo{});
    const char* names[4] = {"HYX 100", "HYX 100", "HYX 200", "HYX 300"};
    const char* sheets[4] = {"HYX100.pdf", "HYX100.pdf", "\\HYX200.pdf", "HYX300.pdf"};
    for (int i = 0; i < 4; ++i) {
        Products[i].ChemName = names[i];
        Products[i].SpecSheetName = sheets[i];
    }
    ProductCount = 3;
    ProductWorkList.resize(4);
    ProductWorkCount = 3;
    for (int i = 1; i <= 3; ++i) {
        ProductWorkList[i] = ProductWork{};
        ProductWorkList[i].Name = std::string(names[i]) + "   ";
        ProductWorkList[i].Max.fill(i == 2 ? 0.001 : 1000);
        ProductWorkList[i].MinimumDose = i == 1 ? 5 : 4;
    }
    ProductRatio = {0.0, 1.0, 1.0, 1.0};
    for (int i = 0; i <= 3; ++i)
        Projects[0].ProductSnapshot[i] = ProductWorkList[i];
    Projects[0].ProductSnapshot[0].Name = "None";
}

class ChemicalsWindow : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        AddProducts();
        MassUnit = 0;
        FlowUnit = 13;
        Projects[0].FeedFlow = FlowToInternal(100, 13);
        // A concentrate fifty times the feed: even softened it needs acid for the
        // concentrate targets, and it stays inside the range of the scaling correlations.
        Projects[0].PermFlow = 0.98 * Projects[0].FeedFlow;
        Projects[0].ConcFlow = 0.02 * Projects[0].FeedFlow;
        SetWorkingFlowsFrom(Projects[0]);
        Hooks() = ShellHooks{};
        Hooks().ApplyFeed = [this] { ++feedApplied; };
        Hooks().ShowConc = [this] { ++concShown; };
        Hooks().ShowResults = [this] { ++resultsShown; };
        InstallChemicalsWindow();
        savedAppPath = AppPath;
        AppPath = dir.file("program");
        std::filesystem::create_directories(dir.file("program/pdf"));
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
        Hooks() = ShellHooks{};
        RegisterDataForm(DataForm::Chemicals, nullptr);
        AppPath = savedAppPath;
        ChemicalsLoaded = ChemicalsActive = false;
    }

    // The window loaded as the calculation loads it: not shown.
    dlgChemicals& Load() { return forms::Get<dlgChemicals>(); }

    // The number of recalculations the window's Apply ran (each ends in a verdict).
    int Recalcs() const {
        return static_cast<int>(
            std::count(views.calls.begin(), views.calls.end(), std::string("ShowConcVerdict")));
    }

    TempDir dir;
    ScriptedMessages boxes;
    RecordingViews views;
    int feedApplied = 0, concShown = 0, resultsShown = 0;
    std::string savedAppPath;
};
} // namespace

// A stored design comes back into the controls and stays in the record; loading applies it
// once without running the controls' own handlers.
TEST_F(ChemicalsWindow, LoadShowsAndKeepsTheStoredDesign) {
    ProjectData& p = Projects[0];
    p.ProductIndex = 3;
    p.AcidChoice = {false, false, true};
    p.PHControlMode = {false, false, false, true};
    p.TargetFeedPH = 6.5;
    p.TargetConcPH = 8;
    p.TargetConcLSI = 1.5;
    p.PretreatFlags[2] = p.PretreatFlags[3] = true;
    p.ResidualHardness = 2;
    State.ProjectDirty = false;

    dlgChemicals& w = Load();
    EXPECT_FALSE(w.isShown());
    EXPECT_TRUE(ChemicalsLoaded);
    EXPECT_EQ(w.lstChem->count(), 3);
    EXPECT_EQ(w.lstChem->currentRow(), 2);
    EXPECT_EQ(w.lblProdName->text().trimmed(), "HYX 300");
    EXPECT_TRUE(w.rbAcid[2]->isChecked());
    EXPECT_TRUE(w.rbPH[3]->isChecked());
    EXPECT_EQ(Text(w.TextFeedPH), "6.5");
    EXPECT_EQ(Text(w.txtPH), "8");
    EXPECT_EQ(Text(w.txtLSI), "1.5");
    EXPECT_TRUE(w.txtLSI->isEnabled());
    EXPECT_FALSE(w.TextFeedPH->isEnabled());
    EXPECT_FALSE(w.txtPH->isEnabled());
    EXPECT_EQ(std::vector<bool>({w.chkPretreat[0]->isChecked(), w.chkPretreat[1]->isChecked(),
                                 w.chkPretreat[2]->isChecked(), w.chkPretreat[3]->isChecked()}),
              std::vector<bool>({false, false, true, true}));
    EXPECT_TRUE(w.TextHardness->isEnabled());
    EXPECT_EQ(Text(w.TextHardness), "2");

    EXPECT_EQ(p.ProductIndex, 3);
    EXPECT_EQ(p.AcidChoice, (std::array<bool, 7>{false, false, true}));
    EXPECT_EQ(p.PHControlMode, (std::array<bool, 4>{false, false, false, true}));
    EXPECT_EQ(p.TargetConcPH, 8);
    EXPECT_EQ(p.TargetConcLSI, 1.5); // (the LSI mode stores the feed pH it arrives at)
    EXPECT_TRUE(p.PretreatFlags[2] && p.PretreatFlags[3]);
    EXPECT_EQ(p.ResidualHardness, 2); // not the box's design text "5"
    EXPECT_FALSE(p.ChemSelectionPending);
    EXPECT_GT(p.ChemDose[2], 0); // the chain ran with hydrochloric acid
    EXPECT_EQ(p.FeedDose, 4);    // the evaluation ran: product 3's minimum dose

    EXPECT_TRUE(w.NoChange);
    EXPECT_FALSE(w.btnApply->isEnabled());
    EXPECT_EQ(Recalcs(), 0); // no handler's Apply
    EXPECT_FALSE(State.ChemApplied);
    EXPECT_FALSE(State.ProjectDirty);
}

// Targets reached by arithmetic (a sweep's step, a spin) show as the engineer would type them,
// in the locale's form, and read back as the same target.
TEST_F(ChemicalsWindow, TargetsShowWithoutBinaryTailsInEveryLocale) {
    for (char dec : {'.', ','}) {
        SCOPED_TRACE(dec);
        LocaleGuard locale(dec, dec == '.' ? ',' : '.');
        ProjectData& p = Projects[0];
        p.AcidChoice = {false, true};
        p.PHControlMode = {false, true, false, false};
        p.TargetFeedPH = 0.1 * 39; // 3.9000000000000004
        p.TargetConcPH = 0.1 + 7.2;
        p.TargetConcLSI = 0.1 * 3;
        dlgChemicals& w = Load();
        const std::string d(1, dec);
        EXPECT_EQ(Text(w.TextFeedPH), "3" + d + "9");
        EXPECT_EQ(Text(w.txtPH), "7" + d + "3");
        EXPECT_EQ(Text(w.txtLSI), "0" + d + "3");
        EXPECT_NEAR(p.TargetFeedPH, 3.9, 1e-12);
        EXPECT_TRUE(boxes.shown().empty());
        forms::DestroyAll();
        Flush();
    }
}

TEST_F(ChemicalsWindow, FirstProductBecomesTheSelectionAndAnEmptyListSaysNoneIsSelected) {
    dlgChemicals& w = Load();
    EXPECT_EQ(w.lstChem->currentRow(), 0);
    EXPECT_EQ(Projects[0].ProductIndex, 1);
    forms::DestroyAll();
    Flush();

    ProductCount = 0;
    Projects[0].ProductIndex = 0;
    dlgChemicals& empty = Load();
    EXPECT_EQ(empty.lstChem->count(), 0);
    EXPECT_EQ(Projects[0].ProductIndex, 0);
    EXPECT_EQ(empty.lblStatus->text(), "No HYX product selected yet. More data must be entered.");
}

// Product 1 meets every limit: its minimum dose 5 mg/L, 20 mg/L in the concentrate at 75 %
// (5 / 0.25); 100 m3/hr x 5 mg/L = 12 kg/day. Product 2 fails its limits.
TEST_F(ChemicalsWindow, StatusShowsTheDoseOfTheSelectedProduct) {
    dlgChemicals& w = Load();
    EXPECT_EQ(w.lblStatus->text(), "HYX 100 at 75% recovery\nRecommended FEED Dose: 5.00 ppm, "
                                   "resulting in 20.00 ppm in the Concentrate. \nEstimated "
                                   "Usage: 12.0 kgs/day. Feed Flow: 100.0 m3/hr");
    EXPECT_TRUE(w.btnWarnings->isHidden());
    EXPECT_EQ(w.lblAcidUsage->text(), "Est. Acid Feed = 0.0 ppm.\nEstimated Usage = 0.0 kgs/day");

    w.lstChem->setCurrentRow(1);
    EXPECT_EQ(Projects[0].ProductIndex, 2);
    EXPECT_EQ(w.lblProdName->text(), "HYX 200");
    // It misses its limits: its dose is no recommendation, but given as the dose if used anyway,
    // with its usage.
    const QString status = w.lblStatus->text();
    EXPECT_TRUE(
        status.startsWith("HYX 200 at 75% recovery\nThe product may not be suitable at "
                          "this recovery. See Warnings for details.\nIf used anyway the "
                          "recommended Feed Dose is " +
                          QString::fromStdString(FormatPattern(Projects[0].FeedDose, "##0.00")) +
                          " ppm resulting in "))
        << status.toStdString();
    EXPECT_TRUE(status.contains(" Conc ppm.\nEstimated Usage: ")) << status.toStdString();
    EXPECT_GT(Projects[0].FeedDose, 4);
    EXPECT_FALSE(w.btnWarnings->isHidden());
    w.btnWarnings->click();
    EXPECT_EQ(concShown, 1);
    w.btnResults->click();
    EXPECT_EQ(resultsShown, 1);
}

// Every change of a choice or target stores it, runs the chain and the evaluation and then
// the product-selection recalculation.
TEST_F(ChemicalsWindow, EveryChangeAppliesAtOnce) {
    struct Case {
        const char* name;
        std::function<void(dlgChemicals&)> change;
        std::function<bool()> stored;
    };
    const std::vector<Case> cases = {
        {"product", [](dlgChemicals& w) { w.lstChem->setCurrentRow(2); },
         [] { return Projects[0].ProductIndex == 3 && Projects[0].FeedDose == 4; }},
        {"acid", [](dlgChemicals& w) { w.rbAcid[1]->setChecked(true); },
         [] { return Projects[0].AcidChoice[1] && Projects[0].ChemDose[1] > 0; }},
        {"pH mode", [](dlgChemicals& w) { w.rbPH[2]->setChecked(true); },
         [] { return Projects[0].PHControlMode[2] && !Projects[0].PHControlMode[0]; }},
        {"pretreatment", [](dlgChemicals& w) { w.chkPretreat[3]->setChecked(true); },
         [] { return Projects[0].PretreatFlags[3]; }},
        {"target spin", [](dlgChemicals& w) { emit w.SpinLSI->spinDown(); },
         [] { return Projects[0].TargetConcLSI == 1.9; }},
        {"target left",
         [](dlgChemicals& w) {
             w.TextFeedPH->setText("8.25");
             QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(w.TextFeedPH, &leave);
         },
         [] { return Projects[0].TargetFeedPH == 8.25; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlgChemicals& w = Load();
        views.calls.clear();
        State.ProjectDirty = false; // just saved
        c.change(w);
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(Recalcs(), 1);
        EXPECT_TRUE(State.ProjectDirty);
        EXPECT_EQ(std::count(views.calls.begin(), views.calls.end(), "UpdateProductSelection"), 0);
        forms::DestroyAll();
        Flush();
    }
}

TEST_F(ChemicalsWindow, ClickingTheProductInForceDoesNothing) {
    dlgChemicals& w = Load();
    views.calls.clear();
    emit w.lstChem->currentRowChanged(0);
    EXPECT_EQ(Recalcs(), 0);
}

TEST_F(ChemicalsWindow, ApplyClearsTheChangeMarkAndSetsChemApplied) {
    dlgChemicals& w = Load();
    w.txtLSI->setText("1"); // the change
    EXPECT_FALSE(w.NoChange);
    EXPECT_TRUE(w.btnApply->isEnabled());
    EXPECT_FALSE(State.ChemApplied);
    w.btnApply_Click();
    EXPECT_TRUE(w.NoChange);
    EXPECT_FALSE(w.btnApply->isEnabled());
    EXPECT_TRUE(State.ChemApplied);
    EXPECT_EQ(Projects[0].TargetConcLSI, 1);
}

// Out-of-range targets: only the target of the mode in force is checked (the others sit in
// disabled boxes). One message (OK/Cancel, no icon), focus to the offending box, the record
// unchanged, no recalculation. An idle target out of range is not stored.
TEST_F(ChemicalsWindow, TargetsOutOfRangeAreRefused) {
    // The record holds 7.7, 7.7 and 0.7 before each apply; a feed pH the calculation reaches
    // (modes 0 and 3) is not compared.
    constexpr double Reached = NAN;
    struct Case {
        const char* feed;
        const char* conc;
        const char* lsi;
        int mode;
        const char* message; // null: accepted
        const char* focus;   // objectName of the box that gets the focus
        double stored[3];    // feed pH, concentrate pH, LSI in the record afterwards
    };
    const std::vector<Case> cases = {
        {"2", "7", "2", 1, nullptr, "", {2, 7, 2}},
        {"11", "11", "4", 1, nullptr, "", {11, 11, 4}},
        // (a concentrate pH of 2 no acid reaches: see below)
        {"5", "2", "-2", 1, nullptr, "", {5, 2, -2}},
        {"11.01", "7", "2", 0, nullptr, "", {Reached, 7, 2}},
        {"7", "12", "2", 3, nullptr, "", {Reached, 7.7, 2}},
        {"7", "12", "2", 1, nullptr, "", {7, 7.7, 2}},
        {"12", "12", "5", 0, nullptr, "", {Reached, 7.7, 0.7}},
        {"7", "7", "-2.01", 2, nullptr, "", {7, 7, 0.7}},
        {"1.99",
         "7",
         "2",
         1,
         "Valid Feed pH range is 2 to 11, please respecify.",
         "TextFeedPH",
         {7.7, 7.7, 0.7}},
        {"11.01",
         "12",
         "5",
         1,
         "Valid Feed pH range is 2 to 11, please respecify.",
         "TextFeedPH",
         {7.7, 7.7, 0.7}},
        {"12",
         "12",
         "2",
         2,
         "Valid Concentrate pH range is 2 to 11, please respecify.",
         "txtPH",
         {7.7, 7.7, 0.7}},
        {"12",
         "1",
         "5",
         2,
         "Valid Concentrate pH range is 2 to 11, please respecify.",
         "txtPH",
         {7.7, 7.7, 0.7}},
        {"12",
         "7",
         "4.01",
         3,
         "Valid Concentrate LSI range is -2 to +4, please respecify",
         "txtLSI",
         {7.7, 7.7, 0.7}},
    };
    Projects[0].AcidChoice = {false, true};
    ChemicalsActive = true;
    dlgChemicals& w = forms::Get<dlgChemicals>();
    w.showForm();
    w.activateWindow();
    Flush();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.feed) + " " + c.conc + " " + c.lsi + " mode " +
                     std::to_string(c.mode));
        // Valid boxes while the mode changes (its click applies), then the case's entries.
        w.TextFeedPH->setText("7");
        w.txtPH->setText("7");
        w.txtLSI->setText("2");
        w.rbPH[c.mode]->setChecked(true);
        w.btnOk->setFocus();
        w.TextFeedPH->setText(c.feed);
        w.txtPH->setText(c.conc);
        w.txtLSI->setText(c.lsi);
        Projects[0].TargetFeedPH = 7.7;
        Projects[0].TargetConcPH = 7.7;
        Projects[0].TargetConcLSI = 0.7;
        State.ChemApplied = false;
        boxes.clear();
        views.calls.clear();
        if (c.message) boxes.answer(MsgResult::Cancel); // either button: the same
        w.btnApply_Click();
        if (!std::isnan(c.stored[0])) {
            EXPECT_EQ(Projects[0].TargetFeedPH, c.stored[0]);
        }
        EXPECT_EQ(Projects[0].TargetConcPH, c.stored[1]);
        EXPECT_EQ(Projects[0].TargetConcLSI, c.stored[2]);
        if (!c.message) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_FALSE(w.ValidationFailed);
            EXPECT_EQ(Recalcs(), 1);
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "HYX Tarnvel Message");
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OKCancel);
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::None);
        EXPECT_TRUE(w.ValidationFailed);
        EXPECT_EQ(Recalcs(), 0);
        EXPECT_FALSE(State.ChemApplied);
        QWidget* focus = QApplication::focusWidget();
        const std::string focused = focus ? focus->objectName().toStdString() : "";
        EXPECT_EQ(focused, std::string(c.focus));
    }
}

// Soft water at pH 12 with "Set Conc LSI" 4: the calculation reaches a feed pH above 11 and
// shows it in the disabled feed-pH box. That box is not the engineer's to correct, so it
// never refuses a change: reopening says nothing, a new LSI target applies, OK closes.
TEST_F(ChemicalsWindow, AReachedFeedPHAboveElevenNeverLocksTheWindow) {
    InitIons();
    IonArray soft{};
    soft[IonCa] = 2;
    soft[IonNa] = 60;
    soft[IonHCO3] = 10;
    soft[IonCl] = 70;
    const CarbonateSpecies split = CalcCarbonateFromHCO3(CalcIonicStrength(soft, 17), 25, 12, 10);
    soft[IonCO2] = split.CO2;
    soft[IonCO3] = split.CO3;
    design_fixture::FreshDesign(soft, 12);
    AddProducts();
    SetWorkingFlowsFrom(Projects[0]);
    Projects[0].AcidChoice = {false, true};
    Projects[0].PHControlMode = {false, false, false, true};
    Projects[0].TargetConcLSI = 4;
    State.ProjectDirty = true; // the chain runs

    ChemicalsActive = true;
    dlgChemicals& w = forms::Get<dlgChemicals>();
    w.showForm();
    Flush();
    ASSERT_NEAR(Projects[0].TargetFeedPH, 11.1, 1e-9); // stepped down from 12 by tenths
    EXPECT_EQ(Text(w.TextFeedPH), "11.1");
    EXPECT_FALSE(w.TextFeedPH->isEnabled());
    EXPECT_FALSE(w.ValidationFailed);

    // Reopened from another window: the refresh applies without a word.
    w.btnOk->click();
    ASSERT_FALSE(w.isShown());
    forms::Get<OtherWindow>().showForm();
    Flush();
    ChemicalsActive = true;
    w.showForm();
    w.activateWindow();
    Flush();
    EXPECT_TRUE(w.isShown());
    EXPECT_FALSE(w.ValidationFailed);

    views.calls.clear();
    w.txtLSI->setText("3.5");
    Leave(w.txtLSI);
    EXPECT_EQ(Projects[0].TargetConcLSI, 3.5);
    EXPECT_EQ(Recalcs(), 1);
    EXPECT_TRUE(State.ChemApplied);
    w.btnOk->click();
    EXPECT_FALSE(w.isShown());
    EXPECT_TRUE(boxes.shown().empty());
}

// The refresh shows the record's choices one control after another: the target box it disables
// on the way, with the cursor still in it (left there by a refused value), is not the engineer
// leaving it, and nothing half shown is applied.
TEST_F(ChemicalsWindow, RefreshNeverAppliesWhatItIsHalfwayThroughShowing) {
    ChemicalsActive = true;
    dlgChemicals& w = forms::Get<dlgChemicals>();
    w.showForm();
    w.activateWindow();
    Flush();
    const ProjectData design = Projects[0]; // no acid, the program selects the pH
    ASSERT_TRUE(design.AcidChoice[0]);
    w.rbAcid[1]->click();
    w.rbPH[1]->click();
    w.TextFeedPH->setText("12");
    boxes.answer(MsgResult::OK);
    w.btnApply_Click(); // refused: the cursor goes to the box
    ASSERT_TRUE(w.ValidationFailed);
    ASSERT_TRUE(w.TextFeedPH->hasFocus());

    Projects[0] = design;
    w.UpdateFormData();
    EXPECT_TRUE(w.rbAcid[0]->isChecked());
    EXPECT_TRUE(w.rbPH[0]->isChecked());
    EXPECT_EQ(Projects[0].AcidChoice, design.AcidChoice);
    EXPECT_EQ(Projects[0].PHControlMode, design.PHControlMode);
    EXPECT_EQ(Projects[0].TargetFeedPH, design.TargetFeedPH);
}

TEST_F(ChemicalsWindow, OkAppliesAndHidesUnlessACheckFails) {
    Projects[0].AcidChoice = {false, true};
    Projects[0].PHControlMode = {false, true};
    ChemicalsActive = true;
    dlgChemicals& w = forms::Get<dlgChemicals>();
    w.showForm();
    w.TextFeedPH->setText("12");
    boxes.answer(MsgResult::OK);
    w.btnOk->click();
    EXPECT_TRUE(w.isShown());
    EXPECT_TRUE(ChemicalsActive);
    EXPECT_EQ(Recalcs(), 0);

    w.TextFeedPH->setText("8");
    w.btnOk->click();
    EXPECT_FALSE(w.isShown());
    EXPECT_FALSE(ChemicalsActive);
    EXPECT_TRUE(ChemicalsLoaded); // hidden, not unloaded
    EXPECT_TRUE(State.ChemApplied);
    EXPECT_EQ(Projects[0].TargetFeedPH, 8);
    EXPECT_EQ(Recalcs(), 1);
}

TEST_F(ChemicalsWindow, PretreatmentOptions) {
    dlgChemicals& w = Load();
    auto checked = [&w] {
        std::vector<bool> v;
        for (QCheckBox* c : w.chkPretreat)
            v.push_back(c->isChecked());
        return v;
    };
    w.chkPretreat[3]->setChecked(true); // greensand
    w.chkPretreat[2]->setChecked(true); // ion exchange
    EXPECT_EQ(checked(), std::vector<bool>({false, false, true, true}));
    EXPECT_TRUE(w.TextHardness->isEnabled());
    EXPECT_TRUE(w.spinHardness->isEnabled());

    views.calls.clear();
    w.chkPretreat[0]->setChecked(true); // lime: one recalculation, not one per box unchecked
    EXPECT_EQ(checked(), std::vector<bool>({true, false, false, true}));
    EXPECT_FALSE(w.TextHardness->isEnabled());
    EXPECT_FALSE(w.spinHardness->isEnabled());
    EXPECT_EQ(Recalcs(), 1);
    EXPECT_EQ(Projects[0].PretreatFlags[0], true);
    EXPECT_EQ(Projects[0].PretreatFlags[2], false);
    // After a pretreatment change the design is recalculated but Apply stays enabled.
    EXPECT_TRUE(w.btnApply->isEnabled());
    EXPECT_FALSE(State.ChemApplied);

    w.chkPretreat[1]->setChecked(true); // lime-soda
    w.chkPretreat[2]->setChecked(true); // ion exchange again
    EXPECT_EQ(checked(), std::vector<bool>({false, false, true, true}));
    EXPECT_TRUE(w.TextHardness->isEnabled());

    // The hardness is stored at the next apply; a negative one as 0 (no negative calcium), and
    // the box then shows the 0 stored. A non-number or a number beyond any water keeps the
    // hardness stored before, after its one message, and the box shows it again.
    struct HardnessCase {
        const char* typed;
        size_t messages;
        const char* shown;
        double stored;
    };
    const std::vector<HardnessCase> cases = {{"2.5", 0, "2.5", 2.5},
                                             {"x", 1, "2.5", 2.5},
                                             {"1e302", 1, "2.5", 2.5},
                                             {"-4", 0, "0", 0},
                                             {"", 0, "0", 0}};
    for (const HardnessCase& c : cases) {
        SCOPED_TRACE(c.typed);
        w.TextHardness->setText(c.typed);
        boxes.clear();
        for (size_t i = 0; i < c.messages; ++i)
            boxes.answer(MsgResult::OK);
        w.chkPretreat[3]->toggle();
        w.chkPretreat[3]->toggle(); // a second change: no second message
        EXPECT_EQ(boxes.shown().size(), c.messages);
        EXPECT_EQ(Projects[0].ResidualHardness, c.stored);
        EXPECT_EQ(Text(w.TextHardness), c.shown);
        for (double v : Streams[SoftenedFeedStream].IonConc)
            EXPECT_GE(v, 0);
    }
}

TEST_F(ChemicalsWindow, AcidChoiceEnablesThePHControl) {
    Projects[0].AcidChoice = {false, true};
    Projects[0].PHControlMode = {false, false, false, true};
    dlgChemicals& w = Load();
    auto enabled = [&w] {
        std::vector<bool> v;
        for (QRadioButton* r : w.rbPH)
            v.push_back(r->isEnabled());
        for (TargetBox t : {TargetBox::FeedPH, TargetBox::ConcPH, TargetBox::ConcLSI}) {
            v.push_back(w.targetBox(t)->isEnabled());
            v.push_back(w.targetSpin(t)->isEnabled());
        }
        return v;
    };
    EXPECT_EQ(enabled(),
              std::vector<bool>({true, true, true, true, false, false, false, false, true, true}));
    w.rbAcid[0]->setChecked(true);
    EXPECT_EQ(enabled(), std::vector<bool>(10, false));
    EXPECT_TRUE(Projects[0].AcidChoice[0]);
    EXPECT_EQ(Projects[0].ChemDose[0], 0);
    EXPECT_EQ(w.lblAcidUsage->text(), "Est. Acid Feed = 0.0 ppm.\nEstimated Usage = 0.0 kgs/day");
    w.rbAcid[1]->setChecked(true);
    EXPECT_EQ(enabled(),
              std::vector<bool>({true, true, true, true, false, false, false, false, true, true}));
    EXPECT_TRUE(State.ChemApplied);
    w.rbPH[1]->setChecked(true);
    EXPECT_EQ(enabled(),
              std::vector<bool>({true, true, true, true, true, true, false, false, false, false}));
}

// Spin buttons step the target by 0.1 within 3..12 (pH) and -2..4 (LSI) and apply; Apply
// itself accepts pH only up to 11.
TEST_F(ChemicalsWindow, SpinButtonsOnTheTargets) {
    Projects[0].AcidChoice = {false, true};
    Projects[0].PHControlMode = {false, true};
    dlgChemicals& w = Load();
    w.TextFeedPH->setText("3.05");
    emit w.SpinFeedPh->spinDown();
    EXPECT_EQ(Text(w.TextFeedPH), "3");
    EXPECT_EQ(Projects[0].TargetFeedPH, 3);
    w.txtLSI->setText("-1.95");
    emit w.SpinLSI->spinDown();
    EXPECT_EQ(Text(w.txtLSI), "-2.00");
    EXPECT_EQ(Projects[0].TargetConcLSI, -2);

    w.rbPH[2]->setChecked(true); // the concentrate pH is checked in its own mode
    w.txtPH->setText("11.95");
    boxes.answer(MsgResult::OK);
    views.calls.clear();
    emit w.spinPH->spinUp();
    EXPECT_EQ(Text(w.txtPH), "12");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Valid Concentrate pH range is 2 to 11, please respecify.");
    EXPECT_EQ(Recalcs(), 0);

    // The hardness spin only writes its box.
    w.txtPH->setText("7");
    w.TextHardness->setText("5");
    views.calls.clear();
    emit w.spinHardness->spinUp();
    EXPECT_EQ(Text(w.TextHardness), "05.50");
    EXPECT_EQ(Recalcs(), 0);
}

// A target that is no number, or a residual hardness that is no number or beyond any water, is
// refused in one box that says the box keeps its value, however it is taken (leaving the box, its
// spin button, Apply): the box shows the record's value again, the record keeps it, no target of
// 0 or range bound (3.00) nor a hardness of 0 takes its place, and the spin takes no step.
TEST_F(ChemicalsWindow, EntriesThatAreNoNumberAreRefusedAndKeepTheirValue) {
    ProjectData& p = Projects[0];
    p.AcidChoice = {false, true};
    p.PHControlMode = {false, true};
    p.TargetFeedPH = 7.25;
    p.TargetConcPH = 6.5;
    p.TargetConcLSI = 1.75;
    p.PretreatFlags[2] = true; // ion exchange: the hardness is the engineer's
    p.ResidualHardness = 2.5;
    dlgChemicals& w = Load();
    enum class Way { Leave, SpinUp, SpinDown, Apply };
    struct Case {
        int mode; // the pH control mode in force
        QLineEdit* dlgChemicals::*box;
        SpinButton* dlgChemicals::*spin;
        std::vector<Way> ways;
        const char* kept;
        double ProjectData::*stored; // the calculation may move the other targets
        double value;
    };
    const std::vector<Way> all = {Way::Leave, Way::SpinUp, Way::SpinDown, Way::Apply};
    const Case cases[] = {
        {1, &dlgChemicals::TextFeedPH, &dlgChemicals::SpinFeedPh, all, "7.25",
         &ProjectData::TargetFeedPH, 7.25},
        {2, &dlgChemicals::txtPH, &dlgChemicals::spinPH, all, "6.5", &ProjectData::TargetConcPH,
         6.5},
        {3, &dlgChemicals::txtLSI, &dlgChemicals::SpinLSI, all, "1.75", &ProjectData::TargetConcLSI,
         1.75},
        // The hardness is taken by Apply only, a number beyond any water refused as well.
        {1,
         &dlgChemicals::TextHardness,
         &dlgChemicals::spinHardness,
         {Way::SpinUp, Way::SpinDown, Way::Apply},
         "2.5",
         &ProjectData::ResidualHardness,
         2.5},
    };
    const std::string nonNumeric =
        "You have entered a non-numeric character in a numeric input field.";
    for (const Case& c : cases) {
        QLineEdit* box = w.*c.box;
        std::vector<std::pair<const char*, std::string>> entries = {{"abc", nonNumeric}};
        if (box == w.TextHardness)
            entries.push_back(
                {"1e302", "The number 1e302 is too large for any input of this program."});
        w.rbPH[c.mode]->setChecked(true);
        for (const auto& [typed, problem] : entries) {
            for (Way way : c.ways) {
                SCOPED_TRACE(testing::Message() << box->objectName().toStdString() << " " << typed
                                                << " way " << static_cast<int>(way));
                boxes.clear();
                boxes.answer(MsgResult::OK);
                box->setText(typed);
                switch (way) {
                case Way::Leave: {
                    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                    QApplication::sendEvent(box, &out);
                    break;
                }
                case Way::SpinUp:
                    emit(w.*c.spin)->spinUp();
                    break;
                case Way::SpinDown:
                    emit(w.*c.spin)->spinDown();
                    break;
                case Way::Apply:
                    w.btnApply_Click(); // as the button and the windows that need the design do
                    break;
                }
                ASSERT_EQ(boxes.shown().size(), 1u);
                EXPECT_EQ(boxes.shown()[0].title, "HYX Dose System Information");
                EXPECT_EQ(boxes.shown()[0].text,
                          problem + "  The box keeps its value of " + c.kept + ".");
                EXPECT_EQ(Text(box), c.kept);
                w.btnApply_Click();
                EXPECT_EQ(boxes.shown().size(), 1u) << boxes.shown().back().text;
                EXPECT_EQ(p.*c.stored, c.value);
                EXPECT_EQ(p.ResidualHardness, 2.5);
            }
        }
    }
}

TEST_F(ChemicalsWindow, LeavingATargetBoxHoldsItsRangeAndApplies) {
    dlgChemicals& w = Load();
    auto leave = [](QLineEdit* box, Qt::FocusReason reason) {
        QFocusEvent e(QEvent::FocusOut, reason);
        QApplication::sendEvent(box, &e);
    };
    w.TextFeedPH->setText("11");
    leave(w.TextFeedPH, Qt::MouseFocusReason);
    EXPECT_EQ(Text(w.TextFeedPH), "10.00");
    EXPECT_EQ(Projects[0].TargetFeedPH, 10);
    w.txtPH->setText("10.5");
    leave(w.txtPH, Qt::TabFocusReason);
    EXPECT_EQ(Text(w.txtPH), "10");
    // Another window taking the focus is not the user leaving the box.
    w.txtPH->setText("2.5");
    views.calls.clear();
    leave(w.txtPH, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(Text(w.txtPH), "2.5");
    EXPECT_EQ(Recalcs(), 0);
}

TEST_F(ChemicalsWindow, MinusKeyOnlyInTheLSIBox) {
    dlgChemicals& w = Load();
    auto type = [](QLineEdit* box, const QString& keys) {
        box->clear();
        box->setEnabled(true);
        for (QChar ch : keys) {
            const int key = ch == '-'      ? Qt::Key_Minus
                            : ch.isDigit() ? Qt::Key_0 + ch.digitValue()
                                           : Qt::Key_A;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
        return box->text().toStdString();
    };
    EXPECT_EQ(type(w.txtLSI, "-1"), "-1");
    EXPECT_EQ(type(w.TextFeedPH, "-1"), "1");
    EXPECT_EQ(type(w.txtPH, "-7.5x"), "7.5");
}

// A right click opens the data sheet of the selected product, not of the item under the
// mouse, from the program's pdf folder and nowhere else.
TEST_F(ChemicalsWindow, RightClickOpensTheSelectedProductsDataSheet) {
    WriteBytes(dir.file("program/pdf/HYX200.pdf"), "%PDF");
    WriteBytes(dir.file("program/secret.pdf"), "%PDF");
    RecordingDesktop desktop;
    dlgChemicals& w = Load();
    w.lstChem->setCurrentRow(1);
    const QPoint overFirst = w.lstChem->visualItemRect(w.lstChem->item(0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, overFirst,
                      w.lstChem->viewport()->mapToGlobal(overFirst), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w.lstChem->viewport(), &press);
    EXPECT_EQ(w.lstChem->currentRow(), 1);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(
        desktop.opened[0],
        QUrl::fromLocalFile(QFileInfo(QString::fromStdString(dir.file("program/pdf/HYX200.pdf")))
                                .canonicalFilePath())
            .toString(QUrl::FullyEncoded)
            .toStdString());

    // A missing sheet, and a name that climbs out of the folder, open nothing and say so.
    for (const char* sheet : {"HYX300.pdf", "\\..\\secret.pdf"}) {
        Products[2].SpecSheetName = sheet;
        boxes.answer(MsgResult::OK);
        w.lstChem_RightMouseDown();
        EXPECT_EQ(desktop.opened.size(), 1u) << sheet;
    }
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_NE(boxes.shown()[0].text.find("could not be opened"), std::string::npos);
}

// The menu command sets the active flag before it shows the window; activated without it the
// window hides itself. Activation applies a feed changed in the feed window (never the applied
// feed again: viewing changes nothing) and re-reads the pretreatment.
TEST_F(ChemicalsWindow, ShownByTheCommandHiddenWhenNotAskedFor) {
    bool feedEdited = true;
    Hooks().FeedEdited = [&feedEdited] { return feedEdited; };
    Hooks().ShowChemicals();
    dlgChemicals* w = forms::Find<dlgChemicals>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isShown());
    EXPECT_TRUE(ChemicalsActive);
    EXPECT_EQ(feedApplied, 1);

    w->btnOk->click();
    EXPECT_FALSE(w->isShown());
    Projects[0].PretreatFlags[1] = true;
    ChemicalsActive = false;
    // The engineer moves activation away and back (the fake Apply applies nothing, and a failed
    // apply is tried again only after the engineer acts).
    NewUserAction();
    forms::Get<OtherWindow>().showForm();
    w->showForm();
    EXPECT_FALSE(w->isShown());
    EXPECT_EQ(feedApplied, 2);
    EXPECT_TRUE(w->chkPretreat[1]->isChecked());

    feedEdited = false;
    forms::Get<OtherWindow>().showForm();
    w->showForm();
    EXPECT_EQ(feedApplied, 2);
}

// The calculation reaches the window through the program's views.
TEST_F(ChemicalsWindow, ProgramViewsAnswerForTheWindow) {
    ProgramViews program;
    DesignViews* previous = SetDesignViews(&program);
    EXPECT_FALSE(program.IsLoaded(DesignWindow::Chemicals));
    RecalcAll(RecalcCaller::Feed); // loads it, not shown
    dlgChemicals* w = forms::Find<dlgChemicals>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(program.IsLoaded(DesignWindow::Chemicals));
    EXPECT_FALSE(program.IsActive(DesignWindow::Chemicals));
    EXPECT_FALSE(w->isShown());
    EXPECT_EQ(Projects[0].ProductIndex, 1);

    // A refresh re-reads the record into the window.
    Projects[0].TargetConcLSI = 1.25;
    RecalcAll(RecalcCaller::Main);
    EXPECT_EQ(Text(w->txtLSI), "1.25");
    // The flows window's recalculation refreshes the status.
    w->lblStatus->setText("stale");
    RecalcAll(RecalcCaller::Flows);
    EXPECT_TRUE(w->lblStatus->text().startsWith("HYX 100 at 75% recovery"));

    ChemicalsActive = true;
    w->showForm();
    EXPECT_TRUE(program.IsActive(DesignWindow::Chemicals));
    State.FeedApplied = false;
    boxes.answer(MsgResult::OK);
    w->txtLSI->setText("1");
    w->btnApply_Click(); // no applied feed: the window gives way to the feed window
    EXPECT_FALSE(w->isShown());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Please enter Feedwater!");

    UnloadDataForms();
    Flush();
    EXPECT_FALSE(program.IsLoaded(DesignWindow::Chemicals));
    EXPECT_FALSE(forms::IsLoaded<dlgChemicals>());
    SetDesignViews(previous);
}
