/*
 * Does the arithmetic the feed-water window shows. CommitIonText converts a typed grid cell to
 * mg/l, and IonEntryRefusal checks the result without storing it. SumFeedTotals and
 * FormatFeedTotals turn the ion array into the total rows. JudgeBalance, BalanceCellText and
 * RecordFeedBalance cover charge balancing, whose outcome stays in NaAdded, ClAdded and
 * FeedBalanced until ClearFeedBalance. The pH and temperature boxes keep the value each last
 * showed in FeedPHShown and FeedTemperatureShown. ComputeFeedSaturation builds the saturation
 * panel, with SaturationRecovery giving the recovery at which each salt would saturate.
 */
#include "core/design/feed_analysis.h"

#include "core/water/carbonate.h"
#include "core/water/saturation.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "core/common/utilities.h"

#include <cmath>

double NaAdded = 0;
double ClAdded = 0;
bool FeedBalanced = false;

void ClearFeedBalance() {
    NaAdded = 0;
    ClAdded = 0;
    FeedBalanced = false;
}

namespace {
bool TracesIon(int ion) {
    return ion == IonBa || ion == IonSr;
}
} // namespace

std::string IonMgPattern(int ion) {
    return TracesIon(ion) ? "##0.0000" : "####0.00";
}

namespace {
std::string BeyondAnyWater(const char* what) {
    return std::string(what) +
           " above 1,000,000 mg/l is more than a litre of water can hold: the entry was not taken.";
}
} // namespace

std::string IonEntryRefusal(int ion, int column, const std::string& text) {
    const CellCommit c = CommitIonText(ion, column, text);
    // The cell is converted but nothing is stored. An unknown column or a value within the bound
    // passes. A NaN mg/l fails the comparison and is refused.
    if (!c.Taken || std::fabs(c.Mg) <= MaxIonConcentration) return std::string();
    return BeyondAnyWater("An ion concentration");
}

std::string TdsEntryRefusal(double tds) {
    return std::fabs(tds) <= MaxIonConcentration ? std::string() : BeyondAnyWater("A TDS");
}

CellCommit CommitIonText(int ion, int column, const std::string& text) {
    CellCommit c;
    // A text that reads as no number counts as 0, and so as an empty row with its Texts left
    // empty.
    const double v = ReadTypedNumber(text).value_or(0.0);
    if (v == 0) {
        c.Taken = true;
        c.Mg = 0;
        return c; // an empty row means zero
    }
    const double e = GetIonEquivWeight(ion);
    const std::string mgPattern = IonMgPattern(ion);
    // The columns convert through mg/l = meq/l × e and ppm as CaCO3 = meq/l × 50.045. Example with
    // e = 20: 40 mg/l gives 2 meq/l and 100.09 ppm as CaCO3.
    switch (column) {
    case ColumnMg:
        c.Mg = v;
        c.Texts = {FormatPattern(v, mgPattern), FormatPattern(v / e, MeqPattern),
                   FormatPattern(v * CaCO3EquivWeight / e, CaCO3Pattern)};
        break;
    case ColumnMeq:
        c.Mg = v * e;
        c.Texts = {FormatPattern(v * e, mgPattern), FormatPattern(v, MeqPattern),
                   FormatPattern(v * CaCO3EquivWeight, CaCO3Pattern)};
        break;
    case ColumnCaCO3:
        c.Mg = v / CaCO3EquivWeight * e;
        c.Texts = {FormatPattern(c.Mg, mgPattern), FormatPattern(v / CaCO3EquivWeight, MeqPattern),
                   FormatPattern(v, CaCO3Pattern)};
        break;
    // An unknown column leaves Taken false and Mg 0.
    default:
        return c;
    }
    c.Taken = true;
    return c;
}

std::string IonLoadText(int ion, double mg) {
    return FormatPattern(mg, TracesIon(ion) ? "0.0000" : "0.00");
}

FeedTotals SumFeedTotals(const IonArray& ions) {
    FeedTotals t;
    for (int i = IonCa; i <= IonAl; ++i) {
        const double e = GetIonEquivWeight(i);
        t.MgC += ions[i];
        t.MeqC += ions[i] / e;
        t.CaCO3C += ions[i] * CaCO3EquivWeight / e;
    }
    for (int i = IonHCO3; i <= IonCO3; ++i) {
        const double e = GetIonEquivWeight(i);
        t.MgA += ions[i];
        t.MeqA += ions[i] / e;
        t.CaCO3A += ions[i] * CaCO3EquivWeight / e;
    }
    // Silica carries no charge of its own here: it counts in mg/l only.
    const double eSi = GetIonEquivWeight(IonSiO2);
    t.MeqA -= ions[IonSiO2] / eSi;
    t.CaCO3A -= ions[IonSiO2] * CaCO3EquivWeight / eSi;
    return t;
}

FeedTotalTexts FormatFeedTotals(const FeedTotals& t, const IonArray& ions) {
    FeedTotalTexts x;
    x.Mg[0] = FormatPattern(t.MgC, "0.00");
    x.Meq[0] = FormatPattern(t.MeqC, "0.0000");
    x.CaCO3[0] = FormatPattern(t.CaCO3C, "0.00");
    x.Mg[1] = FormatPattern(t.MgA, "0.00");
    x.Meq[1] = FormatPattern(t.MeqA, "0.0000");
    x.CaCO3[1] = FormatPattern(t.CaCO3A, "0.00");
    // The CO2 row shows mg/l only; its meq and CaCO3 cells always read 0.
    x.Mg[2] = FormatPattern(ions[IonCO2], "0.00");
    x.Meq[2] = FormatPattern(0.0, "0.0000");
    x.CaCO3[2] = FormatPattern(0.0, "0.00");
    const double e = GetIonEquivWeight(IonCO3);
    x.Mg[3] = FormatPattern(ions[IonCO3], "0.00");
    x.Meq[3] = FormatPattern(ions[IonCO3] / e, "0.0000");
    x.CaCO3[3] = FormatPattern(ions[IonCO3] * CaCO3EquivWeight / e, "0.00");
    // The TDS box holds both mg/l sums, so it counts SiO2 and CO3 but not CO2.
    x.TdsBox = FormatPattern(t.MgC + t.MgA, "0.00");
    return x;
}

ShownValue FeedTemperatureShown;

std::string WriteFeedTemperatureBox(double temperature, int16_t unit) {
    // The box shows the temperature in the display unit at one decimal, kept together with the
    // internal value it stands for.
    return RememberShown(FeedTemperatureShown, temperature, unit,
                         FormatPattern(TemperatureFromInternal(temperature, unit), "0.0"));
}

double ReadFeedTemperatureBox(const std::string& text, int16_t unit) {
    return ShownToInternal(FeedTemperatureShown, text, unit, TemperatureToInternal);
}

std::string FeedTemperatureRefusal(double temperature, int16_t unit) {
    if (WaterTemperatureInRange(temperature)) return std::string();
    return "The Feed temperature must be between " + WaterTemperatureRangeText(unit) + "\r\n\r\n" +
           TemperatureText(AssumedFeedTemperature, unit) + " will be assumed!";
}

ShownValue FeedPHShown;

namespace {
// A pH has one unit (0).
double SamePH(double pH, int16_t) {
    return pH;
}
} // namespace

std::string WriteFeedPHBox(double pH) {
    return RememberShown(FeedPHShown, pH, 0, FormatPattern(pH, "0.00"));
}

std::optional<double> ExactFeedPH(const std::string& text) {
    return ShownExact(FeedPHShown, text, 0);
}

double ReadFeedPHBox(const std::string& text) {
    return ShownToInternal(FeedPHShown, text, 0, SamePH);
}

std::string FeedPHRefusal(double pH) {
    // Both ends are included: 2 and 13 are taken.
    if (pH >= 2 && pH <= 13) return std::string();
    return "The Feed pH must be between 2 and 13\r\n\r\npH 7.0 will be assumed!";
}

double CarbonatePH(std::optional<double> pHBox) {
    return pHBox.value_or(7.5);
}

double CarbonateTemperature(std::optional<double> temperatureBox, int16_t unit) {
    const double t = temperatureBox.value_or(20.0);
    // Unit 1 is treated as deg C already and returned unconverted, so the default of 20 means 20
    // in the display unit.
    return unit == 1 ? t : TemperatureToInternal(t, unit);
}

void UpdateFeedCarbonate(IonArray& ions, double pH, double T) {
    // The ionic strength comes from the analysis as it stands, before its CO2 and CO3 are
    // replaced.
    const double I = CalcIonicStrength(ions, 17);
    const CarbonateSpecies s = CalcCarbonateFromHCO3(I, T, pH, ions[IonHCO3]);
    ions[IonCO2] = s.CO2;
    ions[IonCO3] = s.CO3;
}

BalanceIndicator JudgeBalance(double anions, double cations) {
    const double a = anions;
    const double c = cations;
    BalanceIndicator b;
    auto set = [&b](const char* caption, Rgb colour, bool out) {
        b.Caption = caption;
        b.Colour = colour;
        b.OutOfBalance = out;
    };
    // Both sums at 0 read as balanced. With one sum at 0, the side in excess is named but
    // OutOfBalance stays false, so Apply is not offered.
    if (a == 0 && c == 0) {
        set(BalancedCaption, BalancedColour, false);
    } else if (a == 0 && c > 0) {
        set(CationsExceedCaption, AnionColour, false);
    } else if (a > 0 && c == 0) {
        set(AnionsExceedCaption, CationColour, false);
    } else if (c + a != 0 && std::fabs(a - c) / (c + a) < 0.025) {
        set(BalancedCaption, BalancedColour, false);
    } else {
        // Also sums of opposite sign that cancel (negative entries): no ratio, not balanced.
        if (a > c)
            set(AnionsExceedCaption, CationColour, true);
        else
            set(CationsExceedCaption, AnionColour, true);
    }
    return b;
}

bool FeedHoldsCharges(double anions, double cations) {
    // A negative total fails, and so do two totals of 0.
    return !(anions == 0 && cations == 0) && anions >= 0 && cations >= 0;
}

bool ChargeErrorAbove5Pct(double anions, double cations) {
    // The totals are four-decimal texts: an error of exactly 5 % must not pass for more
    // through the binary form of the difference (1.05 - 0.95 is 0.1000000000000001).
    return std::fabs((cations - anions) / (anions + cations)) > 0.05 + 1e-12;
}

bool ScaleIonsToTDS(IonArray& ions, double newTds, double oldTds) {
    // A negative TDS (pasted into the box, or totals of negative entries) would turn the
    // analysis's signs over: treated like 0.
    if (!(newTds > 0) || !(oldTds > 0)) return false;
    // Example: newTds 1000 over oldTds 500 doubles every ion.
    for (double& v : ions)
        v = newTds * v / oldTds;
    return true;
}

std::string BalanceCellText(double d, double cellMeq) {
    // The cell grows by |d| whichever side is short; the caller picks the cell by d's sign.
    // Example: cellMeq 1.5 with d = -0.25 gives 1.750000.
    return FormatPattern(std::fabs(d) + cellMeq, "#0.000000");
}

void RecordFeedBalance(bool sodium, double na0, double na1, double cl0, double cl1) {
    if (sodium) {
        // The meq/l difference times the molar weight gives mg/l, because Na+ and Cl- carry one
        // charge each and a meq is a mmol.
        NaAdded = (na1 - na0) * GetIonMolWeight(IonNa);
        ClAdded = -1.0;
    } else {
        ClAdded = (cl1 - cl0) * GetIonMolWeight(IonCl);
        NaAdded = -1.0;
    }
    FeedBalanced = true;
}

int BalancedIon() {
    if (!FeedBalanced) return -1;
    // Sodium counts as added only when NaAdded is above 0; any other balanced state names Cl.
    return NaAdded > 0 ? IonNa : IonCl;
}

double FeedRejection(int16_t membraneType) {
    double r = 0;
    if (membraneType >= 0 && membraneType < static_cast<int>(Membranes.size()))
        r = Membranes[membraneType].NaClRejection;
    return r > 0 ? r : 0.98;
}

double PanelTemperature(std::optional<double> temperatureBox, int16_t unit) {
    // Unlike CarbonateTemperature, this always converts, even for unit 1, and its default of 20 is
    // in deg C.
    return temperatureBox ? TemperatureToInternal(*temperatureBox, unit) : 20.0;
}

double SaturationRecovery(double s, double R) {
    // Example: s = 0.5 and R = 0.98 give x = 2, and (2 - 1) / (2 - 0.02) ≈ 0.505, about 50.5 %
    // recovery. SaltLine calls this only for 0 < s < 1.
    const double x = 1 / s;
    return (x - 1) / (x - (1 - R));
}

namespace {
FeedSatLine SaltLine(double s, const char* satPattern, const char* recoveryPattern,
                     const char* saturatedText, double R) {
    FeedSatLine line;
    line.Ratio = s;
    line.SatText = FormatPattern(s, satPattern);
    // A ratio between 0 and 1 shows its saturating recovery. A ratio of 1 or more is already
    // saturated and turns the label red. A ratio of 0 or less, or NaN, shows 100%.
    if (s > 0 && s < 1) {
        line.RecoveryText = FormatPattern(SaturationRecovery(s, R), recoveryPattern);
    } else if (s >= 1) {
        line.Saturated = true;
        line.RecoveryText = saturatedText;
    } else {
        line.RecoveryText = "100%";
    }
    return line;
}
} // namespace

FeedSaturationPanel ComputeFeedSaturation(const IonArray& ions, double pH, double T, double R) {
    FeedSaturationPanel p;
    // One ionic strength serves every row and is shown through FormatNumber, not a pattern.
    const double I = CalcIonicStrength(ions, 17);
    p.Rows[SatBaSO4] = SaltLine(CalcBaSO4Saturation(I, ions[IonBa], ions[IonSO4]), "#,##0.0%",
                                "#,##0.0%", "Sat'd", R);
    p.Rows[SatCaF2] = SaltLine(CalcCaF2Saturation(I, ions[IonCa], ions[IonF]), "#,##0.0%",
                               "##00.0%", "sat'd!", R);
    p.Rows[SatCaSO4] =
        SaltLine(CalcCaSO4Saturation(I, ions[IonCa], ions[IonSO4]), "##0.0%", "##0.0%", "Sat'd", R);
    p.Rows[SatSiO2] =
        SaltLine(CalcSilicaSaturation(I, ions[IonSiO2], pH, T), "##0.0%", "##0.0%", "Sat'd", R);
    p.Rows[SatSrSO4] =
        SaltLine(CalcSrSO4Saturation(I, ions[IonSr], ions[IonSO4]), "##0.0%", "##0.0%", "Sat'd", R);
    // LSI and SDSI are indices, not ratios, so they get plain texts and no recovery.
    p.LSIText = FormatPattern(CalcLSI(I, ions[IonCa], ions[IonHCO3], ions[IonCO3], pH, T), "#0.00");
    p.SDSIText = FormatPattern(CalcSDSI(ions, pH, T), "#0.00");
    p.Rows[SatFe] = SaltLine(CalcIronSaturation(ions[IonFe], pH), "##0.0%", "##0.0%", "Sat'd", R);
    p.IonicStrengthText = FormatNumber(I);
    const double po4 = CalcCaPO4Saturation(pH, T, ions[IonCa], ions[IonPO4], I);
    p.Rows[SatPO4] = SaltLine(po4, "##0%", "##0.0%", "Sat'd", R);
    // A ratio of 100 or more prints as >10,000% instead of its figure; SaltLine has already marked
    // it saturated.
    if (po4 >= 100) p.Rows[SatPO4].SatText = ">10,000%";
    return p;
}
