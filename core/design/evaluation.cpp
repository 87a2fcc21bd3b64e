/*
 * Judges the concentrate of project record 0 against an antiscale product and works out the
 * product's dose. EvaluateProduct drives the work. CalcSaturations fills the shared SatResult and
 * ConcIonicStrength, TestProductLimits sets ProductOK, and JudgeDesign sets LastJudgement.
 * CalcProductDose passes SatResult, the product's limits and its ratio to the pure DoseRule, so it
 * reads whatever saturations the last CalcSaturations call left. Saturations must therefore be
 * worked out before the dose. A design that cannot be judged has its doses zeroed and ProductOK
 * cleared afterwards.
 */
#include "core/design/evaluation.h"

#include "core/common/stored_number.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/carbonate.h"
#include "core/water/saturation.h"
#include "platform/core/number_text.h"

#include <cmath>
#include <optional>

// CalcSaturations writes SatResult and ConcIonicStrength; EvaluateProduct writes ProductOK and
// LastJudgement. Before the first evaluation, LastJudgement reads NoFeed.
ScaleArray SatResult{};
double ConcIonicStrength = 0;
bool ProductOK = false;
DesignJudgement LastJudgement{NoJudgement::NoFeed};

void CalcSaturations(ScaleArray& result, const IonArray& ions, double pH, double temperature) {
    const double I = CalcIonicStrength(ions, 17);
    ConcIonicStrength = I;
    result[ScaleBaSO4] = CalcBaSO4Saturation(I, ions[IonBa], ions[IonSO4]);
    result[ScaleCaF2] = CalcCaF2Saturation(I, ions[IonCa], ions[IonF]);
    result[ScaleCaSO4] = CalcCaSO4Saturation(I, ions[IonCa], ions[IonSO4]);
    result[ScaleSiO2] = CalcSilicaSaturation(I, ions[IonSiO2], pH, temperature);
    result[ScaleSrSO4] = CalcSrSO4Saturation(I, ions[IonSr], ions[IonSO4]);
    result[ScaleLSI] = CalcLSI(I, ions[IonCa], ions[IonHCO3], ions[IonCO3], pH, temperature);
    result[ScaleSDSI] = CalcSDSI(ions, pH, temperature);
    result[ScaleFe] = CalcIronSaturation(ions[IonFe], pH);
    // No CaPO4 value is worked out for the concentrate. With 0 here, its limit test passes only
    // for a limit above 0, and DoseRule's loop stops before CaPO4.
    result[ScaleCaPO4] = 0;
}

DesignJudgement JudgeDesign(bool hasFeed, bool balanceDerated, const IonArray& concIons,
                            double concDose, double feedDose) {
    DesignJudgement j;
    j.ConcIonicStrength = CalcIonicStrength(concIons, 17);
    // The checks run in this order and the first that fails names the reason. A NaN ionic strength
    // or TDS fails the negated comparisons, so it is not judged.
    if (!hasFeed)
        j.Reason = NoJudgement::NoFeed;
    else if (balanceDerated)
        j.Reason = NoJudgement::MassBalanceDerated;
    else if (!(j.ConcIonicStrength <= MaxCorrelatedIonicStrength))
        j.Reason = NoJudgement::BeyondCorrelations;
    else if (!(CalcTDS(concIons, 17) <= MaxIonConcentration))
        j.Reason = NoJudgement::SaltsBeyondWater;
    else if (!SaneStoredNumber(concDose) || !SaneStoredNumber(feedDose))
        j.Reason = NoJudgement::DoseBeyondKept;
    return j;
}

namespace {
// A value above a bound with three decimals, or as many more as it takes for the text itself to
// read above the bound (1.9104, not 1.91 beside a bound of 1.91); within the last digits of a
// double, its exact shortest form.
std::string BeyondBoundText(double value, double bound) {
    if (!(value > bound) || !std::isfinite(value)) return FormatPattern(value, "#,##0.0##");
    // Example: with bound 1.91 and value 1.9104, three decimals print 1.91, which reads back as
    // not above the bound. Four decimals print 1.9104, which is returned. Past twelve decimals,
    // GeneralNumber is used.
    for (int decimals = 3; decimals <= 12; ++decimals) {
        const std::string text = FormatPattern(value, "#,##0.0" + std::string(decimals - 1, '#'));
        const std::optional<double> shown = ReadLocaleNumber(text);
        if (shown && *shown > bound) return text;
    }
    return GeneralNumber(value);
}
} // namespace

std::string CannotJudgeSentence(const DesignJudgement& j) {
    switch (j.Reason) {
    case NoJudgement::None:
    case NoJudgement::NoFeed:
        break;
    case NoJudgement::MassBalanceDerated:
        return "The mass balance could not be solved for this feed.";
    case NoJudgement::BeyondCorrelations:
        return "The concentrate lies beyond the range of the scaling correlations: ionic "
               "strength " +
               BeyondBoundText(j.ConcIonicStrength, MaxCorrelatedIonicStrength) + ", bound " +
               FormatPattern(MaxCorrelatedIonicStrength, "#0.0##") + ".";
    case NoJudgement::SaltsBeyondWater:
        return "The concentrate holds more salts than a litre of water weighs.";
    case NoJudgement::DoseBeyondKept:
        return "The product dose is beyond what a project keeps.";
    }
    return std::string();
}

bool DoseRecommended(bool productOK, double concDose, double feedDose) {
    return productOK && SaneStoredNumber(concDose) && SaneStoredNumber(feedDose);
}

LimitTests TestProductLimits(const ScaleArray& limits, const ScaleArray& sat, double concFe,
                             double ionicStrength) {
    LimitTests t;
    for (int k : {ScaleBaSO4, ScaleCaSO4, ScaleSiO2, ScaleCaF2, ScaleSrSO4, ScaleCaPO4})
        t.Met[k] = limits[k] > sat[k];
    // Each test passes only when the limit is strictly above the value, so equal values fail. Iron
    // is tested on the concentrate's mg/L, not on SatResult[ScaleFe].
    t.Met[ScaleFe] = limits[ScaleFe] > concFe;
    // Only the index JudgedBySDSI picks is tested, and the other counts as met. At ionic strength
    // 0.3 or above SDSI decides; below it, LSI decides.
    const bool bySDSI = JudgedBySDSI(ionicStrength);
    t.Met[ScaleLSI] = bySDSI || limits[ScaleLSI] > sat[ScaleLSI];
    t.Met[ScaleSDSI] = !bySDSI || limits[ScaleSDSI] > sat[ScaleSDSI];
    t.AllMet = true;
    for (bool met : t.Met)
        t.AllMet = t.AllMet && met;
    return t;
}

double BaseDoseCurve(double R, bool seawater) {
    double c;
    if (seawater) {
        c = 0.3206 * std::exp(5.4654 * R);
    } else if (R > 0.5) {
        c = 3469.5 * std::pow(R, 4) - 9313.0 * std::pow(R, 3) + 9303.8 * R * R - 4065.0 * R +
            658.31;
    } else {
        c = -17405.0 * std::pow(R, 6) + 33237.0 * std::pow(R, 5) - 25589.0 * std::pow(R, 4) +
            10198.0 * std::pow(R, 3) - 2216.5 * R * R + 253.73 * R - 10.5;
    }
    // The low-recovery sextic turns negative below about 8 %: no dose is no less than none.
    return c > 0 ? c : 0;
}

namespace {
double Ratio(double value, double limit) {
    return LimitRated(limit) ? value / limit : 0;
}
} // namespace

double DoseRule(const DoseRuleInput& in) {
    ScaleArray v = in.Sat;
    // Indices below -0.2 become 0 and add nothing. Those between -0.2 and 0 stay negative.
    if (v[ScaleLSI] < -0.2) v[ScaleLSI] = 0;
    if (v[ScaleSDSI] < -0.2) v[ScaleSDSI] = 0;

    double R = in.RecoveryPct / 100;
    // A recovery outside 0.1 % to 99 % falls back to 75 %. Example: 75 % gives R = 0.75 and base =
    // 0.25 × C(0.75).
    if (R > 0.99 || R < 0.001) R = 0.75;
    const double base = (1 - R) * BaseDoseCurve(R, in.Seawater);

    const ScaleArray& m = in.Limits;
    const double I6 = in.ConcIonicStrength;
    const double lsi = Ratio(v[ScaleLSI], m[ScaleLSI]);
    const double sdsi = Ratio(v[ScaleSDSI], m[ScaleSDSI]);
    double x;
    // Between ionic strength 0.275 and 0.325 the LSI and SDSI ratios are blended linearly. At 0.3,
    // w = 0.5 and each weighs half.
    if (I6 < 0.275) {
        x = lsi;
    } else if (I6 > 0.325) {
        x = sdsi;
    } else {
        const double w = (0.325 - I6) / 0.05;
        x = w * lsi + (1 - w) * sdsi;
    }

    double adder = 0;
    // k stops at ScaleFe, so CaPO4 never adds. The LSI pass and the SDSI pass each add the same
    // blended x at half weight, which together make one full share.
    for (int k = 0; k <= ScaleFe; ++k) {
        if (k == ScaleLSI || k == ScaleSDSI) {
            if (x > in.BaseSI) adder += (x - in.BaseSI) * 100 / 2 * in.SIIncrement;
            continue;
        }
        if (!LimitRated(m[k])) continue;
        const double r = v[k] / m[k];
        // Example: ratio 0.8 with BaseSI 0.65 and SIIncrement 0.03 adds 0.15 × 100 × 0.03 = 0.45
        // mg/L.
        if (r > in.BaseSI) adder += (r - in.BaseSI) * 100 * in.SIIncrement;
    }
    // Dividing by (1 - R) undoes the base's (1 - R) and refers the dose to the concentrate. A
    // product ratio of 0 gives a dose of 0.
    return (base + adder) * in.ProductRatio * (1 / (1 - R));
}

namespace {
bool ValidProduct(int16_t idx) {
    return idx >= 0 && static_cast<size_t>(idx) < ProductWorkList.size();
}

// An index outside ProductWorkList gives all-zero limits, which LimitRated treats as unrated.
// RatioOf likewise gives 0, so the dose is 0.
ScaleArray LimitsOf(int16_t idx) {
    ScaleArray limits{};
    if (ValidProduct(idx)) {
        const auto& max = ProductWorkList[idx].Max;
        for (int k = 0; k < ScaleKindCount; ++k)
            limits[k] = max[k];
    }
    return limits;
}

double RatioOf(int16_t idx) {
    return idx >= 0 && static_cast<size_t>(idx) < ProductRatio.size() ? ProductRatio[idx] : 0;
}
} // namespace

double CalcProductDose(int16_t idx) {
    DoseRuleInput in;
    in.Sat = SatResult;
    in.Limits = LimitsOf(idx);
    in.ConcIonicStrength = GetStreamIonicStrength(ConcentrateStream);
    in.RecoveryPct = Flows.SysRecoveryPct;
    in.Seawater = State.SeawaterFlag;
    in.ProductRatio = RatioOf(idx);
    in.BaseSI = BaseSI;
    in.SIIncrement = SIIncrement;
    return DoseRule(in);
}

void EvaluateProduct(int16_t idx) {
    ProjectData& p = Projects[0];
    const ScaleArray limits = LimitsOf(idx);
    const StreamInfo& conc = p.StreamCopy[ConcentrateStream];
    CalcSaturations(SatResult, p.ConcIons, conc.pH, conc.Temperature);
    ProductOK = TestProductLimits(limits, SatResult, p.ConcIons[IonFe], ConcIonicStrength).AllMet;

    p.ProductIndex = idx;
    p.ProductIndex2 = 0;
    // An empty concentrate needs no product: no dose, not even the minimum, without a feed.
    LastJudgement = JudgeDesign(DesignHasFeed(), MassBalanceDerated, p.ConcIons, 0, 0);
    if (LastJudgement.Reason == NoJudgement::NoFeed) {
        ProductOK = false;
        p.ConcDose = p.FeedDose = 0;
        return;
    }
    p.ConcDose = CalcProductDose(p.ProductIndex);
    double R = p.SysRecoveryPct / 100;
    if (!(R > 0 && R < 1)) R = 0.75;
    p.FeedDose = (1 - R) * p.ConcDose;
    // Product 0 has no minimum. Example: with R = 0.75, a minimum of 2 mg/L and a worked feed dose
    // of 1.5, the feed dose becomes 2 and the concentrate dose 2 / 0.25 = 8.
    if (idx != 0 && ValidProduct(idx)) {
        const double minimum = ProductWorkList[idx].MinimumDose;
        if (p.FeedDose < minimum) {
            p.FeedDose = minimum;
            p.ConcDose = minimum * (1 / (1 - R));
        }
    }
    // A design the program cannot judge gets no dose at all: the product is not fit and the
    // record keeps none. A dose beyond any a project keeps (a limit next to zero, a ratio at
    // the database's limit) would also make every Save refuse.
    LastJudgement = JudgeDesign(true, MassBalanceDerated, p.ConcIons, p.ConcDose, p.FeedDose);
    if (!LastJudgement.Judged()) {
        ProductOK = false;
        p.ConcDose = p.FeedDose = 0;
    }
}
