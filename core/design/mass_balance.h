#pragma once
// The RO ion mass balance: permeate, concentrate, recycle and the log-mean feed side from the
// treated feed, the working flows and the per-ion rejections.
#include "core/water/ions.h"

// What the balance needs. Only the ratios of the four flows matter.
struct MassBalanceInput {
    IonArray Feed{};        // treated feed, mg/L
    IonArray Rejection{};   // fraction per ion
    double RawFeedTDS = 0;  // TDS of the raw feed, mg/L (the validity test and the feed label)
    double FeedFlow = 0;    // Qf
    double PermFlow = 0;    // Qp
    double ConcFlow = 0;    // Qc, net concentrate
    double RecycleFlow = 0; // Qr
    double SysRecoveryPct = 0;
    IonArray PriorAvgFeed{}; // the log mean of the previous run: a derated pass keeps parts of it
};

// The iteration's outcome (ions 0..16; CO2 is left to the caller, as are pH and balancing).
struct MassBalanceResult {
    bool Valid = false; // false: flows or raw feed not usable, nothing else is set
    IonArray Perm{};
    IonArray Conc{};
    IonArray Recycle{};
    IonArray AvgFeed{};
    double AvgFeedTDS = 0;
    double PermTDS = 0;
    double ConcTDS = 0;
    bool Warn = false; // a pass was derated or the pass limit was reached
    // The result stands on derated passes: a feed with a negative amount, which has no solution.
    bool Derated = false;
    bool Converged = false; // the passes settled
    bool Solved = false;    // the result is the balance's own solution, not the passes'
    int Passes = 0;         // passes computed (0 for full rejection)
};

// The balance proper, without side effects: validity test, estimate, passes with derating and
// the totals. Where the passes derate, run out, or settle with any ion's concentrate or log mean
// more than 0.5 % from the balance's own solution, and the feed has one (no negative amount),
// that solution, found ion by ion, is the result. The flows window's estimate uses it as it is.
MassBalanceResult SolveMassBalance(const MassBalanceInput& in);

// Log mean of the blend b and the concentrate c, finite for every input: equal values (a
// rejection of 0) give b, a non-positive value the arithmetic mean.
double LogMeanConc(double b, double c);

// Writes a valid result into the module arrays FeedIons .. AvgFeedIons (ions 0..16, the feed
// all 18), AvgFeedTDS and MassBalanceWarn; an invalid one only clears AvgFeedTDS.
void StoreMassBalanceArrays(const MassBalanceInput& in, const MassBalanceResult& r);

// The module-array input of a run: the treated feed, the rejections in the ion table, the
// raw feed's TDS and the working flows.
MassBalanceInput CurrentMassBalanceInput();

// Gives the permeate, concentrate, recycle and log-mean sets the feed's CO2, then their pH and
// ion balance, and writes them to their streams (ions and pH, not the flows).
void CompleteProductSets();

// One run on the current design: solves from the treated feed and the working flows, stores
// the module arrays, writes the flows window's TDS labels, then gives the permeate,
// concentrate, recycle and log-mean sets their CO2, pH and ion balance and writes them to their
// streams and the project record. Invalid flows or an empty raw feed: labels "not entered",
// "0.0", "0.0", AvgFeedTDS 0, nothing else changes. Returns whether it ran.
bool CalcMassBalance();
