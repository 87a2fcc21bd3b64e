/*
 * Turns the concentrate stream's ions, pH and temperature, the chosen product's limits and the
 * last design judgement into the saturation verdict shown in the views, and keeps its figures in
 * shared globals. CurrentConcVerdictInput gathers the inputs from the project and streams, and
 * ComputeConcVerdict works out the verdict from those inputs alone. DisplayConcResults copies the
 * verdict into the globals and hands it to the views. ClearCalculationResults zeroes those globals
 * together with the calculation's ion arrays, and puts the judgement back to no feed.
 */
#include "core/design/conc_results.h"

#include "core/common/utilities.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/design_views.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/carbonate.h"
#include "core/water/saturation.h"
#include "core/water/streams.h"
#include "platform/core/fixed_text.h"

// These shared results are written together by DisplayConcResults and reset together by
// ClearCalculationResults.
ScaleArray SatRatio{};
std::array<bool, ScaleKindCount> WarnFlags{};
int16_t WarningCount = 0;
bool WarningsPresent = false;
ConcVerdict LastConcVerdict;

Rgb ColourRgb(VerdictColour c) {
    switch (c) {
    case VerdictColour::Red:
        return {255, 0, 0};
    case VerdictColour::Blue:
        return {0, 0, 255};
    case VerdictColour::White:
        return {255, 255, 255};
    case VerdictColour::Black:
        return {0, 0, 0};
    case VerdictColour::PaleYellow:
        return {255, 255, 192};
    case VerdictColour::PaleGreen:
        return {192, 255, 192};
    case VerdictColour::Yellow:
        return {255, 255, 128};
    case VerdictColour::ButtonFace:
        return {0, 0, 0};
    }
    // A value outside the enumeration gives a value-initialised Rgb.
    return {};
}

namespace {
using VC = VerdictColour;

// A value over 1 shows red on white, otherwise blue on the species' own background.
VerdictLabel Judged(const std::string& caption, bool over, VC background) {
    return over ? VerdictLabel{caption, VC::Red, VC::White}
                : VerdictLabel{caption, VC::Blue, background};
}

// The "With HYX" label of a species whose product limit is not rated.
VerdictLabel NotRated(VC background) {
    return VerdictLabel{"n/a", VC::Blue, background};
}
} // namespace

// Only three reasons leave the saturations known: no reason at all, no feed, and a dose beyond
// what is kept. Every other reason hides them.
bool ConcentrateSaturationsKnown(const DesignJudgement& j) {
    return j.Reason == NoJudgement::None || j.Reason == NoJudgement::NoFeed ||
           j.Reason == NoJudgement::DoseBeyondKept;
}

// Finds the first chosen acid (3 when none is chosen) and the first chosen pH-control mode (4 when
// none is chosen). For example, AcidChoice {false, true} gives acid 1, and mode 1 is the second
// flag. The function returns true only when that acid's dose is left without a judged concentrate.
bool AcidDoseNotJudged(const ProjectData& p, const DesignJudgement& j) {
    int acid = 0;
    while (acid < 3 && !p.AcidChoice[acid])
        ++acid;
    int mode = 0;
    while (mode < 4 && !p.PHControlMode[mode])
        ++mode;
    // No acid (none chosen counts as none), or a feed pH the engineer set: no concentrate in it.
    if (acid == 0 || acid == 3 || mode == 1) return false;
    return !ConcentrateSaturationsKnown(j);
}

ConcVerdict ComputeConcVerdict(const ConcVerdictInput& in) {
    ConcVerdict v;
    // Recovery is held as a percent, so it is divided by 100 before going through the percent
    // pattern.
    v.RecoveryCaption = FormatPattern(in.SysRecoveryPct / 100, "percent");
    if (!in.FlowsDefined) v.RecoveryCaption += " not confirmed.";
    // Without a recommended dose, both captions show the fixed no-recommendation and no-dose texts
    // instead of the product's name and dose.
    if (DoseRecommended(in.ProductOK, in.ConcDose, in.FeedDose)) {
        v.ProductCaption = in.ProductName;
        v.DoseCaption = FitPattern(in.ConcDose, "##0.#", DoseCaptionChars);
    } else {
        v.ProductCaption = NoRecommendationText;
        v.DoseCaption = NoDoseText;
    }

    // A raw feed temperature of exactly 0 is taken as 20 degrees.
    const double t = in.RawFeedTemperature == 0 ? 20.0 : in.RawFeedTemperature;
    const double pH = in.ConcPH;
    const IonArray& c = in.ConcIons;
    // The concentrate's ionic strength is used by every species judged below.
    const double I = CalcIonicStrength(c, 17);
    v.IonicStrength = I;
    v.IonicStrengthCaption = "Ionic Strength = " + FitPattern(I, "#0.0##", 10);
    // JudgedBySDSI decides which one of LSI and SDSI counts toward warnings, as the two calls
    // below show.
    v.SDSIJudged = JudgedBySDSI(I);

    const bool known = ConcentrateSaturationsKnown(in.Judgement);
    // Ratios over 1 warn; a species whose limit is not rated gives no ratio and no warning.
    auto judge = [&](int k, double s, bool indexValue, bool judged, VC background) {
        v.SatResult[k] = s;
        const bool rated = LimitRated(in.Limits[k]);
        // q is the saturation over the product limit, and 0 when the limit is not rated. For index
        // values it is floored at 0, since LSI and SDSI can be negative. For example, s = 1.8
        // against a limit of 1.5 gives q = 1.2, which warns when the species is judged.
        double q = rated ? s / in.Limits[k] : 0;
        if (indexValue && q < 0) q = 0;
        v.SatRatio[k] = q;
        v.WarnFlags[k] = rated && judged && q > 1;
        const bool sOver = judged && s > 1;
        // Column 0 shows the saturation itself, with two decimals for index values and as a
        // percent otherwise, in red once it passes 1. Column 1 shows the ratio to the limit, or
        // "n/a" when the limit is not rated.
        v.Species[k][0] = Judged(
            FitPattern(s, indexValue ? "#0.00" : "##0.0%", SpeciesCaptionChars), sOver, background);
        v.Species[k][1] =
            rated ? Judged(FitPattern(q, "##0.0%", SpeciesCaptionChars), v.WarnFlags[k], background)
                  : NotRated(background);
        // A concentrate whose saturations are not known shows none: "No data" in both columns,
        // as for the dose, never a value of the correlations beyond their range as if it were.
        if (!known) v.Species[k][0] = v.Species[k][1] = {NoDoseText, VC::Blue, background};
    };
    judge(ScaleBaSO4, CalcBaSO4Saturation(I, c[IonBa], c[IonSO4]), false, true, VC::PaleYellow);
    judge(ScaleCaF2, CalcCaF2Saturation(I, c[IonCa], c[IonF]), false, true, VC::PaleYellow);
    judge(ScaleCaSO4, CalcCaSO4Saturation(I, c[IonCa], c[IonSO4]), false, true, VC::PaleYellow);
    judge(ScaleSiO2, CalcSilicaSaturation(I, c[IonSiO2], pH, t), false, true, VC::PaleGreen);
    judge(ScaleSrSO4, CalcSrSO4Saturation(I, c[IonSr], c[IonSO4]), false, true, VC::PaleGreen);
    // LSI is judged only when SDSI is not, and SDSI only when it is, so at most one of the two can
    // warn.
    judge(ScaleLSI, CalcLSI(I, c[IonCa], c[IonHCO3], c[IonCO3], pH, t), true, !v.SDSIJudged,
          VC::PaleYellow);
    judge(ScaleSDSI, CalcSDSI(c, pH, t), true, v.SDSIJudged, VC::PaleGreen);
    judge(ScaleFe, CalcIronSaturation(c[IonFe], pH), false, true, VC::PaleGreen);
    // CaPO4 gets no saturation, ratio or warning, and its labels stay at the verdict's defaults.
    v.SatResult[ScaleCaPO4] = 0;
    v.SatRatio[ScaleCaPO4] = 0;
    v.WarnFlags[ScaleCaPO4] = false;

    for (bool w : v.WarnFlags)
        v.WarningCount += w ? 1 : 0;
    // The label follows the count: none gives black on the button face, and one or more gives red
    // on yellow with the count in words.
    if (v.WarningCount == 0) {
        v.Warnings = {"No Warnings Noted.", VC::Black, VC::ButtonFace};
    } else if (v.WarningCount == 1) {
        v.Warnings = {"There was 1 warning. Please verify system!", VC::Red, VC::Yellow};
    } else {
        v.Warnings = {"There were " + std::to_string(v.WarningCount) +
                          " warnings. Please verify system!",
                      VC::Red, VC::Yellow};
    }
    // A design the program cannot judge has no verdict to note: the label says why instead of
    // "No Warnings Noted." over saturation values that mean nothing.
    if (const std::string why = CannotJudgeSentence(in.Judgement); !why.empty())
        v.Warnings = {why, VC::Red, VC::Yellow};
    // WarningsPresent follows the count even when a cannot-judge sentence has replaced the warning
    // label.
    v.WarningsPresent = v.WarningCount > 0;
    return v;
}

ConcVerdictInput CurrentConcVerdictInput(int16_t productIndex) {
    const ProjectData& p = Projects[0];
    ConcVerdictInput in;
    in.SysRecoveryPct = p.SysRecoveryPct;
    in.FlowsDefined = State.FlowsDefined;
    in.ProductOK = ProductOK;
    in.ConcDose = p.ConcDose;
    in.FeedDose = p.FeedDose;
    in.Judgement = LastJudgement;
    // The product name and limits stay at their defaults when productIndex is outside
    // ProductWorkList.
    if (productIndex >= 0 && static_cast<size_t>(productIndex) < ProductWorkList.size()) {
        const ProductWork& w = ProductWorkList[productIndex];
        in.ProductName = TrimRight(w.Name);
        for (int k = 0; k < ScaleKindCount; ++k)
            in.Limits[k] = w.Max[k];
    }
    in.RawFeedTemperature = GetStreamTemp(RawFeedStream);
    in.ConcPH = GetStreamPH(ConcentrateStream);
    in.ConcIons = Streams[ConcentrateStream].IonConc;
    return in;
}

void DisplayConcResults(int16_t productIndex) {
    // The verdict is fully computed before any global changes, so the globals and the views always
    // receive the same verdict.
    const ConcVerdict v = ComputeConcVerdict(CurrentConcVerdictInput(productIndex));
    SatResult = v.SatResult;
    SatRatio = v.SatRatio;
    WarnFlags = v.WarnFlags;
    WarningCount = v.WarningCount;
    WarningsPresent = v.WarningsPresent;
    ConcIonicStrength = v.IonicStrength;
    LastConcVerdict = v;
    Views().ShowConcVerdict(v);
}

void ClearCalculationResults() {
    for (IonArray* ions : {&FeedIons, &PermIons, &ConcIons, &RecycleIons, &AvgFeedIons})
        ions->fill(0);
    AvgFeedTDS = 0;
    MassBalanceWarn = false;
    MassBalanceDerated = false;
    LastAcidControl = AcidControlOutcome{};
    SatResult.fill(0);
    ConcIonicStrength = 0;
    ProductOK = false;
    // The judgement goes back to NoFeed, which ConcentrateSaturationsKnown counts as known.
    LastJudgement = DesignJudgement{NoJudgement::NoFeed};
    SatRatio.fill(0);
    WarnFlags.fill(false);
    WarningCount = 0;
    WarningsPresent = false;
    LastConcVerdict = ConcVerdict{};
}
