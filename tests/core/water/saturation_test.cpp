#include "core/water/carbonate.h"
#include "core/water/saturation.h"
#include "core/water/streams.h"
#include "core/water/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
// Expected values below were worked out independently from the formulas (python).
#define EXPECT_REL(actual, expected, rel)                                                          \
    EXPECT_NEAR((actual), (expected), std::fabs(expected) * (rel) + 1e-300)

class Saturation : public testing::Test {
  protected:
    void SetUp() override {
        InitUnits();
        InitIons();
        InitStreams();
    }
};

// A seawater concentrate (about twice seawater).
IonArray seawaterConcentrate() {
    IonArray c{};
    c[IonCa] = 820;
    c[IonMg] = 2580;
    c[IonNa] = 21000;
    c[IonK] = 760;
    c[IonSr] = 16;
    c[IonHCO3] = 280;
    c[IonCl] = 38000;
    c[IonSO4] = 5400;
    c[IonSiO2] = 6;
    c[IonCO3] = 10;
    c[IonCO2] = 2;
    return c;
}
} // namespace

TEST_F(Saturation, SulfateSalts) {
    EXPECT_REL(CalcBaSO4Saturation(0.1, 0.05, 800), 3.140697888858489, 1e-6);
    EXPECT_REL(CalcBaSO4Saturation(0.5, 0.02, 2000), 0.7582760492552875, 1e-6);
    EXPECT_REL(CalcCaSO4Saturation(0.1, 400, 1500), 0.5469187089003316, 1e-6);
    EXPECT_REL(CalcCaSO4Saturation(0.8, 800, 5000), 0.7020219349683137, 1e-6);
    EXPECT_REL(CalcSrSO4Saturation(0.1, 5, 500), 0.1188378437356029, 1e-6);
    EXPECT_REL(CalcSrSO4Saturation(0.9, 30, 5000), 0.8441869776924997, 1e-6);
}

// The lower strontium sulfate fit up to 0.2725, where it starts to grow faster than a brine;
// from there a Ksp growing as I^1.5 until it meets the upper fit at 0.3589, which applies
// beyond. No step at 0.3, where the upper fit's Ksp lay 3.2 % above the lower one's.
TEST_F(Saturation, StrontiumSulfateBridgesItsTwoFits) {
    struct Case {
        double I, ratio;
    };
    const Case cases[] = {
        {0.1, 0.9507027498848233},       // the lower fit, as before
        {0.27, 0.33253324217914254},     // the lower fit, as before
        {0.3, 0.28265414895464697},      // the bridge (the lower fit: 0.2640)
        {0.3000001, 0.2826540076276314}, // the bridge (the upper fit: 0.2558)
        {0.31, 0.26908823246513697},     // the bridge (the upper fit: 0.2478)
        {0.35, 0.22430305061684302},     // the bridge (the upper fit: 0.2210)
        {0.36, 0.21539809728388692},     // the upper fit, as before
        {0.9, 0.11255826369233330},      // the upper fit, as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.I);
        EXPECT_REL(CalcSrSO4Saturation(c.I, 10, 2000), c.ratio, 1e-9);
    }
}

// The barium sulfate fit as it stands up to 1.3256, held at its value there beyond.
TEST_F(Saturation, BariumSulfateFitIsHeldWhereItOutgrowsTheBrine) {
    EXPECT_REL(CalcBaSO4Saturation(1.3, 0.05, 5000), 1.7053294927336569, 1e-9);
    EXPECT_REL(CalcBaSO4Saturation(1.5, 0.05, 5000), 1.6413224995981472, 1e-9);
    EXPECT_REL(CalcBaSO4Saturation(1.91, 0.05, 5000), 1.6413224995981472, 1e-9);
}

// A water concentrated k-fold has k times the ionic strength and k^2 times the ion product of
// a salt of two ions (k^3 for calcium fluoride), and the Stiff-Davis index at a given pH sees
// k times the calcium and the alkalinity. Over the whole range the correlations are judged in,
// no reading of such a water falls as it concentrates.
TEST_F(Saturation, AConcentratingWaterNeverReadsCleaner) {
    const IonArray base = seawaterConcentrate();
    const double I0 = CalcIonicStrength(base, 17);
    struct Reading {
        const char* name;
        std::function<double(double k)> at; // the reading of the water concentrated k-fold
    };
    auto scaled = [&](double k) {
        IonArray c = base;
        for (double& v : c)
            v *= k;
        return c;
    };
    const Reading readings[] = {
        {"BaSO4", [&](double k) { return CalcBaSO4Saturation(I0 * k, 0.05 * k, 5400 * k); }},
        {"CaSO4", [&](double k) { return CalcCaSO4Saturation(I0 * k, 820 * k, 5400 * k); }},
        {"SrSO4", [&](double k) { return CalcSrSO4Saturation(I0 * k, 16 * k, 5400 * k); }},
        {"CaF2", [&](double k) { return CalcCaF2Saturation(I0 * k, 820 * k, 2 * k); }},
        {"SDSI", [&](double k) { return CalcSDSI(scaled(k), 7.8, 25); }},
    };
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.name);
        double previous = r.at(0.0005 / I0);
        int falls = 0;
        for (double I = 0.0005; I <= MaxCorrelatedIonicStrength; I += 0.0005) {
            const double now = r.at(I / I0);
            // Rounding may leave the last bits of a held reading a little apart.
            if (now < previous - 1e-12 * std::fabs(previous) && falls++ < 3)
                ADD_FAILURE() << "falls at I " << I << ": " << previous << " to " << now;
            previous = now;
        }
        EXPECT_EQ(falls, 0);
    }
}

TEST_F(Saturation, CalciumFluoride) {
    EXPECT_REL(CalcCaF2Saturation(0.05, 200, 2.0), 0.421352631161153, 1e-6);
    EXPECT_REL(CalcCaF2Saturation(0.7, 800, 1.5), 0.22567625622020468, 1e-6);
}

TEST_F(Saturation, SilicaLimitFollowsPH) {
    struct Case {
        double SiO2, pH, T, ratio;
    };
    const Case cases[] = {
        {125, 7.0, 25, 1.0},                // S0 = 2 T + 75
        {125, 7.5, 25, 1.0},                // flat between 7 and 7.75
        {125, 7.75, 25, 1.0},               // 7.75 still flat (the cubic gives 0.9782 there)
        {140, 6.0, 25, 1.0},                // 125 x 1.12 below pH 7
        {60, 5.0, 10, 0.5093378607809846},  // 95 x 1.24
        {100, 8.5, 15, 0.6391175065469235}, // cubic above 7.75
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pH);
        EXPECT_REL(CalcSilicaSaturation(0.02, c.SiO2, c.pH, c.T), c.ratio, 1e-9);
    }
}

TEST_F(Saturation, Iron) {
    EXPECT_DOUBLE_EQ(CalcIronSaturation(0.1, 9.0), 1.0);
    EXPECT_DOUBLE_EQ(CalcIronSaturation(0.05, 3.0), 0.5);
}

TEST_F(Saturation, ZeroConcentrationGivesZeroRatio) {
    EXPECT_EQ(CalcBaSO4Saturation(0.1, 0, 800), 0);
    EXPECT_EQ(CalcCaSO4Saturation(0.1, 0, 800), 0);
    EXPECT_EQ(CalcSrSO4Saturation(0.1, 0, 800), 0);
    EXPECT_EQ(CalcCaF2Saturation(0.1, 100, 0), 0);
    EXPECT_EQ(CalcSilicaSaturation(0.1, 0, 7, 25), 0);
    EXPECT_EQ(CalcIronSaturation(0, 7), 0);
    EXPECT_EQ(CalcCaPO4Saturation(7.5, 25, 100, 0, 0.02), 0);
    EXPECT_EQ(CalcCaPO4Saturation(7.5, 25, 0, 5, 0.02), 0);
}

TEST_F(Saturation, LangelierIndex) {
    EXPECT_NEAR(CalcLSI(0.02, 200, 300, 2, 7.8, 25), 1.0478502729257242, 1e-6);
    EXPECT_NEAR(CalcLSI(0.1, 150, 200, 0.5, 7.2, 10), -0.3155860906527508, 1e-6);
    // No calcium: pCa 7.
    EXPECT_NEAR(CalcLSI(0.02, 0, 300, 2, 7.8, 25), -3.414453323680477, 1e-6);
    // No calcium, no alkalinity, neutral: pHs above 14 is held at 14.
    EXPECT_NEAR(CalcLSI(0, 0, 0, 0, 7.0, 25), 7.0 - 14.0, 1e-12);
}

TEST_F(Saturation, StiffDavisIndexOfASeawaterConcentrate) {
    IonArray c = seawaterConcentrate();
    EXPECT_REL(CalcIonicStrength(c, 17), 1.3710487174660861, 1e-9);
    EXPECT_NEAR(CalcSDSI(c, 8.1, 25), 0.7048365419783984, 1e-6);

    IonArray noCa = c;
    noCa[IonCa] = 0;
    EXPECT_EQ(CalcSDSI(noCa, 8.1, 25), -7.0);
    IonArray noAlk = c;
    noAlk[IonHCO3] = 0;
    noAlk[IonCO3] = 0;
    EXPECT_EQ(CalcSDSI(noAlk, 8.1, 25), -7.0);
}

TEST_F(Saturation, CalciumPhosphateIsCappedAndFloored) {
    EXPECT_REL(CalcCaPO4Saturation(7.5, 25, 100, 5, 0.02), 802.2068964154167, 1e-6);
    EXPECT_REL(CalcCaPO4Saturation(6.0, 25, 10, 0.5, 0.01), 0.005513708238509145, 1e-6);
    EXPECT_EQ(CalcCaPO4Saturation(8.5, 30, 300, 20, 0.05), 1000);
    EXPECT_EQ(CalcCaPO4Saturation(5.0, 25, 1, 0.1, 0.01), 0);    // below 1e-5
    EXPECT_EQ(CalcCaPO4Saturation(7.5, 25, -100, 5, 0.02), 0);   // log of a negative
    EXPECT_EQ(CalcCaPO4Saturation(400.0, 25, 300, 20, 0.05), 0); // product not finite
}

TEST_F(Saturation, RefusedInputGivesTheDocumentedValue) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    IonArray c = seawaterConcentrate();
    for (double T : {-273.0, -400.0, nan, inf}) {
        SCOPED_TRACE(T);
        EXPECT_EQ(CalcSilicaSaturation(0.1, 100, 7, T), 0);
        EXPECT_EQ(CalcLSI(0.02, 200, 300, 2, 7.8, T), NoIndexValue);
        EXPECT_EQ(CalcSDSI(c, 8.1, T), NoIndexValue);
        EXPECT_EQ(CalcCaPO4Saturation(7.5, T, 100, 5, 0.02), 0);
    }
    for (double I : {-0.1, nan}) {
        SCOPED_TRACE(I);
        EXPECT_EQ(CalcBaSO4Saturation(I, 0.05, 800), 0);
        EXPECT_EQ(CalcCaSO4Saturation(I, 400, 1500), 0);
        EXPECT_EQ(CalcSrSO4Saturation(I, 10, 2000), 0);
        EXPECT_EQ(CalcCaF2Saturation(I, 200, 2), 0);
        EXPECT_EQ(CalcLSI(I, 200, 300, 2, 7.8, 25), NoIndexValue);
    }
    EXPECT_EQ(CalcCaSO4Saturation(0.1, nan, 1500), 0);
    EXPECT_EQ(CalcIronSaturation(inf, 7), 0);
    EXPECT_EQ(CalcLSI(0.02, 200, 300, 2, nan, 25), NoIndexValue);
    c[IonNa] = nan;
    EXPECT_EQ(CalcSDSI(c, 8.1, 25), NoIndexValue);
    // A water too cold for dissolved silica (limit 0 at -37.5 deg C).
    EXPECT_EQ(CalcSilicaSaturation(0.1, 100, 7, -37.5), 0);
}

TEST_F(Saturation, StreamWrappersUseTheStreamRecord) {
    IonArray c = seawaterConcentrate();
    c[IonBa] = 0.03;
    c[IonF] = 2;
    SetStreamIons(6, c);
    SetStreamPH(6, 8.1);
    SetStreamTemp(6, 25);
    double I = CalcIonicStrength(c, 17);
    EXPECT_DOUBLE_EQ(GetStreamBaSO4Sat(6), CalcBaSO4Saturation(I, 0.03, 5400));
    EXPECT_DOUBLE_EQ(GetStreamCaSO4Sat(6), CalcCaSO4Saturation(I, 820, 5400));
    EXPECT_DOUBLE_EQ(GetStreamSrSO4Sat(6), CalcSrSO4Saturation(I, 16, 5400));
    EXPECT_DOUBLE_EQ(GetStreamCaF2Sat(6), CalcCaF2Saturation(I, 820, 2));
    EXPECT_DOUBLE_EQ(GetStreamSiO2Sat(6),
                     6.0 / 125.0 /
                         (0.3102 * std::pow(8.1, 3) - 7.7173 * 8.1 * 8.1 + 64.611 * 8.1 - 180.63));
    EXPECT_DOUBLE_EQ(GetStreamLSI(6), CalcLSI(I, 820, 280, 10, 8.1, 25));
    EXPECT_NEAR(GetStreamSDSI(6), 0.7048365419783984, 1e-3); // Ba and F barely move I
    for (int16_t bad : {int16_t(-1), int16_t(9)}) {
        EXPECT_EQ(GetStreamBaSO4Sat(bad), 0);
        EXPECT_EQ(GetStreamCaSO4Sat(bad), 0);
        EXPECT_EQ(GetStreamSrSO4Sat(bad), 0);
        EXPECT_EQ(GetStreamCaF2Sat(bad), 0);
        EXPECT_EQ(GetStreamSiO2Sat(bad), 0);
        EXPECT_EQ(GetStreamLSI(bad), 0);
        EXPECT_EQ(GetStreamSDSI(bad), 0);
    }
}
