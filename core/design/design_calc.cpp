/*
 * Runs the treatment chain for the project in Projects[0] over the shared Streams. CalcStreams
 * copies the raw feed into the softened stream and applies the chosen pretreatments, then stores a
 * snapshot. CalcAcidDose then rebuilds the treated stream from the softened one and doses acid
 * under the chosen pH-control mode. The acid step must follow softening because every acid pass
 * starts again from the softened stream. The outcome is kept in LastAcidControl, a missed target
 * or a lime pass that did not converge is shown once per action, and the ion sets and a final mass
 * balance close the chain.
 */
#include "core/design/design_calc.h"

#include "core/water/carbonate.h"
#include "core/design/design_state.h"
#include "core/design/mass_balance.h"
#include "platform/core/message_service.h"
#include "core/design/project.h"
#include "core/water/saturation.h"
#include "core/water/streams.h"
#include "core/water/treatment.h"
#include "core/common/utilities.h"

#include <algorithm>
#include <cmath>

double DefaultConcLSI = 2.0;
AcidControlOutcome LastAcidControl;

namespace {
// Steps from pH 14 down to the lowest feed pH.
constexpr double MaxAcidSteps = (14.0 - LowestFeedPH) * 10;

// Index of the first true flag. An empty set also gives 0, so for the acids index 0 stands for no
// acid, and for the modes an empty set reads as mode 0.
int FirstSet(const bool* flags, int count) {
    for (int k = 0; k < count; ++k)
        if (flags[k]) return k;
    return 0;
}

// Steps the feed pH down from the softened feed's until `met` holds for the concentrate.
template <typename Met>
AcidControlOutcome StepFeedPH(int acid, int mode, Met met, bool storeFeedPH) {
    ProjectData& p = Projects[0];
    AcidControlOutcome out;
    out.Mode = mode;
    // The starting point for every step. Each step works out the acid needed to reach pH0 - k/10
    // from the softened stream, so doses do not add up from one step to the next.
    const double p0 = GetStreamPH(SoftenedFeedStream);
    out.StopFeedPH = p0;
    // Without a balance (flows not usable) the concentrate is the previous design's: judging
    // acid by it would step to the lowest pH for nothing. No acid, target not reached.
    if (!CalcMassBalance()) {
        out.TargetReached = false;
        out.Judged = false;
        return out;
    }
    // The target is already met before any acid. The outcome keeps Steps 0, StopFeedPH pH0 and
    // TargetReached true.
    if (met()) {
        p.ChemDose[acid] = 0;
        return out;
    }
    // Steps stay at or above the lowest feed pH (a small allowance for the tenths' rounding),
    // and a pH off the scale (above 14, or not a number) takes no more than the scale's steps.
    const double span =
        std::isfinite(p0) ? std::clamp((p0 - LowestFeedPH) * 10 + 1e-9, 0.0, MaxAcidSteps) : 0.0;
    // For example, pH0 7.45 gives a span of 54.5, so 54 steps are tried, the last at pH 2.05. For
    // pH0 7.0 the span of 50 could round to 49.999, and the 1e-9 allowance lets step 50 reach 2.0.
    const int lastStep = static_cast<int>(std::floor(span));
    for (int k = 1; k <= lastStep; ++k) {
        const double pH = p0 - k / 10.0;
        p.ChemDose[acid] = TreatStream(SoftenedFeedStream, TreatedFeedStream, acid, pH, 1.0, 0);
        CalcMassBalance();
        // Only the LSI modes (0 and 3) write the stepped pH back as the project's target feed pH.
        if (storeFeedPH) p.TargetFeedPH = pH;
        out.Steps = k;
        out.StopFeedPH = pH;
        if (met()) return out;
    }
    // The last step's dose and balance stay in force. With no step possible (pH0 at or below the
    // lowest pH, or not finite), the dose stays 0 from CalcAcidDose.
    out.TargetReached = false;
    return out;
}
} // namespace

AcidControlOutcome CalcAcidDose() {
    ProjectData& p = Projects[0];
    // The treated stream and all doses are reset first, so the path without acid leaves the
    // treated feed equal to the softened feed.
    CopyStream(SoftenedFeedStream, TreatedFeedStream);
    p.ChemDose.fill(0);
    const int acid = FirstSet(p.AcidChoice.data(), 3);
    AcidControlOutcome out;
    if (acid == 0) return out;
    const int mode = FirstSet(p.PHControlMode.data(), 4);
    out.Mode = mode;
    switch (mode) {
    // A set feed pH needs only one treatment. The mass balance for it is run later, by
    // CalcStreams.
    case 1:
        p.ChemDose[acid] =
            TreatStream(SoftenedFeedStream, TreatedFeedStream, acid, p.TargetFeedPH, 1.0, 0);
        return out;
    case 2: {
        const double target = p.TargetConcPH;
        out = StepFeedPH(
            acid, mode, [&] { return GetStreamPH(ConcentrateStream) <= target; }, false);
        out.Target = target;
        return out;
    }
    default: {
        // Mode 0 aims at the program's default LSI. Mode 3 aims at the project's own LSI.
        const double target = mode == 0 ? DefaultConcLSI : p.TargetConcLSI;
        out = StepFeedPH(
            acid, mode, [&] { return GetStreamLSI(ConcentrateStream) <= target; }, true);
        out.Target = target;
        return out;
    }
    }
}

// An outcome without a mass balance is never reported as a missed target.
bool AcidTargetMissed(const AcidControlOutcome& o) {
    return !o.TargetReached && o.Judged;
}

namespace {
std::string StopFeedPHText(const AcidControlOutcome& o) {
    return FormatPattern(o.StopFeedPH, "##0.0#");
}
} // namespace

std::string AcidTargetMissedMessage(const AcidControlOutcome& o) {
    const std::string target = std::string(o.Mode == 2 ? "concentrate pH" : "concentrate LSI") +
                               " of " + FormatPattern(o.Target, "##0.0#");
    return "The " + target + " cannot be reached with acid. The acid stops at a feed pH of " +
           StopFeedPHText(o) + ".";
}

std::string AcidTargetMissedStatus(const AcidControlOutcome& o) {
    return std::string(AcidStopCaption) + " the acid stops at a feed pH of " + StopFeedPHText(o) +
           ".";
}

bool DesignHasFeed() {
    return GetStreamTDS(RawFeedStream) > 0;
}

AcidControlOutcome CalcStreams() {
    ProjectData& p = Projects[0];
    LastAcidControl = AcidControlOutcome{};
    // Without a feed, both streams become the raw feed and the outcome stays at its defaults, with
    // no mass balance run.
    if (!DesignHasFeed()) {
        CopyStream(RawFeedStream, SoftenedFeedStream);
        CopyStream(RawFeedStream, TreatedFeedStream);
        return LastAcidControl;
    }
    CopyStream(RawFeedStream, SoftenedFeedStream);
    p.SofteningResult.fill(0);
    bool limeConverged = true;
    // Each pretreatment pass is handed the raw feed as its source. Passes 0 and 1 set
    // lime-softened solids and SDI; pass 2 sets lower values.
    for (int k = 0; k < 3; ++k) {
        if (!p.PretreatFlags[k]) continue;
        bool converged = true;
        p.SofteningResult[k] =
            TreatStream(RawFeedStream, SoftenedFeedStream, static_cast<int16_t>(k + 7), 6.5,
                        p.ResidualHardness, 0, &converged);
        limeConverged = limeConverged && converged;
        const bool lime = k < 2;
        SetStreamSS(SoftenedFeedStream, lime ? 10.0 : 0.25);
        SetStreamSDI(SoftenedFeedStream, lime ? 5.0 : 4.0);
    }
    // Pretreatment 3 caps iron at 0.01 only when the feed holds more than that.
    if (p.PretreatFlags[3] && GetStreamIon(SoftenedFeedStream, IonFe) > 0.01)
        SetStreamIon(SoftenedFeedStream, IonFe, 0.01);
    p.StreamCopy[SoftenedFeedStream] = Streams[SoftenedFeedStream];
    if (!limeConverged)
        ShowBoxOncePerAction("lime convergence", {"HYX Tarnvel", LimeConvergenceMessage,
                                                  MsgButtons::OK, MsgIcon::None});

    // The acid control runs after the softened snapshot, so it starts from the finished softened
    // feed.
    LastAcidControl = CalcAcidDose();
    if (AcidTargetMissed(LastAcidControl))
        ShowBoxOncePerAction("acid target",
                             {"HYX Tarnvel", AcidTargetMissedMessage(LastAcidControl),
                              MsgButtons::OK, MsgIcon::None});

    p.StreamCopy[TreatedFeedStream] = Streams[TreatedFeedStream];
    p.SoftenedIons = Streams[SoftenedFeedStream].IonConc;
    p.TreatedIons = Streams[TreatedFeedStream].IonConc;
    // Ensures a balance on the final treated stream, which mode 1 otherwise never runs.
    CalcMassBalance();
    return LastAcidControl;
}
