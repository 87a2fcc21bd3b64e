#include "tools/dose_calc_window.h"

#include "core/common/utilities.h"
#include "core/design/day_tank.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/project.h"
#include "core/report/report_lines.h"
#include "core/water/chemicals.h"
#include "core/water/units.h"
#include "platform/qt/printer_service.h"
#include "platform/qt/spin_button.h"
#include "reports/report_context.h"
#include "shell/project_commands.h"
#include "shell/settings.h"
#include "shell/shell_hooks.h"
#include "tests/core/design/design_fixture.h"
#include "tests/support/locale_guard.h"
#include "tests/support/pdf_text.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {
double V(const QLineEdit* box) {
    return ParseNumber(Text(box));
}

// A value typed (or pasted) into the box, then Enter.
void Enter(QLineEdit* box, const QString& text) {
    box->setText(text);
    Key(box, Qt::Key_Return, "\r");
}
// A value typed into the box, then the box left.
void TypeAndLeave(QLineEdit* box, const QString& text) {
    box->setText(text);
    Leave(box);
}

// The ways a value in a box is taken: Enter, Tab, a spin button, OK.
enum class Way { Enter, Tab, Spin, Ok };
void Take(frmDoseCalc& w, Way way, QLineEdit* box, SpinButton* spin) {
    switch (way) {
    case Way::Enter:
        Key(box, Qt::Key_Return, "\r");
        break;
    case Way::Tab:
        Leave(box);
        break;
    case Way::Spin:
        emit spin->spinUp();
        break;
    case Way::Ok:
        w.btnOK->click();
        break;
    }
}

void ExpectRel(double actual, double expected, const char* what, double rel = 1e-4) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * rel) << what;
}

// The design the calculator starts from: 100 m3/hr of feed at 75 % recovery (feed flow four
// times the concentrate's), product 3 "Fenwick X" (fully active, gravity 1.155) at 3 mg/l, a
// 1 m3 day tank at 10 % stored; shown in m3/hr, kg and m^3.
constexpr double Gravity = 1.155;
// The day-tank solution's gravity: 1 / (1 - 0.1 (1 - 1/1.155)).
const double SolutionGravity = 1 / (1 - 0.1 * (1 - 1 / Gravity));
// 100 m3/hr x 24 hr x 3 g/m3 = 7.2 kg a day of fully active product.
constexpr double ProductPerDay = 7.2;
// Solution pumped: 7.2 kg / 0.1 = 72 kg a day, / (1000 s) m3: 0.003 / s m3/hr.
const double PumpM3h = 0.003 / SolutionGravity;
const double TankDays = SolutionGravity / 0.072;           // 1 m3 at 0.072 / s m3 a day
const double ChemMass = SolutionGravity * 0.1 * 1000;      // kg of product in the tank
const double ChemVolume = SolutionGravity * 0.1 / Gravity; // m3 of product
const double FeedFlowM3s = 100.0 / 3600;

class DoseCalcWindow : public testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        design_fixture::FreshDesign();
        ProductWorkList.assign(4, ProductWork{});
        ProductWorkCount = 3;
        auto product = [](int i, const char* name, double active, double sg) {
            ProductWorkList[i].Name = name;
            ProductWorkList[i].ActiveFraction = active;
            ProductWorkList[i].SpecificGravity = sg;
        };
        product(1, " Alpha   ", 0.5, 1.2);
        product(2, "Beta", 0.8, 0);
        product(3, "Fenwick X", 1.0, Gravity);
        FlowUnit = 13;
        MassUnit = 0;
        VolumeUnit = 2;
        ProjectData& p = Projects[0];
        p.FeedFlow = FlowToInternal(100, 13);
        p.ConcFlow = p.FeedFlow / 4;
        p.SysRecoveryPct = 75;
        p.ProductIndex = 3;
        p.FeedDose = 3;
        p.DayTanks[0].Volume = 1;
        p.DayTanks[0].ActiveFraction = 0.1;
        DoseValues = DoseValueSet{};
        LastDoseValues = DoseValueSet{};
        DayTankSGResult = 0;
        Hooks() = ShellHooks{};
        InstallDoseCalc();
        previousPrinters_ = SetPrinterService(&printers);
        ReportSourceHooks().Today = [] { return QDate(2026, 12, 13); };
        savedOptions_ = PrintOptions;
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
        RegisterDataForm(DataForm::DoseCalc, nullptr);
        Hooks() = ShellHooks{};
        SetPrinterService(previousPrinters_);
        ReportSourceHooks() = ReportSources{};
        PrintOptions = savedOptions_;
        ClearLines();
        InitUnits();
    }

    // The main window's command.
    frmDoseCalc& Open() {
        Hooks().ShowDoseCalc();
        return forms::Get<frmDoseCalc>();
    }

    TempDir dir;
    QtPrinterService printers;

  private:
    PrinterService* previousPrinters_ = nullptr;
    std::array<bool, 4> savedOptions_{};
};
} // namespace

TEST_F(DoseCalcWindow, ActivationStartsFromTheDesign) {
    frmDoseCalc& w = Open();
    EXPECT_TRUE(DoseCalcLoaded);
    EXPECT_TRUE(DoseCalcActive);
    EXPECT_EQ(w.windowTitle(), "HYX-Dose and Calculator Utility");

    // Products, trimmed, then the six treatment chemicals; the design's product selected.
    std::vector<std::string> entries;
    for (int i = 0; i < w.cbScale->count(); ++i)
        entries.push_back(w.cbScale->itemText(i).toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Alpha", "Beta", "Fenwick X", "Sulfuric Acid",
                                                 "Hydrochloric Acid", "Sodium Carbonate", "Lime",
                                                 "Sodium Hydroxide", "Sodium Chloride"}));
    EXPECT_EQ(w.cbScale->currentIndex(), 2);
    EXPECT_EQ(Text(w.Label1), "ChemHYX");
    EXPECT_EQ(DoseProductName, "Fenwick X");
    EXPECT_DOUBLE_EQ(DoseProductSG, Gravity);

    // The boxes.
    EXPECT_EQ(Text(w.editPPM), "3.0");
    EXPECT_EQ(Text(w.editConcPPM), "12.0");
    EXPECT_EQ(Text(w.EditFlow), "100.0");
    EXPECT_EQ(Text(w.lblFeedFlow), "Feed Water Flow - m3/hr");
    EXPECT_EQ(Text(w.lblPumpRate), "Pumping rate - m3/hr");
    EXPECT_EQ(Text(w.EditPump), FormatNumber(PumpM3h));
    EXPECT_EQ(Text(w.editTankDays), FormatNumber(TankDays));
    EXPECT_EQ(Text(w.editTankVolume), "1.0");
    EXPECT_EQ(Text(w.lblVolume), "m^3");
    EXPECT_EQ(Text(w.EditDayActive), "10.00%");
    EXPECT_EQ(Text(w.editActive), "100.00%");
    EXPECT_TRUE(w.optMass[0]->isChecked());
    EXPECT_TRUE(w.optVolume[2]->isChecked());

    // The values, worked by hand.
    const DoseValueSet& v = DoseValues;
    ExpectRel(v.FeedPpm, 3, "feed dose");
    ExpectRel(v.ConcPpm, 12, "concentrate dose");
    ExpectRel(v.Flow, FeedFlowM3s, "flow");
    ExpectRel(v.ProductPerDay, ProductPerDay, "product a day");
    ExpectRel(v.TankVolume, 1, "tank volume");
    ExpectRel(v.ChemMass, ChemMass, "product in the tank");
    ExpectRel(v.ChemVolume, ChemVolume, "product volume");
    ExpectRel(v.WaterVolume, 1 - ChemVolume, "water");
    ExpectRel(FlowFromInternal(v.PumpRate, 13), PumpM3h, "pump rate");
    ExpectRel(v.TankDays, TankDays, "tank days");
    ExpectRel(DayTankSGResult, 1.01360, "solution gravity", 1e-5);

    // The make-up of one tank.
    EXPECT_EQ(Text(w.lblRawRate), "7.2");
    EXPECT_EQ(Text(w.lblRawMassRate), "kg/day");
    EXPECT_EQ(Text(w.lblDayChemHYX), "101.4");
    EXPECT_EQ(Text(w.lblUnitsDayChemHYX), "kg");
    EXPECT_EQ(Text(w.lblDayChemHYXVolume), "0.0878");
    EXPECT_EQ(Text(w.lblDayChemHYXVolUnits), "m^3");
    EXPECT_EQ(Text(w.lblWater), "0.912");
    EXPECT_EQ(Text(w.lblUnitsDayWater), "m^3 Water");
    EXPECT_EQ(Text(w.lblSpGrAvg), "1.01");
    EXPECT_TRUE(w.lblActiveWarning->isHidden());
}

TEST_F(DoseCalcWindow, DesignWithoutProductOrFlow) {
    Projects[0].ProductIndex = 0;
    Projects[0].FeedFlow = 0;
    Projects[0].DayTanks[0] = DayTankInfo{};
    frmDoseCalc& w = Open();
    // Entry 0 with its own active fraction and gravity; the doses keep the window's texts.
    EXPECT_EQ(w.cbScale->currentIndex(), 0);
    EXPECT_EQ(Text(w.Label1), "Other");
    EXPECT_EQ(Text(w.editActive), "50.00%");
    EXPECT_DOUBLE_EQ(DoseProductSG, 1.2);
    EXPECT_EQ(Text(w.editPPM), "1.5");
    EXPECT_EQ(Text(w.editConcPPM), "6.0");
    EXPECT_EQ(Text(w.EditFlow), "100.0");
    // 1.5 mg/l of half-active product in 100 m3/hr: 7.2 kg a day; the day tank from its box.
    ExpectRel(DoseValues.ProductPerDay, 7.2, "product a day");
    ExpectRel(DoseValues.DayTankFraction, 0.1, "day tank fraction");
    ExpectRel(DoseValues.TankVolume, 100.001, "tank volume");

    // A product without a gravity of its own counts as 1.155.
    Projects[0].ProductIndex = 2;
    w.hideForm();
    w.showForm();
    EXPECT_EQ(w.cbScale->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(DoseProductSG, 1.155);
    EXPECT_EQ(Text(w.editActive), "80.00%");
}

// The window's own first texts read as numbers under a comma locale too: no complaint on the
// first opening, and the tank is 100.001, not 100001.
// A design the program cannot judge has no dose: the calculator shows none where the dose and
// the rates that follow from it stand, in every unit, and Reset makes none up; a dose the
// engineer types or steps to is taken as any other.
TEST_F(DoseCalcWindow, DesignThatCannotBeJudgedShowsNoDose) {
    LastJudgement = DesignJudgement{NoJudgement::BeyondCorrelations, 2.76};
    Projects[0].FeedDose = Projects[0].ConcDose = 0;
    ScriptedMessages boxes;
    frmDoseCalc& w = Open();
    auto expectNone = [&](const char* when) {
        for (QLineEdit* box : {w.editPPM, w.editConcPPM, w.EditPump, w.editTankDays})
            EXPECT_EQ(Text(box), "No data") << when << ": " << box->objectName().toStdString();
        EXPECT_EQ(Text(w.lblRawRate), "No data") << when;
        EXPECT_EQ(DoseValues.FeedPpm, 0) << when;
        EXPECT_EQ(DoseValues.ProductPerDay, 0) << when;
    };
    expectNone("opened");
    // The tank's make-up needs no dose.
    EXPECT_EQ(Text(w.lblDayChemHYX), "101.4");

    w.optMass[1]->click();
    w.optVolume[1]->click();
    Leave(w.editPPM);
    Leave(w.EditPump);
    expectNone("units changed, boxes left");
    w.cbScale->setCurrentIndex(0);
    expectNone("another product");
    w.cbScale->setCurrentIndex(2);
    expectNone("the design's product again");

    emit w.spinPPM->spinUp();
    EXPECT_EQ(Text(w.editPPM), "0.2");
    EXPECT_EQ(Text(w.editConcPPM), "0.8");
    ExpectRel(DoseValues.ProductPerDay, 0.2 / 3 * ProductPerDay, "product a day");
    EXPECT_NE(Text(w.EditPump), "No data");

    w.btnReset->click();
    expectNone("reset");
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// An acid dose set by a concentrate the program cannot judge (a pH-control mode other than a
// set feed pH) is marked beside its boxes while they show it, as the report and the product
// window mark it; the product's row, an acid the engineer doses by a set feed pH, and a dose the
// engineer types are not.
TEST_F(DoseCalcWindow, AcidDoseSetByAConcentrateBeyondTheRangeIsMarked) {
    ProjectData& p = Projects[0];
    p.AcidChoice.fill(false);
    p.AcidChoice[1] = true;
    p.ChemDose[1] = 120;
    p.PHControlMode = {true, false, false, false}; // the program selects the pH
    LastJudgement = DesignJudgement{NoJudgement::BeyondCorrelations, 2.76};
    frmDoseCalc& w = Open();
    const std::string feed = "ppm in Feed - NOT judged", conc = "ppm in Conc. - NOT judged";
    auto captions = [&] {
        return std::make_pair(Text(w.lblFeedPpmCaption), Text(w.lblConcPpmCaption));
    };
    EXPECT_EQ(captions(), std::make_pair(std::string("ppm in Feed"),
                                         std::string("ppm in Concentrate"))); // the product
    w.cbScale->setCurrentIndex(3);                                            // sulfuric acid
    EXPECT_EQ(Text(w.editPPM), "120.0");
    EXPECT_EQ(captions(), std::make_pair(feed, conc));
    for (QLabel* l : {w.lblFeedPpmCaption, w.lblConcPpmCaption}) {
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << Text(l);
        EXPECT_NE(l->toolTip().toStdString().find("cannot be judged"), std::string::npos);
    }
    TypeAndLeave(w.editPPM, "100");
    EXPECT_EQ(Text(w.lblFeedPpmCaption), "ppm in Feed");

    p.PHControlMode = {false, true, false, false}; // a feed pH the engineer set
    w.cbScale->setCurrentIndex(0);
    w.cbScale->setCurrentIndex(3);
    EXPECT_EQ(Text(w.lblFeedPpmCaption), "ppm in Feed");
    LastJudgement = DesignJudgement{};
}

TEST_F(DoseCalcWindow, FirstOpeningUnderACommaLocale) {
    LocaleGuard comma(',', '.');
    FlowUnit = 13; // the guard's start-up of the units chose the defaults
    MassUnit = 0;
    VolumeUnit = 2;
    Projects[0].ProductIndex = 0;
    Projects[0].DayTanks[0] = DayTankInfo{};
    ScriptedMessages boxes;
    frmDoseCalc& w = Open();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(Text(w.editPPM), "1,5");
    EXPECT_EQ(Text(w.editTankVolume), "100,0");
    ExpectRel(DoseValues.TankVolume, 100.001, "tank volume");
    ExpectRel(DoseValues.FeedPpm, 1.5, "feed dose");
}

TEST_F(DoseCalcWindow, EditsFollowTheCalculation) {
    frmDoseCalc& w = Open();
    // A concentrate dose of 8 at 75 %: 2 in the feed, and the product a day scaled by 2/3.
    Enter(w.editConcPPM, "8");
    EXPECT_EQ(Text(w.editPPM), "2.0");
    ExpectRel(DoseValues.ProductPerDay, ProductPerDay * 2 / 3, "product a day");
    EXPECT_EQ(Text(w.lblRawRate), "4.8");

    // Twice the tank days: the volume follows; the product in the tank is the days' product,
    // 30 days x 4.8 kg.
    const double days = DoseValues.TankDays;
    Enter(w.editTankDays, QString::fromStdString(GeneralNumber(2 * days)));
    ExpectRel(DoseValues.TankVolume, 2.0, "tank volume doubled");
    ExpectRel(DoseValues.TankDays, 2 * days, "days derived again");
    ExpectRel(DoseValues.ChemMass, 2 * days * 4.8, "product in the tank");

    // A day-tank fraction below 10 % shows the warning.
    TypeAndLeave(w.EditDayActive, "5");
    EXPECT_EQ(Text(w.EditDayActive), "5.00%");
    EXPECT_FALSE(w.lblActiveWarning->isHidden());
}

TEST_F(DoseCalcWindow, TypedValuesAndTheirPercentRules) {
    struct Case {
        QLineEdit* frmDoseCalc::*box;
        const char* typed;
        double shown; // the box's value afterwards, in its display unit
    };
    const Case cases[] = {
        {&frmDoseCalc::EditDayActive, "1", 0.01}, // one percent
        {&frmDoseCalc::editActive, "1", 1.0},     // all of it
        {&frmDoseCalc::EditDayActive, "50", 0.5}, {&frmDoseCalc::editActive, "50", 0.5},
        {&frmDoseCalc::editActive, "150", 1.0},
    };
    frmDoseCalc& w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* box = w.*c.box;
        SCOPED_TRACE(box->objectName().toStdString());
        w.hideForm();
        w.showForm(); // from the design again
        TypeAndLeave(box, c.typed);
        ExpectRel(V(box), c.shown, "shown", 1e-3);
    }

    // Passing through the day-tank box while it shows a percentage keeps it: an undiluted
    // tank at 100.00% stays at 100 %, it does not turn into 1 %.
    w.hideForm();
    w.showForm();
    TypeAndLeave(w.EditDayActive, "100");
    ASSERT_EQ(Text(w.EditDayActive), "100.00%");
    Leave(w.EditDayActive);
    EXPECT_EQ(Text(w.EditDayActive), "100.00%");
    EXPECT_DOUBLE_EQ(DoseValues.DayTankFraction, 1.0);

    // Retyping the value a box shows leaves the stored value at its full precision.
    w.hideForm();
    w.showForm();
    const double rate = DoseValues.PumpRate;
    ASSERT_NE(FlowToInternal(V(w.EditPump), 13), rate);
    Enter(w.EditPump, w.EditPump->text());
    EXPECT_EQ(DoseValues.PumpRate, rate);

    // The minus key does not reach the box; digits do.
    w.editPPM->setText("3");
    w.editPPM->setCursorPosition(0);
    Key(w.editPPM, Qt::Key_Minus, "-");
    EXPECT_EQ(Text(w.editPPM), "3");
    Key(w.editPPM, Qt::Key_1, "1");
    EXPECT_EQ(Text(w.editPPM), "13");
}

// However a typed value is taken (Enter, Tab, another box's spin button, OK), it passes the
// same rules: 50 in the active box is 50 %, and the day tank never holds more active than the
// product.
TEST_F(DoseCalcWindow, EveryWayOfTakingATypedValueKeepsThePercentRules) {
    struct Case {
        Way way;
        const char* name;
    };
    const Case cases[] = {{Way::Enter, "Enter"},
                          {Way::Tab, "Tab"},
                          {Way::Spin, "another box's spin button"},
                          {Way::Ok, "OK"}};
    // Typed key by key, as the engineer does; the box not left yet.
    auto typeKeys = [](QLineEdit* box, const char* keys) {
        box->clear();
        for (const char* k = keys; *k; ++k)
            Type(box, QChar(*k));
    };
    frmDoseCalc& w = Open();
    // Another box's spin: the tank days do not change the product a day.
    auto take = [&](Way way, QLineEdit* box) { Take(w, way, box, w.spinTankDays); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.hideForm();
        w.showForm(); // from the design again: 3 mg/l of fully active product, 10 % tank
        typeKeys(w.editActive, "50");
        ASSERT_EQ(Text(w.editActive), "50");
        take(c.way, w.editActive);
        EXPECT_EQ(Text(w.editActive), "50.00%");
        EXPECT_DOUBLE_EQ(DoseValues.ActiveFraction, 0.5);
        // Half-active product: twice the 7.2 kg a day.
        ExpectRel(DoseValues.ProductPerDay, 2 * ProductPerDay, "product a day");
        EXPECT_EQ(Text(w.lblRawRate), "14.4");

        // A day tank typed above the product's 30 %: held at 30 %, undiluted.
        w.showForm();
        typeKeys(w.editActive, "30");
        Leave(w.editActive);
        typeKeys(w.EditDayActive, "50");
        take(c.way, w.EditDayActive);
        EXPECT_DOUBLE_EQ(DoseValues.DayTankFraction, 0.3);
        EXPECT_EQ(Text(w.EditDayActive), "30.00%");
        EXPECT_GE(DoseValues.WaterVolume, 0);
        ExpectRel(DoseValues.ChemVolume, DoseValues.TankVolume, "product fills the tank");
        if (c.way == Way::Ok) {
            EXPECT_DOUBLE_EQ(Projects[0].DayTanks[0].ActiveFraction, 0.3);
        }
    }

    // A pasted day-tank value that no key typed, then another box's spin: still held.
    w.hideForm();
    w.showForm();
    TypeAndLeave(w.editActive, "30");
    w.EditDayActive->setText("50%");
    emit w.spinTankDays->spinUp();
    EXPECT_DOUBLE_EQ(DoseValues.DayTankFraction, 0.3);
    EXPECT_EQ(Text(w.EditDayActive), "30.00%");
    EXPECT_GE(DoseValues.WaterVolume, 0);
}

// A text that is no number, or a number beyond any quantity, is refused in one box that says
// the box keeps its value, whichever way it is taken (Enter, Tab, the box's spin button, OK): the
// box shows its value again and no floor (a dose of 0.01, a tank of 0.01) takes its place.
TEST_F(DoseCalcWindow, EntriesNoNumberOrBeyondAnyQuantityAreRefused) {
    struct Case {
        QLineEdit* frmDoseCalc::*box;
        SpinButton* frmDoseCalc::*spin;
    };
    const Case cases[] = {
        {&frmDoseCalc::editPPM, &frmDoseCalc::spinPPM},
        {&frmDoseCalc::editConcPPM, &frmDoseCalc::spinConc},
        {&frmDoseCalc::EditFlow, &frmDoseCalc::spinFlow},
        {&frmDoseCalc::EditPump, &frmDoseCalc::spinPump},
        {&frmDoseCalc::editTankDays, &frmDoseCalc::spinTankDays},
        {&frmDoseCalc::editTankVolume, &frmDoseCalc::SpinVol},
        {&frmDoseCalc::EditDayActive, &frmDoseCalc::spinDay},
        {&frmDoseCalc::editActive, &frmDoseCalc::spinActive},
    };
    const std::pair<const char*, std::string> entries[] = {
        {"1e302", "The number 1e302 is too large for any input of this program."},
        {"abc", "You have entered a non-numeric character in a numeric input field."},
    };
    frmDoseCalc& w = Open();
    for (const Case& c : cases) {
        QLineEdit* box = w.*c.box;
        for (const auto& [typed, problem] : entries) {
            for (Way way : {Way::Enter, Way::Tab, Way::Spin, Way::Ok}) { // the box's own spin
                SCOPED_TRACE(box->objectName().toStdString() + " " + typed + " way " +
                             std::to_string(static_cast<int>(way)));
                w.hideForm();
                w.showForm(); // from the design again
                const std::string before = Text(box);
                const DoseValueSet values = DoseValues;
                ScriptedMessages boxes;
                boxes.answer(MsgResult::OK);
                box->setText(typed);
                Take(w, way, box, w.*c.spin);
                ASSERT_EQ(boxes.shown().size(), 1u);
                EXPECT_EQ(boxes.shown()[0].title, "HYX Dose System Information");
                EXPECT_EQ(boxes.shown()[0].text,
                          problem + "  The box keeps its value of " + before + ".");
                EXPECT_EQ(Text(box), before);
                EXPECT_TRUE(DoseValues == values);
                EXPECT_EQ(Projects[0].DayTanks[0].Volume, 1);
                EXPECT_EQ(Projects[0].DayTanks[0].ActiveFraction, 0.1);
            }
        }
    }
}

// A box the window fills itself is never refused as if typed, whatever its size: a huge tank
// with a tiny flow lasts beyond any typed number of days, and a huge tank in millilitres is
// beyond any typed volume. Later edits and OK work with the values behind those boxes.
TEST_F(DoseCalcWindow, BoxesTheWindowFillsAreNeverRefused) {
    struct Case {
        const char* name;
        const char* tank;                // m^3
        const char* flow;                // m3/hr
        int volumeOption;                // the tank shown in this unit
        QLineEdit* frmDoseCalc::*beyond; // the box that then shows more than any entry
    };
    const Case cases[] = {
        {"tiny flow, huge tank", "1000000", "0.000001", 2, &frmDoseCalc::editTankDays},
        {"huge tank in ml", "10000000000", "100", 4, &frmDoseCalc::editTankVolume},
    };
    frmDoseCalc& w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.hideForm();
        w.showForm(); // from the design again
        ScriptedMessages boxes;
        Enter(w.editTankVolume, c.tank);
        Enter(w.EditFlow, c.flow);
        w.optVolume[c.volumeOption]->click();
        ASSERT_GT(std::fabs(V(w.*c.beyond)), MaxEntryMagnitude) << Text(w.*c.beyond);
        Enter(w.editPPM, "4");
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        // 4 mg/l of the fully active product in the flow; the 10 % tank lasts
        // V x 1000 x 0.1 x gravity / (product a day) days.
        const double tank = std::stod(c.tank);
        const double perDay = std::stod(c.flow) * 24 * 4 / 1000;
        EXPECT_DOUBLE_EQ(DoseValues.TankVolume, tank);
        ExpectRel(DoseValues.ProductPerDay, perDay, "product a day");
        ExpectRel(DoseValues.TankDays, tank * 100 * SolutionGravity / perDay, "tank days");
        const DoseValueSet values = DoseValues;
        w.btnOK->click();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_TRUE(DoseValues == values);
        EXPECT_DOUBLE_EQ(Projects[0].DayTanks[0].Volume, tank);
        w.optVolume[2]->click();
    }
}

// The boxes filled from the design stand for the design's own values, not for their rounded
// texts: the calculator starts from the exact flow, dose, active fractions and tank, and an OK
// that changed nothing leaves the design's tank as it was and the project unchanged.
TEST_F(DoseCalcWindow, TheDesignValuesBehindTheBoxesCount) {
    ProjectData& p = Projects[0];
    p.FeedFlow = FlowToInternal(123.456789, 13);
    p.ConcFlow = p.FeedFlow / 4;
    p.FeedDose = 3.14159;
    ProductWorkList[3].ActiveFraction = 0.87654;
    p.DayTanks[0].Volume = 1.23456789;
    p.DayTanks[0].ActiveFraction = 0.0765432;
    frmDoseCalc& w = Open();
    const DoseValueSet& v = DoseValues;
    EXPECT_DOUBLE_EQ(v.Flow, p.FeedFlow);
    EXPECT_DOUBLE_EQ(v.FeedPpm, 3.14159);
    EXPECT_DOUBLE_EQ(v.ConcPpm, 4 * 3.14159);
    EXPECT_DOUBLE_EQ(v.ActiveFraction, 0.87654);
    EXPECT_DOUBLE_EQ(v.TankVolume, 1.23456789);
    EXPECT_DOUBLE_EQ(v.DayTankFraction, 0.0765432);
    // 123.456789 m3/hr x 24 hr x 3.14159 g/m3 of a product 87.654 % active.
    ExpectRel(v.ProductPerDay, 123.456789 * 24 * 3.14159 / 1000 / 0.87654, "product a day", 1e-9);
    w.btnOK->click();
    EXPECT_EQ(p.DayTanks[0].Volume, 1.23456789);
    EXPECT_EQ(p.DayTanks[0].ActiveFraction, 0.0765432);
    EXPECT_FALSE(State.ProjectDirty);
}

// The focus going to a message box, a menu or another program is no leaving of the box: a
// value being typed stays as typed until the engineer leaves the box.
TEST_F(DoseCalcWindow, FocusLostToAnotherWindowTakesNothing) {
    frmDoseCalc& w = Open();
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        SCOPED_TRACE(reason);
        w.hideForm();
        w.showForm(); // from the design again: fully active product
        w.editActive->clear();
        Type(w.editActive, '5');
        Type(w.editActive, '0');
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(w.editActive, &out);
        EXPECT_EQ(Text(w.editActive), "50");
        EXPECT_EQ(DoseValues.ActiveFraction, 1.0);
        ExpectRel(DoseValues.ProductPerDay, ProductPerDay, "product a day");
        Leave(w.editActive);
        EXPECT_EQ(Text(w.editActive), "50.00%");
        EXPECT_EQ(DoseValues.ActiveFraction, 0.5);
    }
}

// A negative value (pasted past the key filter) or a zero, in any box, none of which may be
// zero: the calculation's message, and every value as it was before the entry, whether the
// entry is taken by Enter, by leaving the box or by OK.
TEST_F(DoseCalcWindow, NegativeOrZeroEntryRestoresEveryValue) {
    struct Case {
        QLineEdit* frmDoseCalc::*box;
        const char* entered;
    };
    const Case cases[] = {
        {&frmDoseCalc::editPPM, "-5"},       {&frmDoseCalc::editConcPPM, "-12"},
        {&frmDoseCalc::editTankDays, "-14"}, {&frmDoseCalc::editTankVolume, "-1"},
        {&frmDoseCalc::editActive, "-50%"},  {&frmDoseCalc::editPPM, "0"},
        {&frmDoseCalc::editConcPPM, "0"},    {&frmDoseCalc::EditFlow, "0"},
        {&frmDoseCalc::EditPump, "0.000"},   {&frmDoseCalc::editTankDays, "0"},
        {&frmDoseCalc::editTankVolume, "0"}, {&frmDoseCalc::EditDayActive, "0"},
        {&frmDoseCalc::editActive, "0%"},
    };
    frmDoseCalc& w = Open();
    // A changed state first, so that the restore is of the last values, not the design's.
    Enter(w.editTankVolume, "2");
    for (const Case& c : cases)
        for (Way way : {Way::Enter, Way::Tab, Way::Ok}) {
            QLineEdit* box = w.*c.box;
            SCOPED_TRACE(box->objectName().toStdString() + " " + c.entered + " way " +
                         std::to_string(static_cast<int>(way)));
            if (!w.isShown()) w.showForm(); // after OK
            const DoseValueSet before = DoseValues;
            const std::string massShown = Text(w.lblDayChemHYX);
            const std::string shown = Text(box);
            ScriptedMessages boxes;
            boxes.answer(MsgResult::OK);
            box->clear();
            for (QChar ch : QString(c.entered)) // as typed, so that OK finds the entry
                Type(box, ch);
            box->setText(c.entered); // a minus sign pasted past the key filter
            Take(w, way, box, nullptr);
            if (way == Way::Ok) { // the tank stored is the one before the entry
                EXPECT_EQ(Projects[0].DayTanks[0].Volume, before.TankVolume);
                EXPECT_EQ(Projects[0].DayTanks[0].ActiveFraction, before.DayTankFraction);
            }
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text,
                      "Negative or zero values not allowed, resetting to last values.");
            EXPECT_EQ(boxes.shown()[0].title, "HYX Tarnvel");
            const DoseValueSet& v = DoseValues;
            EXPECT_EQ(v.FeedPpm, before.FeedPpm);
            EXPECT_EQ(v.ConcPpm, before.ConcPpm);
            EXPECT_EQ(v.Flow, before.Flow);
            EXPECT_EQ(v.PumpRate, before.PumpRate);
            EXPECT_EQ(v.TankDays, before.TankDays);
            EXPECT_EQ(v.TankVolume, before.TankVolume);
            EXPECT_EQ(v.ActiveFraction, before.ActiveFraction);
            EXPECT_EQ(v.DayTankFraction, before.DayTankFraction);
            EXPECT_EQ(v.ProductPerDay, before.ProductPerDay);
            EXPECT_EQ(v.WaterVolume, before.WaterVolume);
            EXPECT_EQ(v.ChemMass, before.ChemMass);
            EXPECT_EQ(v.ChemVolume, before.ChemVolume);
            // The display shows the restored values.
            EXPECT_EQ(Text(box), shown);
            EXPECT_EQ(Text(w.lblDayChemHYX), massShown);
        }
}

// A design dosing nothing shows a dose of 0, and with it a pump rate and tank days of 0: the
// window's own zeros are no entry, so passing through those boxes says nothing and changes
// nothing.
TEST_F(DoseCalcWindow, OwnZeroLeftUntypedIsNoEntry) {
    Projects[0].FeedDose = 0;
    frmDoseCalc& w = Open();
    ASSERT_EQ(V(w.editPPM), 0);
    ASSERT_EQ(V(w.EditPump), 0);
    ASSERT_EQ(V(w.editTankDays), 0);
    const DoseValueSet before = DoseValues;
    ScriptedMessages boxes; // none expected
    for (QLineEdit* box : {w.editPPM, w.editConcPPM, w.EditPump, w.editTankDays}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const std::string shown = Text(box);
        Leave(box);
        EXPECT_EQ(Text(box), shown);
    }
    EXPECT_EQ(DoseValues.FeedPpm, 0);
    EXPECT_EQ(DoseValues.TankVolume, before.TankVolume);
    EXPECT_EQ(DoseValues.ProductPerDay, 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DoseCalcWindow, MassAndVolumeUnits) {
    frmDoseCalc& w = Open();
    // Pounds: the shown product a day converted in place, with a blank before "/day".
    w.optMass[1]->click();
    EXPECT_EQ(Text(w.lblRawRate), FormatNumber(ProductPerDay * 2.204));
    EXPECT_EQ(Text(w.lblRawMassRate), "lb /day");
    EXPECT_EQ(Text(w.lblDayChemHYX), FormatNumber(ChemMass * 2.204));
    EXPECT_EQ(Text(w.lblUnitsDayChemHYX), "lb");
    EXPECT_EQ(DoseMassUnit, 1);
    EXPECT_EQ(MassUnit, 0); // the program's own stays
    Enter(w.editPPM, "3");
    EXPECT_EQ(Text(w.lblRawMassRate), "lb/day");

    // Each volume unit brings its pump unit; the program's volume unit follows.
    struct Case {
        int option;
        const char* volume;
        const char* pump;
        int16_t pumpUnit;
        double litres; // of the unit
    };
    const Case cases[] = {
        {0, "liter", "Liter/hr", 11, 1},        {1, "Gal", "Gal/hr", 5, 3.785},
        {2, "m^3", "m3/hr", 13, 1000},          {3, "barrel", "Bbl/hr", 7, 158.99},
        {4, "milliliter", "ml/min", 15, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        w.optVolume[c.option]->click();
        EXPECT_EQ(VolumeUnit, c.option);
        EXPECT_EQ(DoseVolumeUnit, c.option);
        EXPECT_EQ(PumpFlowUnit, c.pumpUnit);
        EXPECT_EQ(Text(w.lblVolume), c.volume);
        EXPECT_EQ(Text(w.lblPumpRate), std::string("Pumping rate - ") + c.pump);
        EXPECT_EQ(Text(w.lblUnitsDayWater), std::string(c.volume) + " Water");
        ExpectRel(V(w.editTankVolume), 1000 / c.litres, "tank volume", 1e-3);
        ExpectRel(V(w.EditPump), FlowFromInternal(DoseValues.PumpRate, c.pumpUnit), "pump", 1e-3);
        ExpectRel(V(w.EditPump), FlowFromInternal(FlowToInternal(PumpM3h, 13), c.pumpUnit),
                  "pump worked", 1e-3);
        ExpectRel(DoseValues.TankVolume, 1, "tank kept", 1e-3);
    }

    // The next activation returns to the program's mass unit and keeps the volume chosen.
    w.hideForm();
    w.showForm();
    EXPECT_TRUE(w.optMass[0]->isChecked());
    EXPECT_EQ(Text(w.lblRawMassRate), "kg/day");
    EXPECT_TRUE(w.optVolume[4]->isChecked());
    EXPECT_EQ(Text(w.lblPumpRate), "Pumping rate - ml/min");
}

TEST_F(DoseCalcWindow, SpinButtons) {
    struct Case {
        QLineEdit* frmDoseCalc::*box;
        SpinButton* frmDoseCalc::*spin;
        const char* start;
        bool up;
        double result;
    };
    const Case cases[] = {
        {&frmDoseCalc::EditFlow, &frmDoseCalc::spinFlow, "1000", true, 1100},
        {&frmDoseCalc::EditFlow, &frmDoseCalc::spinFlow, "1001", true, 1501},
        {&frmDoseCalc::EditFlow, &frmDoseCalc::spinFlow, "600", false, 595},
        {&frmDoseCalc::EditFlow, &frmDoseCalc::spinFlow, "0.1", false, 4.3808e-8},
        {&frmDoseCalc::editPPM, &frmDoseCalc::spinPPM, "60", false, 55},
        {&frmDoseCalc::editPPM, &frmDoseCalc::spinPPM, "10", true, 10.2},
        {&frmDoseCalc::editPPM, &frmDoseCalc::spinPPM, "0.1", false, 0.1},
        {&frmDoseCalc::editConcPPM, &frmDoseCalc::spinConc, "0.1", false, 0.01},
        {&frmDoseCalc::editConcPPM, &frmDoseCalc::spinConc, "20", true, 21},
        {&frmDoseCalc::editTankDays, &frmDoseCalc::spinTankDays, "3", true, 3.1},
        {&frmDoseCalc::editTankDays, &frmDoseCalc::spinTankDays, "0.1", false, 0.1},
        {&frmDoseCalc::editTankVolume, &frmDoseCalc::SpinVol, "20", true, 21},
        {&frmDoseCalc::editTankVolume, &frmDoseCalc::SpinVol, "60", false, 55},
        {&frmDoseCalc::EditDayActive, &frmDoseCalc::spinDay, "10%", true, 0.11},
        {&frmDoseCalc::EditDayActive, &frmDoseCalc::spinDay, "1%", false, 0.01},
        {&frmDoseCalc::editActive, &frmDoseCalc::spinActive, "50%", true, 0.55},
        {&frmDoseCalc::editActive, &frmDoseCalc::spinActive, "95%", true, 1.0},
        {&frmDoseCalc::editActive, &frmDoseCalc::spinActive, "30%", false, 0.25},
        {&frmDoseCalc::editActive, &frmDoseCalc::spinActive, "1%", false, 0.01},
    };
    frmDoseCalc& w = Open();
    for (const Case& c : cases) {
        QLineEdit* box = w.*c.box;
        SCOPED_TRACE(box->objectName().toStdString() + " from " + c.start);
        w.hideForm();
        w.showForm();
        box->setText(c.start);
        SpinButton* spin = w.*c.spin;
        if (c.up)
            emit spin->spinUp();
        else
            emit spin->spinDown();
        ExpectRel(V(box), c.result, "after the step", 1e-3);
    }

    // The pump rate: a tenth less dilutes the tank a ninth more, the same product delivered.
    w.hideForm();
    w.showForm();
    const double fraction = DoseValues.DayTankFraction;
    const double rate = FlowFromInternal(DoseValues.PumpRate, 13);
    const double stepped = ParseNumber(FormatNumber(V(w.EditPump) * 0.9)); // as the box shows it
    emit w.spinPump->spinDown();
    ExpectRel(DoseValues.DayTankFraction, fraction * rate / stepped, "day-tank fraction");
    ExpectRel(DoseValues.ProductPerDay, ProductPerDay, "product a day");
}

TEST_F(DoseCalcWindow, ChoosingProductsAndChemicals) {
    ProjectData& p = Projects[0];
    p.AcidChoice[1] = true;
    p.ChemDose[1] = 50;
    frmDoseCalc& w = Open();
    // Sulfuric acid dosed in the design: its dose, the chemical's strength and gravity.
    w.cbScale->setCurrentIndex(3);
    EXPECT_EQ(Text(w.editPPM), "50.0");
    EXPECT_EQ(Text(w.editConcPPM), "200.0");
    EXPECT_EQ(Text(w.editActive), "96.00%");
    EXPECT_EQ(Text(w.Label1), "Other");
    EXPECT_DOUBLE_EQ(DoseProductSG, 1.8355);
    EXPECT_EQ(DoseProductName, "Sulfuric Acid");

    // Another product: its active fraction, the usual gravity, the doses as they were.
    w.cbScale->setCurrentIndex(0);
    EXPECT_EQ(Text(w.editActive), "50.00%");
    EXPECT_EQ(Text(w.editPPM), "50.0");
    EXPECT_DOUBLE_EQ(DoseProductSG, 1.155);

    // A chemical weaker than the day tank lowers the day tank to its strength.
    TypeAndLeave(w.EditDayActive, "45");
    w.cbScale->setCurrentIndex(4); // hydrochloric acid, not dosed in the design
    EXPECT_EQ(Text(w.editActive), "37.50%");
    EXPECT_EQ(Text(w.EditDayActive), "37.50%");
    EXPECT_EQ(Text(w.editPPM), "50.0");

    // With the design's acid dose at 0 the click shows 1.
    p.ChemDose[1] = 0;
    w.cbScale->setCurrentIndex(3);
    EXPECT_EQ(Text(w.editPPM), "1.0");
    EXPECT_EQ(Text(w.editConcPPM), "4.0");

    // Reset: the design's flow and product again.
    Enter(w.EditFlow, "50");
    w.btnReset->click();
    EXPECT_EQ(Text(w.EditFlow), "100.0");
    EXPECT_EQ(w.cbScale->currentIndex(), 2);
    EXPECT_EQ(Text(w.editPPM), "3.0");
    EXPECT_EQ(Text(w.editActive), "100.00%");
    ExpectRel(DoseValues.ProductPerDay, ProductPerDay, "product a day");
}

TEST_F(DoseCalcWindow, OkStoresTheTankCancelDoesNot) {
    frmDoseCalc& w = Open();
    w.btnCancel->click();
    EXPECT_FALSE(w.isShown());
    EXPECT_FALSE(DoseCalcActive);
    EXPECT_TRUE(DoseCalcLoaded);
    EXPECT_FALSE(State.DayTankValid);

    // OK with the design's tank as it was: valid, nothing to save.
    w.showForm();
    w.btnOK->click();
    EXPECT_FALSE(w.isShown());
    EXPECT_TRUE(State.DayTankValid);
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_DOUBLE_EQ(Projects[0].DayTanks[0].Volume, 1);

    // A new tank in gallons: stored in m3, and the project has changed.
    State.DayTankValid = false;
    w.showForm();
    w.optVolume[1]->click();
    Enter(w.editTankVolume, "500");
    TypeAndLeave(w.EditDayActive, "20");
    w.btnOK->click();
    ExpectRel(Projects[0].DayTanks[0].Volume, 500 * 0.003785, "tank in m3");
    ExpectRel(Projects[0].DayTanks[0].ActiveFraction, 0.2, "fraction");
    EXPECT_TRUE(State.DayTankValid);
    EXPECT_TRUE(State.ProjectDirty);

    // Empty boxes: a gallon-sized tank of 1000/264.2 in the window's unit, 10 %.
    w.showForm();
    w.editTankVolume->setText("0");
    w.EditDayActive->setText("0%");
    w.btnOK->click();
    ExpectRel(Projects[0].DayTanks[0].Volume, 1000 / 264.2 * 0.003785, "floor tank");
    ExpectRel(Projects[0].DayTanks[0].ActiveFraction, 0.1, "floor fraction");

    // New and Open close the calculator.
    UnloadDataForm(DataForm::DoseCalc);
    EXPECT_FALSE(forms::IsLoaded<frmDoseCalc>());
    EXPECT_FALSE(DoseCalcLoaded);
}

TEST_F(DoseCalcWindow, PrintDataAndHelp) {
    const std::string pdf = dir.file("daytank.pdf");
    ASSERT_TRUE(printers.setCurrentPrinter(PdfPrinterName));
    printers.setPdfFileName(pdf);
    PrintOptions = {false, true, false, false};
    frmDoseCalc& w = Open();
    w.btnPrint->click();
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    // The day-tank page alone, with the window's values and units.
    std::vector<std::string> rows;
    auto readRows = [&rows](const std::string& page) {
        rows.clear();
        std::istringstream lines(page);
        for (std::string line; std::getline(lines, line);)
            rows.push_back(line);
    };
    readRows(pages[0]);
    auto row = [&](const std::string& label) {
        for (const std::string& r : rows)
            if (r.find(label) != std::string::npos) return r;
        return std::string("<no row " + label + ">");
    };
    EXPECT_TRUE(PageHas(pages[0], "Day Tank and Dosing Pump Design and Information"));
    EXPECT_FALSE(PageHas(pages[0], "Orvenne"));
    EXPECT_FALSE(PageHas(pages[0], "Disclaimer"));
    EXPECT_TRUE(PageHas(row("Feed Dose:"), "3.0"));
    EXPECT_TRUE(PageHas(row("Concentrate Dose:"), "12.0"));
    EXPECT_TRUE(PageHas(row("Mass Flow of Fenwick X:"), "7.2"));
    EXPECT_TRUE(PageHas(row("Mass Flow of Fenwick X:"), "kg/day"));
    EXPECT_TRUE(PageHas(row("Mass Chemical to Fill Day Tank:"), "101.4"));
    EXPECT_TRUE(PageHas(row("Days storage"), FormatNumber(TankDays)));

    // A dose typed and not yet taken is printed: 4 mg/l is 16 in the concentrate and
    // 100 x 24 x 4 / 1000 = 9.6 kg a day.
    w.editPPM->clear();
    Type(w.editPPM, '4');
    w.btnPrint->click();
    const std::vector<std::string> typed = PdfPageTexts(pdf);
    ASSERT_EQ(typed.size(), 1u);
    readRows(typed[0]);
    EXPECT_TRUE(PageHas(row("Feed Dose:"), "4.0"));
    EXPECT_TRUE(PageHas(row("Concentrate Dose:"), "16.0"));
    EXPECT_TRUE(PageHas(row("Mass Flow of Fenwick X:"), "9.6"));

    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    w.btnHelp->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
}
