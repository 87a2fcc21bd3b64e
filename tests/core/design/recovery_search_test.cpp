#include "core/design/recovery_search.h"

#include "core/design/conc_results.h"
#include "core/design/evaluation.h"
#include "core/design/recalc.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/recording_views.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using Recoveries = std::vector<double>;

Recoveries Range(int from, int to, int step) {
    Recoveries r;
    for (int x = from; x <= to; x += step)
        r.push_back(x);
    return r;
}
Recoveries Join(Recoveries a, const Recoveries& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

// ---- The flows one run sets (worked by hand from the permeate flow and the recovery) ----

TEST(SetDesignRecovery, PermeateStaysAndFeedFollows) {
    struct Case {
        const char* name;
        double feed, perm, recycle, recovery;
        bool keepRecycle;
        double wantFeed, wantPerm, wantConc, wantRecycle, wantRO;
    };
    const Case cases[] = {
        // Without keepRecycle the recycle always goes: 3 / 0.6 = 5, RO recovery = system's.
        {"recycle dropped", 4, 3, 0.5, 60, false, 5, 3, 2, 0, 60},
        // Kept, but 60 % is below the RO recovery 3 / 4.5 = 66.67 %: the recycle goes.
        {"recycle above recovery", 4, 3, 0.5, 60, true, 5, 3, 2, 0, 60},
        // Kept at 80 %: feed 3 / 0.8 = 3.75, concentrate 0.75, RO 300 / 4.25 = 70.588 %.
        {"recycle kept", 4, 3, 0.5, 80, true, 3.75, 3, 0.75, 0.5, 300 / 4.25},
        // No feed flow: permeate and concentrate become 0 too.
        {"no feed flow", 0, 3, 0, 60, false, 0, 0, 0, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectData p;
        p.FeedFlow = c.feed;
        p.PermFlow = c.perm;
        p.ConcFlow = c.feed - c.perm;
        p.RecycleFlow = c.recycle;
        p.SysRecoveryPct = 75;
        WorkingFlows w{9, 9, 9, 9, 9, 9};
        SetDesignRecovery(p, w, c.recovery, c.keepRecycle);
        EXPECT_NEAR(p.FeedFlow, c.wantFeed, 1e-12);
        EXPECT_NEAR(p.PermFlow, c.wantPerm, 1e-12);
        EXPECT_NEAR(p.ConcFlow, c.wantConc, 1e-12);
        EXPECT_EQ(p.RecycleFlow, c.wantRecycle);
        EXPECT_NEAR(p.RORecoveryPct, c.wantRO, 1e-9);
        EXPECT_EQ(p.SysRecoveryPct, c.recovery);
        EXPECT_EQ(w.FeedFlow, p.FeedFlow);
        EXPECT_EQ(w.PermFlow, p.PermFlow);
        EXPECT_EQ(w.ConcFlow, p.ConcFlow);
        EXPECT_EQ(w.RecycleFlow, p.RecycleFlow);
        EXPECT_EQ(w.RORecoveryPct, p.RORecoveryPct);
        EXPECT_EQ(w.SysRecoveryPct, c.recovery);
    }
}

// ---- The stepping, over a scripted design whose warnings start at a known recovery ----

TEST(SearchMaxRecovery, StepsAndResult) {
    struct Case {
        const char* name;
        int firstWarning;  // the lowest recovery with a warning (999: none)
        int firstZeroDose; // the lowest recovery with a feed dose of 0 (999: none)
        Recoveries runs;
        double result;
        int yields;
        int firstUnjudged = 999; // the lowest recovery the program cannot judge
    };
    const Case cases[] = {
        {"first warning at 63", 63, 999, Join(Range(10, 65, 5), {60, 61, 62, 63, 62}), 62, 12},
        {"first warning on a coarse step", 70, 999,
         Join(Range(10, 70, 5), {65, 66, 67, 68, 69, 70, 69}), 69, 13},
        {"warning at 5 already", 5, 999, {10, 5, 4}, 4, 1},
        {"warning from 8", 8, 999, {10, 5, 6, 7, 8, 7}, 7, 1},
        {"no warning at all", 999, 999, Join(Range(10, 95, 5), Range(90, 95, 1)), 95, 18},
        {"zero dose stops the coarse steps", 999, 40, Join(Range(10, 40, 5), Range(35, 40, 1)), 40,
         7},
        // A design beyond what can be judged stops the search as a warning does.
        {"unjudged from 64", 999, 999, Join(Range(10, 65, 5), {60, 61, 62, 63, 64, 63}), 63, 12,
         64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopOptimize = false;
        Recoveries runs;
        int yields = 0;
        double last = 0;
        RecoverySteps steps;
        steps.Run = [&](double r) {
            runs.push_back(r);
            last = r;
            return r >= c.firstZeroDose ? 0.0 : 2.5;
        };
        steps.Warnings = [&] { return last >= c.firstWarning ? 2 : 0; };
        steps.Yield = [&] { ++yields; };
        steps.Judged = [&] { return last < c.firstUnjudged; };
        EXPECT_EQ(SearchMaxRecovery(steps), c.result);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(yields, c.yields);
    }
}

// ---- The search on the real design calculation ----

namespace {
// The brackish design with product "Test" selected; the product-selection window, as the
// calculation reaches it, evaluates the product. Each recalculation's recovery is recorded.
class RecoverySearch : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        ProjectData& p = Projects[0];
        p.ProductIndex = 1;
        // A design with a recycle flow: 4 in, 3 out, 0.5 recycled (system 75 %, RO 66.7 %).
        p.FeedFlow = 4;
        p.PermFlow = 3;
        p.ConcFlow = 1;
        p.RecycleFlow = 0.5;
        p.SysRecoveryPct = 75;
        p.RORecoveryPct = 300 / 4.5;
        SetWorkingFlowsFrom(p);
        views.productSelection = [this] {
            EvaluateProduct(Projects[0].ProductIndex);
            recalcs.push_back(Projects[0].SysRecoveryPct);
        };
        RecoverySearchHooks().UnloadFlows = [this] { ++flowsUnloaded; };
        StopOptimize = false;
        RecalcAll(RecalcCaller::Flows);
        State.FlowsDefined = false;
        State.ChemApplied = true;
        recalcs.clear();
        views.calls.clear();
    }
    void TearDown() override { RecoverySearchHooks() = RecoverySearchWindows{}; }

    // The silica limit of the product midway between the silica saturation at two recoveries,
    // so that the first warning comes at the higher one.
    void FirstSilicaWarningAt(int recovery) {
        const ProjectData saved = Projects[0];
        double dose = 0, acid = 0;
        int16_t acidIndex = 0;
        RunAtRecovery(recovery - 1, dose, acid, acidIndex);
        const double below = SatResult[ScaleSiO2];
        RunAtRecovery(recovery, dose, acid, acidIndex);
        const double at = SatResult[ScaleSiO2];
        ASSERT_LT(below, at);
        ProductWorkList[1].Max[ScaleSiO2] = (below + at) / 2;
        Projects[0] = saved;
        SetWorkingFlowsFrom(saved);
        RecalcAll(RecalcCaller::Flows);
        recalcs.clear();
    }

    RecordingViews views;
    Recoveries recalcs;
    int flowsUnloaded = 0;
};
} // namespace

TEST_F(RecoverySearch, EndsBelowTheFirstRecoveryWithAWarning) {
    FirstSilicaWarningAt(63);
    const ProjectData before = Projects[0];

    EXPECT_EQ(OptimizeRecovery(OptimizeSearch), 62);
    EXPECT_EQ(recalcs, Join(Range(10, 65, 5), {60, 61, 62, 63, 62}));
    const long yields = std::count(views.calls.begin(), views.calls.end(), "YieldToEvents");
    EXPECT_EQ(yields, 12); // one per coarse step

    // The design stands at 62 % without recycle; the permeate flow kept, the feed follows.
    const ProjectData& p = Projects[0];
    EXPECT_EQ(p.SysRecoveryPct, 62);
    EXPECT_EQ(p.RORecoveryPct, 62);
    EXPECT_EQ(p.RecycleFlow, 0);
    EXPECT_DOUBLE_EQ(p.PermFlow, 3);
    EXPECT_DOUBLE_EQ(p.FeedFlow, 3 / 0.62);
    EXPECT_DOUBLE_EQ(p.ConcFlow, 3 / 0.62 - 3);
    EXPECT_EQ(Flows.FeedFlow, p.FeedFlow);
    EXPECT_EQ(Flows.RecycleFlow, 0);
    EXPECT_EQ(Flows.SysRecoveryPct, 62);
    DisplayConcResults(1);
    EXPECT_EQ(WarningCount, 0);
    EXPECT_GT(p.FeedDose, 0);

    // The design from before is kept for the revert; the flows window closed and confirmed.
    EXPECT_EQ(SavedRecovery, 75);
    EXPECT_EQ(ProjectBackup.SysRecoveryPct, 75);
    EXPECT_EQ(ProjectBackup.RecycleFlow, 0.5);
    EXPECT_EQ(ProjectBackup.FeedDose, before.FeedDose);
    EXPECT_EQ(flowsUnloaded, 1);
    EXPECT_TRUE(State.FlowsDefined);
    EXPECT_TRUE(State.ChemApplied);
}

TEST_F(RecoverySearch, NoWarningUpTo95) {
    EXPECT_EQ(OptimizeRecovery(OptimizeSearch), 95);
    EXPECT_EQ(recalcs, Join(Range(10, 95, 5), Range(90, 95, 1)));
    EXPECT_EQ(Projects[0].SysRecoveryPct, 95);
    EXPECT_EQ(Projects[0].RecycleFlow, 0);
    EXPECT_DOUBLE_EQ(Projects[0].FeedFlow, 3 / 0.95);
}

// A heavy recycle (RO recovery 3 / 44 = 6.8 %, below every recovery the search tries) is not
// dropped by the recovery test of the flows: the search itself runs every step without it.
TEST_F(RecoverySearch, HeavyRecycleIsDroppedFromTheFirstStep) {
    ProjectData& p = Projects[0];
    p.RecycleFlow = 40;
    p.RORecoveryPct = 300 / 44.0;
    SetWorkingFlowsFrom(p);
    RecalcAll(RecalcCaller::Flows);
    recalcs.clear();
    EXPECT_EQ(OptimizeRecovery(OptimizeSearch), 95);
    EXPECT_EQ(p.RecycleFlow, 0);
    EXPECT_EQ(p.RORecoveryPct, 95);
    EXPECT_DOUBLE_EQ(p.FeedFlow, 3 / 0.95);
    EXPECT_EQ(Flows.RecycleFlow, 0);
    EXPECT_EQ(ProjectBackup.RecycleFlow, 40);
}

TEST_F(RecoverySearch, WarningAlreadyAt5LeavesTheDesignAt4) {
    ProductWorkList[1].Max[ScaleLSI] = 0.5; // the LSI is above 0.8 at every recovery
    EXPECT_EQ(OptimizeRecovery(OptimizeSearch), 4);
    EXPECT_EQ(recalcs, (Recoveries{10, 5, 4}));
    EXPECT_EQ(Projects[0].SysRecoveryPct, 4);
    EXPECT_DOUBLE_EQ(Projects[0].FeedFlow, 3 / 0.04);
}

TEST_F(RecoverySearch, ZeroFeedDoseStopsTheCoarseSteps) {
    ProductRatio[1] = 0; // the product's dose is 0 everywhere
    EXPECT_EQ(OptimizeRecovery(OptimizeSearch), 10);
    EXPECT_EQ(recalcs, Join({10}, Range(5, 10, 1)));
    EXPECT_EQ(Projects[0].SysRecoveryPct, 10);
    EXPECT_EQ(Projects[0].FeedDose, 0);
}

TEST_F(RecoverySearch, ZeroFeedFlowKeepsEveryFlowAtZero) {
    Projects[0].FeedFlow = 0;
    Projects[0].RecycleFlow = 0;
    EXPECT_EQ(OptimizeRecovery(OptimizeSearch), 95);
    const ProjectData& p = Projects[0];
    EXPECT_EQ(p.FeedFlow, 0);
    EXPECT_EQ(p.PermFlow, 0);
    EXPECT_EQ(p.ConcFlow, 0);
    EXPECT_EQ(p.SysRecoveryPct, 95);
}

TEST_F(RecoverySearch, RestorePutsTheDesignBack) {
    FirstSilicaWarningAt(63);
    const ProjectData before = Projects[0];
    const IonArray concBefore = Streams[ConcentrateStream].IonConc;
    ASSERT_EQ(OptimizeRecovery(OptimizeSearch), 62);
    State.ChemApplied = false;
    State.FlowsDefined = false;
    recalcs.clear();

    EXPECT_EQ(OptimizeRecovery(OptimizeRestore), 0);
    const ProjectData& p = Projects[0];
    EXPECT_EQ(p.SysRecoveryPct, 75);
    EXPECT_DOUBLE_EQ(p.RORecoveryPct, 300 / 4.5);
    EXPECT_EQ(p.RecycleFlow, 0.5);
    EXPECT_DOUBLE_EQ(p.FeedFlow, 4);
    EXPECT_DOUBLE_EQ(p.ConcFlow, 1);
    EXPECT_EQ(Flows.RecycleFlow, 0.5);
    EXPECT_DOUBLE_EQ(Flows.FeedFlow, 4);
    EXPECT_DOUBLE_EQ(p.FeedDose, before.FeedDose);
    for (int i = 0; i < IonCount; ++i)
        EXPECT_NEAR(Streams[ConcentrateStream].IonConc[i], concBefore[i],
                    1e-9 * (1 + concBefore[i]));
    EXPECT_EQ(recalcs, (Recoveries{75, 75})); // the run at the old recovery, then once more
    EXPECT_EQ(flowsUnloaded, 2);
    EXPECT_FALSE(State.ChemApplied);
    EXPECT_FALSE(State.FlowsDefined); // only a search confirms the flows
}

TEST_F(RecoverySearch, NoFeedNoSearch) {
    State.FeedApplied = false;
    const ProjectData before = Projects[0];
    ScriptedMessages messages;
    messages.answer(MsgResult::OK);
    EXPECT_EQ(OptimizeRecovery(OptimizeSearch), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "HYX Tarnvel");
    EXPECT_EQ(messages.shown()[0].text, "Feedwater is missing!");
    EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OK);
    EXPECT_TRUE(recalcs.empty());
    EXPECT_EQ(Projects[0].SysRecoveryPct, 75);
    EXPECT_EQ(Projects[0].RecycleFlow, 0.5);
    EXPECT_EQ(flowsUnloaded, 0);
    EXPECT_FALSE(State.FlowsDefined);
}

TEST_F(RecoverySearch, RunReportsTheDosesOfTheChosenAcid) {
    double dose = -1, acid = -1;
    int16_t acidIndex = 7;
    RunAtRecovery(70, dose, acid, acidIndex);
    EXPECT_EQ(dose, Projects[0].FeedDose);
    EXPECT_EQ(acid, 0);
    EXPECT_EQ(acidIndex, 7); // no acid: the index is left alone

    Projects[0].AcidChoice = {false, true};
    RunAtRecovery(70, dose, acid, acidIndex);
    EXPECT_GT(acid, 0);
    EXPECT_EQ(acid, Projects[0].ChemDose[1]);
    EXPECT_EQ(acidIndex, 1);
}
