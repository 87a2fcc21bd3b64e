#include "core/design/day_tank.h"

#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/units.h"
#include "tests/core/design/design_fixture.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double Rel = 1e-6;

void ExpectNear(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * Rel + 1e-12) << what;
}

class DayTank : public testing::Test {
  protected:
    void SetUp() override {
        Projects[0].SysRecoveryPct = 75;
        DoseValues = DoseValueSet{};
        LastDoseValues = DoseValueSet{};
        DoseProductSG = 1.155;
        DayTankSG = 0;
        DayTankSGResult = 0;
    }
    // The calculator's way: take the copy, store the new value, recalculate.
    template <class F> void Change(int16_t field, F&& store) {
        LastDoseValues = DoseValues;
        store(DoseValues);
        UpdateDoseCalc(field);
    }
    // A design: feed 0.01 m3/s at 3 mg/l, product fully active, diluted to 10 % in 1 m3.
    void WorkedDesign() {
        DoseValues.Flow = 0.01;
        DoseValues.ActiveFraction = 1.0;
        DoseValues.DayTankFraction = 0.1;
        DoseValues.TankVolume = 1.0;
        Change(DoseInputFeedPpm, [](DoseValueSet& v) { v.FeedPpm = 3; });
    }
};

// 0.01 m3/s x 86,400 s x 3 g/m3 = 2,592 g = 2.592 kg of product a day.
constexpr double WorkedProductPerDay = 2.592;
// The solution's gravity: 1 / (1 - 0.1 (1 - 1/1.155)).
constexpr double WorkedGravity = 1.0136025;
} // namespace

TEST_F(DayTank, FeedDoseGivesConcentrateDoseAndProductPerDay) {
    WorkedDesign();
    ExpectNear(DoseValues.ConcPpm, 12, "3 mg/l at 75 %");
    ExpectNear(DoseValues.ProductPerDay, WorkedProductPerDay, "product a day");

    // With half-strength product twice the mass is delivered.
    Change(DoseInputActiveFraction, [](DoseValueSet& v) { v.ActiveFraction = 0.5; });
    ExpectNear(DoseValues.ProductPerDay, 2 * WorkedProductPerDay, "half active");

    // An unset recovery counts as 75 %.
    Projects[0].SysRecoveryPct = 0;
    Change(DoseInputFeedPpm, [](DoseValueSet& v) { v.FeedPpm = 2; });
    ExpectNear(DoseValues.ConcPpm, 8, "2 mg/l, no recovery set");
    Projects[0].SysRecoveryPct = 50;
    Change(DoseInputFeedPpm, [](DoseValueSet& v) { v.FeedPpm = 2; });
    ExpectNear(DoseValues.ConcPpm, 4, "2 mg/l at 50 %");
}

TEST_F(DayTank, DilutedTankSettlesAtItsGravity) {
    WorkedDesign();
    ExpectNear(DayTankSGResult, WorkedGravity, "gravity");
    EXPECT_NEAR(DayTankSG, 1.01360, 5e-6);
    ExpectNear(DoseValues.ChemMass, 101.36028, "kg of product");
    EXPECT_NEAR(DoseValues.ChemVolume, 0.08776, 5e-6);
    EXPECT_NEAR(DoseValues.WaterVolume, 0.91224, 5e-6);
    // 2.592 kg/day of active at 10 % in a solution of that gravity, per second:
    const double pump = WorkedProductPerDay * 1.0 / 1000 / 0.1 / 86400 / WorkedGravity;
    EXPECT_NEAR(DoseValues.PumpRate, pump, pump * 1e-5);
    EXPECT_NEAR(DoseValues.TankDays, 1.0 / (pump * 86400), 1e-4);
    EXPECT_NEAR(DoseValues.TankDays, 39.105, 1e-3);
}

TEST_F(DayTank, UndilutedProductFillsTheTank) {
    DoseValues.Flow = 0.01;
    DoseValues.ActiveFraction = 0.4;
    DoseValues.DayTankFraction = 0.4;
    DoseValues.TankVolume = 2.0;
    Change(DoseInputFeedPpm, [](DoseValueSet& v) { v.FeedPpm = 3; });
    EXPECT_EQ(DoseValues.WaterVolume, 0);
    EXPECT_EQ(DayTankSGResult, 1.155);
    ExpectNear(DoseValues.ChemVolume, 2.0, "product volume = tank volume");
    ExpectNear(DoseValues.ChemMass, 2.0 * 1.155 * 1000, "kg in the tank");
}

TEST_F(DayTank, PumpRateChangesTheDilution) {
    WorkedDesign();
    const double pump = DoseValues.PumpRate;
    Change(DoseInputPumpRate, [&](DoseValueSet& v) { v.PumpRate = 2 * pump; });
    ExpectNear(DoseValues.DayTankFraction, 0.05, "twice the rate, half the strength");
    ExpectNear(DoseValues.ProductPerDay, WorkedProductPerDay, "same product a day");
    // The rate is derived again from the new solution's gravity: a little above twice.
    const double gravity = 1 / (1 - 0.05 * (1 - 1 / 1.155));
    EXPECT_NEAR(DoseValues.PumpRate, WorkedProductPerDay / 1000 / 0.05 / 86400 / gravity, 1e-12);
    EXPECT_GT(DoseValues.PumpRate, 2 * pump);

    // Bounded: never below 1 %, never above the product's own strength.
    Change(DoseInputPumpRate, [](DoseValueSet& v) { v.PumpRate *= 100; });
    ExpectNear(DoseValues.DayTankFraction, 0.01, "lower bound");
    Change(DoseInputPumpRate, [](DoseValueSet& v) { v.PumpRate /= 1000; });
    ExpectNear(DoseValues.DayTankFraction, 1.0, "upper bound");
    EXPECT_EQ(DoseValues.WaterVolume, 0);
}

TEST_F(DayTank, DaysScaleTheTankAndAreDerivedAgain) {
    WorkedDesign();
    const double days = DoseValues.TankDays;
    Change(DoseInputTankDays, [&](DoseValueSet& v) { v.TankDays = 2 * days; });
    ExpectNear(DoseValues.TankVolume, 2.0, "twice the days, twice the tank");
    ExpectNear(DoseValues.TankDays, 2 * days, "days from the new volume");
    ExpectNear(DoseValues.ChemMass, 2 * 101.36028, "twice the product");

    // A tank fraction above the product's strength is held at it.
    Change(DoseInputDayTankFraction, [](DoseValueSet& v) { v.DayTankFraction = 1.5; });
    EXPECT_EQ(DoseValues.DayTankFraction, 1.0);
}

TEST_F(DayTank, ConcentrateDoseScalesProductPerDay) {
    WorkedDesign();
    Change(DoseInputConcPpm, [](DoseValueSet& v) { v.ConcPpm = 8; });
    ExpectNear(DoseValues.FeedPpm, 2, "8 mg/l at 75 %");
    ExpectNear(DoseValues.ProductPerDay, WorkedProductPerDay * 2 / 3, "scaled by 2/3");
}

// A day-tank fraction above the product's own is held to it whichever input changed: the
// tank never needs negative water or more product than it holds.
TEST_F(DayTank, DayTankFractionNeverExceedsTheActiveFraction) {
    for (int16_t field = DoseInputFeedPpm; field <= DoseInputActiveFraction; ++field) {
        SCOPED_TRACE(field);
        WorkedDesign();
        Change(DoseInputActiveFraction, [](DoseValueSet& v) { v.ActiveFraction = 0.3; });
        Change(field, [](DoseValueSet& v) { v.DayTankFraction = 0.5; });
        EXPECT_DOUBLE_EQ(DoseValues.DayTankFraction, 0.3);
        EXPECT_GE(DoseValues.WaterVolume, 0);
        ExpectNear(DoseValues.ChemVolume, 1.0, "undiluted product fills the tank");
    }
}

TEST_F(DayTank, NegativeEntryRestoresEveryValue) {
    WorkedDesign();
    const DoseValueSet before = DoseValues;
    for (int16_t field = DoseInputFeedPpm; field <= DoseInputActiveFraction; ++field) {
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        LastDoseValues = DoseValues;
        DoseValues.ChemMass = 999; // stale work of the box reader is undone too
        switch (field) {
        case DoseInputFeedPpm:
            DoseValues.FeedPpm = -1;
            break;
        case DoseInputConcPpm:
            DoseValues.ConcPpm = -1;
            break;
        case DoseInputFlow:
            DoseValues.Flow = -1;
            break;
        case DoseInputPumpRate:
            DoseValues.PumpRate = -1;
            break;
        case DoseInputTankDays:
            DoseValues.TankDays = -1;
            break;
        case DoseInputTankVolume:
            DoseValues.TankVolume = -1;
            break;
        case DoseInputDayTankFraction:
            DoseValues.DayTankFraction = -1;
            break;
        case DoseInputActiveFraction:
            DoseValues.ActiveFraction = -1;
            break;
        }
        UpdateDoseCalc(field);
        ASSERT_EQ(messages.shown().size(), 1u) << field;
        EXPECT_EQ(messages.shown()[0].title, "HYX Tarnvel");
        EXPECT_EQ(messages.shown()[0].text,
                  "Negative or zero values not allowed, resetting to last values.");
        EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OK);
        EXPECT_EQ(messages.shown()[0].icon, MsgIcon::None);
        EXPECT_EQ(DoseValues.ChemMass, before.ChemMass) << field;
        EXPECT_EQ(DoseValues.FeedPpm, before.FeedPpm) << field;
        EXPECT_EQ(DoseValues.TankVolume, before.TankVolume) << field;
        EXPECT_EQ(DoseValues.ActiveFraction, before.ActiveFraction) << field;
    }
}

// Values of 0 that would leave a ratio undefined give numbers, never NaN or infinities.
TEST_F(DayTank, ZeroesGiveNumbers) {
    auto finite = [] {
        const DoseValueSet& v = DoseValues;
        for (double x :
             {v.FeedPpm, v.ConcPpm, v.Flow, v.PumpRate, v.TankDays, v.TankVolume, v.ActiveFraction,
              v.DayTankFraction, v.ProductPerDay, v.WaterVolume, v.ChemMass, v.ChemVolume})
            if (!std::isfinite(x)) return false;
        return std::isfinite(DayTankSGResult);
    };
    // From a last feed dose of 0 the product a day is worked out afresh.
    DoseValues.Flow = 0.01;
    DoseValues.ActiveFraction = 1.0;
    DoseValues.DayTankFraction = 0.1;
    DoseValues.TankVolume = 1.0;
    Change(DoseInputConcPpm, [](DoseValueSet& v) { v.ConcPpm = 12; });
    ExpectNear(DoseValues.FeedPpm, 3, "feed dose");
    ExpectNear(DoseValues.ProductPerDay, WorkedProductPerDay, "from the formula");
    EXPECT_TRUE(finite());

    // From 0 days the tank is what the pump empties in the days entered.
    DoseValues.TankDays = 0;
    const double pump = DoseValues.PumpRate;
    Change(DoseInputTankDays, [](DoseValueSet& v) { v.TankDays = 10; });
    ExpectNear(DoseValues.TankVolume, 10 * pump * 86400, "volume for ten days");
    ExpectNear(DoseValues.TankDays, 10, "ten days");

    // A pump rate of 0 keeps the dilution.
    Change(DoseInputPumpRate, [](DoseValueSet& v) { v.PumpRate = 0; });
    ExpectNear(DoseValues.DayTankFraction, 0.1, "dilution kept");
    EXPECT_TRUE(finite());

    // Fractions of 0 and an empty tank give no make-up, and no nonsense.
    Change(DoseInputActiveFraction, [](DoseValueSet& v) { v.ActiveFraction = 0; });
    EXPECT_TRUE(finite());
    EXPECT_EQ(DoseValues.ProductPerDay, 0);
    EXPECT_EQ(DoseValues.PumpRate, 0);
    Change(DoseInputActiveFraction, [](DoseValueSet& v) { v.ActiveFraction = 1; });
    Change(DoseInputDayTankFraction, [](DoseValueSet& v) { v.DayTankFraction = 0.1; });
    Change(DoseInputTankVolume, [](DoseValueSet& v) { v.TankVolume = 0; });
    EXPECT_TRUE(finite());
    EXPECT_EQ(DoseValues.ChemMass, 0);
    EXPECT_EQ(DoseValues.TankDays, 0);
    ExpectNear(DoseValues.PumpRate, WorkedProductPerDay / 1000 / 0.1 / 86400 / WorkedGravity,
               "the pump rate needs no tank");

    // A recovery of 100 % has no concentrate to refer the dose to.
    Projects[0].SysRecoveryPct = 100;
    const double conc = DoseValues.ConcPpm;
    Change(DoseInputFeedPpm, [](DoseValueSet& v) { v.FeedPpm = 5; });
    EXPECT_EQ(DoseValues.ConcPpm, conc);
    EXPECT_TRUE(finite());
}

TEST_F(DayTank, LightProductStillSettles) {
    // Below half the gravity of water the iteration runs away; the fixed point holds.
    DoseProductSG = 0.3;
    DoseValues.Flow = 0.01;
    DoseValues.ActiveFraction = 1.0;
    DoseValues.DayTankFraction = 0.6;
    DoseValues.TankVolume = 1.0;
    Change(DoseInputFeedPpm, [](DoseValueSet& v) { v.FeedPpm = 3; });
    const double s = 1 / (1 - 0.6 * (1 - 1 / 0.3));
    ExpectNear(DayTankSGResult, s, "fixed point");
    ExpectNear(DoseValues.ChemVolume, s * 0.6 / 0.3, "product volume");
    ExpectNear(DoseValues.WaterVolume, 1 - s * 0.6 / 0.3, "water volume");
}

namespace {
// The day tank a project stores, worked out from its design alone.
class ProjectDayTank : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        ProductWork& product = ProductWorkList[1];
        product.Name = " Fenwick X ";
        product.ActiveFraction = 1.0;
        product.SpecificGravity = 1.155;
        ProjectData& p = Projects[0];
        p.ProductIndex = 1;
        p.FeedDose = 3;
        p.FeedFlow = 0.01;
        p.SysRecoveryPct = 75;
        p.DayTanks[0].Volume = 1;
        p.DayTanks[0].ActiveFraction = 0.1;
        VolumeUnit = 2; // m^3
        MassUnit = 0;   // kg
        // The calculator's values of this run, which the project's tank never reads or changes.
        DoseValues = DoseValueSet{};
        DoseValues.FeedPpm = 7;
        DoseValues.TankVolume = 5;
        session = DoseValues;
        DayTankSG = 1.3;
        NoDesignDose = false;
    }
    void TearDown() override { InitUnits(); }
    DoseValueSet session;
};

// A concentrate past the range of the scaling correlations: ionic strength about 2.2.
IonArray BrineBeyondTheCorrelations() {
    IonArray ions{};
    ions[IonNa] = 50000;
    ions[IonCl] = 77000;
    return ions;
}
} // namespace

// The worked design above, from the record: the same values the calculator gives.
TEST_F(ProjectDayTank, WorkedOutFromTheRecord) {
    const DayTankSheet sheet = ProjectDayTankSheet(Projects[0]);
    const DoseValueSet& v = sheet.Values;
    EXPECT_EQ(sheet.ProductName, "Fenwick X");
    EXPECT_TRUE(sheet.HasDose);
    EXPECT_EQ(sheet.VolumeUnit, 2);
    EXPECT_EQ(sheet.MassUnit, 0);
    EXPECT_EQ(sheet.PumpFlowUnit, 13); // m3/hr with m^3
    ExpectNear(v.FeedPpm, 3, "feed dose");
    ExpectNear(v.ConcPpm, 12, "concentrate dose at 75 %");
    ExpectNear(v.Flow, 0.01, "flow");
    ExpectNear(v.ProductPerDay, WorkedProductPerDay, "product a day");
    ExpectNear(v.TankVolume, 1, "tank");
    ExpectNear(v.DayTankFraction, 0.1, "day-tank fraction");
    EXPECT_NEAR(v.ChemMass, WorkedGravity * 100, 1e-3) << "product in the tank, kg";
    EXPECT_NEAR(v.ChemVolume, WorkedGravity * 0.1 / 1.155, 1e-6) << "product volume";
    EXPECT_NEAR(v.WaterVolume, 1 - WorkedGravity * 0.1 / 1.155, 1e-6) << "water";
    // 2.592 kg a day of product is 25.92 kg of solution, 25.92 / 1013.6 m3 a day.
    const double pumpPerDay = WorkedProductPerDay / 0.1 / 1000 / WorkedGravity;
    EXPECT_NEAR(v.PumpRate * 86400, pumpPerDay, pumpPerDay * 1e-5) << "pump";
    EXPECT_NEAR(v.TankDays, 1 / pumpPerDay, 1e-5 / pumpPerDay) << "days";
    EXPECT_EQ(DoseValues, session);
    EXPECT_EQ(DayTankSG, 1.3);
}

TEST_F(ProjectDayTank, WhatTheRecordLacksIsNotMadeUp) {
    struct Case {
        const char* name;
        void (*change)();
        bool hasDose;
        const char* product;
        double fraction, water;
    };
    const double water = 1 - WorkedGravity * 0.1 / 1.155;
    const Case cases[] = {
        {"judged", [] {}, true, "Fenwick X", 0.1, water},
        {"cannot be judged",
         [] {
             LastJudgement.Reason = NoJudgement::BeyondCorrelations;
             Projects[0].FeedDose = 0;
         },
         false, "Fenwick X", 0.1, water},
        {"opened, not yet recalculated, past the correlations",
         [] {
             LastJudgement = DesignJudgement{NoJudgement::NoFeed};
             Projects[0].ConcIons = BrineBeyondTheCorrelations();
             Projects[0].FeedDose = 0;
         },
         false, "Fenwick X", 0.1, water},
        {"no product", [] { Projects[0].ProductIndex = 0; }, false, "", 0, 0},
        {"product gone from the list", [] { Projects[0].ProductIndex = 4; }, false, "", 0, 0},
        // A stored fraction above the product's own is the product undiluted.
        {"day tank above the product",
         [] {
             ProductWorkList[1].ActiveFraction = 0.5;
             Projects[0].DayTanks[0].ActiveFraction = 0.8;
         },
         true, "Fenwick X", 0.5, 0},
        {"no tank stored", [] { Projects[0].DayTanks[0] = DayTankInfo{}; }, true, "Fenwick X", 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.change();
        const DayTankSheet sheet = ProjectDayTankSheet(Projects[0]);
        const DoseValueSet& v = sheet.Values;
        EXPECT_EQ(sheet.HasDose, c.hasDose);
        EXPECT_EQ(sheet.ProductName, c.product);
        EXPECT_NEAR(v.DayTankFraction, c.fraction, 1e-12);
        EXPECT_NEAR(v.WaterVolume, c.water, 1e-6);
        if (!c.hasDose) {
            EXPECT_EQ(v.FeedPpm, 0);
            EXPECT_EQ(v.ProductPerDay, 0);
            EXPECT_EQ(v.PumpRate, 0);
            EXPECT_EQ(v.TankDays, 0);
        }
        EXPECT_TRUE(std::isfinite(v.PumpRate) && std::isfinite(v.TankDays));
        EXPECT_EQ(DoseValues, session);
    }
}

// The program's units, as the calculator takes them when it opens; a row outside the
// calculator's options takes the first.
TEST_F(ProjectDayTank, InTheProgramsUnits) {
    struct Case {
        int16_t volume, mass, pump;
    };
    for (const Case& c :
         {Case{0, 1, 11}, Case{1, 3, 5}, Case{3, 2, 7}, Case{4, 0, 15}, Case{7, 9, 11}}) {
        VolumeUnit = c.volume;
        MassUnit = c.mass;
        const DayTankSheet sheet = ProjectDayTankSheet(Projects[0]);
        EXPECT_EQ(sheet.VolumeUnit, c.volume < 5 ? c.volume : 0) << c.volume;
        EXPECT_EQ(sheet.MassUnit, c.mass < 4 ? c.mass : 0) << c.mass;
        EXPECT_EQ(sheet.PumpFlowUnit, c.pump) << c.volume;
    }
}
