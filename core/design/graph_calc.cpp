#include "core/design/graph_calc.h"

#include "core/common/utilities.h"
#include "core/design/conc_results.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/product_selection.h"
#include "core/water/carbonate.h"
#include "core/water/chemicals.h"
#include "core/water/saturation.h"
#include "core/water/streams.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"

#include <algorithm>
#include <cmath>

GraphSettingsInfo GraphSettings;
bool GraphSweepGuard = false;
GraphSweepMemory GraphSweepSaved;

const std::array<int, QuickViewBars> QuickViewBarKind = {
    ScaleLSI, ScaleSDSI, ScaleCaSO4, ScaleSiO2, ScaleBaSO4, ScaleSrSO4, ScaleCaF2, ScaleFe};
const std::array<const char*, QuickViewBars> QuickViewBarNames = {
    "LSI", "SDSI", "CaSO4", "SiO2", "BaSO4", "SrSO4", "CaF2", "Fe3+"};

namespace {
constexpr const char* ProgramTitle = "HYX Tarnvel";
constexpr double BarCap = 2.0; // 200 %

const ProductWork* SelectedProduct(int16_t index) {
    if (index < 0 || static_cast<size_t>(index) >= ProductWorkList.size()) return nullptr;
    return &ProductWorkList[index];
}

std::string ProductName(int16_t index) {
    const ProductWork* p = SelectedProduct(index);
    return p ? p->Name : std::string();
}

// The start of both dose graphs: the guard is raised, and a design without an applied feed is
// refused (the guard lowered again). True when the sweep may run.
bool StartDoseGraph() {
    GraphSweepGuard = true;
    if (State.FeedApplied) return true;
    ShowBox(ProgramTitle, "Please complete the feedwater entry. The graph has not been completed.",
            MsgButtons::OK, MsgIcon::None);
    GraphSweepGuard = false;
    return false;
}

// What a sweep leaves as it found it besides the record: the points' applies mark the project
// changed and the flows confirmed.
struct SweepMarks {
    bool ProjectDirty = State.ProjectDirty;
    bool FlowsDefined = State.FlowsDefined;
};

// The record as it was before the sweep, shown and recalculated once.
void RestoreAfterSweep(GraphSweepWindows& windows, const ProjectData& backup,
                       const SweepMarks& marks) {
    Projects[0] = backup;
    // The points' flows went into the streams too.
    for (int k = RawFeedStream; k <= ConcentrateStream; ++k)
        Streams[k] = backup.StreamCopy[k];
    SetStreamFlow(AppliedFeedStream, backup.FeedFlow);
    windows.RestoreDesign();
    State.ProjectDirty = marks.ProjectDirty;
    State.FlowsDefined = marks.FlowsDefined;
}
} // namespace

void SetGraphDefaults(bool keepGraphType) {
    const int16_t type = GraphSettings.GraphType;
    GraphSettings = GraphSettingsInfo{};
    if (keepGraphType) GraphSettings.GraphType = type;
}

void CalcGraph_0_Values(int16_t productIndex, GraphBarValues& with, GraphBarValues& without) {
    double t = GetStreamTemp(RawFeedStream);
    if (t == 0) t = 20.0;
    const double pH = GetStreamPH(ConcentrateStream);
    IonArray c{};
    for (int i = 0; i < IonCount; ++i)
        c[i] = GetStreamIon(ConcentrateStream, i);
    const double I = CalcIonicStrength(c, 17);
    const bool sdsi = JudgedBySDSI(I);

    without[4] = CalcBaSO4Saturation(I, c[IonBa], c[IonSO4]);
    without[6] = CalcCaF2Saturation(I, c[IonCa], c[IonF]);
    without[2] = CalcCaSO4Saturation(I, c[IonCa], c[IonSO4]);
    without[3] = CalcSilicaSaturation(I, c[IonSiO2], pH, t);
    without[5] = CalcSrSO4Saturation(I, c[IonSr], c[IonSO4]);
    without[0] = sdsi ? 0 : std::max(0.0, CalcLSI(I, c[IonCa], c[IonHCO3], c[IonCO3], pH, t));
    without[1] = sdsi ? std::max(0.0, CalcSDSI(c, pH, t)) : 0;
    without[7] = CalcIronSaturation(c[IonFe], pH);

    const ProductWork* product = SelectedProduct(productIndex);
    for (int b = 0; b < QuickViewBars; ++b) {
        const double limit = product ? product->Max[QuickViewBarKind[b]] : 1.0;
        with[b] = LimitRated(limit) ? without[b] / limit : without[b];
    }
}

QuickViewData ComputeQuickView(int16_t productIndex) {
    GraphBarValues with{}, without{};
    CalcGraph_0_Values(productIndex, with, without);
    QuickViewData q;
    // Bars from the correlations beyond their range would read as a verdict: none is drawn,
    // and the chart says why.
    if (!ConcentrateSaturationsKnown(LastJudgement)) {
        with.fill(0);
        without.fill(0);
    }
    if (!LastJudgement.Judged()) {
        const std::string why = CannotJudgeSentence(LastJudgement);
        q.NotJudged = std::string(QuickViewNotJudgedText) + " " +
                      (why.empty() ? std::string("No feedwater applied yet.") : why);
    }
    double m = 0;
    for (int b = 0; b < QuickViewBars; ++b) {
        q.With[b] = std::min(with[b], BarCap) * 100;
        q.Without[b] = std::min(without[b], BarCap) * 100;
        // A limit below 1 makes the product's bar the higher one: the axis reaches either.
        m = std::max({m, q.With[b], q.Without[b]});
    }
    q.AxisMax = std::max(m, 100.0);
    q.AxisTitle = "Percent Saturation in Concentrate at " +
                  FormatPattern(Flows.SysRecoveryPct / 100, "percent") + " recovery";
    // The dose goes with the name wherever the product window gives it, advice or not: not
    // without a feed, nor for a design the program cannot judge.
    const ProjectData& p = Projects[0];
    q.SeriesLabel = Trim(ProductName(productIndex));
    if (LastJudgement.Judged())
        q.SeriesLabel += " at " + FormatPattern(p.FeedDose, "##.##") + " ppm";
    return q;
}

std::string GraphIdText(const std::string& projectName, const std::string& dateText) {
    std::string id = Trim(projectName);
    // Cut by characters, not bytes, so a name never ends in half a character.
    size_t bytes = 0;
    for (int chars = 0; bytes < id.size() && chars < 40; ++chars) {
        ++bytes;
        while (bytes < id.size() && (static_cast<unsigned char>(id[bytes]) & 0xC0) == 0x80)
            ++bytes;
    }
    id = Trim(id.substr(0, bytes));
    if (id.empty()) id = "Project not yet named";
    return "ID: " + id + "   Date = " + dateText;
}

std::vector<double> RecoverySweepValues(double low, double high, int points) {
    std::vector<double> values;
    if (points < 1) return values;
    const double step = (high - low) / ((points - 1) + 0.001);
    for (double r = low; r <= high && static_cast<int>(values.size()) < points; r += step) {
        values.push_back(r);
        if (step <= 0) break;
    }
    return values;
}

FeedPHRange FeedPHSweepRange(double feedPH, int points) {
    FeedPHRange range;
    range.Start = feedPH > 3.0 ? 4.0 : feedPH - 0.1;
    range.End = feedPH;
    if (points < 1) return range;
    const double step = (range.End - range.Start) / ((points - 1) + 0.0001);
    auto inRange = [&](double pH) { return step < 0 ? pH >= range.End : pH <= range.End; };
    for (double pH = range.Start; inRange(pH) && static_cast<int>(range.Values.size()) < points;
         pH += step) {
        range.Values.push_back(pH);
        if (step == 0) break; // a feed pH of exactly 4.0: one point
    }
    return range;
}

DoseSweepResult RunRecoverySweep(GraphSweepWindows& windows) {
    DoseSweepResult result;
    if (!StartDoseGraph()) return result;
    const GraphSettingsInfo& s = GraphSettings;
    GraphSweepSaved.GraphBackup = Projects[0];
    const SweepMarks marks;
    const double r0 = GraphSweepSaved.GraphBackup.SysRecoveryPct;
    result.OutsideLabelShown = r0 < s.RecoveryLow || r0 > s.RecoveryHigh;
    result.MarkerShown = !result.OutsideLabelShown;
    result.MarkerX = r0;
    result.SeriesLabel = "With " + ProductName(Projects[0].ProductIndex);

    WarningsPresent = false;
    bool marked = false;
    State.GraphSweepActive = true;
    for (double r : RecoverySweepValues(s.RecoveryLow, s.RecoveryHigh, s.RecoveryPoints)) {
        Projects[0].SysRecoveryPct = r;
        windows.ApplyRecovery(r);
        // A recovery whose design cannot be judged has no dose: it is left out of the curve.
        if (!LastJudgement.Judged()) continue;
        result.X.push_back(r);
        const int i = static_cast<int>(result.X.size());
        if (!WarningsPresent) {
            result.WarningLabelShown = false;
        } else if (!marked) {
            marked = true;
            result.WarningLabelShown = true;
            result.WarningLabelPoint = i == 1 ? 1 : i - 1;
        }
        result.Y.push_back(Projects[0].FeedDose);
    }

    RestoreAfterSweep(windows, GraphSweepSaved.GraphBackup, marks);
    GraphSweepGuard = false;
    State.GraphSweepActive = false; // after the re-apply: it must not mark the graphs stale
    result.Outcome = SweepOutcome::Drawn;
    return result;
}

DoseSweepResult RunFeedPHSweep(GraphSweepWindows& windows) {
    DoseSweepResult result;
    if (!StartDoseGraph()) return result;
    GraphSweepMemory& saved = GraphSweepSaved;
    saved.GraphBackup = Projects[0];
    const SweepMarks marks;
    const double p0 = saved.GraphBackup.StreamCopy[SoftenedFeedStream].pH;

    const ChemicalsChoice found = windows.ReadChemicalsChoice();
    if (found.PHControlMode) saved.SavedPHControlMode = *found.PHControlMode;
    if (found.AcidOption) saved.SavedAcidOption = *found.AcidOption;
    saved.SavedFeedPH = found.FeedPH;

    // From the first option the sweep selects: its recalculations are the sweep's own.
    State.GraphSweepActive = true;
    const int acid = Projects[0].AcidChoice[2] ? 2 : 1;
    Projects[0].AcidChoice[acid] = true;
    windows.SelectFeedPHControl(acid);
    result.SeriesLabel = "With " + ProductName(Projects[0].ProductIndex);

    auto restore = [&] {
        RestoreAfterSweep(windows, saved.GraphBackup, marks);
        State.GraphSweepActive = false;
    };

    if (p0 <= 2.5) {
        ShowBox(ProgramTitle,
                "This graph cannot be completed if the feed pH is < 2.5. Please respecify "
                "feed. The graph has not been completed.",
                MsgButtons::OK, MsgIcon::None);
        restore();
        GraphSweepGuard = false;
        result.Outcome = SweepOutcome::FeedPHTooLow;
        return result;
    }

    const FeedPHRange range = FeedPHSweepRange(p0, GraphSettings.FeedPHPoints);
    for (double pH : range.Values) {
        // A feed pH the product window would refuse (a feed above its range) has no dose of
        // its own: it is left out of the curve rather than refused point by point.
        if (!TargetAccepted(TargetBox::FeedPH, pH)) continue;
        windows.ApplyFeedPH(pH);
        if (!LastJudgement.Judged()) continue; // nor one whose design cannot be judged
        result.X.push_back(pH);
        const int i = static_cast<int>(result.X.size());
        if (WarningsPresent) {
            result.WarningLabelShown = true;
            result.WarningLabelPoint = i == 1 ? 1 : i - 1;
        }
        result.Y.push_back(Projects[0].FeedDose);
    }

    restore();
    result.AcidSeriesLabel = GetChemicalName(static_cast<int16_t>(acid));
    result.OutsideLabelShown = range.End + 0.01 < p0 || p0 < range.Start;
    result.MarkerShown = !result.OutsideLabelShown;
    result.MarkerX = p0;
    GraphSweepGuard = false;
    result.Outcome = SweepOutcome::Drawn;
    return result;
}
