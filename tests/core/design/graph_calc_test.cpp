#include "core/design/graph_calc.h"

#include "core/common/utilities.h"
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/evaluation.h"
#include "core/water/saturation.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/design_sweep_windows.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using design_fixture::BrackishWater;
using design_fixture::FreshDesign;

// The dose rule's base curve for a brackish water, written out from its coefficients.
double BaseCurve(double R) {
    if (R > 0.5)
        return 3469.5 * std::pow(R, 4) - 9313.0 * std::pow(R, 3) + 9303.8 * R * R - 4065.0 * R +
               658.31;
    return -17405.0 * std::pow(R, 6) + 33237.0 * std::pow(R, 5) - 25589.0 * std::pow(R, 4) +
           10198.0 * std::pow(R, 3) - 2216.5 * R * R + 253.73 * R - 10.5;
}

// A worked design: the brackish feed at 75 % recovery with product "Test" (index 1, factor 1,
// no minimum dose) whose limits are far above the concentrate's saturation, so that the feed
// dose is the base curve referred to the feed, (1 - R) C(R).
class GraphSweep : public testing::Test {
  protected:
    void SetUp() override {
        WorkedSweepDesign();
        ASSERT_NEAR(Projects[0].FeedDose, 2.949, 5e-4);
    }

    // The fields a sweep changes point by point.
    static void ExpectDesignAsBefore(const ProjectData& before) {
        const ProjectData& p = Projects[0];
        EXPECT_EQ(p.SysRecoveryPct, before.SysRecoveryPct);
        EXPECT_EQ(p.FeedFlow, before.FeedFlow);
        EXPECT_EQ(p.PHControlMode, before.PHControlMode);
        EXPECT_EQ(p.AcidChoice, before.AcidChoice);
        EXPECT_EQ(p.TargetFeedPH, before.TargetFeedPH);
        EXPECT_DOUBLE_EQ(p.FeedDose, before.FeedDose);
        EXPECT_DOUBLE_EQ(p.ChemDose[1], before.ChemDose[1]);
        EXPECT_EQ(p.ConcIons, before.ConcIons);
        EXPECT_FALSE(State.GraphSweepActive);
        EXPECT_FALSE(GraphSweepGuard);
    }

    DesignWindows windows;
};
} // namespace

TEST(GraphSettings, DefaultsKeepTheGraphOnlyWhenAsked) {
    GraphSettings = GraphSettingsInfo{2, 10, 20, 30, 40};
    SetGraphDefaults(true);
    EXPECT_EQ(GraphSettings.GraphType, 2);
    EXPECT_EQ(GraphSettings.RecoveryLow, 40);
    EXPECT_EQ(GraphSettings.RecoveryHigh, 90);
    EXPECT_EQ(GraphSettings.RecoveryPoints, 12);
    EXPECT_EQ(GraphSettings.FeedPHPoints, 10);
    SetGraphDefaults();
    EXPECT_EQ(GraphSettings.GraphType, 0);
}

TEST(GraphSweepRange, RecoveryAndFeedPHPoints) {
    struct Case {
        const char* what;
        std::vector<double> values;
        size_t count;
        double first, step, last;
        double tol; // the examples are rounded or cut to the digits shown
    };
    const Case cases[] = {
        {"defaults", RecoverySweepValues(40, 90, 12), 12, 40, 4.54504, 89.9955, 5e-5},
        {"five points", RecoverySweepValues(40, 90, 5), 5, 40, 12.4969, 89.9875, 5e-5},
        {"feed pH 7.0", FeedPHSweepRange(7.0, 10).Values, 10, 4.0, 0.333330, 6.99997, 1e-5},
        {"feed pH 2.8", FeedPHSweepRange(2.8, 10).Values, 10, 2.7, 0.0111110, 2.79999, 1e-5},
        // Exactly 3.0 is not above 3.0: the sweep still runs up from just below the feed pH.
        {"feed pH 3.0", FeedPHSweepRange(3.0, 10).Values, 10, 2.9, 0.0111110, 2.99999, 1e-5},
        {"feed pH 3.5 runs down", FeedPHSweepRange(3.5, 10).Values, 10, 4.0, -0.0555549, 3.50001,
         1e-5},
        {"feed pH 4.0: one point", FeedPHSweepRange(4.0, 10).Values, 1, 4.0, 0, 4.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.values.size(), c.count);
        EXPECT_DOUBLE_EQ(c.values.front(), c.first);
        if (c.count > 1) {
            EXPECT_NEAR(c.values[1] - c.values[0], c.step, c.tol);
        }
        EXPECT_NEAR(c.values.back(), c.last, c.tol);
    }
    EXPECT_NEAR(RecoverySweepValues(40, 90, 12)[11], 40 + 11 * 4.54504, 1e-4);
    const FeedPHRange r = FeedPHSweepRange(3.5, 10);
    EXPECT_EQ(r.Start, 4.0);
    EXPECT_EQ(r.End, 3.5);
}

TEST(GraphIdText, NameTrimmedCutAndDefaulted) {
    const std::string date = "13-Dec-26";
    EXPECT_EQ(GraphIdText("  Plant 7 ", date), "ID: Plant 7   Date = 13-Dec-26");
    EXPECT_EQ(GraphIdText("   ", date), "ID: Project not yet named   Date = 13-Dec-26");
    // Cut to 40 characters, then trimmed again: the blank at 40 goes.
    const std::string name = std::string(39, 'x') + " tail of the name";
    EXPECT_EQ(GraphIdText(name, date), "ID: " + std::string(39, 'x') + "   Date = 13-Dec-26");
    // Characters, not bytes: 40 e-acutes stay whole.
    std::string accents;
    for (int i = 0; i < 45; ++i)
        accents += "\xC3\xA9";
    EXPECT_EQ(GraphIdText(accents, date), "ID: " + accents.substr(0, 80) + "   Date = 13-Dec-26");
}

// The quick view reads the concentrate stream; each bar is divided by the limit of its own
// species (distinct limits catch a bar taking another's).
TEST_F(GraphSweep, QuickViewBarsPerSpeciesAndProductShare) {
    ProductWork& product = ProductWorkList[1];
    product.Max = {2, 3, 5, 7, 11, 13, 17, 19, 23};
    Streams[ConcentrateStream].IonConc[IonBa] = 0.05;
    Streams[ConcentrateStream].IonConc[IonSr] = 2;
    Streams[ConcentrateStream].IonConc[IonF] = 1;
    Streams[ConcentrateStream].IonConc[IonFe] = 0.1;
    const IonArray& c = Streams[ConcentrateStream].IonConc;
    const double pH = Streams[ConcentrateStream].pH;
    const double t = 25;
    const double I = CalcIonicStrength(c, 17);
    ASSERT_LT(I, 0.3);

    GraphBarValues with{}, without{};
    CalcGraph_0_Values(1, with, without);
    const double lsi = CalcLSI(I, c[IonCa], c[IonHCO3], c[IonCO3], pH, t);
    ASSERT_GT(lsi, 0);
    const double expected[8] = {lsi,
                                0, // SDSI is not shown below an ionic strength of 0.3
                                CalcCaSO4Saturation(I, c[IonCa], c[IonSO4]),
                                CalcSilicaSaturation(I, c[IonSiO2], pH, t),
                                CalcBaSO4Saturation(I, c[IonBa], c[IonSO4]),
                                CalcSrSO4Saturation(I, c[IonSr], c[IonSO4]),
                                CalcCaF2Saturation(I, c[IonCa], c[IonF]),
                                CalcIronSaturation(c[IonFe], pH)};
    const double limit[8] = {13, 17, 3, 5, 2, 11, 7, 19};
    for (int b = 0; b < 8; ++b) {
        SCOPED_TRACE(QuickViewBarNames[b]);
        EXPECT_GT(expected[b] + (b == 1), 0); // every bar but SDSI has a value to show
        EXPECT_NEAR(without[b], expected[b], 1e-12);
        EXPECT_NEAR(with[b], expected[b] / limit[b], 1e-12);
    }

    // Product "None" tolerates exactly saturation: both series are equal.
    CalcGraph_0_Values(0, with, without);
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(with[b], without[b]);
}

TEST_F(GraphSweep, QuickViewIndexBarsSwitchAtIonicStrengthPointThree) {
    // A salty, hard concentrate brought to an ionic strength of 0.3 by its chloride.
    IonArray c{};
    c[IonCa] = 400;
    c[IonHCO3] = 300;
    c[IonNa] = 0.25 * Ions[IonNa].MolWeight * 1000;
    c[IonCl] = 0.25 * Ions[IonCl].MolWeight * 1000;
    c[IonCl] += (0.3 - CalcIonicStrength(c, 17)) * 2000 * Ions[IonCl].MolWeight;
    while (CalcIonicStrength(c, 17) < 0.3)
        c[IonCl] = std::nextafter(c[IonCl], 1e9);
    ASSERT_NEAR(CalcIonicStrength(c, 17), 0.3, 1e-15);
    Streams[ConcentrateStream].IonConc = c;
    Streams[ConcentrateStream].pH = 8.5;
    ASSERT_GT(CalcSDSI(c, 8.5, 25), 0);
    ASSERT_GT(CalcLSI(0.3, 400, 300, 0, 8.5, 25), 0);
    GraphBarValues with{}, without{};
    CalcGraph_0_Values(0, with, without);
    EXPECT_EQ(without[0], 0); // LSI bar empty at 0.3
    // pCa 2.0009, pAlk 2.3091, K = 3.9172 at I = 0.3 and 25 deg C: SDSI = 8.5 - 8.2272.
    EXPECT_NEAR(without[1], 1.2728008689026566, 1e-9);

    // A negative index shows as 0 (an acid concentrate below 0.3).
    Streams[ConcentrateStream].IonConc = BrackishWater(5.0);
    Streams[ConcentrateStream].pH = 5.0;
    CalcGraph_0_Values(0, with, without);
    EXPECT_EQ(without[0], 0);
    EXPECT_EQ(without[1], 0);
}

TEST_F(GraphSweep, QuickViewCapsAtTwoHundredAndLabelsTheDesign) {
    // A concentrate below saturation everywhere: the axes end at 100.
    Streams[ConcentrateStream].IonConc = IonArray{};
    Streams[ConcentrateStream].IonConc[IonNa] = 393.4;
    Streams[ConcentrateStream].IonConc[IonCl] = 606.6;
    QuickViewData q = ComputeQuickView(1);
    EXPECT_EQ(q.AxisMax, 100);

    // Calcium sulfate far above saturation: its bar and the axes stop at 200.
    IonArray gypsum{};
    gypsum[IonCa] = 1600;
    gypsum[IonSO4] = 3840;
    Streams[ConcentrateStream].IonConc = gypsum;
    // I = 0.15979, Ksp = 0.00378, s = 3.91566: 392 % without the product, 97.9 % of a product
    // that tolerates four times saturation.
    ProductWorkList[1].Max[ScaleCaSO4] = 4;
    q = ComputeQuickView(1);
    EXPECT_EQ(q.Without[2], 200);
    EXPECT_NEAR(q.With[2], 97.891565870881, 1e-6);
    EXPECT_EQ(q.AxisMax, 200);
    // A product tolerating only 1.5 times saturation: 261 % of it, shown as 200.
    ProductWorkList[1].Max[ScaleCaSO4] = 1.5;
    EXPECT_EQ(ComputeQuickView(1).With[2], 200);
    ProductWorkList[1].Max[ScaleCaSO4] = 4;
    q = ComputeQuickView(1);
    EXPECT_EQ(q.AxisTitle, "Percent Saturation in Concentrate at 75.00% recovery");
    EXPECT_EQ(q.SeriesLabel, "Test at 2.95 ppm");
    // A product that misses a limit keeps its dose, as the product window gives it; a design
    // the program cannot judge has none to name.
    ProductOK = false;
    EXPECT_EQ(ComputeQuickView(1).SeriesLabel, "Test at 2.95 ppm");
    LastJudgement.Reason = NoJudgement::MassBalanceDerated;
    EXPECT_EQ(ComputeQuickView(1).SeriesLabel, "Test");
}

TEST_F(GraphSweep, DoseAgainstRecoveryFollowsTheBaseCurve) {
    const ProjectData before = Projects[0];
    const DoseSweepResult r = RunRecoverySweep(windows);
    ASSERT_EQ(r.Outcome, SweepOutcome::Drawn);
    ASSERT_EQ(r.X.size(), 12u);
    ASSERT_EQ(r.Y.size(), 12u);
    for (size_t k = 0; k < 12; ++k) {
        const double R = (40 + k * 50 / 11.001) / 100;
        EXPECT_NEAR(r.X[k], R * 100, 1e-9);
        EXPECT_NEAR(r.Y[k], (1 - R) * BaseCurve(R), 1e-9 * BaseCurve(R)) << "point " << k + 1;
    }
    EXPECT_NEAR(r.Y[0], 0.6 * BaseCurve(0.4), 1e-6); // the sextic below 50 %
    EXPECT_EQ(r.SeriesLabel, "With Test");
    EXPECT_FALSE(r.WarningLabelShown);
    EXPECT_TRUE(r.MarkerShown);
    EXPECT_EQ(r.MarkerX, 75);
    EXPECT_FALSE(r.OutsideLabelShown);
    // Twelve points, then the design put back.
    ASSERT_EQ(windows.calls.size(), 13u);
    EXPECT_EQ(windows.calls.back(), "restore");
    ExpectDesignAsBefore(before);

    // A design at 75 %: the first point of a sweep from 75 is the design's dose.
    GraphSettings.RecoveryLow = 75;
    GraphSettings.RecoveryHigh = 80;
    EXPECT_NEAR(RunRecoverySweep(windows).Y[0], 2.949, 5e-4);
}

TEST_F(GraphSweep, RecoveryOutsideTheRangeAndTheWarningMark) {
    // The calcium sulfate limit is reached at 70 % recovery: the points above warn.
    windows.ApplyRecovery(70);
    ProductWorkList[1].Max[ScaleCaSO4] = SatResult[ScaleCaSO4] * 1.0001;
    windows.ApplyRecovery(75);
    ASSERT_TRUE(WarningsPresent);
    const ProjectData before = Projects[0];
    GraphSettings.RecoveryHigh = 74; // design 75 % lies outside 40..74
    DoseSweepResult r = RunRecoverySweep(windows);
    EXPECT_TRUE(r.OutsideLabelShown);
    EXPECT_FALSE(r.MarkerShown);
    // 40 + k x 3.0906: point 11 (70.9 %) is the first to warn; the mark goes one point back.
    ASSERT_EQ(r.X.size(), 12u);
    EXPECT_LT(r.X[9], 70);
    EXPECT_GT(r.X[10], 70);
    EXPECT_TRUE(r.WarningLabelShown);
    EXPECT_EQ(r.WarningLabelPoint, 10);
    ExpectDesignAsBefore(before);

    // Exactly at the top of the range the marker shows.
    GraphSettings.RecoveryHigh = 75;
    r = RunRecoverySweep(windows);
    EXPECT_TRUE(r.MarkerShown);
    EXPECT_FALSE(r.OutsideLabelShown);
}

TEST_F(GraphSweep, DoseAgainstFeedPHWithAcidAndRestore) {
    // An LSI limit that the concentrate passes below a feed pH of about 7: the upper points warn
    // and the mark ends one point before the last of them.
    Projects[0].AcidChoice = {true, false, false, false, false, false, false};
    Projects[0].PHControlMode = {true, false, false, false};
    windows.acid = 1;
    windows.ApplyFeedPH(7.0);
    ProductWorkList[1].Max[ScaleLSI] = SatResult[ScaleLSI];
    windows.ApplyFeedPH(7.8);
    ASSERT_TRUE(WarningsPresent);
    // The design itself: no acid, feed pH 7.8.
    Projects[0].AcidChoice = {true, false, false, false, false, false, false};
    Projects[0].PHControlMode = {true, false, false, false};
    DesignWindows::Recalculate();
    ASSERT_EQ(Projects[0].StreamCopy[SoftenedFeedStream].pH, 7.8);
    const ProjectData before = Projects[0];

    const DoseSweepResult r = RunFeedPHSweep(windows);
    ASSERT_EQ(r.Outcome, SweepOutcome::Drawn);
    ASSERT_EQ(r.X.size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_NEAR(r.X[k], 4.0 + k * 3.8 / 9.0001, 1e-9);
        // The recovery stays at 75 %; the LSI adder raises the dose only where it passes 65 %
        // of the limit, and the dose never drops below the plain curve.
        EXPECT_GE(r.Y[k], 0.25 * BaseCurve(0.75) - 1e-9);
    }
    EXPECT_NEAR(r.Y[0], 0.25 * BaseCurve(0.75), 1e-9); // pH 4: no scaling at all
    EXPECT_GT(r.Y[9], r.Y[0]);
    EXPECT_TRUE(r.WarningLabelShown);
    EXPECT_EQ(r.WarningLabelPoint, 9);
    EXPECT_EQ(r.SeriesLabel, "With Test");
    EXPECT_EQ(r.AcidSeriesLabel, "Sulfuric Acid");
    EXPECT_TRUE(r.MarkerShown);
    EXPECT_EQ(r.MarkerX, 7.8);
    EXPECT_FALSE(r.OutsideLabelShown);
    EXPECT_EQ(windows.calls,
              (std::vector<std::string>{"read choice", "feed pH control, acid 1", "restore"}));
    ExpectDesignAsBefore(before);
    EXPECT_EQ(GraphSweepSaved.SavedFeedPH, 7.25);
}

TEST_F(GraphSweep, FeedPHSweepTakesHydrochloricAcidWhenChosen) {
    Projects[0].AcidChoice = {false, true, true, false, false, false, false};
    DesignWindows::Recalculate();
    const ProjectData before = Projects[0];
    windows.found = ChemicalsChoice{}; // no option selected: the saved ones stay
    GraphSweepSaved.SavedPHControlMode = 3;
    GraphSweepSaved.SavedAcidOption = 2;
    const DoseSweepResult r = RunFeedPHSweep(windows);
    EXPECT_EQ(r.AcidSeriesLabel, "Hydrochloric Acid");
    EXPECT_EQ(windows.calls[1], "feed pH control, acid 2");
    EXPECT_EQ(windows.calls.back(), "restore");
    ExpectDesignAsBefore(before);
}

TEST_F(GraphSweep, FeedPHBetweenThreeAndFourShowsOutsideLabel) {
    Projects[0].StreamCopy[SoftenedFeedStream].pH = 3.5;
    const DoseSweepResult r = RunFeedPHSweep(windows);
    ASSERT_EQ(r.Outcome, SweepOutcome::Drawn);
    EXPECT_TRUE(r.OutsideLabelShown);
    EXPECT_FALSE(r.MarkerShown);
    EXPECT_EQ(r.X.front(), 4.0);
    EXPECT_NEAR(r.X.back(), 3.50001, 1e-5);
}

TEST_F(GraphSweep, RefusalsLeaveTheDesign) {
    const ProjectData before = Projects[0];
    {
        SCOPED_TRACE("feed pH 2.5");
        Projects[0].StreamCopy[SoftenedFeedStream].pH = 2.5;
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        const DoseSweepResult r = RunFeedPHSweep(windows);
        EXPECT_EQ(r.Outcome, SweepOutcome::FeedPHTooLow);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].title, "HYX Tarnvel");
        EXPECT_EQ(messages.shown()[0].text,
                  "This graph cannot be completed if the feed pH is < 2.5. Please respecify "
                  "feed. The graph has not been completed.");
        EXPECT_EQ(messages.shown()[0].icon, MsgIcon::None);
        EXPECT_TRUE(r.X.empty());
        EXPECT_EQ(windows.calls.back(), "restore");
        EXPECT_EQ(Projects[0].StreamCopy[SoftenedFeedStream].pH, 7.8);
        ExpectDesignAsBefore(before);
    }
    windows.calls.clear();
    State.FeedApplied = false;
    for (int graph : {1, 2}) {
        SCOPED_TRACE(graph);
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        const DoseSweepResult r = graph == 1 ? RunRecoverySweep(windows) : RunFeedPHSweep(windows);
        EXPECT_EQ(r.Outcome, SweepOutcome::FeedNotApplied);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text,
                  "Please complete the feedwater entry. The graph has not been completed.");
        EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OK);
        EXPECT_TRUE(windows.calls.empty());
        EXPECT_FALSE(GraphSweepGuard);
    }
}

TEST_F(GraphSweep, SweepKeepsGraphsDrawnWhilePointsAreComputed) {
    struct Probe final : GraphSweepWindows {
        std::vector<bool> active, guard;
        void ApplyRecovery(double) override {
            active.push_back(State.GraphSweepActive);
            guard.push_back(GraphSweepGuard);
        }
        ChemicalsChoice ReadChemicalsChoice() override { return {}; }
        void SelectFeedPHControl(int) override {}
        void ApplyFeedPH(double) override {}
        void RestoreDesign() override {
            active.push_back(State.GraphSweepActive);
            guard.push_back(GraphSweepGuard);
        }
    } probe;
    GraphSettings.RecoveryPoints = 5;
    RunRecoverySweep(probe);
    // Active for every point and for the re-apply; the guard too.
    EXPECT_EQ(probe.active, std::vector<bool>(6, true));
    EXPECT_EQ(probe.guard, std::vector<bool>(6, true));
    EXPECT_FALSE(State.GraphSweepActive);
    EXPECT_FALSE(GraphSweepGuard);
}
