#include "core/design/evaluation.h"

#include "tests/core/design/design_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// C(0.75) of the quartic: 3469.5 x 0.75^4 - 9313 x 0.75^3 + 9303.8 x 0.75^2 - 4065 x 0.75 + 658.31.
constexpr double C75 = 11.797109375;

// A product with ratio 1 and limits that nothing reaches; a concentrate without scale.
DoseRuleInput QuietDose(double recoveryPct) {
    DoseRuleInput in;
    in.Limits.fill(100);
    in.RecoveryPct = recoveryPct;
    in.ProductRatio = 1;
    in.Sat[ScaleLSI] = -3; // below -0.2 counts as 0
    in.Sat[ScaleSDSI] = -3;
    return in;
}

class Evaluation : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        // A dilute sodium chloride concentrate: every saturation value is 0, the indices far
        // below -0.2.
        IonArray conc{};
        conc[IonNa] = 393.4;
        conc[IonCl] = 606.6;
        Projects[0].ConcIons = conc;
        Projects[0].StreamCopy[ConcentrateStream].IonConc = conc;
        Projects[0].StreamCopy[ConcentrateStream].pH = 7.0;
        Projects[0].StreamCopy[ConcentrateStream].Temperature = 25;
        Streams[ConcentrateStream] = Projects[0].StreamCopy[ConcentrateStream];
        Flows.SysRecoveryPct = 75;
        Projects[0].SysRecoveryPct = 75;
    }
};
} // namespace

TEST(DoseRule, BaseCurveExamples) {
    struct Case {
        double recovery;
        bool seawater;
        double dose;
        double tol;
    };
    const Case cases[] = {
        {0.75, false, C75, 1e-9},      {0.75, true, 0.3206 * std::exp(5.4654 * 0.75), 1e-12},
        {0.75, true, 19.327, 5e-4},    {0.5, false, 4.381, 5e-4}, // the sextic at exactly 50 %
        {0.50001, false, 4.479, 5e-4},                            // the quartic just above
        {0.05, false, 0, 0}, // the sextic is negative here: clamped
        {0.08, false, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BaseDoseCurve(c.recovery, c.seawater), c.dose, c.tol)
            << c.recovery << (c.seawater ? " seawater" : "");
    EXPECT_GT(BaseDoseCurve(0.1, false), 0);
}

TEST(DoseRule, ReferredToConcentrateAndRecoveryFallback) {
    EXPECT_NEAR(DoseRule(QuietDose(75)), C75, 1e-9);
    // 0 % and 100 % (outside 0.1 % .. 99 %) use 75 %.
    EXPECT_NEAR(DoseRule(QuietDose(0)), C75, 1e-9);
    EXPECT_NEAR(DoseRule(QuietDose(100)), C75, 1e-9);
    EXPECT_EQ(DoseRule(QuietDose(5)), 0);
    DoseRuleInput none = QuietDose(75);
    none.ProductRatio = 0;
    EXPECT_EQ(DoseRule(none), 0);
}

TEST(DoseRule, AdderAboveBaseRatio) {
    // BaSO4 at 85 % of its limit: (0.85 - 0.65) x 100 x 0.03 = 0.6 mg/L on the feed side,
    // 0.6 / 0.25 = 2.4 on the concentrate side.
    DoseRuleInput in = QuietDose(75);
    in.Sat[ScaleBaSO4] = 85;
    EXPECT_NEAR(DoseRule(in), C75 + 2.4, 1e-9);
    // At exactly the base ratio nothing is added.
    in.Sat[ScaleBaSO4] = 65;
    EXPECT_NEAR(DoseRule(in), C75, 1e-9);

    // Index blend at ionic strength 0.3: w = 0.5, X = 0.5 x 1.5 + 0.5 x 0.5 = 1.0; LSI and
    // SDSI each add (1.0 - 0.65) x 50 x 0.03 = 0.525.
    in = QuietDose(75);
    in.Limits[ScaleLSI] = 2;
    in.Limits[ScaleSDSI] = 2;
    in.Sat[ScaleLSI] = 3;
    in.Sat[ScaleSDSI] = 1;
    in.ConcIonicStrength = 0.3;
    EXPECT_NEAR(DoseRule(in), C75 + 1.05 / 0.25, 1e-9);
    // Pure LSI below 0.275: X = 1.5, adds 2 x 0.85 x 50 x 0.03 = 2.55.
    in.ConcIonicStrength = 0.1;
    EXPECT_NEAR(DoseRule(in), C75 + 2.55 / 0.25, 1e-9);
    // Pure SDSI above 0.325: X = 0.5, nothing.
    in.ConcIonicStrength = 0.4;
    EXPECT_NEAR(DoseRule(in), C75, 1e-9);

    // Off the middle of the blend the weights tell LSI from SDSI: LSI ratio 1.5, SDSI ratio 1.0.
    // I = 0.28: w = 0.9, X = 1.45, LSI and SDSI together add 2 x 0.8 x 50 x 0.03 = 2.4.
    // I = 0.32: w = 0.1, X = 1.05, together 2 x 0.4 x 50 x 0.03 = 1.2.
    in.Sat[ScaleSDSI] = 2;
    in.ConcIonicStrength = 0.28;
    EXPECT_NEAR(DoseRule(in), C75 + 2.4 / 0.25, 1e-9);
    in.ConcIonicStrength = 0.32;
    EXPECT_NEAR(DoseRule(in), C75 + 1.2 / 0.25, 1e-9);
}

// In the blend of the indices a slightly negative LSI (down to -0.2) still counts as itself and
// lowers the blend; only below -0.2 does it count as 0. LSI and SDSI limits 2, SDSI 3 (ratio
// 1.5), ionic strength 0.3 (w = 0.5): X = 0.5 x LSI / 2 + 0.75, and LSI and SDSI each add
// (X - 0.65) x 50 x 0.03 on the feed side.
TEST(DoseRule, SlightlyNegativeLSICountsInTheBlend) {
    struct Case {
        double lsi;
        double added; // feed side, both indices together
    };
    const Case cases[] = {
        {-0.1, 2 * 0.075 * 1.5}, // X = 0.725
        {-0.2, 2 * 0.05 * 1.5},  // X = 0.7: the edge still counts
        {-0.25, 2 * 0.1 * 1.5},  // counts as 0: X = 0.75
        {0.1, 2 * 0.125 * 1.5},  // X = 0.775
    };
    for (const Case& c : cases) {
        DoseRuleInput in = QuietDose(75);
        in.Limits[ScaleLSI] = 2;
        in.Limits[ScaleSDSI] = 2;
        in.Sat[ScaleLSI] = c.lsi;
        in.Sat[ScaleSDSI] = 3;
        in.ConcIonicStrength = 0.3;
        EXPECT_NEAR(DoseRule(in), C75 + c.added / 0.25, 1e-9) << c.lsi;
    }
}

// 99 % is still inside the range the curve is used for; only above it does 75 % stand in.
TEST(DoseRule, NinetyNinePercentRecoveryUsesItsOwnCurve) {
    // C(0.99) = 3469.5 x 0.99^4 - 9313 x 0.99^3 + 9303.8 x 0.99^2 - 4065 x 0.99 + 658.31.
    EXPECT_NEAR(DoseRule(QuietDose(99)), 49.00764969499778, 1e-6);
    EXPECT_NEAR(DoseRule(QuietDose(99.01)), C75, 1e-9);
}

TEST(DoseRule, UnratedLimitGivesNoRatio) {
    DoseRuleInput in = QuietDose(75);
    in.Sat[ScaleCaSO4] = 5;
    in.Limits[ScaleCaSO4] = 0;
    in.Sat[ScaleFe] = 3;
    in.Limits[ScaleFe] = -1;
    in.Sat[ScaleLSI] = 2.5;
    in.Limits[ScaleLSI] = 0;
    const double dose = DoseRule(in);
    EXPECT_TRUE(std::isfinite(dose));
    EXPECT_NEAR(dose, C75, 1e-9);
}

TEST(LimitTests, StrictAndSplitByIonicStrength) {
    ScaleArray limits;
    limits.fill(2.0);
    ScaleArray sat{};
    sat.fill(1.0);
    sat[ScaleCaPO4] = 0;
    EXPECT_TRUE(TestProductLimits(limits, sat, 1.0, 0.1).AllMet);

    struct Case {
        const char* name;
        int kind;
        double value; // written into sat (or the iron concentration for Fe)
        double ionicStrength;
        bool met;
    };
    const Case cases[] = {
        {"BaSO4 equal to limit", ScaleBaSO4, 2.0, 0.1, false},
        {"SiO2 just below", ScaleSiO2, 1.999, 0.1, true},
        {"LSI over, judged below 0.3", ScaleLSI, 2.5, 0.299, false},
        {"LSI over, not judged at 0.3", ScaleLSI, 2.5, 0.3, true},
        {"SDSI over, judged at 0.3", ScaleSDSI, 2.0, 0.3, false},
        {"SDSI over, not judged below", ScaleSDSI, 2.5, 0.1, true},
        {"Fe by concentration", ScaleFe, 2.0, 0.1, false},
    };
    for (const Case& c : cases) {
        ScaleArray s = sat;
        double fe = 1.0;
        if (c.kind == ScaleFe)
            fe = c.value;
        else
            s[c.kind] = c.value;
        LimitTests t = TestProductLimits(limits, s, fe, c.ionicStrength);
        EXPECT_EQ(t.Met[c.kind], c.met) << c.name;
        EXPECT_EQ(t.AllMet, c.met) << c.name;
    }
    // The iron test reads the concentration, not the saturation value.
    ScaleArray s = sat;
    s[ScaleFe] = 50;
    EXPECT_TRUE(TestProductLimits(limits, s, 1.0, 0.1).AllMet);
    // A CaPO4 limit of 0 never passes.
    limits[ScaleCaPO4] = 0;
    EXPECT_FALSE(TestProductLimits(limits, sat, 1.0, 0.1).AllMet);
}

TEST_F(Evaluation, DosesAt75PercentAndMinimumDose) {
    EvaluateProduct(1);
    EXPECT_TRUE(ProductOK);
    EXPECT_EQ(Projects[0].ProductIndex, 1);
    EXPECT_NEAR(Projects[0].ConcDose, 11.797, 5e-4);
    EXPECT_NEAR(Projects[0].FeedDose, 2.949, 5e-4);
    EXPECT_NEAR(Projects[0].FeedDose, 0.25 * C75, 1e-9);

    State.SeawaterFlag = true;
    EvaluateProduct(1);
    EXPECT_NEAR(Projects[0].ConcDose, 19.327, 5e-4);
    State.SeawaterFlag = false;

    // Minimum feed dose 5 mg/L: both doses raised, the feed dose to exactly 5.
    ProductWorkList[1].MinimumDose = 5;
    EvaluateProduct(1);
    EXPECT_EQ(Projects[0].FeedDose, 5);
    EXPECT_DOUBLE_EQ(Projects[0].ConcDose, 20);

    // Product "None": factor 0, both doses 0 and no minimum raise.
    ProductWorkList[0].MinimumDose = 5;
    EvaluateProduct(0);
    EXPECT_EQ(Projects[0].ConcDose, 0);
    EXPECT_EQ(Projects[0].FeedDose, 0);
    EXPECT_EQ(Projects[0].ProductIndex, 0);
}

TEST_F(Evaluation, FeedDoseUsesRecordRecoveryWithFallback) {
    // The dose rule reads the working recovery; the feed dose the record's, 75 % outside (0, 1).
    Flows.SysRecoveryPct = 50;
    Projects[0].SysRecoveryPct = 100;
    EvaluateProduct(1);
    // The sextic at 50 %: C(0.5) = 4.380625 mg/L, referred to the concentrate (0.5 x C / 0.5).
    EXPECT_NEAR(Projects[0].ConcDose, 4.380625, 1e-9);
    // The record's 100 % stands in as 75 %: 0.25 x 4.380625.
    EXPECT_NEAR(Projects[0].FeedDose, 1.09515625, 1e-9);
}

TEST_F(Evaluation, CaPO4LimitZeroFailsProduct) {
    ProductWorkList[1].Max[ScaleCaPO4] = 0;
    EvaluateProduct(1);
    EXPECT_FALSE(ProductOK);
    EXPECT_NEAR(Projects[0].ConcDose, C75, 1e-9);
}

// A dose beyond what a project keeps is no dose: the product is not fit and the record keeps
// none, while a dose just inside the limit stands as worked out.
TEST_F(Evaluation, DoseBeyondWhatAProjectKeepsIsNoDose) {
    const struct {
        double ratio;
        bool kept;
    } cases[] = {{8.4e28, true}, {8.6e28, false}, {1e30, false}}; // C75 x ratio about 1e30
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        ProductRatio[1] = c.ratio;
        EvaluateProduct(1);
        EXPECT_EQ(ProductOK, c.kept);
        EXPECT_EQ(DoseRecommended(ProductOK, Projects[0].ConcDose, Projects[0].FeedDose), c.kept);
        if (c.kept) {
            EXPECT_NEAR(Projects[0].ConcDose, c.ratio * C75, c.ratio * 1e-9);
            EXPECT_NEAR(Projects[0].FeedDose, 0.25 * c.ratio * C75, c.ratio * 1e-9);
        } else {
            EXPECT_EQ(Projects[0].ConcDose, 0);
            EXPECT_EQ(Projects[0].FeedDose, 0);
        }
    }
}

// A concentrate is a water only while its salts weigh less than the litre holding them: up to
// a million mg/l it is judged, beyond no product is fit and no dose is kept, whatever the
// limits say. Silica carries no charge, so this concentrate stays inside the range of the
// scaling correlations at any weight and only its salts decide.
TEST_F(Evaluation, ConcentrateHeavierThanItsWaterGetsNoDose) {
    const struct {
        double tds;
        bool kept;
    } cases[] = {{999'000, true},
                 {MaxIonConcentration, true},
                 {std::nextafter(MaxIonConcentration, 2e6), false},
                 {1'001'000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tds);
        IonArray conc{};
        conc[IonSiO2] = c.tds;
        Projects[0].ConcIons = conc;
        Projects[0].StreamCopy[ConcentrateStream].IonConc = conc;
        ProductWorkList[1].Max.fill(1e29); // no saturation value comes near a limit
        EvaluateProduct(1);
        EXPECT_EQ(ProductOK, c.kept);
        EXPECT_EQ(Projects[0].ConcDose > 0, c.kept);
        EXPECT_EQ(Projects[0].FeedDose > 0, c.kept);
        EXPECT_EQ(LastJudgement.Reason, c.kept ? NoJudgement::None : NoJudgement::SaltsBeyondWater);
    }
}
