/*
 * Exercises the units dialog through the main window's menu, its preset buttons, its combo boxes,
 * OK, Cancel, the close box and the Enter and Esc keys. Each check reads the six global unit
 * indices that the dialog writes. Each test starts from the Opening set, which SetUp writes to
 * those globals, and TearDown puts back whatever was there before so no test leaks unit state into
 * another. RecordingViews stands in for the design windows, so the tests can see which boxes were
 * converted and which recalculation calls ran.
 */
#include "dialogs/units_window.h"

#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "core/water/units.h"
#include "tests/core/design/recording_views.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace {
// One index per unit table, in the order the globals are read and written; the defaulted ==
// compares all six fields.
struct Selections {
    int16_t pressure, temperature, flow, flux, mass, volume;
    bool operator==(const Selections&) const = default;
};

// Reads the six globals at the moment of the call, so a check made before OK sees what a preset
// has already written.
Selections Current() {
    return {PressureUnit, TemperatureUnit, FlowUnit, FluxUnit, MassUnit, VolumeUnit};
}

// Writes all six globals at once, which lets a test choose the units that the next Open will show.
void SetCurrent(const Selections& s) {
    PressureUnit = s.pressure;
    TemperatureUnit = s.temperature;
    FlowUnit = s.flow;
    FluxUnit = s.flux;
    MassUnit = s.mass;
    VolumeUnit = s.volume;
}

// Lets gtest print both sides of a failed Selections comparison instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Selections& s) {
    return os << "{pressure " << s.pressure << ", temperature " << s.temperature << ", flow "
              << s.flow << ", flux " << s.flux << ", mass " << s.mass << ", volume " << s.volume
              << "}";
}

// A set that matches none of the presets, with a volume unit that no mass unit gives.
constexpr Selections Opening{3, 0, 9, 3, 2, 4};

class UnitsWindow : public ShellTest {
  protected:
    // The program must be started before the globals are saved, and the Opening set is written
    // only after that, so the saved values are the program's own and not the test's.
    void SetUp() override {
        ShellTest::SetUp();
        InstallUnitsWindow();
        main = &StartProgram();
        saved_ = Current();
        savedLastFlow_ = LastFlowUnit;
        SetCurrent(Opening);
        UnitsChanged = false;
    }
    // Restores the globals and LastFlowUnit before the base teardown, so the next test starts from
    // the program's values.
    void TearDown() override {
        SetCurrent(saved_);
        LastFlowUnit = savedLastFlow_;
        UnitsChanged = false;
        ShellTest::TearDown();
    }

    // Opens the dialog the way a user does, through the Options menu item, and then looks up the
    // loaded instance.
    dlgUnits& Open() {
        main->menuItem("menuOptionsUnits")->trigger();
        dlgUnits* units = forms::Find<dlgUnits>();
        EXPECT_NE(units, nullptr);
        return *units;
    }

    // Volume has no combo, so it comes back as -1; callers copy the expected volume over it before
    // comparing.
    static Selections Shown(const dlgUnits& w) {
        return {static_cast<int16_t>(w.cbPresUnits->currentIndex()),
                static_cast<int16_t>(w.cbTempUnits->currentIndex()),
                static_cast<int16_t>(w.cbFlowUnits->currentIndex()),
                static_cast<int16_t>(w.cbFluxUnits->currentIndex()),
                static_cast<int16_t>(w.cbMassUnits->currentIndex()),
                -1};
    }

    wndMain* main = nullptr;

  private:
    Selections saved_{};
    int16_t savedLastFlow_ = 0;
};

// Collects every item text in list order, so a whole combo can be compared with one QStringList.
QStringList Entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
} // namespace

TEST_F(UnitsWindow, OpensAsAChildShowingTheCurrentUnitsOfEveryTable) {
    dlgUnits& w = Open();
    EXPECT_EQ(w.windowTitle(), "HYX Tarnvel - Units");
    EXPECT_NE(w.subWindow(), nullptr) << "a child of the main window";
    EXPECT_TRUE(w.isShown());
    // The left edge is 0 twips, and the size is compared after a round trip through pixels because
    // a stored size can only be a whole number of pixels.
    EXPECT_EQ(w.leftTwips(), 0) << "1 twip is less than a pixel";
    EXPECT_EQ(w.widthTwips(), PixelsToTwips(TwipsToPixels(3975)));
    EXPECT_EQ(w.heightTwips(), PixelsToTwips(TwipsToPixels(3135)));

    EXPECT_EQ(w.cbPresUnits->count(), 12);
    EXPECT_EQ(w.cbPresUnits->itemText(0), "Psi");
    EXPECT_EQ(w.cbPresUnits->itemText(11), "Kg/m2");
    EXPECT_EQ(Entries(w.cbTempUnits), (QStringList{"Deg F", "Deg C"})) << "no deg R or deg K";
    EXPECT_EQ(w.cbFlowUnits->count(), 16);
    EXPECT_EQ(w.cbFlowUnits->itemText(0), "Ft3/min");
    EXPECT_EQ(w.cbFlowUnits->itemText(15), "ml/min");
    EXPECT_EQ(w.cbFluxUnits->count(), 4);
    EXPECT_EQ(Entries(w.cbMassUnits), (QStringList{"kg", "lb", "MT", "ton (US)"}));

    // Volume is taken from Opening because Shown cannot report it.
    Selections shown = Shown(w);
    shown.volume = Opening.volume;
    EXPECT_EQ(shown, Opening);
    EXPECT_EQ(w.btnUS->toolTip(), "Deg F, gpm, psi");
    EXPECT_EQ(w.btnMetric->toolTip(), "Deg C, m^3/day, bar");
    EXPECT_EQ(w.btnCGS->toolTip(), "Deg C, m^3/hr, kg/cm^2");
}

TEST_F(UnitsWindow, PresetButtonsWriteAllSixSelectionsAtOnce) {
    struct Case {
        const char* button;
        Selections expected;
    };
    // Each row gives the six indices that one preset writes straight into the globals.
    const Case cases[] = {
        {"btnUS", {0, 0, 4, 0, 1, 1}},
        {"btnMetric", {8, 1, 14, 2, 0, 2}},
        {"btnCGS", {7, 1, 13, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Reset for each case because the previous preset has already changed the globals.
        SetCurrent(Opening);
        dlgUnits& w = Open();
        w.findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(Current(), c.expected) << "in force before OK";
        Selections shown = Shown(w);
        shown.volume = c.expected.volume;
        EXPECT_EQ(shown, c.expected);
        EXPECT_TRUE(forms::IsLoaded<dlgUnits>()) << "a preset does not close the window";
        EXPECT_FALSE(UnitsChanged);
        // Unloading means the next Open builds a fresh dialog that reads the reset globals.
        forms::Unload<dlgUnits>();
    }
}

// Two presets and two combo changes are made before Cancel, so the check shows that Cancel
// restores the opening set and not some state in between.
TEST_F(UnitsWindow, CancelPutsBackTheSelectionsFoundAtOpening) {
    dlgUnits& w = Open();
    w.btnMetric->click();
    w.cbPresUnits->setCurrentIndex(5);
    w.cbMassUnits->setCurrentIndex(3);
    w.btnCGS->click();
    w.btnCancel->click();
    EXPECT_EQ(Current(), Opening);
    EXPECT_FALSE(forms::IsLoaded<dlgUnits>());
    EXPECT_FALSE(UnitsChanged);
    EXPECT_TRUE(boxes.shown().empty());
}

// The close box is not Cancel: the preset pressed stays in force, the combo chosen and not
// applied goes with the window.
TEST_F(UnitsWindow, CloseBoxKeepsThePresetAndDropsTheCombos) {
    dlgUnits& w = Open();
    w.btnMetric->click();
    w.cbFlowUnits->setCurrentIndex(4);
    w.cbMassUnits->setCurrentIndex(1);
    w.subWindow()->close();
    // Runs Flush so the close has taken effect before the dialog's load state is checked.
    Flush();
    EXPECT_FALSE(forms::IsLoaded<dlgUnits>());
    // These are the metric preset's indices; the flow index 4 and mass index 1 chosen in the
    // combos were never applied.
    EXPECT_EQ(Current(), (Selections{8, 1, 14, 2, 0, 2}));
    EXPECT_FALSE(UnitsChanged);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(UnitsWindow, OkStoresTheCombosAndTakesTheVolumeUnitFromTheMass) {
    struct Case {
        const char* preset; // pressed before the combos are set, or null
        int16_t mass, volume;
    };
    // Trace: Opening already has mass 2 (MT), so choosing 2 again keeps its volume 4, but after
    // btnMetric the mass is 0, so choosing 2 is a change and gives volume 2.
    const Case cases[] = {
        // kg liter, lb Gal, ton (US) Gal; the opening MT kept keeps its volume.
        {nullptr, 0, 0},
        {nullptr, 1, 1},
        {nullptr, 2, 4},
        {nullptr, 3, 1},
        // The metric preset's m^3 with kg stands while its mass is kept; another mass
        // chosen after it gives that mass's volume.
        {"btnMetric", 0, 2},
        {"btnMetric", 1, 1},
        {"btnMetric", 2, 2},
        {"btnCGS", 0, 0},
        {"btnUS", 3, 1},
        {"btnUS", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset ? c.preset : "no preset") + ", mass " +
                     std::to_string(c.mass));
        SetCurrent(Opening);
        UnitsChanged = false;
        // With a feed applied, OK stores the units instead of sending the user to the feed window.
        State.FeedApplied = true;
        dlgUnits& w = Open();
        if (c.preset) w.findChild<QPushButton*>(c.preset)->click();
        w.cbPresUnits->setCurrentIndex(6);
        w.cbTempUnits->setCurrentIndex(1);
        w.cbFlowUnits->setCurrentIndex(11);
        w.cbFluxUnits->setCurrentIndex(1);
        w.cbMassUnits->setCurrentIndex(c.mass);
        w.btnOk->click();
        EXPECT_EQ(Current(), (Selections{6, 1, 11, 1, c.mass, c.volume}));
        EXPECT_TRUE(UnitsChanged);
        EXPECT_FALSE(forms::IsLoaded<dlgUnits>());
    }
    // An index outside the mass table gives volume index 0.
    EXPECT_EQ(VolumeUnitForMass(-1), 0);
}

TEST_F(UnitsWindow, MetricThenOkRecalculatesAndConvertsTheShownBoxes) {
    // Starts from the US preset's set, with LastFlowUnit matching its flow index 4.
    SetCurrent({0, 0, 4, 0, 1, 1});
    LastFlowUnit = 4;
    State.FeedApplied = true;
    State.ProjectDirty = false;
    RecordingViews views;
    views.loaded = {DesignWindow::Feed, DesignWindow::Flows, DesignWindow::Chemicals};
    views.feedTemp = "77.0";
    views.feedTempLabel = "Deg F";
    views.flowBoxes = {{FlowBox::Conc, "25"},
                       {FlowBox::Feed, "100"},
                       {FlowBox::Perm, "75"},
                       {FlowBox::Recycle, "0"}};

    dlgUnits& w = Open();
    // Read after Open, so anything that merely opening the dialog did to the mark is not counted.
    const bool dirty = State.ProjectDirty;
    w.btnMetric->click();
    w.btnOk->click();

    EXPECT_EQ(Current(), (Selections{8, 1, 14, 2, 0, 2}));
    EXPECT_FALSE(forms::IsLoaded<dlgUnits>());
    EXPECT_EQ(views.feedTemp, "25.0");
    EXPECT_EQ(views.feedTempLabel, "Deg C");
    // 100 gal/min = 100 x 0.13368 ft3/min x 1440 min/day / 35.315 ft3/m3 = 545.09 m3/day
    // (the flow table's own factors give the same to the shown digit).
    EXPECT_EQ(views.flowBoxes[FlowBox::Feed],
              FormatNumber(FlowFromInternal(FlowToInternal(100, 4), 14)));
    EXPECT_NEAR(ParseNumber(views.flowBoxes[FlowBox::Feed]), 545.1, 0.2);
    EXPECT_EQ(views.unitsButton, "Units = m3/day");
    // LastFlowUnit follows the new flow index so that later conversions start from m3/day.
    EXPECT_EQ(LastFlowUnit, 14);
    // The full recalculation ran; the design itself is the same, so the changed mark is too.
    EXPECT_EQ(State.ProjectDirty, dirty);
    // A recorded UpdateProductSelection call shows that the full recalculation ran.
    EXPECT_NE(std::find(views.calls.begin(), views.calls.end(), "UpdateProductSelection"),
              views.calls.end());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(UnitsWindow, OkWithoutAnAppliedFeedKeepsTheUnitsAndAsksForTheFeed) {
    State.FeedApplied = false;
    State.ProjectDirty = false;
    RecordingViews views;
    dlgUnits& w = Open();
    w.cbTempUnits->setCurrentIndex(1);
    // The message box answer is queued before OK, because OK shows the box while the click is
    // still being handled.
    boxes.answer(MsgResult::OK);
    w.btnOk->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Please enter Feedwater!");
    // The temperature chosen is stored even though the user is sent to the feed window.
    EXPECT_EQ(TemperatureUnit, 1);
    EXPECT_EQ(views.calls, (std::vector<std::string>{"HideCaller 4", "ShowFeedWindow"}));
    EXPECT_FALSE(forms::IsLoaded<dlgUnits>());
    EXPECT_FALSE(State.ProjectDirty);
}

TEST_F(UnitsWindow, ATemperatureRowTheListDoesNotOfferIsKeptByOk) {
    // Index 3 lies outside the two-entry temperature list.
    SetCurrent({0, 3, 4, 0, 1, 1}); // deg K, which the list leaves out
    State.FeedApplied = true;
    dlgUnits& w = Open();
    EXPECT_EQ(w.cbTempUnits->currentIndex(), -1) << "nothing shown rather than a wrong unit";
    w.cbPresUnits->setCurrentIndex(8);
    w.btnOk->click();
    // OK leaves the unlisted temperature in place instead of writing the combo's -1, while the
    // pressure combo is still applied.
    EXPECT_EQ(TemperatureUnit, 3);
    EXPECT_EQ(PressureUnit, 8);
}

TEST_F(UnitsWindow, EnterInAListRunsOkAndEscRunsCancel) {
    State.FeedApplied = true;
    // Sends the key straight to the widget, the same way a keystroke reaches a focused combo.
    auto press = [](QWidget* target, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };

    dlgUnits& w = Open();
    w.btnMetric->click();
    press(w.cbFlowUnits, Qt::Key_Escape);
    EXPECT_FALSE(forms::IsLoaded<dlgUnits>());
    // Equal to Opening, so Esc also undid the metric preset pressed before it.
    EXPECT_EQ(Current(), Opening) << "Esc is Cancel";

    dlgUnits& again = Open();
    again.cbMassUnits->setCurrentIndex(3);
    press(again.cbMassUnits, Qt::Key_Return);
    EXPECT_FALSE(forms::IsLoaded<dlgUnits>());
    EXPECT_EQ(MassUnit, 3) << "Enter is OK";
    // Choosing ton (US) gives volume index 1, the same as OK in the mass-only cases.
    EXPECT_EQ(VolumeUnit, 1);
    EXPECT_TRUE(UnitsChanged);
}

// The feed and flows windows' boxes are read back as input in the units in force: a preset,
// which changes the units at once, must bring them along at once, and Cancel back again.
TEST_F(UnitsWindow, PresetsAndCancelKeepTheShownBoxesInTheUnitsInForce) {
    // US units with LastFlowUnit 4, so the boxes start in Deg F and gal/min.
    SetCurrent({0, 0, 4, 0, 1, 1});
    LastFlowUnit = 4;
    State.FeedApplied = true;
    RecordingViews views;
    views.loaded = {DesignWindow::Feed, DesignWindow::Flows};
    views.feedTemp = "77.0";
    views.feedTempLabel = "Deg F";
    // Kept so that later checks can require the original texts back exactly.
    const std::map<FlowBox, std::string> opening = {{FlowBox::Conc, "25"},
                                                    {FlowBox::Feed, "100"},
                                                    {FlowBox::Perm, "75"},
                                                    {FlowBox::Recycle, "0"}};
    views.flowBoxes = opening;

    dlgUnits& w = Open();
    w.btnMetric->click();
    // 77 Deg F is (77 - 32) x 5 / 9 = 25 Deg C.
    EXPECT_EQ(views.feedTemp, "25.0");
    EXPECT_EQ(views.feedTempLabel, "Deg C");
    // 100 gal/min = 100 x 3.78541 l x 1440 / 1000 = 545.1 m3/day.
    EXPECT_NEAR(ParseNumber(views.flowBoxes[FlowBox::Feed]), 545.1, 0.2);
    EXPECT_EQ(views.unitsLabel, "Units = m3/day");
    EXPECT_EQ(LastFlowUnit, 14);
    // The boxes are converted, but no recalculation call is recorded.
    EXPECT_TRUE(views.calls.empty()) << "a preset does not recalculate";

    // Back in the opening units the boxes show their own texts again, not the rounded texts
    // converted there and back (100 gal/min by 22.7 m3/hr would come back as 99.9).
    w.btnUS->click();
    EXPECT_EQ(views.feedTemp, "77.0");
    EXPECT_EQ(views.feedTempLabel, "Deg F");
    EXPECT_EQ(views.flowBoxes, opening);
    EXPECT_EQ(LastFlowUnit, 4);
    // CGS also changes the temperature label and the flow units label.
    w.btnCGS->click();
    EXPECT_EQ(views.feedTempLabel, "Deg C");
    EXPECT_EQ(views.unitsLabel, "Units = m3/hr");
    w.btnCancel->click();
    EXPECT_EQ(views.feedTemp, "77.0");
    EXPECT_EQ(views.feedTempLabel, "Deg F");
    EXPECT_EQ(views.flowBoxes, opening);
    EXPECT_EQ(views.unitsLabel, "Units = Gal/min");
    EXPECT_EQ(LastFlowUnit, 4);
    EXPECT_TRUE(views.calls.empty()) << "Cancel does not recalculate";
    // The converting flag is clear again once Cancel returns.
    EXPECT_FALSE(State.FlowUnitsConverting);

    // A box changed while the units window is open is converted back, not replaced.
    dlgUnits& again = Open();
    again.btnMetric->click();
    // Stands for a user typing into the feed flow box while in m3/day.
    views.flowBoxes[FlowBox::Feed] = "600";
    again.btnCancel->click();
    // 600 / 545.09 x 100 gives about 110.07, shown as 110.1.
    EXPECT_EQ(views.flowBoxes[FlowBox::Feed], "110.1") << "600 m3/day = 110.07 gal/min";
    EXPECT_EQ(views.feedTemp, "77.0") << "converted there and back exactly";
}
