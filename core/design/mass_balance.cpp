#include "core/design/mass_balance.h"

#include "core/water/carbonate.h"
#include "core/design/design_state.h"
#include "core/design/design_views.h"
#include "core/design/project.h"
#include "core/water/streams.h"
#include "core/common/utilities.h"

#include <cmath>

namespace {
constexpr int LastBalancedIon = 16; // CO2 (17) takes no part in the iteration
constexpr int MaxPasses = 25;

double SumBalanced(const IonArray& a) {
    double s = 0;
    for (int i = 0; i <= LastBalancedIon; ++i)
        s += a[i];
    return s;
}

double Blend(const MassBalanceInput& in, double conc, double feed) {
    return (in.RecycleFlow * conc + in.FeedFlow * feed) / (in.RecycleFlow + in.FeedFlow);
}

double ConcFromPerm(const MassBalanceInput& in, double feed, double perm) {
    return (in.FeedFlow * feed - in.PermFlow * perm) / in.ConcFlow;
}
} // namespace

double LogMeanConc(double b, double c) {
    if (b == c) return b;
    if (b <= 0 || c <= 0) return (b + c) / 2;
    double lm = (b - c) / std::log(b / c);
    // Values so close that the logarithm rounds to 0 have the blend as their mean.
    return std::isfinite(lm) ? lm : b;
}

MassBalanceResult SolveMassBalance(const MassBalanceInput& in) {
    MassBalanceResult r;
    const double s = in.SysRecoveryPct / 100;
    if (!(in.RawFeedTDS > 0 && in.FeedFlow > 0 && s > 0 && s < 1 && in.PermFlow > 0 &&
          in.ConcFlow > 0) ||
        !(in.RecycleFlow + in.FeedFlow > 0))
        return r;
    r.Valid = true;
    r.AvgFeed = in.PriorAvgFeed;
    const IonArray& feed = in.Feed;
    const IonArray& rej = in.Rejection;

    for (int i = 0; i <= LastBalancedIon; ++i) {
        r.Perm[i] = (1 - rej[i]) * feed[i];
        r.Conc[i] = ConcFromPerm(in, feed[i], r.Perm[i]);
    }
    double sOld = SumBalanced(r.Perm);

    if (rej[IonNa] == 1.0) {
        for (int i = 0; i <= LastBalancedIon; ++i)
            r.AvgFeed[i] = feed[i] == 0 ? 0 : LogMeanConc(Blend(in, r.Conc[i], feed[i]), r.Conc[i]);
        r.Converged = true;
    } else {
        for (;;) {
            if (r.Converged) break;
            ++r.Passes;
            if (r.Passes > MaxPasses) {
                r.Passes = MaxPasses;
                r.Warn = true;
                break;
            }
            double sNew = 0;
            bool derated = false;
            for (int i = 0; i <= LastBalancedIon; ++i) {
                if (feed[i] == 0) {
                    r.AvgFeed[i] = 0;
                    r.Perm[i] = 0;
                    continue;
                }
                r.AvgFeed[i] = LogMeanConc(Blend(in, r.Conc[i], feed[i]), r.Conc[i]);
                r.Perm[i] = (1 - rej[i]) * r.AvgFeed[i];
                if (r.Perm[i] > feed[i]) {
                    derated = true;
                    break;
                }
                r.Conc[i] = ConcFromPerm(in, feed[i], r.Perm[i]);
                sNew += r.Perm[i];
            }
            if (derated) {
                // Permeate above the feed: soften every rejection for this pass, more with
                // each pass, down to none at the last one.
                r.Warn = true;
                r.Derated = true;
                const double f = std::sqrt(double(MaxPasses - r.Passes) / MaxPasses);
                for (int j = 0; j <= LastBalancedIon; ++j) {
                    r.Perm[j] = (1 - f * rej[j]) * feed[j];
                    r.Conc[j] = ConcFromPerm(in, feed[j], r.Perm[j]);
                }
                continue;
            }
            // Two zero totals (every ion present fully rejected) have settled as well.
            const double both = sNew + sOld;
            r.Converged = both == 0 || std::fabs(sNew - sOld) / both < 0.01;
            sOld = sNew;
        }
    }

    r.AvgFeedTDS = SumBalanced(r.AvgFeed);
    r.ConcTDS = SumBalanced(r.Conc);
    r.PermTDS = SumBalanced(r.Perm);
    for (int i = 0; i <= LastBalancedIon; ++i)
        r.Recycle[i] = r.Conc[i];
    return r;
}

MassBalanceInput CurrentMassBalanceInput() {
    MassBalanceInput in;
    in.Feed = Streams[TreatedFeedStream].IonConc;
    for (int i = 0; i < IonCount; ++i)
        in.Rejection[i] = Ions[i].Rejection;
    in.RawFeedTDS = SumBalanced(Streams[RawFeedStream].IonConc);
    in.FeedFlow = Flows.FeedFlow;
    in.PermFlow = Flows.PermFlow;
    in.ConcFlow = Flows.ConcFlow;
    in.RecycleFlow = Flows.RecycleFlow;
    in.SysRecoveryPct = Flows.SysRecoveryPct;
    in.PriorAvgFeed = AvgFeedIons;
    return in;
}

void StoreMassBalanceArrays(const MassBalanceInput& in, const MassBalanceResult& r) {
    if (!r.Valid) {
        AvgFeedTDS = 0;
        return;
    }
    FeedIons = in.Feed;
    for (int i = 0; i <= LastBalancedIon; ++i) {
        PermIons[i] = r.Perm[i];
        ConcIons[i] = r.Conc[i];
        RecycleIons[i] = r.Recycle[i];
        AvgFeedIons[i] = r.AvgFeed[i];
    }
    AvgFeedTDS = r.AvgFeedTDS;
    MassBalanceWarn = r.Warn;
    MassBalanceDerated = r.Derated;
}

void CompleteProductSets() {
    PermIons[IonCO2] = ConcIons[IonCO2] = RecycleIons[IonCO2] = AvgFeedIons[IonCO2] =
        FeedIons[IonCO2];
    SetStreamPH(ProductStream, CalcPHFromCarbonate(PermIons, FeedTemperature));
    SetStreamPH(ConcentrateStream, CalcPHFromCarbonate(ConcIons, FeedTemperature));
    SetStreamPH(RecycleStream, CalcPHFromCarbonate(RecycleIons, FeedTemperature));
    SetStreamPH(NetROFeedStream, CalcPHFromCarbonate(AvgFeedIons, FeedTemperature));
    BalanceIons(PermIons, 17);
    BalanceIons(ConcIons, 17);
    BalanceIons(RecycleIons, 17);
    BalanceIons(AvgFeedIons, 17);
    SetStreamIons(ProductStream, PermIons);
    SetStreamIons(ConcentrateStream, ConcIons);
    SetStreamIons(RecycleStream, RecycleIons);
    SetStreamIons(NetROFeedStream, AvgFeedIons);
}

bool CalcMassBalance() {
    const MassBalanceInput in = CurrentMassBalanceInput();
    const MassBalanceResult r = SolveMassBalance(in);
    StoreMassBalanceArrays(in, r);
    if (!r.Valid) {
        Views().SetFlowTDSLabels("not entered", "0.0", "0.0");
        return false;
    }
    Views().SetFlowTDSLabels(FormatNumber(in.RawFeedTDS), FormatNumber(r.PermTDS),
                             FormatNumber(r.ConcTDS));

    CompleteProductSets();

    ProjectData& p = Projects[0];
    for (int s : {ProductStream, ConcentrateStream, RecycleStream, NetROFeedStream})
        p.StreamCopy[s] = Streams[s];
    // The feed the balance ran on, kept with its results: left to the flows window's store, the
    // record held the treated feed of an earlier design after every change of acid or softening.
    p.FeedIons = FeedIons;
    p.PermIons = PermIons;
    p.ConcIons = ConcIons;
    p.RecycleIons = RecycleIons;
    p.IonRejection = in.Rejection;
    p.AvgFeedTDS = AvgFeedTDS;
    p.MassBalanceWarn = MassBalanceWarn;
    return true;
}
