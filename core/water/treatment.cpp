/*
 * Works out the water left after one chemical treatment and the dose of chemical it takes.
 * TreatStream copies a stream, passes its ions, pH and temperature to TreatWater, and writes the
 * result back into the destination stream. TreatWater checks the inputs and picks a routine by
 * treatment code: lime, lime-soda, sodium-cycle or acid, or it caps iron for greensand. Each
 * routine starts from a copy of the source result, so any ion it does not set keeps its value.
 * Lime and lime-soda share limeCarbonateStep, which removes calcium against the source carbonate
 * and respeciates it, and they report a search that gave up through TreatResult::converged.
 */
#include "core/water/treatment.h"

#include "core/water/carbonate.h"
#include "core/water/chemicals.h"
#include "core/water/streams.h"

#include <algorithm>
#include <cmath>

namespace {
// Any NaN or infinite ion, pH, target or hardness fails the check, and so does a temperature at or
// below -273.
bool inputsValid(const IonArray& c, double pH, double T, double targetPH, double hardness) {
    for (double v : c)
        if (!std::isfinite(v)) return false;
    return std::isfinite(pH) && std::isfinite(T) && T > -273 && std::isfinite(targetPH) &&
           std::isfinite(hardness);
}

// Working carbonate and lime demand of the softening steps.
struct LimeWork {
    CarbonateSpecies carb; // HCO3', CO2', CO3'
    double demand = 0;     // D, mmol/l
};

// Calcium removal of dCa mg/l with the source carbonate: the carbonate-poor form uses up the
// CO3 and takes the rest from HCO3, the carbonate-rich form takes it all from CO3.
void removeCalcium(const IonArray& c, double dCa, bool carbonatePoor, LimeWork& w) {
    // Example of the carbonate-poor form: with dCa 40 and CO3 30, the CO3 covers 30*40/60 = 20, so
    // rem is 20 and HCO3 falls by 20*122/40 = 61.
    if (carbonatePoor) {
        double rem = dCa - c[IonCO3] * 40 / 60;
        w.carb.CO3 = 0;
        w.carb.CO2 = 0;
        w.carb.HCO3 = c[IonHCO3] - rem * 122 / 40;
        w.demand = c[IonCO2] / 44 + rem / 20;
    } else {
        w.carb.HCO3 = c[IonHCO3];
        w.carb.CO2 = 0;
        w.demand = 0;
        w.carb.CO3 = c[IonCO3] - dCa * 60 / 40;
    }
}

// Example: HCO3 122 with no CO3 gives 100, the scale that the floors F (50, 75) and the start
// check A < 50 are compared on.
double alkalinity(const CarbonateSpecies& s) {
    return s.HCO3 / 1.22 + s.CO3 / 0.6;
}

// The carbonate step shared by lime and lime-soda softening at pH P with alkalinity floor F.
// Returns the calcium left; `converged` is cleared when the search gave up.
double limeCarbonateStep(const IonArray& c, double A, double I, double T, double P, double F,
                         bool limeSoda, LimeWork& w, bool& converged) {
    // Calcium is never taken below 14.
    double dCa = c[IonCa] - 14;
    // If the alkalinity above the floor can carry all of the removal, it is done in one step.
    // Example: Ca 54 gives dCa 40 and 40/0.4 = 100; with A 200 and F 50, 100 <= 150, so calcium
    // ends at 14.
    if (dCa / 0.4 <= A - F) {
        removeCalcium(c, dCa, c[IonCO3] / 60 <= dCa / 40, w);
        return 14;
    }
    // For lime-soda, alkalinity already below the floor makes dCa 0. The loop then breaks at once,
    // leaving w at zero carbonate and zero demand and the calcium unchanged.
    dCa = (limeSoda ? std::max(A - F, 0.0) : A - F) * 0.4;
    const bool carbonatePoor = c[IonCO3] / 60 <= dCa / 40;
    int passes = 0;
    // Each pass raises the removal by 1% and respeciates, until the alkalinity drops below the
    // floor. The dCa left on exit is the removal used, so it can overshoot the floor by up to one
    // step.
    for (;;) {
        if (A - F < 0) break;
        removeCalcium(c, dCa, carbonatePoor, w);
        w.carb = SpeciateCarbonate(I, P, w.carb, T);
        A = alkalinity(w.carb);
        dCa *= 1.01;
        ++passes;
        if (passes > 250) {
            converged = false;
            break;
        }
    }
    return c[IonCa] - dCa;
}

// Waters whose calcium gives less than 35 on the c[IonCa]/0.4 scale (below 14 mg/l), or whose
// alkalinity is under 50, come back unchanged with dose 0.
TreatResult limeSoftening(const IonArray& c, double p0, double T, TreatResult r) {
    const double P = 9.2, F = 50;
    if (c[IonCa] / 0.4 < 35) return r;
    double A = c[IonHCO3] / 1.22 + c[IonCO3] / 0.6;
    if (A < 50) return r;
    double I = CalcIonicStrength(c, 17);
    LimeWork w;
    double Ca = limeCarbonateStep(c, A, I, T, P, F, false, w, r.converged);
    w.carb = SpeciateCarbonate(I, P, w.carb, T);
    // The hydroxide term adds the rise in OH- from p0 to P. Example: p0 7.2 and P 9.2 give
    // (10^-4.8 - 10^-6.8)*1000, about 0.0157.
    w.demand += (std::pow(10.0, P - 14) - std::pow(10.0, p0 - 14)) * 1000;
    // Above pH 9.2 the hydroxide term turns negative; no lime is then a dose of 0.
    r.dose = std::max(0.0, GetChemicalMW(4) * w.demand / 2);
    r.ions[IonCa] = Ca;
    // Iron and aluminium are only lowered to 0.01, never raised.
    if (c[IonFe] > 0.01) r.ions[IonFe] = 0.01;
    if (c[IonAl] > 0.01) r.ions[IonAl] = 0.01;
    r.ions[IonCO3] = w.carb.CO3;
    r.ions[IonHCO3] = w.carb.HCO3;
    r.ions[IonCO2] = w.carb.CO2;
    r.pH = 9.2;
    return r;
}

TreatResult limeSodaSoftening(const IonArray& c, double p0, double T, TreatResult r) {
    const double P = 10.2, F = 75;
    if (c[IonCa] / 0.4 < 35) return r;
    double A = c[IonHCO3] / 1.22 + c[IonCO3] / 0.6;
    double I = CalcIonicStrength(c, 17);
    LimeWork w;
    double Ca = limeCarbonateStep(c, A, I, T, P, F, true, w, r.converged);

    double Na = c[IonNa];
    w.carb = SpeciateCarbonate(I, P, w.carb, T);
    A = alkalinity(w.carb);
    if (Ca > 14) { // the rest of the calcium goes with soda ash
        Na += (Ca - 14) * 46 / 40;
        Ca = 14;
    }
    double Mg;
    // Alkalinity above 75 is scaled to exactly 75, with each species kept in its share. Example: A
    // 150 halves HCO3 and CO3, and the removed halves take out magnesium. Magnesium that the
    // excess cannot bring below 10 is charged as sodium.
    if (A - 75 > 0) {
        double HCO3x = w.carb.HCO3 - 75 * w.carb.HCO3 / A;
        double CO3x = w.carb.CO3 - w.carb.CO3 * 75 / A;
        w.carb.HCO3 = 75 * w.carb.HCO3 / A;
        w.carb.CO3 = w.carb.CO3 * 75 / A;
        double MgRem = CO3x * 34 / 60 + HCO3x * 34 / 122;
        double Mg1 = c[IonMg] - MgRem * 24.3 / 34;
        if (Mg1 > 10) Na += (Mg1 - 10) * 46 / 24.3;
        // Never raise the magnesium of a water that had less than the floor.
        Mg = std::min(c[IonMg], 10.0);
    } else {
        // With no excess alkalinity, all magnesium above 10 goes by soda. The carbonate is then
        // rebuilt from the source water instead of the lime step's result.
        if (c[IonMg] - 10 > 0) {
            Mg = 10;
            Na += (c[IonMg] - 10) / 24.3 * 46;
        } else {
            Mg = c[IonMg];
        }
        CarbonateSpecies fresh = SpeciateCarbonate(I, P, {c[IonHCO3], c[IonCO2], c[IonCO3]}, T);
        double A2 = alkalinity(fresh);
        if (A2 > 0) {
            // Alkalinity down to the floor, never raised above what the water had.
            double f = std::min(A2, 75.0) / A2;
            w.carb = {fresh.HCO3 * f, fresh.CO2 * f, fresh.CO3 * f};
        } else {
            w.carb = {}; // a water without carbonate keeps none
        }
    }
    w.carb = SpeciateCarbonate(I, P, w.carb, T);
    double dOH = std::pow(10.0, P - 14) - std::pow(10.0, p0 - 14);
    w.demand += dOH * 1000;
    r.dose = std::max(0.0, GetChemicalMW(4) * w.demand / 2);
    // The same hydroxide rise also adds sodium in proportion.
    Na += dOH * 1000 * 23 / 17;

    r.ions[IonCa] = Ca;
    if (c[IonFe] > 0.01) r.ions[IonFe] = 0.01;
    if (c[IonAl] > 0.01) r.ions[IonAl] = 0.01;
    r.ions[IonNa] = Na;
    r.ions[IonMg] = Mg;
    r.ions[IonCO3] = w.carb.CO3;
    r.ions[IonHCO3] = w.carb.HCO3;
    r.ions[IonCO2] = w.carb.CO2;
    r.pH = 10.2;

    // The totals include the new sodium. Sodium then takes up any charge imbalance. Example:
    // anions above cations by 0.5 raise sodium by 11.5.
    double anions = 0, cations = 0;
    for (int i = 0; i < IonCount; ++i) {
        double z = GetIonCharge(i);
        if (z < 0) anions += r.ions[i] / GetIonEquivWeight(i);
        if (z > 0) cations += r.ions[i] / GetIonEquivWeight(i);
    }
    r.ions[IonNa] = Na + 23 * (anions - cations);
    return r;
}

TreatResult sodiumCycleSoftening(const IonArray& c, double H, TreatResult r) {
    double CaH = c[IonCa] / 0.4, MgH = c[IonMg] / 0.243, BaH = c[IonBa] / 1.3734,
           SrH = c[IonSr] / 0.8762;
    double TH = MgH + CaH + BaH + SrH;
    double X = TH - H;
    r.ions[IonBa] = 0;
    r.ions[IonSr] = 0;
    // A water without hardness has nothing to share out (a negative target would divide by 0).
    if (X <= 0 || TH <= 0) {
        X = SrH + BaH;
    } else {
        r.ions[IonCa] = CaH * H / TH * 0.4;
        r.ions[IonMg] = MgH * H / TH * 0.243;
    }
    double NaAdd = X * 0.46;
    r.ions[IonNa] = c[IonNa] + NaAdd;
    r.dose = NaAdd * 58.5 / 23;
    return r;
}

TreatResult acidOrBase(const IonArray& c, double p0, double T, int16_t code, double t,
                       TreatResult r) {
    double I = CalcIonicStrength(c, 17);
    CarbonateSpecies s{c[IonHCO3], c[IonCO2], c[IonCO3]};
    // Only a pH drop is dosed. For a target at or above p0, the carbonate stays as the source had
    // it, the dose stays 0 and only the pH is set.
    if (p0 > t) {
        s = SpeciateCarbonate(I, t, s, T);
        double mwHCO3 = GetIonMolWeight(IonHCO3), mwCO3 = GetIonMolWeight(IonCO3);
        double dCO3 = c[IonCO3] - s.CO3;
        double HCO3gain = dCO3 * mwHCO3 / mwCO3;
        // CO3 that is lost first turns into HCO3, so the HCO3 lost counts that gain. N then adds
        // the rise in H+ to both losses.
        double dHCO3 = c[IonHCO3] + HCO3gain - s.HCO3;
        double N =
            dCO3 / mwCO3 + dHCO3 / mwHCO3 + (std::pow(10.0, -t) - std::pow(10.0, -p0)) * 1000;
        // Only the sulfuric and hydrochloric codes get a dose and an anion. Any other code
        // reaching here takes only the speciation and the pH.
        if (code == TreatSulfuricAcid) {
            r.dose = GetChemicalMW(1) * N / 2;
            r.ions[IonSO4] = GetIonEquivWeight(IonSO4) * N + c[IonSO4];
        } else if (code == TreatHydrochloricAcid) {
            r.dose = GetChemicalMW(2) * N;
            r.ions[IonCl] = GetIonEquivWeight(IonCl) * N + c[IonCl];
        }
    }
    r.ions[IonCO3] = s.CO3;
    r.ions[IonHCO3] = s.HCO3;
    r.ions[IonCO2] = s.CO2;
    r.pH = t;
    return r;
}
} // namespace

TreatResult TreatWater(const IonArray& ions, double pH, double T, int16_t code, double targetPH,
                       double targetHardness) {
    TreatResult r;
    r.ions = ions;
    r.pH = pH;
    // The result starts as the input water at its own pH, with dose 0 and converged true. That is
    // what TreatNone and invalid inputs return.
    if (code == TreatNone || !inputsValid(ions, pH, T, targetPH, targetHardness)) return r;
    switch (code) {
    case TreatGreensand:
        if (ions[IonFe] > 0.01) r.ions[IonFe] = 0.01;
        return r;
    case TreatLimeSoftening:
        return limeSoftening(ions, pH, T, r);
    case TreatLimeSodaSoftening:
        return limeSodaSoftening(ions, pH, T, r);
    case TreatSodiumCycle:
    // Ion exchange and sodium cycle share one routine, driven by targetHardness.
    case TreatIonExchange:
        return sodiumCycleSoftening(ions, targetHardness, r);
    default:
        return acidOrBase(ions, pH, T, code, targetPH, r);
    }
}

double TreatStream(int16_t src, int16_t dst, int16_t code, double targetPH, double targetHardness,
                   double /*spare*/, bool* converged) {
    // Set before any return, so an early exit reports convergence.
    if (converged) *converged = true;
    CopyStream(src, dst);
    // A stream index out of range gives dose 0 and leaves dst as CopyStream left it.
    if (src < 0 || src >= StreamCount || dst < 0 || dst >= StreamCount) return 0;
    const StreamInfo& s = Streams[src];
    TreatResult r = TreatWater(s.IonConc, s.pH, s.Temperature, code, targetPH, targetHardness);
    SetStreamIons(dst, r.ions);
    SetStreamPH(dst, r.pH);
    if (converged) *converged = r.converged;
    return r.dose;
}
