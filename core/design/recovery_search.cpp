/*
 * Searches for the highest system recovery the current design bears, and puts back the design from
 * before the search. OptimizeRecovery backs up the project. It then fills a RecoverySteps with
 * callbacks: RunAtRecovery sets the flows through SetDesignRecovery and recalculates, and a second
 * callback counts warnings. SearchMaxRecovery steps through recoveries with these callbacks. The
 * globals hold the recovery saved for a restore, the recovery a search left, and the stop flag
 * tested after each run.
 */
#include "core/design/recovery_search.h"

#include "core/design/conc_results.h"
#include "core/design/design_views.h"
#include "platform/core/message_service.h"
#include "core/design/recalc.h"

#include <cmath>

double SavedRecovery = 0;
bool RecoveryMaximized = false;
double MaximizedRecoveryPct = 0;
bool AtMaxRecovery = false;
bool StopOptimize = false;

void MarkRecoveryMaximized() {
    RecoveryMaximized = true;
    MaximizedRecoveryPct = Projects[0].SysRecoveryPct;
}

bool MaximizedRecoveryInUse() {
    // The flows window reads the recovery back from its box: a tiny difference is the same.
    return RecoveryMaximized && std::abs(Projects[0].SysRecoveryPct - MaximizedRecoveryPct) < 1e-9;
}

RecoverySearchWindows& RecoverySearchHooks() {
    static RecoverySearchWindows hooks;
    return hooks;
}

// The recycle is kept only while the wanted recovery is at least the RO recovery it gives. With
// feed 100, permeate 75 and recycle 25, the RO recovery is 75*100/125 = 60. R = 50 drops the
// recycle: feed becomes 75/0.5 = 150 and concentrate 75. R = 80 keeps it: feed 93.75, concentrate
// 18.75, RO recovery 7500/118.75 ≈ 63.2.
void SetDesignRecovery(ProjectData& p, WorkingFlows& w, double recovery, bool keepRecycle) {
    const double R = recovery;
    p.SysRecoveryPct = R;
    w.FeedFlow = p.FeedFlow;
    w.PermFlow = p.PermFlow;
    w.RecycleFlow = keepRecycle ? p.RecycleFlow : 0;

    w.RORecoveryPct = w.RecycleFlow > 0 ? w.PermFlow * 100 / (w.RecycleFlow + w.FeedFlow) : R;
    w.SysRecoveryPct = R;
    if (R < w.RORecoveryPct) w.RecycleFlow = 0;

    // The permeate flow stays; the feed flow follows from the recovery.
    if (w.RecycleFlow == 0) {
        w.RORecoveryPct = R;
        if (w.FeedFlow == 0) {
            w.PermFlow = 0;
            w.ConcFlow = 0;
        } else {
            w.FeedFlow = w.PermFlow / (R / 100);
            w.ConcFlow = w.FeedFlow - w.PermFlow;
        }
    } else {
        w.FeedFlow = w.PermFlow / (R / 100);
        w.ConcFlow = w.FeedFlow - w.PermFlow;
        w.RORecoveryPct = w.PermFlow * 100 / (w.RecycleFlow + w.FeedFlow);
    }

    p.RORecoveryPct = w.RORecoveryPct;
    p.FeedFlow = w.FeedFlow;
    p.PermFlow = w.PermFlow;
    p.RecycleFlow = w.RecycleFlow;
    p.ConcFlow = w.ConcFlow;
}

void RunAtRecovery(double recovery, double& feedDose, double& acidDose, int16_t& acidIndex,
                   bool keepRecycle) {
    SetDesignRecovery(Projects[0], Flows, recovery, keepRecycle);
    RecalcAll(RecalcCaller::Optimize);

    const ProjectData& p = Projects[0];
    feedDose = p.FeedDose;
    // The first chosen acid slot decides. Slot 0 means no acid, so the dose is 0 and acidIndex
    // keeps the caller's value.
    int16_t k = 0;
    while (k < 3 && !p.AcidChoice[k])
        ++k;
    if (k == 0) {
        acidDose = 0;
    } else {
        acidDose = p.ChemDose[k];
        acidIndex = k;
    }
}

double SearchMaxRecovery(const RecoverySteps& steps) {
    // A recovery whose design the program cannot judge is no recovery to advise: the search
    // stops below it as below a warning.
    auto judged = [&] { return !steps.Judged || steps.Judged(); };
    // After the coarse loop, R is the first recovery that failed, or 100 when all passed; 100 is
    // lowered to 95 below.
    int R = 10;
    for (; R <= 95; R += 5) {
        const double feedDose = steps.Run(R);
        if (steps.Yield) steps.Yield();
        if (StopOptimize) return 0;
        if (feedDose == 0 || !judged()) break;
        if (steps.Warnings() > 0) break;
    }
    if (R > 95) R = 95;

    double result = 0;
    // If 40 % is the first coarse step with a warning, the fine pass runs 35 to 40. If 38 then
    // warns, the design is rerun at 37 and 37 is returned. A failure at the first step, 10 %,
    // starts the fine pass at 5.
    for (int S = R - 5; S <= R; ++S) {
        steps.Run(S);
        if (StopOptimize) break;
        if (!judged() || steps.Warnings() > 0) {
            // The design was last run at the failing S, so this rerun leaves it at the returned
            // recovery.
            steps.Run(S - 1);
            result = S - 1;
            break;
        }
        result = S;
    }
    return result;
}

namespace {
void UnloadFlowsWindow() {
    if (RecoverySearchHooks().UnloadFlows) RecoverySearchHooks().UnloadFlows();
}

double RunWithoutRecycle(double recovery) {
    double feedDose = 0;
    double acidDose = 0;
    int16_t acidIndex = 0;
    RunAtRecovery(recovery, feedDose, acidDose, acidIndex);
    return feedDose;
}
} // namespace

double OptimizeRecovery(int16_t mode) {
    const bool chemApplied = State.ChemApplied;
    if (!State.FeedApplied) {
        ShowBox("HYX Tarnvel", "Feedwater is missing!", MsgButtons::OK, MsgIcon::None);
        return 0;
    }
    ProjectData& p = Projects[0];

    // The saved recovery is run with the recycle kept, so the backup's recycle flow survives. A
    // further recalculation follows once the flows window is closed.
    if (mode == OptimizeRestore) {
        p = ProjectBackup;
        double feedDose = 0;
        double acidDose = 0;
        int16_t acidIndex = 0;
        RunAtRecovery(SavedRecovery, feedDose, acidDose, acidIndex, true);
        UnloadFlowsWindow();
        RecalcAll(RecalcCaller::Optimize);
        State.ChemApplied = chemApplied;
        return 0;
    }

    // Only a fresh search takes the backup. Any other mode but restore searches from the current
    // design without overwriting the backup.
    if (mode == OptimizeSearch) {
        SavedRecovery = p.SysRecoveryPct;
        ProjectBackup = p;
    }
    RecoverySteps steps;
    steps.Run = RunWithoutRecycle;
    // The warning count is read only after the concentrate results are displayed for the selected
    // product.
    steps.Warnings = [] {
        DisplayConcResults(Projects[0].ProductIndex);
        return static_cast<int>(WarningCount);
    };
    steps.Yield = [] { Views().YieldToEvents(); };
    steps.Judged = [] { return LastJudgement.Judged(); };
    const double result = SearchMaxRecovery(steps);

    UnloadFlowsWindow();
    State.FlowsDefined = true;
    State.ChemApplied = chemApplied;
    return result;
}
