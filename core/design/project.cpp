/*
 * Holds the current and loaded project records and sets up a new project. ResetProjectData fills
 * defaults from the current units, resets the streams and copies them into the record, then takes
 * a snapshot of the product working list. SetWorkingFlowsFrom and RestoreStreamsAndFlows push a
 * record's flows, and its streams, back into the shared working state.
 */
#include "core/design/project.h"

#include "core/water/chemicals.h"
#include "core/design/design_state.h"
#include "core/water/units.h"

#include <algorithm>

std::array<ProjectData, 2> Projects;
ProjectData ProjectBackup;

namespace {
// Default feed flow in m3/s for the selected flow unit: a round figure in that unit family.
double defaultFeedFlow(int16_t flowUnit) {
    if (flowUnit >= 1 && flowUnit <= 6) return 10.0 / 60 / 264.2;    // 10 US gal/min
    if (flowUnit == 7 || flowUnit == 8) return 420.0 / 3600 / 264.2; // 420 US gal/hr
    if (flowUnit >= 9 && flowUnit <= 14) return 10.0 / 3600;         // 10 m3/hr
    // Any other flow unit, including 0, starts at 1 m3/s.
    return 1.0;
}

void resetNoneRow(ProductWork& r) {
    ResetProductWork(r);
    r.Name = "None";
    r.SpareInt0 = 0;
    r.Max.fill(1.0);
}
} // namespace

void ResetProjectData(ProjectData& p) {
    p.ProjectName.clear();
    p.ClientName.clear();
    p.PlantLocation.clear();
    p.PreparedBy.clear();
    p.Comments.clear();
    p.UnitTemperature = TemperatureUnit;
    p.UnitFlow = FlowUnit;
    p.UnitPressure = PressureUnit;
    p.UnitFlux = FluxUnit;

    p.ChemSelectionPending = true;

    double q = defaultFeedFlow(FlowUnit);
    p.FeedFlow = q;
    // Concentrate and permeate split the feed 25/75, which matches the 75% recoveries set just
    // below.
    p.ConcFlow = 0.25 * q;
    p.PermFlow = 0.75 * q;
    p.RecycleFlow = 0;
    p.SysRecoveryPct = 75;
    p.RORecoveryPct = 75;
    SetWorkingFlowsFrom(p);

    p.AcidChoice.fill(false);
    p.ChemDose.fill(0);
    p.AcidChoice[0] = true;
    p.TargetFeedPH = 7.0;
    p.TargetConcPH = 7.5;
    p.TargetConcLSI = 2.0;
    p.ResidualHardness = DefaultResidualHardness;
    p.PHControlMode = {true, false, false, false};

    p.PretreatFlags.fill(false);
    p.PretreatFlags[11] = true;
    p.SofteningResult.fill(0);
    p.ConcDose = p.Spare3 = p.FeedDose = p.Spare4 = 0;
    p.Spare2 = p.ProductIndex = p.ProductIndex2 = p.Spare5 = 0;
    p.Spare6 = 1;
    for (IonArray* ions :
         {&p.FeedIons, &p.SoftenedIons, &p.TreatedIons, &p.ConcIons, &p.PermIons, &p.RecycleIons})
        ions->fill(0);
    AvgFeedIons.fill(0);

    for (int k = 0; k < StreamCount; ++k)
        ResetStream(k);
    // The copy is taken only after every stream has been reset, so the record holds the new
    // project's streams.
    p.StreamCopy = Streams;

    // If the list is empty, growing it to one row lets row 0 be written.
    if (ProductWorkList.empty()) ProductWorkList.resize(1);
    // Row 0 of both the snapshot and the list is reset to None before the copy, so slot 0 shows
    // None whatever the list held.
    resetNoneRow(p.ProductSnapshot[0]);
    resetNoneRow(ProductWorkList[0]);
    // The copy is limited by the list's size and by the 21 slots. For example, with
    // ProductWorkCount 3, slots 0..3 take list rows and slots 4..20 are reset.
    int count = std::min<int>(ProductWorkCount, static_cast<int>(ProductWorkList.size()) - 1);
    count = std::min(count, ProductSlots - 1);
    for (int i = 0; i <= count; ++i)
        p.ProductSnapshot[i] = ProductWorkList[i];
    for (int i = count + 1; i < ProductSlots; ++i)
        ResetProductWork(p.ProductSnapshot[i]);

    p.Membrane.Type = 0;
    // The design flux starts at the first membrane's value.
    p.DesignFlux = Membranes[0].DesignFlux;
    p.NominalRejection = 1.0;
    p.DayTanks[0].Volume = 0;
    p.DayTanks[0].ActiveFraction = 0;
    p.Spare7 = 0;
}

void SetWorkingFlowsFrom(const ProjectData& p) {
    Flows.FeedFlow = p.FeedFlow;
    Flows.ConcFlow = p.ConcFlow;
    Flows.PermFlow = p.PermFlow;
    Flows.RecycleFlow = p.RecycleFlow;
    Flows.SysRecoveryPct = p.SysRecoveryPct;
    Flows.RORecoveryPct = p.RORecoveryPct;
    // Clearing the anchors drops those of the previous design, which the unit conversion of the
    // flow boxes reads.
    FlowAnchors = {};
}

void RestoreStreamsAndFlows(const ProjectData& p) {
    for (int k = 0; k < StreamCount; ++k)
        Streams[k] = p.StreamCopy[k];
    SetWorkingFlowsFrom(p);
}
