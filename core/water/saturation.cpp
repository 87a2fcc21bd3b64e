/*
 * Judges scaling of one water from mg/l concentrations. The sulfate ratios divide a molar ion
 * product by a solubility polynomial in ionic strength, with the barium fit and the lower
 * strontium fit held as the header describes. Calcium fluoride uses activity coefficients, silica
 * uses a solubility from temperature and pH, and the Langelier and Stiff-Davis indices subtract a
 * saturation pH from the pH. The GetStream wrappers take each stream's ionic strength from
 * carbonate.h over all 18 ions. Refused input gives 0 for a ratio and NoIndexValue for an index.
 */
#include "core/water/saturation.h"

#include "core/water/carbonate.h"
#include "core/water/streams.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {
bool finiteAll(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
bool validStrength(double I) {
    return std::isfinite(I) && I >= 0;
}
bool validTemperature(double T) {
    return std::isfinite(T) && T > -273;
}
double finiteOrZero(double v) {
    return std::isfinite(v) ? v : 0;
}

// Ion product of a 1:1 sulfate salt, (mol/l)^2.
double sulfateProduct(int cation, double cationMgL, double SO4) {
    // mg/l divided by g/mol gives mmol/l, and the product over 1e6 gives (mol/l)^2. For example,
    // 0.1 mg/l Ba and 100 mg/l SO4 give 7.28e-4 * 1.041 / 1e6 = 7.58e-10.
    return (cationMgL / GetIonMolWeight(cation)) * (SO4 / GetIonMolWeight(IonSO4)) / 1000000;
}
} // namespace

double CalcBaSO4Saturation(double I, double Ba, double SO4) {
    if (!validStrength(I) || !finiteAll({Ba, SO4})) return 0;
    // Above the hold point the Ksp keeps its value there, so the ratio keeps rising with
    // concentration.
    const double x = I > BaSO4FitHeldFrom ? BaSO4FitHeldFrom : I;
    // At I = 0 this is 1.374e-10, so the example product of 7.58e-10 gives a ratio of about 5.5.
    double ksp =
        (3.872 * std::pow(x, 4) - 5.4453 * std::pow(x, 3) + 0.6729 * x * x + 8.263 * x + 0.1374) /
        1000000000;
    return finiteOrZero(sulfateProduct(IonBa, Ba, SO4) / ksp);
}

double CalcCaSO4Saturation(double I, double Ca, double SO4) {
    if (!validStrength(I) || !finiteAll({Ca, SO4})) return 0;
    double ksp = (1.1802 * std::pow(I, 3) - 6.6149 * I * I + 22.163 * I + 0.6981) * 0.0001;
    return finiteOrZero(sulfateProduct(IonCa, Ca, SO4) / ksp);
}

double CalcSrSO4Saturation(double I, double Sr, double SO4) {
    if (!validStrength(I) || !finiteAll({Sr, SO4})) return 0;
    auto lower = [](double x) {
        return (152941 * std::pow(x, 4) - 51018 * std::pow(x, 3) + 3871.8 * x * x + 2216.3 * x +
                25.318) *
               0.00000001;
    };
    auto upper = [](double x) {
        return (507.35 * std::pow(x, 3) - 2516.8 * x * x + 4396.6 * x - 177.1) * 0.00000001;
    };
    double ksp;
    // There are three bands. The lower fit applies up to its hold point. A bridge follows that
    // starts equal to the lower fit, grows as I^1.5 and is capped by the upper fit. The upper fit
    // applies from 0.3589 on. At I = 0 the lower fit gives 2.53e-7.
    if (I <= SrSO4LowerFitHeldFrom) {
        ksp = lower(I);
    } else if (I < SrSO4UpperFitFrom) {
        // Below the upper fit all the way; the smaller of the two meets it without a step.
        const double bridge =
            lower(SrSO4LowerFitHeldFrom) * std::pow(I / SrSO4LowerFitHeldFrom, SrSO4BridgeExponent);
        ksp = std::min(bridge, upper(I));
    } else {
        ksp = upper(I);
    }
    return finiteOrZero(sulfateProduct(IonSr, Sr, SO4) / ksp);
}

double CalcCaF2Saturation(double I, double Ca, double F) {
    if (!validStrength(I) || !finiteAll({Ca, F})) return 0;
    double s = std::sqrt(I);
    // pow(2.0, 2) is z^2 for calcium; fluoride has z = 1, so it needs no such factor.
    double logGammaCa = -(0.5 * std::pow(2.0, 2) * s) / (1 + 1.4 * s - 0.2 * I);
    double logGammaF = -0.5 * (s / (1 + s) - 0.2 * I);
    double ca = Ca / GetIonMolWeight(IonCa) / 1000;
    double f = F / GetIonMolWeight(IonF) / 1000;
    double gammaCa = std::pow(10.0, logGammaCa), gammaF = std::pow(10.0, logGammaF);
    // This is the activity product Ca*F^2 in (mol/l)^3, divided by 4e-11.
    return finiteOrZero(gammaCa * ca * std::pow(gammaF * f, 2) / 0.00000000004);
}

double CalcSilicaSaturation(double /*I*/, double SiO2, double pH, double T) {
    if (!validTemperature(T) || !finiteAll({SiO2, pH})) return 0;
    // At 25 deg C, S0 = 125 mg/l. Below pH 7 it is scaled by 1.84 - 0.12*pH, so pH 6 gives 140;
    // from 7 through 7.75 S0 holds; above that a cubic in pH applies.
    double S0 = 2 * T + 75;
    double S;
    if (pH < 7)
        S = S0 * (1.84 - 0.12 * pH);
    else if (pH <= 7.75)
        S = S0;
    else
        S = S0 * (0.3102 * std::pow(pH, 3) - 7.7173 * pH * pH + 64.611 * pH - 180.63);
    // A water too cold for any dissolved silica has no meaningful ratio.
    if (!(S > 0)) return 0;
    return finiteOrZero(SiO2 / S);
}

double CalcIronSaturation(double Fe, double /*pH*/) {
    if (!std::isfinite(Fe)) return 0;
    // The ratio is Fe over 0.1 mg/l; pH does not enter.
    return Fe / 0.1;
}

double CalcLSI(double I, double Ca, double HCO3, double CO3, double pH, double T) {
    if (!validStrength(I) || !validTemperature(T) || !finiteAll({Ca, HCO3, CO3, pH}))
        return NoIndexValue;
    double TK = T + 273;
    double s = std::sqrt(I);
    // These are Davies-style log activity coefficients; the divalent term is four times the
    // monovalent one (z^2).
    double p1 = 0.5 * (s / (1 + s) - 0.3 * I);
    double p2 = 2 * (s / (1 + s) - 0.3 * I);
    double gamma1 = std::pow(10.0, -p1), gamma2 = std::pow(10.0, -p2);
    // log K2 and log Ks are both polynomials in the kelvin temperature TK.
    double logK2 = -107.8871 - 0.03252849 * TK + 5151.79 / TK + 38.92561 * std::log10(TK) -
                   563713.9 / (TK * TK);
    double pK2 = -logK2;
    double logKs = -171.9065 - 0.077993 * TK + 2839.319 / TK + 71.595 * std::log10(TK);
    double pKs = -logKs;
    double hco3 = HCO3 / GetIonMolWeight(IonHCO3) / 1000;
    double co3 = CO3 / GetIonMolWeight(IonCO3) / 1000;
    double ca = Ca / GetIonMolWeight(IonCa) / 1000;
    double aCa = gamma2 * ca;
    // Flooring Ca activity at 1e-7 keeps pCa at 7 or less and finite when there is no calcium.
    if (aCa < 0.0000001) aCa = 0.0000001;
    double pCa = -std::log10(aCa);
    double H = std::pow(10.0, -pH), OH = std::pow(10.0, pH - 14);
    // Alkalinity in mol/l is HCO3 plus twice CO3, as activities, plus OH minus H; a non-positive
    // result makes pAlk 7.
    double alk = gamma1 * hco3 + 2 * gamma2 * co3 + OH - H;
    double pAlk = alk > 0.0000001 ? -std::log10(alk) : 7.0;
    double pHs = pK2 - pKs + pCa + pAlk;
    // Capping pHs at 14 keeps the LSI at or above pH - 14.
    if (pHs > 14) pHs = 14.0;
    double lsi = pH - pHs;
    return std::isfinite(lsi) ? lsi : NoIndexValue;
}

double CalcSDSI(const IonArray& ions, double pH, double T) {
    if (!validTemperature(T) || !std::isfinite(pH)) return NoIndexValue;
    for (double v : ions)
        if (!std::isfinite(v)) return NoIndexValue;
    double Ca = ions[IonCa], HCO3 = ions[IonHCO3], CO3 = ions[IonCO3];
    // With no calcium or no carbonate alkalinity the water cannot scale, and the result is -7, the
    // same value as NoIndexValue.
    if (Ca < 0.000001 || HCO3 + CO3 < 0.000001) return -7.0;
    double I = CalcIonicStrength(ions, 17);
    double pCa = -std::log10(Ca / (1000 * GetIonMolWeight(IonCa)));
    double alk = 2 * CO3 / (1000 * GetIonMolWeight(IonCO3)) +
                 HCO3 / (1000 * GetIonMolWeight(IonHCO3)) + std::pow(10.0, pH - 14) -
                 std::pow(10.0, -pH);
    double pAlk = alk > 0.0000001 ? -std::log10(alk) : 7.0;
    double K = 0.5822 * std::pow(I, 5) - 3.3318 * std::pow(I, 4) + 7.3142 * std::pow(I, 3) -
               8.048 * I * I + 4.8158 * I - 0.0209 * T + 2.5485;
    double pHs = pCa + pAlk + K;
    double sdsi = pH - pHs;
    return std::isfinite(sdsi) ? sdsi : NoIndexValue;
}

double CalcCaPO4Saturation(double pH, double T, double Ca, double PO4, double I) {
    if (!validStrength(I) || !validTemperature(T) || !finiteAll({pH, Ca, PO4})) return 0;
    double X = -0.2654 - 0.114 * T + 0.00003254 * T * T + 0.0000002759 * std::pow(T, 3) -
               0.000000001089 * std::pow(T, 4);
    // Phosphate and calcium are taken per equivalent weight, divided by 1000.
    double P = PO4 / GetIonEquivWeight(IonPO4) / 1000;
    double C = Ca / GetIonEquivWeight(IonCa) / 1000;
    double H = std::pow(10.0, -pH);
    double HPO4 =
        P * H / (std::pow(H, 3) / 3.9810692513609994e-10 + H * H / 6.30957e-8 + H + 4.7863e-13);
    // The ion activity product is C^5 * HPO4^3 / H^4.
    double iap = std::pow(C, 5) * std::pow(HPO4, 3) / std::pow(H, 4);
    // The logarithm needs a finite positive product (no calcium or phosphate gives none).
    if (!std::isfinite(iap) || !(iap > 0)) return 0;
    double SI = std::log10(iap) - X;
    // The ratio is 2 raised to SI. It is capped at 1000, and anything under 1e-5 is reported as 0.
    double R = std::pow(2.0, SI);
    if (!std::isfinite(R)) return 0;
    if (R > 1000) R = 1000;
    if (R < 0.00001) R = 0;
    return R;
}

namespace {
bool validStream(int16_t i) {
    return i >= 0 && i < StreamCount;
}
double streamIon(int16_t i, int ion) {
    return Streams[i].IonConc[ion];
}
} // namespace

// Each wrapper checks the index first, because streamIon does no check of its own.
double GetStreamBaSO4Sat(int16_t i) {
    if (!validStream(i)) return 0;
    return CalcBaSO4Saturation(GetStreamIonicStrength(i), streamIon(i, IonBa),
                               streamIon(i, IonSO4));
}

double GetStreamCaSO4Sat(int16_t i) {
    if (!validStream(i)) return 0;
    return CalcCaSO4Saturation(GetStreamIonicStrength(i), streamIon(i, IonCa),
                               streamIon(i, IonSO4));
}

double GetStreamSrSO4Sat(int16_t i) {
    if (!validStream(i)) return 0;
    return CalcSrSO4Saturation(GetStreamIonicStrength(i), streamIon(i, IonSr),
                               streamIon(i, IonSO4));
}

double GetStreamCaF2Sat(int16_t i) {
    if (!validStream(i)) return 0;
    return CalcCaF2Saturation(GetStreamIonicStrength(i), streamIon(i, IonCa), streamIon(i, IonF));
}

double GetStreamSiO2Sat(int16_t i) {
    if (!validStream(i)) return 0;
    // The ionic strength is passed but CalcSilicaSaturation ignores it.
    return CalcSilicaSaturation(GetStreamIonicStrength(i), streamIon(i, IonSiO2), Streams[i].pH,
                                Streams[i].Temperature);
}

double GetStreamLSI(int16_t i) {
    if (!validStream(i)) return 0;
    return CalcLSI(GetStreamIonicStrength(i), streamIon(i, IonCa), streamIon(i, IonHCO3),
                   streamIon(i, IonCO3), Streams[i].pH, Streams[i].Temperature);
}

double GetStreamSDSI(int16_t i) {
    if (!validStream(i)) return 0;
    return CalcSDSI(Streams[i].IonConc, Streams[i].pH, Streams[i].Temperature);
}
