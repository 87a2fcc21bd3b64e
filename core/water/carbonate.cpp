/*
 * Computes the dissociation constants of carbonic acid from temperature and ionic strength, then
 * uses them to split total carbonate among CO2, HCO3 and CO3, or to infer the pH that a given
 * split implies. Each routine turns mg/l into mmol/l with the molecular or equivalent weights of
 * the ion table, so InitIons must run first. A zero K1 from CalcCarbonateConstants marks a refused
 * temperature or ionic strength, and callers then return early. The ionic strength, meq, balance
 * and TDS helpers work on one IonArray, and the GetStream wrappers apply them to the Streams
 * records.
 */
#include "core/water/carbonate.h"

#include "core/water/streams.h"

#include <cmath>

namespace {
// T + 273 is used as kelvin below, so any T above -273 keeps that value positive.
bool validTemperature(double T) {
    return std::isfinite(T) && T > -273;
}

bool allFinite(const IonArray& ions) {
    for (double v : ions)
        if (!std::isfinite(v)) return false;
    return true;
}

// Fractions of total carbonate at hydrogen-ion activity H.
double fracHCO3(double H, const CarbonateConstants& k) {
    // alpha1 = 1/(1 + H/K1 + K2/H); the three fractions always sum to 1. When H equals K1 and K2
    // is far below H, HCO3 takes about half.
    return 1 / (1 + H / k.K1 + k.K2 / H);
}
double fracCO3(double H, const CarbonateConstants& k) {
    return 1 / (1 + H / k.K2 + H * H / (k.K1 * k.K2));
}
double fracCO2(double H, const CarbonateConstants& k) {
    return 1 / (1 + k.K1 / H + k.K1 * k.K2 / (H * H));
}
} // namespace

CarbonateConstants CalcCarbonateConstants(double T, double I) {
    // All four constants stay 0 on refusal, and callers test K1 == 0 for that case.
    if (!validTemperature(T) || !std::isfinite(I) || I < 0) return {};
    double s = std::sqrt(I);
    CarbonateConstants k;
    k.pK1 = 8.4454 - 0.007 * (T + 273) - 0.5 * s / (1 + 1.4 * s);
    k.pK2 = 13.368 - 0.0101 * (T + 273) - 2 * s / (1 + 1.4 * s);
    k.K1 = std::pow(10.0, -k.pK1);
    k.K2 = std::pow(10.0, -k.pK2);
    return k;
}

CarbonateSpecies SpeciateCarbonate(double I, double pH, const CarbonateSpecies& in, double T) {
    if (!std::isfinite(pH) || !std::isfinite(in.HCO3) || !std::isfinite(in.CO2) ||
        !std::isfinite(in.CO3))
        return in;
    CarbonateConstants k = CalcCarbonateConstants(T, I);
    if (k.K1 == 0) return in;
    double H = std::pow(10.0, -pH);
    double mwHCO3 = GetIonMolWeight(IonHCO3), mwCO3 = GetIonMolWeight(IonCO3),
           mwCO2 = GetIonMolWeight(IonCO2);
    // Dividing mg/l by g/mol gives mmol/l, so the total is conserved across species before each
    // share is turned back into mg/l with its own weight.
    double CT = in.HCO3 / mwHCO3 + in.CO3 / mwCO3 + in.CO2 / mwCO2;
    CarbonateSpecies out;
    out.CO2 = CT * fracCO2(H, k) * mwCO2;
    out.CO3 = CT * fracCO3(H, k) * mwCO3;
    out.HCO3 = CT * fracHCO3(H, k) * mwHCO3;
    return out;
}

CarbonateSpecies CalcCarbonateFromHCO3(double I, double T, double pH, double HCO3) {
    CarbonateSpecies out;
    out.HCO3 = HCO3;
    // With zero bicarbonate, CO2 and CO3 stay at their default of 0.
    if (HCO3 == 0 || !std::isfinite(HCO3) || !std::isfinite(pH)) return out;
    CarbonateConstants k = CalcCarbonateConstants(T, I);
    if (k.K1 == 0) return out;
    double H = std::pow(10.0, -pH);
    // CT is bicarbonate moles divided by its fraction; for example, a fraction of 0.5 makes CT
    // twice the HCO3 moles.
    double CT = (HCO3 / GetIonMolWeight(IonHCO3)) / fracHCO3(H, k);
    out.CO2 = CT * fracCO2(H, k) * GetIonMolWeight(IonCO2);
    out.CO3 = CT * fracCO3(H, k) * GetIonMolWeight(IonCO3);
    return out;
}

double CalcPHFromCarbonate(IonArray& ions, double feedTemperature) {
    if (!allFinite(ions) || !validTemperature(feedTemperature)) return 7.0;
    double I = CalcIonicStrength(ions, 17);
    IonArray m = ConvertToMeq(ions);
    // This check comes before any write, so the array is left unchanged.
    if (m[IonHCO3] == 0) return 7.0;
    CarbonateConstants k = CalcCarbonateConstants(feedTemperature, I);
    // This gives total carbonate in mmol/l: CO3 meq is halved for charge 2, and CO2 has zero
    // charge, so its "meq" already uses the molecular weight.
    double CT = m[IonCO3] / 2 + m[IonHCO3] + m[IonCO2];
    double H;
    // If CO2 is present and CO3 does not outweigh HCO3, the first equilibrium is used: H =
    // K1*CO2/HCO3. For example, 1 mmol CO2, 2 mmol HCO3 and K1 = 4.37e-7 give H = 2.19e-7, which
    // is pH 6.66. Otherwise the second equilibrium is used: H = K2*HCO3/CO3.
    if (m[IonCO2] > 0 && m[IonCO3] / 2 <= m[IonHCO3])
        H = m[IonCO2] * k.K1 / m[IonHCO3];
    else
        H = k.K2 * m[IonHCO3] / (m[IonCO3] / 2);
    // No CO2 and no CO3 beside the bicarbonate leaves no hydrogen activity to speak of.
    if (!std::isfinite(H) || H <= 0) return 7.0;
    // The species are written back in mg/l. CO3 uses the fixed factor 2*30 and CO2 uses 44, not
    // the table weights.
    ions[IonHCO3] = CT * fracHCO3(H, k) * GetIonEquivWeight(IonHCO3);
    ions[IonCO3] = 2 * CT * fracCO3(H, k) * 30.0;
    ions[IonCO2] = CT * fracCO2(H, k) * 44.0;
    // This is the base-10 logarithm, taken through natural logs.
    return -std::log(H) / std::log(10.0);
}

// The zero-charge ions (SiO2, CO2) fall back to their molecular weight, so they come out in
// mmol/l.
IonArray ConvertToMeq(const IonArray& in) {
    IonArray out{};
    for (int i = 0; i < IonCount; ++i)
        out[i] = in[i] / GetIonEquivWeight(i);
    return out;
}

double CalcIonicStrength(const IonArray& ions, int16_t last) {
    double sum = 0;
    int top = last > IonCount - 1 ? IonCount - 1 : last;
    for (int i = 0; i <= top; ++i) {
        double mw = GetIonMolWeight(i), z = GetIonCharge(i);
        // Neutral ions add nothing. Each charged ion adds z^2 times its mmol/l, and dividing by
        // 2000 halves the sum and turns mmol into mol. For example, 1000 mg/l chloride alone gives
        // 28.21/2000 = 0.0141.
        if (mw != 0 && z != 0) sum += std::pow(z, 2) * ions[i] / mw;
    }
    // A sum below 1e-7 is raised to 1e-7, so the result never falls under 5e-11.
    if (!(sum >= 0.0000001)) sum = 0.0000001; // also catches a non-finite sum
    return sum / 2000;
}

void BalanceIons(IonArray& ions, int16_t /*last*/) {
    double A = 0, C = 0;
    for (int i = 0; i < IonCount; ++i) {
        double z = GetIonCharge(i);
        if (z < 0) A += ions[i] / GetIonEquivWeight(i);
        if (z > 0) C += ions[i] / GetIonEquivWeight(i);
    }
    // Nothing is scaled when either side is empty, the sides are already equal, or a sum is
    // non-finite.
    if (A == 0 || C == 0 || A == C || !std::isfinite(A) || !std::isfinite(C)) return;
    // Both sides are scaled to the mean; for example, anions at 10 meq and cations at 12 give M =
    // 11, so anions rise by 1.1 and cations shrink by 11/12. Neutral ions are untouched.
    double M = (C + A) / 2;
    for (int i = 0; i < IonCount; ++i) {
        double z = GetIonCharge(i);
        if (z < 0) ions[i] *= M / A;
        if (z > 0) ions[i] *= M / C;
    }
}

double CalcTDS(const IonArray& ions, int16_t last) {
    double sum = 0;
    int top = last > IonCount - 1 ? IonCount - 1 : last;
    for (int i = 0; i <= top; ++i)
        sum += ions[i];
    // Ion 17 (CO2) is subtracted after the loop whatever the value of last.
    return sum - ions[IonCO2];
}

double GetStreamIonicStrength(int16_t i) {
    return i >= 0 && i < StreamCount ? CalcIonicStrength(Streams[i].IonConc, 17) : 0;
}

double GetStreamTDS(int16_t i) {
    return i >= 0 && i < StreamCount ? CalcTDS(Streams[i].IonConc, 17) : 0;
}
