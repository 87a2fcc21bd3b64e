#pragma once
// The concentrate judged against the selected antiscale product: its saturation values, the
// product's nine limit tests and the product dose.
#include "core/water/ions.h"

#include <array>
#include <cstdint>
#include <string>

// Species order of a product's limits, the saturation results, their ratios and the warnings.
enum ScaleKind : int {
    ScaleBaSO4 = 0,
    ScaleCaSO4,
    ScaleSiO2,
    ScaleCaF2,
    ScaleSrSO4,
    ScaleLSI,
    ScaleSDSI,
    ScaleFe,
    ScaleCaPO4
};
constexpr int ScaleKindCount = 9;
using ScaleArray = std::array<double, ScaleKindCount>;

extern ScaleArray SatResult;     // the concentrate's saturation values
extern double ConcIonicStrength; // of the ion set last judged
extern bool ProductOK;           // the selected product meets all nine limits

// Why the program cannot stand behind any dose for a design, or None where it can.
enum class NoJudgement {
    None,
    NoFeed,             // nothing to judge
    MassBalanceDerated, // the balance has no solution for this feed (a negative amount)
    BeyondCorrelations, // the concentrate's ionic strength is past MaxCorrelatedIonicStrength
    SaltsBeyondWater,   // the concentrate holds more than MaxIonConcentration mg/l
    DoseBeyondKept,     // the worked-out dose is beyond what a project keeps
};
struct DesignJudgement {
    NoJudgement Reason = NoJudgement::None;
    double ConcIonicStrength = 0;
    bool Judged() const { return Reason == NoJudgement::None; }
};
// The one rule for whether the program can judge a design at all: a feed, a mass balance that
// needed no derating, a concentrate inside the range of the scaling correlations and lighter
// than its water, and doses a project keeps. The evaluation, the windows, the report, the
// graph sweeps and the recovery search all go by it.
DesignJudgement JudgeDesign(bool hasFeed, bool balanceDerated, const IonArray& concIons,
                            double concDose, double feedDose);
// What the concentrate window and the report say of a design the program cannot judge; "" for
// one it can (or that has no feed, which they say in their own words).
std::string CannotJudgeSentence(const DesignJudgement& j);
// The judgement the last product evaluation made. Where it is judged, the record's doses are
// the ones worked out for the selected product, advice or not; where it is not, the doses of
// 0 stand for no dose.
extern DesignJudgement LastJudgement;

// Below this ionic strength the Langelier index judges the concentrate, from it the
// Stiff-Davis index.
constexpr double IndexSplitIonicStrength = 0.3;
// The one rule for which index judges a water of this ionic strength: the verdict, the product
// test, the graphs and the report all ask it, so they never differ at the boundary.
inline bool JudgedBySDSI(double ionicStrength) {
    return ionicStrength >= IndexSplitIonicStrength;
}

// The one verdict on the selected product's dose that the concentrate window, the product
// window's status and the report all give: the dose is advice only where the product meets all
// its limits at the design point and both doses are numbers a project keeps. Where it is not, each
// of them says NoRecommendationText and shows no dose and no usage.
bool DoseRecommended(bool productOK, double concDose, double feedDose);
constexpr const char* NoRecommendationText = "No recommendation - check the design";
// What stands in place of a dose where there is none to show.
constexpr const char* NoDoseText = "No data";

// The nine saturation values of an ion set (mg/L) at a pH and temperature (deg C); sets
// ConcIonicStrength.
void CalcSaturations(ScaleArray& result, const IonArray& ions, double pH, double temperature);

// In the dose rule and the concentrate verdict a limit of 0 or less is not rated: no ratio,
// no adder and no warning come from it. (The limit tests stay strict: such a limit fails.)
inline bool LimitRated(double limit) {
    return limit > 0;
}

// The nine limit tests, each met only when the limit is strictly above the value; `concFe`
// is the concentrate's iron in mg/L (the iron test reads it, not the saturation value).
struct LimitTests {
    std::array<bool, ScaleKindCount> Met{};
    bool AllMet = false;
};
LimitTests TestProductLimits(const ScaleArray& limits, const ScaleArray& sat, double concFe,
                             double ionicStrength);

// The dose rule's base curve C(R), mg/L, at the recovery fraction R; never below 0.
double BaseDoseCurve(double recovery, bool seawater);

// The dose rule, pure: concentrate-referred dose (mg/L) from the saturation values, the limits,
// the concentrate's ionic strength, the recovery in percent and the product factor.
struct DoseRuleInput {
    ScaleArray Sat{};
    ScaleArray Limits{};
    double ConcIonicStrength = 0;
    double RecoveryPct = 0;
    bool Seawater = false;
    double ProductRatio = 0;
    double BaseSI = 0.65;
    double SIIncrement = 0.03;
};
double DoseRule(const DoseRuleInput& in);

// Evaluates product idx against the concentrate of the project record, selects it and sets
// its concentrate and feed doses (the feed dose never below the product's minimum dose). A
// design it cannot judge (JudgeDesign) leaves the product not fit and both doses 0.
void EvaluateProduct(int16_t idx);

// The concentrate-referred dose of product idx at the working recovery; changes nothing.
double CalcProductDose(int16_t idx);
