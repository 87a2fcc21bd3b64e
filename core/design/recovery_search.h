#pragma once
// The recovery search: the highest system recovery at which the selected product still gives
// no warning for the current feed, with the design left there, and the return to the design
// from before the search.
#include "core/design/design_state.h"
#include "core/design/project.h"

#include <cstdint>
#include <functional>

extern double SavedRecovery;        // system recovery (%) of the design when the search started
extern bool RecoveryMaximized;      // a search set the design's recovery
extern double MaximizedRecoveryPct; // the system recovery (%) the last search left the design at
// A search has just left the design at its highest recovery.
void MarkRecoveryMaximized();
// What the report says: a search set the design's recovery and the design still has it (a
// recovery changed by hand afterwards is no longer the maximised one).
bool MaximizedRecoveryInUse();
extern bool AtMaxRecovery; // the last search found nothing above the design's recovery
extern bool StopOptimize;  // tested after every step; nothing sets it True

// Sets the system recovery R (%) in the project record and carries the flows along: the
// permeate flow stays and the feed and concentrate flows follow from R. Without keepRecycle
// the recycle flow becomes 0 and the RO recovery equals R. The working flows end equal to
// the record's.
void SetDesignRecovery(ProjectData& project, WorkingFlows& flows, double recovery,
                       bool keepRecycle);

// One design run: the recovery set as above, then RecalcAll as the recovery search. Returns
// the product's feed dose and the acid dose; acidIndex takes the first acid chosen (1, 2, or
// 3 when none of 0..2 is), and keeps its value when "no acid" (0) is chosen.
void RunAtRecovery(double recovery, double& feedDose, double& acidDose, int16_t& acidIndex,
                   bool keepRecycle = false);

// The search's stepping, over any design: coarse steps of 5 % from 10 to 95 % until the first
// step with a warning, a zero feed dose or a design the program cannot judge, then 1 % steps
// over the last 5 % band, leaving the design at the highest recovery of that band that is
// judged and without a warning (one below the first recovery that is not). Returns that
// recovery.
struct RecoverySteps {
    std::function<double(double recovery)> Run; // runs the design at R, returns the feed dose
    std::function<int(void)> Warnings;          // judges the design last run
    std::function<void()> Yield;                // between coarse steps
    std::function<bool()> Judged;               // the design last run can be judged; none: all
};
double SearchMaxRecovery(const RecoverySteps& steps);

constexpr int16_t OptimizeSearch = 0;
constexpr int16_t OptimizeRestore = -1;

// OptimizeSearch: keeps the design in ProjectBackup and SavedRecovery, searches and returns
// the recovery found (%). OptimizeRestore: puts the design from before the search back and
// returns 0. Without an applied feed: a message, nothing changes, 0.
double OptimizeRecovery(int16_t mode);

// What the search needs from the windows: the flows window closed, so that it shows the flows
// the search set when it opens again. Empty: nothing to close.
struct RecoverySearchWindows {
    std::function<void()> UnloadFlows;
};
RecoverySearchWindows& RecoverySearchHooks();
