// Designs the program cannot judge: a mass balance that had to derate, a concentrate beyond the
// range of the scaling correlations. None gets a dose; the concentrate window's verdict and the
// report say why; the recovery search and the dose graphs keep inside what can be judged.
#include "core/design/conc_results.h"
#include "core/design/evaluation.h"
#include "core/design/flow_calc.h"
#include "core/design/graph_calc.h"
#include "core/design/mass_balance.h"
#include "core/design/recalc.h"
#include "core/design/recovery_search.h"
#include "core/report/report_lines.h"
#include "core/report/report_pages.h"
#include "core/water/saturation.h"
#include "platform/core/fixed_text.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/design_sweep_windows.h"
#include "tests/core/design/recording_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using design_fixture::BrackishWater;
using design_fixture::SeawaterWater;

IonArray WithMagnesium(IonArray w, double mg) {
    w[IonMg] = mg;
    return w;
}

// A design without recycle: the permeate flow 3 and the feed following from the recovery, the
// product "Test" (limits far above any saturation here) evaluated as the product window does
// on every recalculation.
class DesignJudgementTest : public testing::Test {
  protected:
    void SetUp() override {
        views.productSelection = [] { EvaluateProduct(Projects[0].ProductIndex); };
        RecoverySearchHooks() = RecoverySearchWindows{};
    }

    void Design(const IonArray& feed, bool seawater, double recovery, double rejection = 0) {
        design_fixture::FreshDesign(feed, 7.8);
        State.SeawaterFlag = seawater;
        if (rejection > 0) ScaleRejections(rejection, 0);
        ProjectData& p = Projects[0];
        p.ProductIndex = 1;
        p.FeedFlow = 4;
        p.PermFlow = 3;
        p.ConcFlow = 1;
        SetWorkingFlowsFrom(p);
        SetDesignRecovery(p, Flows, recovery, false);
        RecalcAll(RecalcCaller::Flows);
    }

    static std::string Report() {
        ClearLines();
        ReportContext ctx;
        AddResultsPage(ctx);
        std::string text;
        for (int i = 0; i < ReportLineCount; ++i)
            text += TrimRight(ReportLines[i].Text) + "\n";
        ClearLines();
        return text;
    }

    RecordingViews views;
};

constexpr const char* NoBalance = "The mass balance could not be solved for this feed.";
} // namespace

// A negative amount in the feed makes every pass's permeate exceed its feed: the balance derates
// down to a permeate equal to the feed, a concentrate that looks clean. That is no design: no
// dose, and the concentrate window and the report say the balance could not be solved. The same
// waters with their real magnesium are judged as ever.
TEST_F(DesignJudgementTest, DeratedMassBalanceGetsNoRecommendation) {
    const struct {
        const char* name;
        IonArray feed;
        bool seawater;
        double recovery;
        bool judged;
    } cases[] = {
        {"brackish", BrackishWater(), false, 75, true},
        {"brackish, Mg -35", WithMagnesium(BrackishWater(), -35), false, 75, false},
        {"seawater", SeawaterWater(), true, 45, true},
        {"seawater, Mg -35", WithMagnesium(SeawaterWater(), -35), true, 45, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Design(c.feed, c.seawater, c.recovery);
        EXPECT_EQ(MassBalanceWarn, !c.judged);
        EXPECT_EQ(ProductOK, c.judged);
        EXPECT_EQ(Projects[0].FeedDose > 0, c.judged);
        EXPECT_EQ(Projects[0].ConcDose > 0, c.judged);
        const ConcVerdict& v = LastConcVerdict;
        const std::string report = Report();
        if (c.judged) {
            EXPECT_EQ(v.ProductCaption, "Test");
            EXPECT_EQ(v.Warnings.Caption, "No Warnings Noted.");
            EXPECT_NE(report.find("No Warnings Noted provided HYX product dosing is maintained."),
                      std::string::npos);
            EXPECT_EQ(report.find(NoBalance), std::string::npos);
        } else {
            EXPECT_EQ(v.ProductCaption, NoRecommendationText);
            EXPECT_EQ(v.DoseCaption, "No data");
            EXPECT_EQ(v.Warnings.Caption, NoBalance);
            EXPECT_EQ(v.Warnings.Fore, VerdictColour::Red);
            EXPECT_EQ(v.Warnings.Back, VerdictColour::Yellow);
            EXPECT_NE(report.find(NoBalance), std::string::npos) << report;
            EXPECT_EQ(report.find("No Warnings Noted"), std::string::npos) << report;
            EXPECT_NE(
                report.find("Recommended Dose Rates:     " + std::string(NoRecommendationText)),
                std::string::npos);
        }
    }
}

// A balance that does not settle in its passes is still a sound design: with a loose membrane
// (50 % rejection) at 78 % the permeate total swings by under 2 % from pass to pass. The flag
// is set, as ever, the balance's own solution stands and the design keeps its dose.
TEST_F(DesignJudgementTest, BalanceThatDoesNotSettleIsStillJudged) {
    Design(BrackishWater(), false, 78, 0.5);
    const MassBalanceResult r = SolveMassBalance(CurrentMassBalanceInput());
    ASSERT_FALSE(r.Converged);
    ASSERT_FALSE(r.Derated);
    EXPECT_TRUE(r.Solved);
    EXPECT_TRUE(MassBalanceWarn);
    EXPECT_TRUE(ProductOK);
    EXPECT_GT(Projects[0].FeedDose, 0);
    EXPECT_EQ(LastConcVerdict.Warnings.Caption, "No Warnings Noted.");
}

// Loose membranes at high recoveries, where the balance's passes overshoot: at a nominal 50 %
// and 82 % they derated, and the design lost its dose though the balance has a solution; at
// 70 % and 88 % they ran out with a concentrate of 4,079 mg/l TDS against the solution's
// 4,465 and still advised a dose. Both are judged on the solved balance.
TEST_F(DesignJudgementTest, LooseMembraneIsJudgedOnTheSolvedBalance) {
    const struct {
        double nominal, recovery;
        const char* concTDS; // the flows window's label
    } cases[] = {{0.5, 82, "2,647"}, {0.7, 88, "4,465"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recovery);
        Design(BrackishWater(), false, c.recovery, c.nominal);
        ASSERT_FALSE(views.tdsLabels.empty());
        EXPECT_EQ(views.tdsLabels.back(), c.concTDS);
        EXPECT_FALSE(MassBalanceDerated);
        EXPECT_TRUE(ProductOK);
        EXPECT_GT(Projects[0].FeedDose, 0);
        EXPECT_GT(Projects[0].ConcDose, 0);
        EXPECT_EQ(LastConcVerdict.ProductCaption, "Test");
        EXPECT_EQ(LastConcVerdict.Warnings.Caption, "No Warnings Noted.");
        const std::string report = Report();
        EXPECT_EQ(report.find(NoBalance), std::string::npos);
        EXPECT_NE(report.find("No Warnings Noted provided HYX product dosing is maintained."),
                  std::string::npos);
    }
}

// Seawater concentrates: at 60 % (ionic strength 1.73) inside the range of the correlations;
// at 70 % (2.30) beyond it, where the Stiff-Davis K climbs and the sulfate fits report a
// brine freer of scale than at 60 %. There no product is fit, and the concentrate window and
// the report name the ionic strength and the bound.
TEST_F(DesignJudgementTest, ConcentrateBeyondTheCorrelationsGetsNoRecommendation) {
    Design(SeawaterWater(), true, 60);
    EXPECT_NEAR(LastConcVerdict.IonicStrength, 1.731, 5e-4);
    EXPECT_TRUE(ProductOK);
    EXPECT_EQ(LastConcVerdict.Warnings.Caption, "No Warnings Noted.");
    const double sdsi60 = SatResult[ScaleSDSI];

    Design(SeawaterWater(), true, 70);
    EXPECT_NEAR(LastConcVerdict.IonicStrength, 2.303, 5e-4);
    EXPECT_LT(SatResult[ScaleSDSI], sdsi60); // more concentrated, yet "less" scaling
    EXPECT_FALSE(ProductOK);
    EXPECT_EQ(Projects[0].FeedDose, 0);
    EXPECT_EQ(Projects[0].ConcDose, 0);
    const ConcVerdict& v = LastConcVerdict;
    EXPECT_EQ(v.ProductCaption, NoRecommendationText);
    EXPECT_EQ(v.DoseCaption, "No data");
    EXPECT_EQ(v.Warnings.Caption, "The concentrate lies beyond the range of the scaling "
                                  "correlations: ionic strength 2.303, bound 1.91.");
    EXPECT_EQ(v.Warnings.Fore, VerdictColour::Red);
    const std::string report = Report();
    EXPECT_NE(report.find("The concentrate lies beyond the range of the scaling correlations: "
                          "ionic\nstrength 2.303, bound 1.91."),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("No Warnings Noted"), std::string::npos);
}

// The bound belongs to the range: a concentrate at exactly an ionic strength of 1.91 is
// judged, the next one above it is not.
TEST_F(DesignJudgementTest, ConcentrateAtTheBoundIsJudged) {
    design_fixture::FreshDesign();
    // One monovalent ion alone: I = c / MW / 2000. An amount giving 1.91 exactly, found among
    // the doubles next to 1.91 x 2000 x MW.
    IonArray at{};
    for (int ion : {IonNa, IonK, IonNO3}) {
        at = IonArray{};
        double c = 1.91 * 2000 * GetIonMolWeight(ion);
        for (int k = 0; k < 2000; ++k)
            c = std::nextafter(c, 0.0);
        for (int k = 0; k < 4000 && CalcIonicStrength(at, 17) != 1.91; ++k) {
            at[ion] = c;
            c = std::nextafter(c, 1e9);
        }
        if (CalcIonicStrength(at, 17) == 1.91) break;
    }
    ASSERT_EQ(CalcIonicStrength(at, 17), 1.91);
    IonArray above = at;
    for (double& c : above)
        if (c > 0)
            while (CalcIonicStrength(above, 17) == 1.91)
                c = std::nextafter(c, 1e9);
    EXPECT_EQ(JudgeDesign(true, false, at, 1, 1).Reason, NoJudgement::None);
    EXPECT_EQ(JudgeDesign(true, false, above, 1, 1).Reason, NoJudgement::BeyondCorrelations);
    // The other reasons, each where it arises first.
    EXPECT_EQ(JudgeDesign(false, true, above, 1, 1).Reason, NoJudgement::NoFeed);
    EXPECT_EQ(JudgeDesign(true, true, at, 1, 1).Reason, NoJudgement::MassBalanceDerated);
    EXPECT_EQ(JudgeDesign(true, false, at, 1e300, 1).Reason, NoJudgement::DoseBeyondKept);
}

// Just above the bound the cause gives the digits that show the concentrate is above it, not
// "ionic strength 1.91, bound 1.91".
TEST_F(DesignJudgementTest, CauseShowsTheStrengthAboveTheBound) {
    const struct {
        double I;
        const char* shown;
    } cases[] = {
        {2.303, "2.303"},
        {1.9104, "1.9104"},
        {1.91049, "1.9105"},
        {1.9100004, "1.9100004"},
        {std::nextafter(1.91, 2.0), "1.9100000000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        DesignJudgement j;
        j.Reason = NoJudgement::BeyondCorrelations;
        j.ConcIonicStrength = c.I;
        EXPECT_EQ(CannotJudgeSentence(j), std::string("The concentrate lies beyond the range of "
                                                      "the scaling correlations: ionic strength ") +
                                              c.shown + ", bound 1.91.");
    }
}

// The recovery search on seawater goes no further than the correlations reach: the coarse
// steps stop at 65 % (ionic strength 1.98), the fine steps find 64 % (1.92) beyond the range
// and leave the design at 63 % (1.87), judged and with its dose.
TEST_F(DesignJudgementTest, RecoverySearchStopsInsideTheRange) {
    Design(SeawaterWater(), true, 50);
    std::vector<double> runs;
    views.productSelection = [&runs] {
        EvaluateProduct(Projects[0].ProductIndex);
        runs.push_back(Projects[0].SysRecoveryPct);
    };
    EXPECT_EQ(OptimizeRecovery(OptimizeSearch), 63);
    EXPECT_EQ(runs, (std::vector<double>{10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 60, 61, 62,
                                         63, 64, 63}));
    EXPECT_EQ(Projects[0].SysRecoveryPct, 63);
    EXPECT_TRUE(ProductOK);
    EXPECT_GT(Projects[0].FeedDose, 0);
    EXPECT_LE(CalcIonicStrength(Streams[ConcentrateStream].IonConc, 17), 1.91);
}

// The dose against recovery over 40 to 90 %: the points up to 62.7 % are drawn, those from
// 67.3 % on, beyond the range of the correlations, are left out.
TEST_F(DesignJudgementTest, DoseGraphLeavesOutConcentratesBeyondTheRange) {
    Design(SeawaterWater(), true, 50);
    SetGraphDefaults();
    GraphSweepGuard = false;
    DesignWindows windows;
    const DoseSweepResult r = RunRecoverySweep(windows);
    ASSERT_EQ(r.Outcome, SweepOutcome::Drawn);
    ASSERT_EQ(r.X.size(), 6u);
    EXPECT_NEAR(r.X.back(), 40 + 5 * 4.54504, 1e-4);
    for (double y : r.Y)
        EXPECT_GT(y, 0);
    EXPECT_EQ(Projects[0].SysRecoveryPct, 50);
    EXPECT_TRUE(ProductOK);
}
