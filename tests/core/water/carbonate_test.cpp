/*
 * Checks the carbonate chemistry routines against fixed expected numbers. These cover dissociation
 * constants from temperature and ionic strength, splitting bicarbonate into CO2 and CO3 at a pH,
 * re-speciation at constant total carbonate, recovering pH from the carbonate species, ionic
 * strength, meq and TDS conversion, and ion balancing. The pH tests also check that
 * CalcPHFromCarbonate rewrites the HCO3, CO2 and CO3 entries of the array it is given. On refused
 * input it must return 7 and leave that array as it was.
 */
#include "core/water/carbonate.h"
#include "core/water/streams.h"
#include "core/water/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Expected values below were worked out independently from the formulas (python).
#define EXPECT_REL(actual, expected, rel)                                                          \
    EXPECT_NEAR((actual), (expected), std::fabs(expected) * (rel) + 1e-300)

class Carbonate : public testing::Test {
  protected:
    // Re-runs the unit, ion and stream initialisers before every test, in this order, so the ion
    // tables are filled before any routine reads them and stream 6, written by a later test,
    // starts from the InitStreams state.
    void SetUp() override {
        InitUnits();
        InitIons();
        InitStreams();
    }
};

// A fresh water: Ca 80, Mg 24, Na 115, HCO3 244, Cl 142, SO4 96, SiO2 20 mg/l.
IonArray freshWater() {
    // Value-initialised, so every ion not listed here, including CO2 and CO3, is zero; that zero
    // CO2 is what sends the CO3-branch test below down its branch.
    IonArray c{};
    c[IonCa] = 80;
    c[IonMg] = 24;
    c[IonNa] = 115;
    c[IonHCO3] = 244;
    c[IonCl] = 142;
    c[IonSO4] = 96;
    c[IonSiO2] = 20;
    return c;
}
} // namespace

TEST_F(Carbonate, DissociationConstantsAtTwoTemperaturesAndStrengths) {
    struct Case {
        double T, I, pK1, pK2;
    };
    // The 10 deg C rows write the expected pK as a line in 283, the temperature plus 273, and the
    // I 0.01 row subtracts a strength term from the 25 deg C values.
    const Case cases[] = {
        {25, 0, 6.3594, 10.3582},
        {25, 0.01, 6.3594 - 0.05 / 1.14, 10.3582 - 0.2 / 1.14},
        {10, 0, 8.4454 - 0.007 * 283, 13.368 - 0.0101 * 283},
        {10, 0.25, 6.317341176470587, 9.921464705882354},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T=" << c.T << " I=" << c.I);
        CarbonateConstants k = CalcCarbonateConstants(c.T, c.I);
        EXPECT_NEAR(k.pK1, c.pK1, 1e-10);
        EXPECT_NEAR(k.pK2, c.pK2, 1e-10);
        // K1 and K2 are around 1e-7 and 1e-11, so they are compared relatively; the macro's 1e-300
        // floor lets a zero expectation still pass.
        EXPECT_REL(k.K1, std::pow(10.0, -c.pK1), 1e-12);
        EXPECT_REL(k.K2, std::pow(10.0, -c.pK2), 1e-12);
    }
}

TEST_F(Carbonate, SplitFromBicarbonate) {
    struct Case {
        double I, T, pH, HCO3, CO2, CO3;
    };
    const Case cases[] = {
        {0.01, 25, 7.5, 200, 9.440970309661706, 0.40840513496728315},
        {0.05, 15, 8.6, 150, 0.6008826330478607, 4.469978457608697},
        {0.05, 15, 3.0, 0, 0, 0}, // no bicarbonate: nothing whatever the pH
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pH);
        CarbonateSpecies s = CalcCarbonateFromHCO3(c.I, c.T, c.pH, c.HCO3);
        // The bicarbonate passed in comes back exactly; only CO2 and CO3 are derived from it.
        EXPECT_EQ(s.HCO3, c.HCO3);
        EXPECT_REL(s.CO2, c.CO2, 1e-6);
        EXPECT_REL(s.CO3, c.CO3, 1e-6);
    }
}

TEST_F(Carbonate, SpeciationKeepsTotalCarbonate) {
    // The braces fill HCO3, CO2 and CO3 in that order (200, 5, 3 mg/l); at pH 6 most of the
    // carbonate moves into CO2.
    CarbonateSpecies s = SpeciateCarbonate(0.01, 6.0, {200, 5, 3}, 25);
    EXPECT_REL(s.HCO3, 68.44050679058388, 1e-6);
    EXPECT_REL(s.CO2, 102.16446214177444, 1e-6);
    EXPECT_REL(s.CO3, 0.004419512992978194, 1e-6);
    // Total carbonate in mmol/l before speciation: 200 / 61.01 + 3 / 60.01 + 5 / 44.04, about
    // 3.278 + 0.050 + 0.114 = 3.442, which the re-speciated result must match to 1e-12.
    double before = 200 / 61.01 + 3 / 60.01 + 5 / 44.04;
    EXPECT_REL(s.HCO3 / 61.01 + s.CO3 / 60.01 + s.CO2 / 44.04, before, 1e-12);
}

TEST_F(Carbonate, PHRoundTripThroughTheCO2Branch) {
    IonArray c = freshWater();
    // Passing 17, the CO2 index, makes every ion up to and including CO2 count toward the ionic
    // strength.
    double I = CalcIonicStrength(c, 17);
    EXPECT_REL(I, 0.014469249520982563, 1e-9);
    CarbonateSpecies s = CalcCarbonateFromHCO3(I, 25, 7.5, c[IonHCO3]);
    EXPECT_REL(s.CO2, 11.317764675645778, 1e-6);
    EXPECT_REL(s.CO3, 0.534458804824415, 1e-6);
    c[IonCO2] = s.CO2;
    c[IonCO3] = s.CO3;

    // The array is passed by reference and its carbonate entries are rewritten, so the checks
    // below read the rewritten values.
    double pH = CalcPHFromCarbonate(c, 25);
    EXPECT_NEAR(pH, 7.5, 1e-4);
    EXPECT_NEAR(pH, 7.499972893102051, 1e-8);
    EXPECT_NEAR(c[IonHCO3], 244, 244 * 1e-4);
    // CO2 is rewritten with 44.0 per mmol instead of the table's 44.04.
    EXPECT_REL(c[IonCO2], 11.307480722187728, 1e-6);
    EXPECT_REL(c[IonCO3], 0.5344696031461507, 1e-6);
}

TEST_F(Carbonate, PHFromCarbonateWithoutCO2TakesTheCO3Branch) {
    IonArray c = freshWater();
    c[IonCO3] = 0.534458804824415;
    // HCO3 comes back at about 229 rather than 244, and CO2 is created from zero, so the CO3
    // branch rewrites all three species.
    double pH = CalcPHFromCarbonate(c, 25);
    EXPECT_NEAR(pH, 7.499891572408203, 1e-8);
    EXPECT_REL(c[IonHCO3], 229.29597468182294, 1e-6);
    EXPECT_REL(c[IonCO3], 0.5021673406051032, 1e-6);
    EXPECT_REL(c[IonCO2], 10.628058858550709, 1e-6);
}

// A high-pH water: CO3 at one and a half times HCO3 in meq (6.0 against 4.0) with some CO2 still
// takes the CO2 branch, since half the carbonate meq is below the bicarbonate meq. The CO3
// branch would give pH 9.995 here.
TEST_F(Carbonate, PHFromCarbonateRichWaterWithCO2TakesTheCO2Branch) {
    IonArray c = freshWater();
    c[IonCO3] = 180;
    c[IonCO2] = 2;
    double pH = CalcPHFromCarbonate(c, 25);
    // Bicarbonate rises from 244 to about 419 mg/l as most of the 180 mg/l of CO3 is re-speciated
    // at the recovered pH of about 8.24.
    EXPECT_NEAR(pH, 8.244609356319122, 1e-8);
    EXPECT_REL(c[IonHCO3], 419.41720983702385, 1e-6);
    EXPECT_REL(c[IonCO3], 5.49784975323467, 1e-6);
    EXPECT_REL(c[IonCO2], 3.434723506355819, 1e-6);
}

TEST_F(Carbonate, PHFromCarbonateFallsBackTo7WithArrayUnchanged) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double HCO3, CO2, CO3, T;
    };
    const Case cases[] = {
        {"no bicarbonate", 0, 4, 1, 25},
        {"bicarbonate alone (no CO2, no CO3)", 244, 0, 0, 25},
        {"negative CO2, no CO3", 244, -1, 0, 25},
        {"temperature -273", 244, 10, 0.5, -273},
        {"temperature nan", 244, 10, 0.5, std::nan("")},
        {"infinite CO2", 244, inf, 0.5, 25},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        IonArray c = freshWater();
        c[IonHCO3] = k.HCO3;
        c[IonCO2] = k.CO2;
        c[IonCO3] = k.CO3;
        IonArray before = c;
        // Exactly 7.0 is the fallback value, so an exact comparison is intended.
        EXPECT_EQ(CalcPHFromCarbonate(c, k.T), 7.0);
        // A NaN never compares equal, so a NaN entry is checked with isnan rather than EXPECT_EQ.
        for (int i = 0; i < IonCount; ++i)
            if (std::isnan(before[i]))
                EXPECT_TRUE(std::isnan(c[i]));
            else
                EXPECT_EQ(c[i], before[i]) << i;
    }
}

TEST_F(Carbonate, RefusedInputNeverGivesNaN) {
    CarbonateSpecies in{200, 5, 3};
    // Temperatures at or below -273 and NaN are refused: SpeciateCarbonate hands its input back,
    // and CalcCarbonateFromHCO3 gives zero CO2 and CO3.
    for (double T : {-273.0, -300.0, std::nan("")}) {
        CarbonateSpecies s = SpeciateCarbonate(0.01, 7.0, in, T);
        EXPECT_EQ(s.HCO3, 200);
        EXPECT_EQ(s.CO2, 5);
        EXPECT_EQ(s.CO3, 3);
        CarbonateSpecies f = CalcCarbonateFromHCO3(0.01, T, 7.0, 200);
        EXPECT_EQ(f.CO2, 0);
        EXPECT_EQ(f.CO3, 0);
    }
    CarbonateSpecies negI = SpeciateCarbonate(-0.1, 7.0, in, 25);
    EXPECT_EQ(negI.HCO3, 200);
    CarbonateSpecies nanPH = CalcCarbonateFromHCO3(0.01, 25, std::nan(""), 200);
    EXPECT_EQ(nanPH.CO2, 0);
    EXPECT_EQ(CalcCarbonateConstants(-273, 0).K1, 0);
}

TEST_F(Carbonate, IonicStrength) {
    IonArray nacl{};
    nacl[IonNa] = 1000;
    nacl[IonCl] = 1542;
    // 1000 mg/l Na is 1000 / 22.99 = 43.5 mmol/l, and 1542 mg/l Cl is about the same, so I = half
    // the sum of mol/l times charge squared, about 0.0435.
    EXPECT_REL(CalcIonicStrength(nacl, 17), 0.043497528513961124, 1e-9);

    IonArray zero{};
    // Zero water, uncharged-only water, a negative last index and a NaN entry all give the floor
    // value 5e-11 rather than zero.
    EXPECT_DOUBLE_EQ(CalcIonicStrength(zero, 17), 5e-11);
    IonArray uncharged{};
    uncharged[IonSiO2] = 100;
    uncharged[IonCO2] = 50;
    EXPECT_DOUBLE_EQ(CalcIonicStrength(uncharged, 17), 5e-11);
    EXPECT_DOUBLE_EQ(CalcIonicStrength(nacl, -1), 5e-11);
    // Only the ions up to `last` count: Cl (10) is beyond 9.
    EXPECT_REL(CalcIonicStrength(nacl, 9), 1000 / 22.99 / 2000, 1e-12);

    IonArray bad = nacl;
    bad[IonCl] = std::nan("");
    EXPECT_DOUBLE_EQ(CalcIonicStrength(bad, 17), 5e-11);
}

TEST_F(Carbonate, MeqTdsAndStreamWrappers) {
    IonArray c = freshWater();
    c[IonCO2] = 11;
    IonArray m = ConvertToMeq(c);
    EXPECT_DOUBLE_EQ(m[IonCa], 80 / 20.04);
    EXPECT_DOUBLE_EQ(m[IonSO4], 96 / 48.03);
    EXPECT_DOUBLE_EQ(m[IonSiO2], 20 / 60.08);
    EXPECT_DOUBLE_EQ(m[IonCO2], 11 / 44.04);
    // The expected 721 mg/l leaves out the 11 mg/l of CO2, although index 17 is passed.
    EXPECT_DOUBLE_EQ(CalcTDS(c, 17), 80 + 24 + 115 + 244 + 142 + 96 + 20);

    SetStreamIons(6, c);
    EXPECT_DOUBLE_EQ(GetStreamTDS(6), CalcTDS(c, 17));
    EXPECT_DOUBLE_EQ(GetStreamIonicStrength(6), CalcIonicStrength(c, 17));
    // Stream indices -1 and 9 are out of range and read as zero.
    for (int16_t bad : {int16_t(-1), int16_t(9)}) {
        EXPECT_EQ(GetStreamTDS(bad), 0);
        EXPECT_EQ(GetStreamIonicStrength(bad), 0);
    }
}

TEST_F(Carbonate, BalanceIonsMeetsInTheMiddle) {
    IonArray c{};
    c[IonCa] = 6 * 20.04; // 6 meq/l of cations
    c[IonCl] = 4 * 35.45; // 4 meq/l of anions
    c[IonSiO2] = 10;
    c[IonCO2] = 3;
    BalanceIons(c);
    // Cations hold 6 meq and anions 4, so both sides are scaled to the mean of 5 meq: Ca by 5/6
    // and Cl by 5/4, with uncharged SiO2 and CO2 untouched.
    EXPECT_REL(c[IonCa], 6 * 20.04 * 5 / 6, 1e-12);
    EXPECT_REL(c[IonCl], 4 * 35.45 * 5 / 4, 1e-12);
    EXPECT_EQ(c[IonSiO2], 10);
    EXPECT_EQ(c[IonCO2], 3);

    IonArray cationsOnly{};
    cationsOnly[IonNa] = 50;
    IonArray before = cationsOnly;
    // With no anions to meet, the array is left exactly as it was.
    BalanceIons(cationsOnly);
    EXPECT_EQ(cationsOnly, before);
}
