#include "core/design/day_tank.h"

#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"

#include <algorithm>
#include <cmath>

DoseValueSet DoseValues;
DoseValueSet LastDoseValues;
double DoseProductSG = 0;
double DayTankSG = 0;
double DayTankSGResult = 0;
std::string DoseProductName;
int16_t PumpFlowUnit = 0;
int16_t DoseVolumeUnit = 0;
int16_t DoseMassUnit = 0;
bool NoDesignDose = false;

namespace {
constexpr double SecondsPerDay = 1440 * 60;
constexpr double GravityTolerance = 0.00001;
// The iteration shrinks its error by (f/a)(1 - 1/g) a pass; past this many passes (a product
// lighter than half of water) the fixed point is taken directly.
constexpr int MaxGravityPasses = 200;
constexpr double ProductGravity = 1.155; // a product without its own gravity

void CalcProductPerDay(DoseValueSet& v) {
    v.ProductPerDay =
        v.ActiveFraction > 0 ? v.Flow * SecondsPerDay * v.FeedPpm / 1000 / v.ActiveFraction : 0;
}

struct TankMakeUp {
    double Active = 0;  // t of active substance
    double Product = 0; // m3 of product as delivered
    double Water = 0;   // m3 of water
    double Total = 0;   // t of solution
    double Gravity = 0; // of the solution
};

// The gravity the iteration settles at: 1 / (1 - (f/a)(1 - 1/g)).
double FixedPointGravity(double a, double f, double g) {
    return 1 / (1 - f / a * (1 - 1 / g));
}

// One pass of the make-up at the assumed gravity s.
TankMakeUp MakeUpAt(double s, double V, double a, double f, double g) {
    TankMakeUp m;
    m.Active = s * V * f;
    m.Product = m.Active / a / g;
    m.Water = V - m.Product;
    const double productWater = m.Active / a - m.Active;
    m.Total = m.Active + productWater + m.Water;
    m.Gravity = m.Total / V;
    return m;
}
} // namespace

void RestoreLastDoseValues() {
    ShowBox("HYX Tarnvel", "Negative or zero values not allowed, resetting to last values.",
            MsgButtons::OK, MsgIcon::None);
    DoseValues = LastDoseValues;
}

void UpdateDoseCalc(int16_t field) {
    DoseValueSet& v = DoseValues;
    const DoseValueSet& last = LastDoseValues;
    DayTankSG = DoseProductSG * v.DayTankFraction + (1 - v.DayTankFraction);
    double R = Projects[0].SysRecoveryPct / 100;
    if (R == 0) R = 0.75;

    bool productPerDay = false; // step 4 before the tank
    switch (field) {
    case DoseInputFeedPpm:
        if (v.FeedPpm < 0) return RestoreLastDoseValues();
        if (R < 1) v.ConcPpm = v.FeedPpm * 1 / (1 - R);
        productPerDay = true;
        break;
    case DoseInputConcPpm:
        if (v.ConcPpm < 0) return RestoreLastDoseValues();
        v.FeedPpm = (1 - R) * v.ConcPpm;
        // Scaled with the dose; from a last dose of 0 there is nothing to scale.
        if (last.FeedPpm != 0)
            v.ProductPerDay = v.ProductPerDay * (v.FeedPpm / last.FeedPpm);
        else
            CalcProductPerDay(v);
        break;
    case DoseInputFlow:
        if (v.Flow < 0) return RestoreLastDoseValues();
        productPerDay = true;
        break;
    case DoseInputPumpRate:
        if (v.PumpRate < 0) return RestoreLastDoseValues();
        // The solution is diluted in inverse proportion to the pump rate; without a rate on
        // either side there is no proportion and the fraction stays.
        if (v.PumpRate > 0 && last.PumpRate > 0)
            v.DayTankFraction = v.DayTankFraction / (v.PumpRate / last.PumpRate);
        if (v.DayTankFraction >= v.ActiveFraction)
            v.DayTankFraction = v.ActiveFraction;
        else if (v.DayTankFraction <= 0.01)
            v.DayTankFraction = 0.01;
        break;
    case DoseInputTankDays:
        if (v.TankDays < 0) return RestoreLastDoseValues();
        if (last.TankDays != 0)
            v.TankVolume = v.TankVolume * (v.TankDays / last.TankDays);
        else if (v.PumpRate > 0) // from no days at all: the volume the pump empties in them
            v.TankVolume = v.TankDays * v.PumpRate * SecondsPerDay;
        break;
    case DoseInputTankVolume:
        if (v.TankVolume < 0) return RestoreLastDoseValues();
        break;
    case DoseInputDayTankFraction:
        if (v.DayTankFraction < 0) return RestoreLastDoseValues();
        if (v.DayTankFraction > v.ActiveFraction) v.DayTankFraction = v.ActiveFraction;
        break;
    case DoseInputActiveFraction:
        if (v.ActiveFraction < 0) return RestoreLastDoseValues();
        if (v.ActiveFraction < v.DayTankFraction) v.DayTankFraction = v.ActiveFraction;
        productPerDay = true;
        break;
    default:
        break;
    }
    // The day tank is the product diluted: it never holds more active than the product does,
    // whichever input changed (a day-tank entry may still be waiting when another one is made).
    if (v.DayTankFraction > v.ActiveFraction) v.DayTankFraction = v.ActiveFraction;
    if (productPerDay) CalcProductPerDay(v);
    CalcDayTank();
}

namespace {
// The tank make-up, pump rate and days of `v` for a product of gravity g; `solutionSG` is the
// starting value of the solution's gravity and receives the one found. False (and no make-up)
// without a fraction or a gravity.
bool CalcDayTankOf(DoseValueSet& v, double g, double& solutionSG) {
    const double V = v.TankVolume;
    const double a = v.ActiveFraction;
    const double f = v.DayTankFraction;
    // Without a fraction or a product gravity there is nothing to compute.
    if (!(a > 0 && f > 0 && g > 0)) {
        v.ChemVolume = 0;
        v.ChemMass = 0;
        v.WaterVolume = 0;
        v.PumpRate = 0;
        v.TankDays = 0;
        return false;
    }

    TankMakeUp m;
    if (a == f) {
        m.Gravity = g;
        m.Active = g * V * f;
        m.Product = m.Active / a / g;
        m.Water = 0;
    } else if (!(V > 0)) {
        // No tank to make up; the solution's gravity, and with it the pump rate, still stand.
        m.Gravity = FixedPointGravity(a, f, g);
    } else {
        double s = solutionSG;
        double d = 1.0;
        int passes = 0;
        while (std::fabs(d) > GravityTolerance && passes < MaxGravityPasses) {
            m = MakeUpAt(s, V, a, f, g);
            d = s * V - m.Total;
            s = m.Gravity;
            ++passes;
        }
        if (!(std::fabs(d) <= GravityTolerance))
            m = MakeUpAt(FixedPointGravity(a, f, g), V, a, f, g);
    }
    v.ChemVolume = m.Product;
    v.ChemMass = m.Active * 1000 / a;
    v.WaterVolume = m.Water;
    solutionSG = m.Gravity;

    v.PumpRate = v.ProductPerDay * a / 1000 / f / 1440 / 60 / m.Gravity;
    v.TankDays = v.PumpRate == 0 ? 0 : V / (v.PumpRate * SecondsPerDay);
    return true;
}
} // namespace

void CalcDayTank() {
    if (CalcDayTankOf(DoseValues, DoseProductSG, DayTankSG)) DayTankSGResult = DayTankSG;
}

int16_t PumpUnitFor(int16_t volumeUnit) {
    switch (volumeUnit) {
    case 1:
        return 5; // Gal/hr
    case 2:
        return 13; // m3/hr
    case 3:
        return 7; // Bbl/hr
    case 4:
        return 15; // ml/min
    default:
        return 11; // Liter/hr
    }
}

bool DesignDoseStands(const ProjectData& p) {
    if (!CannotJudgeSentence(LastJudgement).empty()) return false;
    const DesignJudgement record =
        JudgeDesign(true, MassBalanceDerated, p.ConcIons, p.ConcDose, p.FeedDose);
    return CannotJudgeSentence(record).empty();
}

DayTankSheet DoseCalcSheet() {
    DayTankSheet sheet;
    sheet.ProductName = DoseProductName;
    sheet.Values = DoseValues;
    sheet.HasDose = !NoDesignDose;
    sheet.PumpFlowUnit = PumpFlowUnit;
    sheet.VolumeUnit = DoseVolumeUnit;
    sheet.MassUnit = DoseMassUnit;
    return sheet;
}

DayTankSheet ProjectDayTankSheet(const ProjectData& p) {
    DayTankSheet sheet;
    // The units the calculator takes when it opens: the program's, the first row for one
    // outside its tables.
    sheet.MassUnit = MassUnit >= 0 && MassUnit < 4 ? MassUnit : 0;
    sheet.VolumeUnit = VolumeUnit >= 0 && VolumeUnit < 5 ? VolumeUnit : 0;
    sheet.PumpFlowUnit = PumpUnitFor(sheet.VolumeUnit);

    DoseValueSet& v = sheet.Values;
    v.Flow = p.FeedFlow;
    double gravity = 0;
    const int count = std::min<int>(ProductWorkCount, static_cast<int>(ProductWorkList.size()) - 1);
    const bool product = p.ProductIndex > 0 && p.ProductIndex <= count;
    if (product) {
        const ProductWork& w = ProductWorkList[p.ProductIndex];
        sheet.ProductName = Trim(w.Name);
        v.ActiveFraction = w.ActiveFraction;
        gravity = w.SpecificGravity > 0 ? w.SpecificGravity : ProductGravity;
    }
    // Without a product the design doses none.
    sheet.HasDose = product && DesignDoseStands(p);
    v.FeedPpm = sheet.HasDose ? p.FeedDose : 0;
    double R = p.SysRecoveryPct / 100;
    if (R == 0) R = 0.75;
    if (R < 1) v.ConcPpm = v.FeedPpm / (1 - R);
    CalcProductPerDay(v);

    if (p.DayTanks[0].Volume > 0) v.TankVolume = p.DayTanks[0].Volume;
    if (p.DayTanks[0].ActiveFraction > 0)
        v.DayTankFraction = std::min(p.DayTanks[0].ActiveFraction, v.ActiveFraction);
    double solution = gravity * v.DayTankFraction + (1 - v.DayTankFraction);
    CalcDayTankOf(v, gravity, solution);
    return sheet;
}
