#pragma once
// Process-wide state of the design calculation: the working flows, the ion sets of the
// last mass balance and the program-state flags that the windows and the driver share.
#include "core/water/ions.h"

#include <array>
#include <cstdint>

// Working flows and recoveries of the calculation (their unit does not matter to the mass
// balance, which uses only their ratios; recoveries in percent between calculations).
struct WorkingFlows {
    double FeedFlow = 0;
    double ConcFlow = 0;
    double PermFlow = 0;
    double RecycleFlow = 0;
    double SysRecoveryPct = 0;
    double RORecoveryPct = 0;
    bool operator==(const WorkingFlows&) const = default;
};
extern WorkingFlows Flows;

// The internal flow (m3/s) behind a working flow, set when the working flow was written from it
// in a unit or stored as it. While the working flow still holds that value in that unit it
// stands for that internal flow exactly: converting it to another unit and back, or storing it
// again, then gives the very same design rather than one moved by rounding.
struct FlowAnchor {
    bool Set = false;
    int16_t Unit = 0;
    double Working = 0;
    double Internal = 0;
    bool operator==(const FlowAnchor&) const = default;
};
struct WorkingFlowAnchors {
    FlowAnchor Feed, Perm, Conc, Recycle;
    bool operator==(const WorkingFlowAnchors&) const = default;
};
extern WorkingFlowAnchors FlowAnchors;

// Ion sets written by the mass balance (mg/L by ion index).
extern IonArray FeedIons;
extern IonArray PermIons;
extern IonArray ConcIons;
extern IonArray RecycleIons;
extern IonArray AvgFeedIons;
extern double AvgFeedTDS;
extern bool MassBalanceWarn;
// The last mass balance rests on derated passes (a permeate above its feed) because the model
// has no solution for this feed: a negative amount, which only a project from an older build holds.
extern bool MassBalanceDerated;

// Program-state flags.
struct ProgramFlags {
    bool FeedApplied = false;
    bool FeedEntered = false;
    bool FlowsDefined = false;
    bool ChemApplied = false;
    bool SeawaterFlag = false;
    bool FlowUnitsConverting = false;
    bool ProjectDirty = false; // changed since last saved
    bool LoadingProject = false;
    bool DayTankValid = false;
    bool GraphSweepActive = false;
};
extern ProgramFlags State;

// The flow unit the flows window's boxes and the working flows are shown in.
extern int16_t LastFlowUnit;

// Whether each of the three graphs shows the current design.
extern std::array<bool, 3> GraphDrawn;
// All three were drawn when the graph window was last closed with OK: the report may print
// the graph page.
extern bool GraphsAllDrawn;
