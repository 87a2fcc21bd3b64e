// The quick view of a design the program cannot judge: the chart says so, and draws no bar
// where the concentrate's saturations are not known. A dose beyond what a project keeps leaves
// the concentrate judged by the correlations: its bars stay.
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/evaluation.h"
#include "core/design/flow_calc.h"
#include "core/design/graph_calc.h"
#include "tests/core/design/design_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The design at 75 % without recycle, product "Test" evaluated and judged.
void Design(const IonArray& feed, bool seawater) {
    design_fixture::FreshDesign(feed, 7.8);
    State.SeawaterFlag = seawater;
    State.FlowsDefined = true;
    ProjectData& p = Projects[0];
    p.ProductIndex = 1;
    p.SysRecoveryPct = p.RORecoveryPct = 75;
    p.PermFlow = 3;
    p.FeedFlow = 4;
    p.ConcFlow = 1;
    SetWorkingFlowsFrom(p);
    CalcStreams();
    EvaluateProduct(1);
    DisplayConcResults(1);
}

double Highest(const QuickViewData& q) {
    double m = 0;
    for (int b = 0; b < QuickViewBars; ++b)
        m = std::max({m, q.With[b], q.Without[b]});
    return m;
}
} // namespace

TEST(QuickViewJudgement, SaysWhenTheDesignCannotBeJudged) {
    const std::string head = "The program cannot judge this design. ";

    Design(design_fixture::BrackishWater(), false);
    ASSERT_TRUE(LastJudgement.Judged());
    const QuickViewData judged = ComputeQuickView(1);
    EXPECT_EQ(judged.NotJudged, "");
    ASSERT_GT(Highest(judged), 10);

    // A silica limit next to zero: the dose runs beyond what a project keeps, the concentrate
    // is the same and its bars stay (silica's "with" bar at the cap).
    ProductWorkList[1].Max[ScaleSiO2] = 1e-300;
    EvaluateProduct(1);
    DisplayConcResults(1);
    ASSERT_EQ(LastJudgement.Reason, NoJudgement::DoseBeyondKept);
    const QuickViewData dose = ComputeQuickView(1);
    EXPECT_EQ(dose.NotJudged, head + "The product dose is beyond what a project keeps.");
    EXPECT_EQ(dose.Without, judged.Without);
    EXPECT_EQ(dose.With[3], 200);

    // Seawater at 75 %: beyond the correlations, no bar.
    Design(design_fixture::SeawaterWater(), true);
    ASSERT_EQ(LastJudgement.Reason, NoJudgement::BeyondCorrelations);
    const QuickViewData beyond = ComputeQuickView(1);
    EXPECT_EQ(beyond.NotJudged, head + CannotJudgeSentence(LastJudgement));
    EXPECT_EQ(Highest(beyond), 0);
    EXPECT_EQ(beyond.AxisMax, 100);

    // No feedwater: nothing to judge.
    Design(IonArray{}, false);
    ASSERT_EQ(LastJudgement.Reason, NoJudgement::NoFeed);
    const QuickViewData none = ComputeQuickView(1);
    EXPECT_EQ(none.NotJudged, head + "No feedwater applied yet.");
    EXPECT_EQ(Highest(none), 0);
}
