/*
 * Keeps the flows window's four flows and two recoveries consistent, estimates product and reject
 * TDS while the user types, and scales the ion rejections to a nominal NaCl rejection. It also
 * moves the working values between the window, the project record in Projects[0] and the streams.
 * Each working flow has an anchor holding the unit, the value shown and the internal flow it stood
 * for. While a shown value is unedited, it maps back to that exact internal flow instead of a
 * rounded re-conversion. CalcFlows touches only the values handed to it; SaveFlowsData writes the
 * record and the streams, and DiscardFlowsEntries reads them back.
 */
#include "core/design/flow_calc.h"

#include "platform/core/fixed_text.h"
#include "core/water/ions.h"
#include "core/design/mass_balance.h"
#include "core/design/project.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "core/common/utilities.h"

namespace {
// Capping keeps 1 - s at 0.01 or more for the Conc division below, and keeps r away from 1.
constexpr double MaxRecovery = 0.99;
constexpr double RecycleFloor = 0.001; // of the feed
} // namespace

FlowCalcResult CalcFlows(FlowField which, const WorkingFlows& shown) {
    FlowCalcResult result;
    // A zero recovery stops here; the values stay as read, recoveries in percent, because the
    // product dose reads the working system recovery as a percent.
    result.Values = shown;
    double qc = shown.ConcFlow;
    double r = shown.RORecoveryPct / 100;
    double qf = shown.FeedFlow;
    double qp = shown.PermFlow;
    double qr = shown.RecycleFlow;
    double s = shown.SysRecoveryPct / 100;
    if (r == 0 || s == 0) return result;
    if (s > MaxRecovery) s = MaxRecovery;
    if (r > MaxRecovery) r = MaxRecovery;
    const bool noFeed = qf == 0;

    // From a feed: qf=100, s=0.75, r=0.5 gives qp=75, qc=25, qr=75/0.5-100=50, so R = 75/(100+50)
    // = 0.5 holds.
    auto fromFeed = [&] {
        qp = s * qf;
        qc = qf - qp;
        qr = qp / r - qf;
    };
    switch (which) {
    case FlowField::Init:
    case FlowField::Feed:
        if (!noFeed) {
            fromFeed();
        } else {
            qp = 0;
            qc = 0;
        }
        break;
    case FlowField::RORecovery:
        // R = Qp/(Qf+Qr) can never exceed S = Qp/Qf with a non-negative recycle, so an RO recovery
        // above S drags S up and the recycle to zero.
        if (s < r) {
            s = r;
            qr = 0;
        }
        if (!noFeed) {
            fromFeed();
        } else {
            qp = 0;
            qc = 0;
            qr = 0;
        }
        break;
    case FlowField::SysRecovery:
        // Lowering S below R pulls R down to match, again with no recycle.
        if (s < r) {
            r = s;
            qr = 0;
        }
        if (qr == 0) {
            // Without recycle the permeate stays and the feed follows.
            r = s;
            if (noFeed) {
                qp = 0;
                qc = 0;
            } else {
                qf = qp / s;
                qc = qf - qp;
            }
        } else {
            qf = qp / s;
            qc = qf - qp;
            r = qp / (qr + qf);
        }
        break;
    case FlowField::Perm:
        // Permeate kept: qp=75, s=0.75, r=0.5 gives qf=100, qc=25, qr=50.
        qf = qp / s;
        qc = qf - qp;
        qr = qp / r - qf;
        break;
    case FlowField::Conc:
        // Concentrate kept: qc=25, s=0.75 gives qf=100 and qp=75.
        qf = qc / (1 - s);
        qp = qf - qc;
        qr = qp / r - qf;
        break;
    case FlowField::Recycle:
        // No feed and no recycle (both boxes being cleared): the RO recovery stays.
        if (qr + qf != 0) r = qp / (qr + qf);
        break;
    }
    // Applies after every case. With qf=100, a recycle of 0.05 becomes 0, and so does any negative
    // recycle while the feed is not negative.
    if (RecycleFloor * qf > qr) qr = 0;

    result.Computed = true;
    result.Values.FeedFlow = qf;
    result.Values.PermFlow = qp;
    result.Values.ConcFlow = qc;
    result.Values.RecycleFlow = qr;
    // Back to percent, as the boxes hold them.
    result.Values.SysRecoveryPct = s * 100;
    result.Values.RORecoveryPct = r * 100;
    return result;
}

FlowEstimate EstimateProductAndReject() {
    const MassBalanceInput in = CurrentMassBalanceInput();
    const MassBalanceResult r = SolveMassBalance(in);
    // The arrays are stored before the validity test, so they are written even for an invalid
    // result.
    StoreMassBalanceArrays(in, r);
    FlowEstimate e;
    if (!r.Valid) return e;
    e.Valid = true;
    e.FeedTDS = FormatNumber(in.RawFeedTDS);
    e.PermTDS = FormatNumber(r.PermTDS);
    e.ConcTDS = FormatNumber(r.ConcTDS);
    return e;
}

double ScaleRejections(double nominal, int16_t membraneType) {
    SetDefaultRejections(membraneType);
    // The mean of the default Cl and Na rejections serves as the default NaCl rejection. With base
    // 0.99 and nominal 0.995, f = 0.005/0.01 = 0.5, and an ion at 0.98 gets passage 0.01, which is
    // rejection 0.99.
    const double base = (Ions[IonCl].Rejection + Ions[IonNa].Rejection) / 2;
    const double f = (1 - nominal) / (1 - base);
    for (IonInfo& ion : Ions) {
        double passage = (1 - ion.Rejection) * f;
        if (passage > 1) passage = 0.98;
        ion.Rejection = 1 - passage;
    }
    return base;
}

double NormalizeNominalRejection(double value) {
    if (value > 1) {
        value /= 100;
        if (value >= 1) value = 0.9999;
    } else if (value < 0) {
        value = 0.01;
    }
    return value;
}

double WorkingFlowToInternal(double working, const FlowAnchor& anchor, int16_t unit) {
    // Only an exactly equal working value counts as unedited; any other value is converted afresh.
    if (anchor.Set && anchor.Unit == unit && anchor.Working == working) return anchor.Internal;
    return FlowToInternal(working, unit);
}

double ConvertWorkingFlow(double working, FlowAnchor& anchor, int16_t fromUnit, int16_t toUnit) {
    if (fromUnit == toUnit) return working;
    const double internal = WorkingFlowToInternal(working, anchor, fromUnit);
    const double converted = FlowFromInternal(internal, toUnit);
    // The anchor moves to the new unit with the same internal flow, so converting back returns
    // that internal flow exactly.
    anchor = {true, toUnit, converted, internal};
    return converted;
}

namespace {
// The record's flows and recoveries as working values in a unit. keepAnchored: a working flow
// still anchored to the record's flow in that unit keeps the exact text-value it stood for.
void takeRecordFlows(const ProjectData& p, int16_t unit, bool keepAnchored) {
    auto take = [unit, keepAnchored](double internal, double& working, FlowAnchor& anchor) {
        // The anchored text-value is kept rather than a fresh conversion, which could differ from
        // it by rounding.
        if (keepAnchored && anchor.Set && anchor.Unit == unit && anchor.Internal == internal) {
            working = anchor.Working;
            return;
        }
        working = FlowFromInternal(internal, unit);
        anchor = {true, unit, working, internal};
    };
    take(p.FeedFlow, Flows.FeedFlow, FlowAnchors.Feed);
    take(p.PermFlow, Flows.PermFlow, FlowAnchors.Perm);
    take(p.ConcFlow, Flows.ConcFlow, FlowAnchors.Conc);
    take(p.RecycleFlow, Flows.RecycleFlow, FlowAnchors.Recycle);
    Flows.RORecoveryPct = p.RORecoveryPct;
    Flows.SysRecoveryPct = p.SysRecoveryPct;
}
} // namespace

void WorkingFlowsFromRecord(const ProjectData& p, int16_t unit) {
    takeRecordFlows(p, unit, false);
}

void DiscardFlowsEntries(const ProjectData& p, int16_t unit) {
    takeRecordFlows(p, unit, true);

    // A record without rejections (a new project) has left the table its defaults.
    if (p.IonRejection[IonNa] > 0)
        for (int i = 0; i < IonCount; ++i)
            Ions[i].Rejection = p.IonRejection[i];

    FeedIons = p.FeedIons;
    PermIons = p.PermIons;
    ConcIons = p.ConcIons;
    RecycleIons = p.RecycleIons;
    // The average feed ions come from the record's copy of the net RO feed stream.
    AvgFeedIons = p.StreamCopy[NetROFeedStream].IonConc;
    AvgFeedTDS = p.AvgFeedTDS;
    MassBalanceWarn = p.MassBalanceWarn;
}

void SaveFlowsData(const FlowsEntry& entry) {
    ProjectData& p = Projects[0];
    const WorkingFlows& shown = entry.Shown;
    const int16_t unit = entry.ShownFlowUnit;
    // The anchor is reset to the stored value, so a later discard or unit change maps back to
    // exactly this internal flow.
    auto store = [unit](double working, FlowAnchor& anchor, double& internal) {
        internal = WorkingFlowToInternal(working, anchor, unit);
        anchor = {true, unit, working, internal};
    };
    store(shown.FeedFlow, FlowAnchors.Feed, p.FeedFlow);
    store(shown.PermFlow, FlowAnchors.Perm, p.PermFlow);
    store(shown.ConcFlow, FlowAnchors.Conc, p.ConcFlow);
    store(shown.RecycleFlow, FlowAnchors.Recycle, p.RecycleFlow);
    p.RORecoveryPct = shown.RORecoveryPct;
    p.SysRecoveryPct = shown.SysRecoveryPct;

    // The estimate left CO2, pH and the ion balance to this store.
    CompleteProductSets();

    SetStreamFlowsFromRecord(p);
    // These record copies are taken after the stream flows are set, so they carry the new flows.
    for (int s : {ProductStream, ConcentrateStream, RecycleStream, NetROFeedStream})
        p.StreamCopy[s] = Streams[s];

    p.FeedIons = FeedIons;
    p.PermIons = PermIons;
    p.ConcIons = ConcIons;
    p.RecycleIons = RecycleIons;
    p.AvgFeedTDS = AvgFeedTDS;
    p.MassBalanceWarn = MassBalanceWarn;
    StoreMembrane(p, entry.NominalRejection, entry.DesignFlux);
}

void SetStreamFlowsFromRecord(ProjectData& p) {
    SetStreamFlow(ProductStream, p.PermFlow);
    SetStreamFlow(ConcentrateStream, p.ConcFlow);
    SetStreamFlow(RecycleStream, p.RecycleFlow);
    // The net RO feed includes the recycle: a feed of 100 with a recycle of 50 gives 150.
    SetStreamFlow(NetROFeedStream, p.FeedFlow + p.RecycleFlow);
    SetStreamFlow(RawFeedStream, p.FeedFlow);
    SetStreamFlow(TreatedFeedStream, p.FeedFlow);
    SetStreamFlow(AppliedFeedStream, p.FeedFlow);
    // The applied feed stream gets its flow but is not among the record's copies updated here.
    for (int s : {ProductStream, ConcentrateStream, RecycleStream, NetROFeedStream, RawFeedStream,
                  TreatedFeedStream})
        p.StreamCopy[s].Flow = Streams[s].Flow;
}

void StoreMembrane(ProjectData& p, double nominalRejection, double designFlux) {
    for (int i = 0; i < IonCount; ++i)
        p.IonRejection[i] = Ions[i].Rejection;
    // The membrane is always type 0, with the first name padded to 40 characters.
    p.Membrane.Type = 0;
    p.Membrane.Name = PadFixed(MembraneNames[0], 40);
    p.DesignFlux = designFlux;
    p.Membrane.DesignFlux = p.DesignFlux;
    p.Membrane.NaClRejection = nominalRejection;
    p.NominalRejection = nominalRejection;
}
