#include "core/design/mass_balance.h"

#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "core/design/design_views.h"
#include "core/design/project.h"
#include "core/water/carbonate.h"
#include "core/water/streams.h"

#include <algorithm>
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

// How far the passes may settle from the balance's own solution before the solution is used.
constexpr double SettledTolerance = 0.005;

// Whether every ion has the one solution the balance's model gives a positive feed: no negative
// amount, every rejection a fraction.
bool HasSolution(const MassBalanceInput& in) {
    for (int i = 0; i <= LastBalancedIon; ++i)
        if (!(in.Feed[i] >= 0) || !(in.Rejection[i] >= 0 && in.Rejection[i] <= 1)) return false;
    return true;
}

// How far the left side of one ion's balance, Qc c + Qp (1 - r) LM(B(c), c), exceeds its load
// Qf f at a concentrate c; it rises with c.
double Excess(const MassBalanceInput& in, double feed, double rej, double c) {
    return in.ConcFlow * c + in.PermFlow * (1 - rej) * LogMeanConc(Blend(in, c, feed), c) -
           in.FeedFlow * feed;
}

// The concentrate of one ion that balances its own permeate: Qc c + Qp (1 - r) LM(B(c), c) =
// Qf f. The left side rises with c; at c = f (nothing concentrated) it falls short by r Qp f,
// at c = Qf f / Qc (nothing passed) it is over by the permeate. Regula falsi with the Illinois
// halving keeps the root bracketed and needs a handful of steps where plain halving needs fifty.
// The passes' concentrate, where it lies inside, narrows the bracket first: the left side rises
// at least Qc for every unit of c, so one step of that slope from it cannot pass the root.
double SolvedConc(const MassBalanceInput& in, double feed, double rej, double passes) {
    auto excess = [&](double c) { return Excess(in, feed, rej, c); };
    double lo = feed, hi = in.FeedFlow * feed / in.ConcFlow;
    double gLo = 0, gHi = 0;
    if (passes > lo && passes < hi) {
        const double g = excess(passes);
        if (g == 0) return passes;
        const double other = std::clamp(passes - g / in.ConcFlow, lo, hi);
        const double gOther = excess(other);
        if (g < 0) {
            lo = passes, gLo = g, hi = other, gHi = gOther;
        } else {
            lo = other, gLo = gOther, hi = passes, gHi = g;
        }
    } else {
        gLo = excess(lo);
        gHi = excess(hi);
    }
    if (!(gLo < 0)) return lo;
    if (!(gHi > 0)) return hi;
    int side = 0;
    for (int step = 0; step < 200 && hi - lo > 1e-13 * hi; ++step) {
        double c = (lo * gHi - hi * gLo) / (gHi - gLo);
        if (!(c > lo && c < hi)) c = lo + (hi - lo) / 2; // rounded onto an end: halve instead
        if (!(c > lo && c < hi)) break;                  // no double left between the ends
        const double g = excess(c);
        // Balanced to the last digits of the feed's load: c is off by less than 1e-12 of it.
        if (std::fabs(g) <= 1e-14 * in.FeedFlow * feed) return c;
        if (g < 0) {
            lo = c;
            gLo = g;
            if (side == -1) gHi /= 2;
            side = -1;
        } else {
            hi = c;
            gHi = g;
            if (side == 1) gLo /= 2;
            side = 1;
        }
    }
    return std::fabs(gLo) < std::fabs(gHi) ? lo : hi;
}

// The balance's own solution, ion by ion.
void Solve(const MassBalanceInput& in, const IonArray& passes, IonArray& perm, IonArray& conc,
           IonArray& avg) {
    for (int i = 0; i <= LastBalancedIon; ++i) {
        if (in.Feed[i] == 0) {
            perm[i] = conc[i] = avg[i] = 0;
            continue;
        }
        conc[i] = SolvedConc(in, in.Feed[i], in.Rejection[i], passes[i]);
        avg[i] = LogMeanConc(Blend(in, conc[i], in.Feed[i]), conc[i]);
        perm[i] = (1 - in.Rejection[i]) * avg[i];
    }
}

// Whether settled passes lie within SettledTolerance of the solution c*, ion by ion, in the
// concentrate and in the log mean (the permeate follows the log mean). A settled pass balanced
// its concentrate c from its log mean, which is therefore (Qf f - Qc c) / (Qp (1 - r)), as the
// solution's is of c*; so both conditions bound c*, to an interval [low, high], and since the
// balance's left side rises with c, c* lies inside when the side is short at low and over at
// high. Two evaluations an ion where solving takes several.
bool SettledNearSolution(const MassBalanceInput& in, const IonArray& conc) {
    const double d = SettledTolerance;
    for (int i = 0; i <= LastBalancedIon; ++i) {
        const double f = in.Feed[i], c = conc[i];
        if (f == 0 || in.Rejection[i] == 1) continue; // nothing passes: c is Qf f / Qc exactly
        const double load = in.FeedFlow * f / in.ConcFlow;
        const double low = std::max(c / (1 + d), (c - d * load) / (1 - d));
        const double high = std::min(c / (1 - d), (c + d * load) / (1 + d));
        if (!(low <= high) || Excess(in, f, in.Rejection[i], low) > 0 ||
            Excess(in, f, in.Rejection[i], high) < 0)
            return false;
    }
    return true;
}
} // namespace

double LogMeanConc(double b, double c) {
    if (b == c) return b;
    if (b <= 0 || c <= 0) return (b + c) / 2;
    // ln(b / c) as log1p of the relative difference: values a few units of the last digit
    // apart would otherwise give a logarithm rounded to a power of two and a mean up to twice off.
    double lm = (b - c) / std::log1p((b - c) / c);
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

    // The passes overshoot on a loose membrane at a high recovery: they derate, or run out, or
    // settle on a swing short of the balance. There the balance's own solution stands.
    if (HasSolution(in) && (r.Derated || !r.Converged || !SettledNearSolution(in, r.Conc))) {
        IonArray perm{}, conc{}, avg{};
        Solve(in, r.Conc, perm, conc, avg);
        for (int i = 0; i <= LastBalancedIon; ++i) {
            r.Perm[i] = perm[i];
            r.Conc[i] = conc[i];
            r.AvgFeed[i] = avg[i];
        }
        r.Derated = false;
        r.Solved = true;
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
