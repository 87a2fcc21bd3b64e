/*
 * Checks TreatWater against fixed expected numbers, along with the chemical table and the
 * TreatStream wrapper. TreatWater takes an ion array, its pH and temperature, a treatment code, a
 * target pH and a final target value. It returns a TreatResult holding the dose, the treated ions,
 * the resulting pH and a converged flag. Test waters come from water(), which derives CO2 and CO3
 * from the bicarbonate at the given pH, so the carbonate is consistent before treatment. The cases
 * cover acid dosing to a target pH, greensand iron removal, lime and lime-soda softening with
 * their calcium, magnesium and alkalinity floors, and non-convergence. They also cover
 * sodium-cycle exchange, refused input, and TreatStream copying one stream into another before
 * treating it.
 */
#include "core/water/carbonate.h"
#include "core/water/chemicals.h"
#include "platform/core/fixed_text.h"
#include "core/water/streams.h"
#include "core/water/treatment.h"
#include "core/water/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {
// Expected values below were worked out independently from the formulas (python).
#define EXPECT_REL(actual, expected, rel)                                                          \
    EXPECT_NEAR((actual), (expected), std::fabs(expected) * (rel) + 1e-12)

class Treatment : public testing::Test {
  protected:
    // InitChemicals runs after the ion and stream tables; the chemical table and the dose formulas
    // read it.
    void SetUp() override {
        InitUnits();
        InitIons();
        InitStreams();
        InitChemicals();
    }
};

// Builds a water from (ion, mg/l) pairs; CO2 and CO3 follow from HCO3 at the pH (25 deg C).
IonArray water(std::initializer_list<std::pair<int, double>> values, double pH) {
    IonArray c{};
    for (auto [ion, v] : values)
        c[ion] = v;
    // The ionic strength is taken before CO2 and CO3 are set, so the derived species do not feed
    // into it; the speciation always uses 25 deg C, whatever temperature the test later passes to
    // TreatWater.
    CarbonateSpecies s = CalcCarbonateFromHCO3(CalcIonicStrength(c, 17), 25, pH, c[IonHCO3]);
    c[IonCO2] = s.CO2;
    c[IonCO3] = s.CO3;
    return c;
}

// A fresh water at pH 7.8 with iron and aluminium.
IonArray freshWater() {
    return water({{IonCa, 80},
                  {IonMg, 24},
                  {IonNa, 115},
                  {IonFe, 0.3},
                  {IonAl, 0.05},
                  {IonHCO3, 244},
                  {IonCl, 142},
                  {IonSO4, 96},
                  {IonSiO2, 20}},
                 7.8);
}

// Returns anion meq minus cation meq from the ion table; ions of charge zero fall into neither
// sum, so a balanced water gives 0.
double chargeImbalance(const IonArray& c) {
    double a = 0, k = 0;
    for (int i = 0; i < IonCount; ++i) {
        if (GetIonCharge(i) < 0) a += c[i] / GetIonEquivWeight(i);
        if (GetIonCharge(i) > 0) k += c[i] / GetIonEquivWeight(i);
    }
    return a - k;
}

// Compares all 18 entries; this file's EXPECT_REL adds an absolute 1e-12, so expected zeros pass
// with tiny residues.
void expectIons(const IonArray& actual, const IonArray& expected, double rel) {
    for (int i = 0; i < IonCount; ++i)
        EXPECT_REL(actual[i], expected[i], rel) << "ion " << i;
}
} // namespace

TEST_F(Treatment, ChemicalTable) {
    struct Row {
        const char *name, *formula;
        double mw, strength, sg;
    };
    // Rows are in code order, so row i describes chemical code i.
    const Row rows[7] = {
        {"None", "None", 1000000, 1.0, 1.0},
        {"Sulfuric Acid", "H2SO4", 98.06, 0.96, 1.8355},
        {"Hydrochloric Acid", "HCl", 36.46, 0.375, 1.185},
        {"Sodium Carbonate", "Na2CO3", 105.99, 0.99, 2.533},
        {"Lime", "Ca(OH)2", 74.09, 0.9, 3.32},
        {"Sodium Hydroxide", "NaOH", 39.99, 0.5, 1.51},
        {"Sodium Chloride", "NaCl", 58.5, 1.0, 2.163},
    };
    for (int16_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetChemicalName(i), rows[i].name);
        EXPECT_EQ(GetChemicalMW(i), rows[i].mw);
        EXPECT_EQ(Chemicals[i].Name.size(), 40u);
        // The formula is held padded to 8 characters, so the expected text is padded the same way.
        EXPECT_EQ(Chemicals[i].Formula, PadFixed(rows[i].formula, 8));
        EXPECT_EQ(Chemicals[i].Strength, rows[i].strength);
        EXPECT_EQ(Chemicals[i].SpecificGravity, rows[i].sg);
    }
    EXPECT_EQ(DefaultResidualHardness, 5.0);
    // Codes -1 and 7 lie outside the seven rows and give 0 and an empty name.
    for (int16_t bad : {int16_t(-1), int16_t(7)}) {
        EXPECT_EQ(GetChemicalMW(bad), 0);
        EXPECT_EQ(GetChemicalName(bad), "");
    }
}

TEST_F(Treatment, AcidToATargetPH) {
    IonArray c = freshWater();
    struct Case {
        int16_t code;
        double dose, SO4, Cl;
    };
    // Sulfate rises by the dose times 96.06 / 98.06, so 74.04 mg/l of acid adds 72.53 mg/l SO4.
    // Chloride rises by the dose times 35.45 / 36.46, so 55.06 mg/l of acid adds 53.54 mg/l Cl.
    // The carbonate result is the same for every code.
    const Case cases[] = {
        {TreatSulfuricAcid, 74.04481197217474, 168.53461796907104, 142},
        {TreatHydrochloricAcid, 55.06167335316115, 96, 195.5363774100264},
        {TreatLime, 0, 96, 142}, // a base: re-speciation only
        {42, 0, 96, 142},        // an unlisted code behaves as a base
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        TreatResult r = TreatWater(c, 7.8, 25, k.code, 6.5, 1.0);
        EXPECT_REL(r.dose, k.dose, 1e-6);
        // The target pH is taken as the result exactly, and lime or an unknown code still
        // re-speciates the carbonate at it with a zero dose.
        EXPECT_EQ(r.pH, 6.5);
        EXPECT_REL(r.ions[IonSO4], k.SO4, 1e-6);
        EXPECT_REL(r.ions[IonCl], k.Cl, 1e-6);
        EXPECT_REL(r.ions[IonHCO3], 153.98164827493892, 1e-6);
        EXPECT_REL(r.ions[IonCO2], 71.40962056679487, 1e-6);
        EXPECT_REL(r.ions[IonCO3], 0.033754032323212634, 1e-6);
        EXPECT_EQ(r.ions[IonCa], 80);
        EXPECT_EQ(r.ions[IonFe], 0.3);
    }
    // A target at or above the water's pH: no acid, the carbonate stays, the pH becomes the target.
    for (double target : {7.8, 8.5}) {
        TreatResult r = TreatWater(c, 7.8, 25, TreatSulfuricAcid, target, 1.0);
        EXPECT_EQ(r.dose, 0);
        EXPECT_EQ(r.pH, target);
        // The ions come back identical, so no re-speciation happens when the target is not below
        // the water's pH.
        EXPECT_EQ(r.ions, c);
    }
}

TEST_F(Treatment, NoneAndGreensand) {
    IonArray c = water({{IonCa, 80}, {IonFe, 0.3}, {IonHCO3, 244}}, 7.8);
    // TreatNone returns the water and its own pH, ignoring the 6.0 target.
    TreatResult none = TreatWater(c, 7.8, 25, TreatNone, 6.0, 1.0);
    EXPECT_EQ(none.dose, 0);
    EXPECT_EQ(none.ions, c);
    EXPECT_EQ(none.pH, 7.8);
    TreatResult g = TreatWater(c, 7.8, 25, TreatGreensand, 6.0, 1.0);
    EXPECT_EQ(g.dose, 0);
    // Greensand only caps iron at 0.01 mg/l; putting the old iron back must give the input
    // exactly.
    EXPECT_EQ(g.ions[IonFe], 0.01);
    IonArray rest = g.ions;
    rest[IonFe] = 0.3;
    EXPECT_EQ(rest, c);
    // Iron at or below the cap stays as it is.
    for (double fe : {0.01, 0.005, 0.0}) {
        c[IonFe] = fe;
        EXPECT_EQ(TreatWater(c, 7.8, 25, TreatGreensand, 6.0, 1.0).ions[IonFe], fe);
    }
}

TEST_F(Treatment, LimeSoftening) {
    // Ample alkalinity: calcium down to 14 mg/l, pH 9.2 whatever the target pH.
    IonArray ample = water({{IonCa, 60},
                            {IonMg, 12},
                            {IonNa, 50},
                            {IonFe, 0.5},
                            {IonHCO3, 366},
                            {IonCl, 71},
                            {IonSO4, 48}},
                           7.6);
    // The target of 3.0 is ignored: lime softening always ends at pH 9.2.
    TreatResult r = TreatWater(ample, 7.6, 25, TreatLimeSoftening, 3.0, 1.0);
    EXPECT_TRUE(r.converged);
    EXPECT_REL(r.dose, 96.16211724761332, 1e-6);
    EXPECT_EQ(r.pH, 9.2);
    // Only calcium, iron and the three carbonate species change; magnesium, sodium, chloride and
    // sulfate come through as given.
    IonArray expected = ample;
    expected[IonCa] = 14;
    expected[IonFe] = 0.01;
    expected[IonHCO3] = 205.88100935371813;
    expected[IonCO3] = 21.11475046755644;
    expected[IonCO2] = 0.19380983346014963;
    expectIons(r.ions, expected, 1e-6);

    // Alkalinity-limited: the search removes calcium until the alkalinity falls below 50.
    IonArray fresh = freshWater();
    // The fresh water's HCO3 of 244 mg/l falls to about 49.8, just under the floor of 50 stated
    // below, while calcium stops at 16.8 rather than 14.
    r = TreatWater(fresh, 7.8, 25, TreatLimeSoftening, 6.5, 1.0);
    EXPECT_TRUE(r.converged);
    EXPECT_REL(r.dose, 119.88154945889497, 1e-6);
    EXPECT_REL(r.ions[IonCa], 16.823771481017587, 1e-6);
    EXPECT_REL(r.ions[IonHCO3], 49.766706257187344, 1e-6);
    EXPECT_REL(r.ions[IonCO3], 5.467585665958145, 1e-6);
    EXPECT_REL(r.ions[IonCO2], 0.04604968457839023, 1e-6);
    EXPECT_EQ(r.ions[IonFe], 0.01);
    EXPECT_EQ(r.ions[IonAl], 0.01); // aluminium above 0.01 mg/l goes with the iron
}

TEST_F(Treatment, LimeSofteningTakesCalciumFromCarbonateWhenItSuffices) {
    // 60 mg/l CO3 (1 mmol/l) covers the 26 mg/l of calcium to remove: CO3 pays, HCO3 stays.
    IonArray c{};
    c[IonCa] = 40;
    c[IonNa] = 120;
    c[IonHCO3] = 150;
    c[IonCl] = 60;
    c[IonCO3] = 60;
    c[IonCO2] = 0.5;
    TreatResult r = TreatWater(c, 9.0, 25, TreatLimeSoftening, 6.5, 1.0);
    EXPECT_REL(r.dose, 0.21667368314721844, 1e-6);
    // Calcium lands exactly on the 14 mg/l floor, and the bicarbonate rises slightly because the
    // carbonate, not the bicarbonate, supplied the removed calcium.
    EXPECT_EQ(r.ions[IonCa], 14);
    EXPECT_REL(r.ions[IonHCO3], 155.36956340549193, 1e-6);
    EXPECT_REL(r.ions[IonCO3], 15.517826069336484, 1e-6);
    EXPECT_REL(r.ions[IonCO2], 0.14723180876595457, 1e-6);
}

TEST_F(Treatment, LimeSofteningPassesSoftOrLowAlkalinityWaterThrough) {
    // Calcium of 10 mg/l is 25 mg/l as CaCO3, below the 35 at which softening starts; HCO3 of 50
    // mg/l is about 41 as CaCO3, below the lime floor of 50. Either one passes the water through
    // unchanged.
    IonArray soft = water({{IonCa, 10}, {IonHCO3, 244}, {IonNa, 90}}, 7.8);
    IonArray lowAlk = water({{IonCa, 100}, {IonHCO3, 50}, {IonCl, 150}}, 7.8);
    for (const IonArray* c : {&soft, &lowAlk}) {
        TreatResult r = TreatWater(*c, 7.8, 25, TreatLimeSoftening, 6.5, 1.0);
        EXPECT_EQ(r.dose, 0);
        EXPECT_EQ(r.pH, 7.8);
        EXPECT_EQ(r.ions, *c);
    }
}

// 14 mg/l of calcium is exactly 35 mg/l as CaCO3: hard enough to soften. Nothing is left to
// remove, so only the lime that raises the pH to 9.2 is dosed and the carbonate re-speciated.
TEST_F(Treatment, LimeSofteningTreatsWaterAtExactly14MgPerLitreCalcium) {
    IonArray c = water({{IonCa, 14}, {IonNa, 150}, {IonHCO3, 244}, {IonCl, 71}}, 7.8);
    TreatResult r = TreatWater(c, 7.8, 25, TreatLimeSoftening, 6.5, 1.0);
    EXPECT_REL(r.dose, 0.5637498683209498, 1e-6);
    EXPECT_EQ(r.pH, 9.2);
    EXPECT_EQ(r.ions[IonCa], 14);
    EXPECT_REL(r.ions[IonHCO3], 222.80694294628756, 1e-6);
    EXPECT_REL(r.ions[IonCO3], 21.491813613588437, 1e-6);
    EXPECT_REL(r.ions[IonCO2], 0.2129828181376655, 1e-6);

    // The same water under lime-soda ends at pH 10.2 and still needs a positive dose.
    TreatResult soda = TreatWater(c, 7.8, 25, TreatLimeSodaSoftening, 6.5, 1.0);
    EXPECT_EQ(soda.pH, 10.2);
    EXPECT_GT(soda.dose, 0);
}

TEST_F(Treatment, SofteningReportsNonConvergence) {
    // Alkalinity just above the floor (50 for lime, 75 for lime-soda): speciation at the
    // softening pH keeps it there for all 251 passes; the last pass is kept.
    struct Case {
        int16_t code;
        IonArray in;
        double dose;
        IonArray out;
        double pH;
    };
    // Output arrays list all 18 ions by index: Ca, Mg and Na first, Fe and Al at 7 and 8, HCO3, Cl
    // and SO4 at 9 to 11, then CO3 and CO2 last.
    const Case cases[] = {
        {TreatLimeSoftening,
         water(
             {{IonCa, 100}, {IonMg, 10}, {IonNa, 20}, {IonHCO3, 61.1}, {IonCl, 100}, {IonSO4, 50}},
             7.5),
         5.418431809731588,
         {98.60532556178649, 10, 20, 0, 0, 0, 0, 0, 0, 51.76214471565101, 100, 50, 0, 0, 0, 0,
          5.221453653596507, 0.04892934557414442},
         9.2},
        {TreatLimeSodaSoftening,
         water(
             {{IonCa, 100}, {IonMg, 20}, {IonNa, 50}, {IonHCO3, 91.6}, {IonCl, 150}, {IonSO4, 80}},
             7.5),
         12.842150853606304,
         {14, 10, 135.06507046478953, 0, 0, 0, 0, 0, 0, 28.95111031780806, 150, 80, 0, 0, 0, 0,
          30.76294726470477, 0.0027013227788051024},
         10.2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        TreatResult r = TreatWater(k.in, 7.5, 25, k.code, 6.5, 1.0);
        // The unconverged result is still returned with its dose and ions; only the flag reports
        // it.
        EXPECT_FALSE(r.converged);
        EXPECT_REL(r.dose, k.dose, 1e-6);
        expectIons(r.ions, k.out, 1e-6);
        EXPECT_EQ(r.pH, k.pH);
    }
    EXPECT_STREQ(LimeConvergenceMessage, "The program failed to converge to a final lime softening "
                                         "solution. Check the results carefully.");
}

TEST_F(Treatment, LimeDoseIsNeverNegative) {
    // Above the softening pH the hydroxide term turns the lime demand negative: about
    // -0.0240 mmol/l for lime from pH 9.6 and -0.158 mmol/l for lime-soda from pH 10.5.
    struct Case {
        int16_t code;
        double pH;
        IonArray in;
    };
    const Case cases[] = {
        {TreatLimeSoftening, 9.6,
         water({{IonCa, 60}, {IonMg, 12}, {IonNa, 50}, {IonHCO3, 366}, {IonCl, 71}, {IonSO4, 48}},
               9.6)},
        {TreatLimeSodaSoftening, 10.5,
         water({{IonCa, 100}, {IonMg, 20}, {IonNa, 50}, {IonHCO3, 200}, {IonCl, 150}, {IonSO4, 80}},
               10.5)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        TreatResult r = TreatWater(k.in, k.pH, 25, k.code, 6.5, 1.0);
        // The dose is floored at zero, yet calcium is still brought to 14.
        EXPECT_EQ(r.dose, 0);
        EXPECT_EQ(r.ions[IonCa], 14);
    }
}

TEST_F(Treatment, LimeSodaSoftening) {
    struct Case {
        const char* what;
        IonArray in;
        double pH;
        double dose;
        IonArray out;
    };
    // Lime-soda holds magnesium at 10 mg/l, cutting 40 or 20 to 10 while leaving 5 as it is.
    // Carbonate-free water keeps HCO3, CO3 and CO2 at zero.
    const Case cases[] = {
        {"hard water",
         water({{IonCa, 120},
                {IonMg, 40},
                {IonNa, 30},
                {IonFe, 0.2},
                {IonAl, 0.3},
                {IonHCO3, 400},
                {IonCl, 100},
                {IonSO4, 150}},
               7.5),
         7.5,
         228.38087880882546,
         {6.472170652449918, 10, 144.77855719785967, 0, 0, 0, 0, 0.01, 0.01, 27.456265946474396,
          100, 150, 0, 0, 0, 0, 31.496918386979793, 0.0025132561880178783}},
        {"magnesium below the floor stays",
         water({{IonCa, 120}, {IonMg, 5}, {IonNa, 30}, {IonHCO3, 400}, {IonCl, 100}, {IonSO4, 150}},
               7.5),
         7.5,
         228.52445088139092,
         {6.4976377318247955, 5, 154.27091468105897, 0, 0, 0, 0, 0, 0, 28.193962996420336, 100, 150,
          0, 0, 0, 0, 31.13411655913754, 0.002605481271580827}},
        // Calcium-limited, and the alkalinity left after softening (397 as CaCO3) stays above
        // 75: the magnesium step brings it to 75 and keeps the water's 5 mg/l of magnesium.
        {"magnesium below the floor stays with alkalinity to spare",
         water({{IonCa, 40}, {IonMg, 5}, {IonNa, 30}, {IonHCO3, 400}, {IonCl, 100}, {IonSO4, 50}},
               7.5),
         7.5,
         69.01787148976773,
         {14, 5, 97.78332419943227, 0, 0, 0, 0, 0, 0, 30.145615142236906, 100, 50, 0, 0, 0, 0,
          30.186864402123863, 0.0028548127172929347}},
        {"carbonate-free water",
         water({{IonCa, 100}, {IonMg, 20}, {IonNa, 50}, {IonCl, 200}, {IonSO4, 100}}, 7.0),
         7.0,
         5.867532331472186,
         {14, 10, 142.5798574373706, 0, 0, 0, 0, 0, 0, 0, 200, 100, 0, 0, 0, 0, 0, 0}},
        {"alkalinity above 75 brought down to 75",
         water({{IonCa, 100}, {IonMg, 20}, {IonNa, 50}, {IonHCO3, 61}, {IonCl, 150}, {IonSO4, 80}},
               7.2),
         7.2,
         5.865365594640713,
         {14, 10, 135.05673441742812, 0, 0, 0, 0, 0, 0, 29.02961320148444, 150, 80, 0, 0, 0, 0,
          30.72314104845027, 0.0027113594310399854}},
        {"alkalinity below 75 never raised",
         water({{IonCa, 100}, {IonMg, 20}, {IonNa, 50}, {IonHCO3, 30}, {IonCl, 150}, {IonSO4, 80}},
               7.2),
         7.2,
         5.865365594640713,
         {14, 10, 119.96212990174817, 0, 0, 0, 0, 0, 0, 16.371596542886476, 150, 80, 0, 0, 0, 0,
          17.25651612751203, 0.0015306554676555561}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TreatResult r = TreatWater(k.in, k.pH, 25, TreatLimeSodaSoftening, 6.5, 1.0);
        EXPECT_TRUE(r.converged);
        EXPECT_EQ(r.pH, 10.2);
        EXPECT_REL(r.dose, k.dose, 1e-6);
        expectIons(r.ions, k.out, 1e-6);
        // Calcium may end below 14, as in the hard water at about 6.5, but never above.
        EXPECT_LE(r.ions[IonCa], 14);
        // Balanced on sodium at 23 against the table's 22.99.
        EXPECT_NEAR(chargeImbalance(r.ions), 0, 3e-3);
        for (double v : r.ions)
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(Treatment, LimeSodaKeepsTotalCarbonateOfALowAlkalinityWater) {
    IonArray c = water(
        {{IonCa, 100}, {IonMg, 20}, {IonNa, 50}, {IonHCO3, 30}, {IonCl, 150}, {IonSO4, 80}}, 7.2);
    TreatResult r = TreatWater(c, 7.2, 25, TreatLimeSodaSoftening, 6.5, 1.0);
    // Total carbonate in mmol/l, from the same equivalent weights used in the carbonate tests.
    auto total = [](const IonArray& a) {
        return a[IonHCO3] / 61.01 + a[IonCO3] / 60.01 + a[IonCO2] / 44.04;
    };
    EXPECT_REL(total(r.ions), total(c), 1e-12);
}

TEST_F(Treatment, LimeSodaPassesSoftWaterThrough) {
    // Calcium of 10 mg/l is below the softening threshold, so even lime-soda leaves the water and
    // its pH unchanged.
    IonArray c = water({{IonCa, 10}, {IonMg, 20}, {IonNa, 50}, {IonHCO3, 61}, {IonCl, 150}}, 7.2);
    TreatResult r = TreatWater(c, 7.2, 25, TreatLimeSodaSoftening, 6.5, 1.0);
    EXPECT_EQ(r.dose, 0);
    EXPECT_EQ(r.pH, 7.2);
    EXPECT_EQ(r.ions, c);
}

TEST_F(Treatment, SodiumCycleSoftening) {
    IonArray c{};
    c[IonCa] = 80;
    c[IonMg] = 24;
    c[IonNa] = 115;
    c[IonBa] = 0.1;
    c[IonSr] = 1.0;
    c[IonCl] = 300;
    for (int16_t code : {TreatSodiumCycle, TreatIonExchange}) {
        TreatResult r = TreatWater(c, 7.4, 25, code, 6.5, 5.0);
        // Both codes give the same result. Ca and Mg are cut by one common factor, 80 to 1.333 and
        // 24 to 0.400. Barium and strontium go entirely, and sodium rises from 115 to 250.7 mg/l
        // to replace the removed meq.
        EXPECT_REL(r.dose, 345.1260571675743, 1e-9);
        EXPECT_REL(r.ions[IonCa], 1.3334242904682023, 1e-9);
        EXPECT_REL(r.ions[IonMg], 0.4000272871404607, 1e-9);
        EXPECT_REL(r.ions[IonNa], 250.69058657870443, 1e-9);
        EXPECT_EQ(r.ions[IonBa], 0);
        EXPECT_EQ(r.ions[IonSr], 0);
        EXPECT_EQ(r.ions[IonCl], 300);
        EXPECT_EQ(r.pH, 7.4);
    }
    // Already below the target: only barium and strontium go.
    IonArray soft{};
    soft[IonCa] = 0.8;
    soft[IonMg] = 0.3;
    soft[IonNa] = 10;
    soft[IonBa] = 0.2;
    soft[IonSr] = 0.5;
    TreatResult r = TreatWater(soft, 7.4, 25, TreatIonExchange, 6.5, 5.0);
    EXPECT_EQ(r.ions[IonCa], 0.8);
    EXPECT_EQ(r.ions[IonMg], 0.3);
    EXPECT_EQ(r.ions[IonBa], 0);
    EXPECT_EQ(r.ions[IonSr], 0);
    // Sodium gains about 0.33 mg/l, which is the roughly 0.0143 meq of removed barium and
    // strontium taken as sodium.
    EXPECT_REL(r.ions[IonNa], 10.329484186234247, 1e-9);
    EXPECT_REL(r.dose, 0.8380358649871077, 1e-9);

    // A water without hardness and a negative target stays finite.
    IonArray none{};
    none[IonNa] = 10;
    // With no hardness, even a negative final target leaves the water unchanged and the dose at
    // zero.
    r = TreatWater(none, 7.0, 25, TreatSodiumCycle, 6.5, -1.0);
    EXPECT_EQ(r.ions, none);
    EXPECT_EQ(r.dose, 0);
}

TEST_F(Treatment, RefusedInputLeavesTheWaterAsItIs) {
    IonArray c = water({{IonCa, 80}, {IonHCO3, 244}, {IonCl, 100}}, 7.8);
    struct Case {
        double pH, T, target;
    };
    // Each case refuses one input: temperature -273, or a NaN temperature, pH or target.
    const Case cases[] = {{7.8, -273, 6.5},
                          {7.8, std::nan(""), 6.5},
                          {std::nan(""), 25, 6.5},
                          {7.8, 25, std::nan("")}};
    for (int16_t code : {TreatSulfuricAcid, TreatLimeSoftening, TreatLimeSodaSoftening}) {
        for (const Case& k : cases) {
            TreatResult r = TreatWater(c, k.pH, k.T, code, k.target, 5.0);
            EXPECT_EQ(r.dose, 0);
            EXPECT_EQ(r.ions, c);
        }
    }
}

TEST_F(Treatment, TreatStreamCopiesThenTreats) {
    IonArray c = water(
        {{IonCa, 100}, {IonMg, 10}, {IonNa, 20}, {IonHCO3, 61.1}, {IonCl, 100}, {IonSO4, 50}}, 7.5);
    SetStreamIons(RawFeedStream, c);
    SetStreamPH(RawFeedStream, 7.5);
    SetStreamTemp(RawFeedStream, 25);
    SetStreamFlow(RawFeedStream, 3.5);
    SetStreamSDI(RawFeedStream, 3.0);

    bool converged = true;
    double dose =
        TreatStream(RawFeedStream, SoftenedFeedStream, TreatLimeSoftening, 6.5, 5.0, 0, &converged);
    TreatResult r = TreatWater(c, 7.5, 25, TreatLimeSoftening, 6.5, 5.0);
    EXPECT_FALSE(converged);
    EXPECT_EQ(dose, r.dose);
    // The target stream receives exactly TreatWater's ions and the softening pH 9.2, while flow,
    // SDI and its own name are carried or kept.
    EXPECT_EQ(Streams[SoftenedFeedStream].IonConc, r.ions);
    EXPECT_EQ(GetStreamPH(SoftenedFeedStream), 9.2);
    EXPECT_EQ(GetStreamFlow(SoftenedFeedStream), 3.5);
    EXPECT_EQ(GetStreamSDI(SoftenedFeedStream), 3.0);
    EXPECT_EQ(GetStreamName(SoftenedFeedStream), "Softened Feed");
    EXPECT_EQ(Streams[RawFeedStream].IonConc, c); // the source is untouched

    // TreatNone overwrites the earlier softened result with the raw water and sets the flag back
    // to true.
    dose = TreatStream(RawFeedStream, SoftenedFeedStream, TreatNone, 6.5, 5.0, 0, &converged);
    EXPECT_TRUE(converged);
    EXPECT_EQ(dose, 0);
    EXPECT_EQ(Streams[SoftenedFeedStream].IonConc, c);
    EXPECT_EQ(GetStreamPH(SoftenedFeedStream), 7.5);

    // Acid on the softened feed into the treated feed, flag not asked for.
    dose = TreatStream(SoftenedFeedStream, TreatedFeedStream, TreatSulfuricAcid, 6.5, 1.0, 0);
    // The softened feed now equals the raw feed, so the dose matches treating c directly; the flag
    // pointer is left out here.
    EXPECT_EQ(dose, TreatWater(c, 7.5, 25, TreatSulfuricAcid, 6.5, 1.0).dose);
    EXPECT_GT(dose, 0);
    EXPECT_EQ(GetStreamPH(TreatedFeedStream), 6.5);

    // An out-of-range source or target makes TreatStream return 0.
    EXPECT_EQ(TreatStream(RawFeedStream, 9, TreatSulfuricAcid, 6.5, 1.0, 0), 0);
    EXPECT_EQ(TreatStream(-1, TreatedFeedStream, TreatSulfuricAcid, 6.5, 1.0, 0), 0);
}
