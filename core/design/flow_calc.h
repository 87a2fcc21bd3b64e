#pragma once
// The flows window's calculation: the four flows and two recoveries kept consistent when one
// of them changes, the per-ion estimate shown while the user types, the scaling of the
// rejections to a nominal NaCl rejection and the store of the window's values into the project
// record and the streams.
#include "core/design/design_state.h"

struct ProjectData;

#include <cstdint>
#include <string>

// The quantity that changed.
enum class FlowField : int16_t {
    Init = 0,
    Feed = 1,
    Perm = 2,
    Conc = 3,
    Recycle = 4,
    SysRecovery = 5,
    RORecovery = 6,
};

struct FlowCalcResult {
    // False when a recovery read 0: nothing was recomputed and no box is to be rewritten.
    bool Computed = false;
    WorkingFlows Values; // flows in the unit they were given in, recoveries in percent
};

// Recomputes the other quantities from the one that changed so that Qc = Qf - Qp,
// S = Qp / Qf and R = Qp / (Qf + Qr) hold. shown: the six values as the boxes hold them
// (recoveries in percent). Recoveries are capped at 99 %, a recycle below 0.1 % of the feed
// becomes 0.
FlowCalcResult CalcFlows(FlowField which, const WorkingFlows& shown);

struct FlowEstimate {
    bool Valid = false;
    std::string FeedTDS = "not entered"; // label texts
    std::string PermTDS = "0.0";
    std::string ConcTDS = "0.0";
};

// The RO mass balance on the treated feed, the rejections in the ion table and the working
// flows, stored in the module ion sets, AvgFeedTDS and MassBalanceWarn only (no pH, no
// balancing, no stream, no project record): what the flows window shows while the user types.
FlowEstimate EstimateProductAndReject();

// Loads the default rejections of the membrane type and scales every ion's salt passage by
// the ratio of the nominal passage (1 - nominal) to the default NaCl passage; a passage that
// would exceed 1 becomes 0.98. Returns the default NaCl rejection the scaling started from.
double ScaleRejections(double nominal, int16_t membraneType);

// A nominal rejection as the box keeps it when left: a number above 1 is a percent (100 and
// more become 0.9999), a negative one 0.01.
double NormalizeNominalRejection(double value);

// The internal flow (m3/s) a working flow shown in a unit stands for: the anchored flow while
// it still holds the anchored value in that unit, otherwise the value read in that unit.
double WorkingFlowToInternal(double working, const FlowAnchor& anchor, int16_t unit);

// A working flow shown in fromUnit brought to toUnit, keeping the internal flow it stands for
// exactly (the anchor follows). Equal units leave the value as it is.
double ConvertWorkingFlow(double working, FlowAnchor& anchor, int16_t fromUnit, int16_t toUnit);

// The working flows from the record's, shown in the given flow unit and anchored to them; the
// recoveries as the record holds them.
void WorkingFlowsFromRecord(const ProjectData& project, int16_t unit);

// What the flows window's entries wrote while they were typed (the working flows and recoveries,
// the rejections of the ion table, the ion sets of the estimate with AvgFeedTDS and
// MassBalanceWarn) put back from the record, so that an entry discarded reaches no later result.
// A working flow whose anchor still stands for the record's flow in that unit gets back the very
// value it had.
void DiscardFlowsEntries(const ProjectData& project, int16_t unit);

// What the flows window stores: its flows in the flow unit its boxes show (which is not the unit
// in force when the units changed behind a window that was not converted), its recoveries in
// percent, its design flux (m3/m2/s) and the nominal rejection (a fraction).
struct FlowsEntry {
    WorkingFlows Shown;
    int16_t ShownFlowUnit = 0;
    double DesignFlux = 0;
    double NominalRejection = 0;
};

// Stores the flows window's values into the project record and the streams: the flows, the
// recoveries, the ion sets of the last estimate (with CO2, pH and ion balance), the stream
// flows, the rejections in the ion table, the membrane and its nominal rejection.
void SaveFlowsData(const FlowsEntry& entry);

// The streams' flows from the record's flows, in the streams and the record's copies of them.
void SetStreamFlowsFromRecord(ProjectData& p);
// The design's membrane with its nominal rejection and design flux, and the per-ion rejections
// of the ion table as the ones in force.
void StoreMembrane(ProjectData& p, double nominalRejection, double designFlux);
