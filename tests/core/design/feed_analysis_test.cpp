#include "core/design/feed_analysis.h"

#include "core/water/carbonate.h"
#include "core/water/ions.h"
#include "core/water/units.h"
#include "core/common/utilities.h"
#include "tests/support/locale_guard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
class FeedAnalysis : public testing::Test {
  protected:
    void SetUp() override {
        InitUnits();
        InitIons();
        InitMembrane();
    }
};

struct CommitCase {
    int ion;
    int column;
    const char* text;
    double mg;
    const char* mgText;
    const char* meqText;
    const char* caco3Text;
};

// Values worked by hand from e(i) = MW / |charge| and 50.045 for CaCO3.
TEST_F(FeedAnalysis, CellTakenInEachUnitRewritesTheRow) {
    const CommitCase cases[] = {
        // 2 meq/l of Ca (e = 20.04): 40.08 mg/l, 100.09 as CaCO3.
        {IonCa, ColumnMeq, "2", 40.08, "40.08", "2.0000", "100.09"},
        {IonCa, ColumnMg, "40.08", 40.08, "40.08", "2.0000", "100.09"},
        // 100.09 as CaCO3 is 2 meq/l of Na (e = 22.99).
        {IonNa, ColumnCaCO3, "100.09", 45.98, "45.98", "2.0000", "100.09"},
        // Ba keeps four decimals: 0.01234 / 68.67 = 0.00018 meq/l.
        {IonBa, ColumnMg, "0.01234", 0.01234, "0.0123", "0.0002", "0.01"},
        // 10 meq/l of sulfate (e = 48.03): 480.3 mg/l, 500.45 as CaCO3.
        {IonSO4, ColumnMeq, "10", 480.3, "480.30", "10.0000", "500.45"},
        // A negative entry is taken as typed: 5 / 35.45 = 0.14104, x 50.045 = 7.0585.
        {IonCl, ColumnMg, "-5", -5, "-5.00", "-0.1410", "-7.06"},
        // Grouping of a long value stays out of the cell patterns.
        {IonCl, ColumnMg, "12345.678", 12345.678, "12345.68", "348.2561", "17428.48"},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.text);
        const CellCommit r = CommitIonText(c.ion, c.column, c.text);
        ASSERT_TRUE(r.Taken);
        EXPECT_NEAR(r.Mg, c.mg, std::fabs(c.mg) * 1e-12);
        EXPECT_EQ(r.Texts[0], c.mgText);
        EXPECT_EQ(r.Texts[1], c.meqText);
        EXPECT_EQ(r.Texts[2], c.caco3Text);
    }
}

TEST_F(FeedAnalysis, ZeroEmptyOrNonNumberEmptiesTheRowAndAnUnknownColumnChangesNothing) {
    for (const char* text : {"0", "", "1.2.3", "abc", "0.000"}) {
        for (int column = 0; column < 3; ++column) {
            const CellCommit r = CommitIonText(IonMg, column, text);
            EXPECT_TRUE(r.Taken) << text;
            EXPECT_EQ(r.Mg, 0.0) << text;
            EXPECT_EQ(r.Texts, (std::array<std::string, 3>{"", "", ""})) << text;
        }
    }
    EXPECT_FALSE(CommitIonText(IonMg, 3, "12").Taken);
    EXPECT_FALSE(CommitIonText(IonMg, -1, "12").Taken);
}

TEST_F(FeedAnalysis, CellTextsFollowTheLocaleSeparator) {
    LocaleGuard comma(',', '.');
    const CellCommit r = CommitIonText(IonCa, ColumnMeq, "2,5");
    EXPECT_NEAR(r.Mg, 50.1, 1e-12);
    EXPECT_EQ(r.Texts[0], "50,10");
    EXPECT_EQ(r.Texts[1], "2,5000");
}

TEST_F(FeedAnalysis, LoadingRoundsToTwoDecimalsAndBariumStrontiumToFour) {
    EXPECT_EQ(IonLoadText(IonCa, 0.004), "0.00");
    EXPECT_EQ(CommitIonText(IonCa, ColumnMg, IonLoadText(IonCa, 0.004)).Mg, 0.0);
    EXPECT_EQ(IonLoadText(IonBa, 0.01234), "0.0123");
    EXPECT_DOUBLE_EQ(CommitIonText(IonBa, ColumnMg, IonLoadText(IonBa, 0.01234)).Mg, 0.0123);
    EXPECT_EQ(IonLoadText(IonSr, 1.23456), "1.2346");
    EXPECT_EQ(IonLoadText(IonMg, 12.346), "12.35");
}

TEST_F(FeedAnalysis, TotalsCountCarbonateButSilicaOnlyInMgPerLitre) {
    IonArray w{};
    w[IonCa] = 40.08;  // 2 meq/l
    w[IonNa] = 45.98;  // 2
    w[IonCl] = 35.45;  // 1
    w[IonSO4] = 48.03; // 1
    w[IonCO3] = 60.01; // 2
    w[IonSiO2] = 30.001;
    w[IonCO2] = 44.04; // in no sum
    const FeedTotals t = SumFeedTotals(w);
    EXPECT_NEAR(t.MgC, 86.06, 1e-9);
    EXPECT_NEAR(t.MeqC, 4.0, 1e-12);
    EXPECT_NEAR(t.CaCO3C, 200.18, 1e-9);
    EXPECT_NEAR(t.MgA, 173.491, 1e-9);
    EXPECT_NEAR(t.MeqA, 4.0, 1e-12);
    EXPECT_NEAR(t.CaCO3A, 200.18, 1e-9);

    const FeedTotalTexts x = FormatFeedTotals(t, w);
    EXPECT_EQ(x.Mg, (std::array<std::string, 4>{"86.06", "173.49", "44.04", "60.01"}));
    EXPECT_EQ(x.Meq, (std::array<std::string, 4>{"4.0000", "4.0000", "0.0000", "2.0000"}));
    EXPECT_EQ(x.CaCO3, (std::array<std::string, 4>{"200.18", "200.18", "0.00", "100.09"}));
    EXPECT_EQ(x.TdsBox, "259.55");
}

TEST_F(FeedAnalysis, CarbonateInputsFallBackInTheDisplayUnit) {
    EXPECT_EQ(CarbonatePH(std::nullopt), 7.5);
    EXPECT_EQ(CarbonatePH(8.1), 8.1);
    EXPECT_EQ(CarbonateTemperature(std::nullopt, 1), 20.0);
    EXPECT_EQ(CarbonateTemperature(25.0, 1), 25.0);
    EXPECT_NEAR(CarbonateTemperature(std::nullopt, 0), (20.0 - 32) / 1.8, 1e-12); // 20 deg F
    EXPECT_NEAR(CarbonateTemperature(77.0, 0), 25.0, 1e-12);
    // The saturation panel's default is 20 deg C whatever the unit.
    EXPECT_EQ(PanelTemperature(std::nullopt, 0), 20.0);
    EXPECT_NEAR(PanelTemperature(68.0, 0), 20.0, 1e-12);
}

TEST_F(FeedAnalysis, CarbonateRowsFollowBicarbonateAndPH) {
    IonArray w{};
    w[IonNa] = 22.99;
    w[IonHCO3] = 61.01;
    w[IonCO3] = 99; // replaced; the ionic strength is that of the analysis as it stood
    const double I = CalcIonicStrength(w, 17);
    UpdateFeedCarbonate(w, 8.3, 25);
    const CarbonateSpecies s = CalcCarbonateFromHCO3(I, 25, 8.3, 61.01);
    EXPECT_EQ(w[IonCO3], s.CO3);
    EXPECT_EQ(w[IonCO2], s.CO2);
    EXPECT_GT(w[IonCO3], 0);
    w[IonHCO3] = 0;
    UpdateFeedCarbonate(w, 8.3, 25);
    EXPECT_EQ(w[IonCO3], 0.0);
    EXPECT_EQ(w[IonCO2], 0.0);
}

struct IndicatorCase {
    double anions;
    double cations;
    const char* caption;
    Rgb colour;
    bool out;
};

TEST_F(FeedAnalysis, BalanceIndicator) {
    const IndicatorCase cases[] = {
        {0, 0, BalancedCaption, {128, 255, 128}, false},
        {0, 1, CationsExceedCaption, {192, 255, 255}, false},
        {1, 0, AnionsExceedCaption, {224, 224, 224}, false},
        {1, 1.0499, BalancedCaption, {128, 255, 128}, false},  // 0.0499 / 2.0499 = 0.0243
        {39, 41, CationsExceedCaption, {192, 255, 255}, true}, // exactly 2 / 80 = 0.025
        {41, 39, AnionsExceedCaption, {224, 224, 224}, true},
        {1, 1, BalancedCaption, {128, 255, 128}, false},
        {1, -1, AnionsExceedCaption, {224, 224, 224}, true}, // sums cancel: no ratio
    };
    for (const IndicatorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anions << " / " << c.cations);
        const BalanceIndicator b = JudgeBalance(c.anions, c.cations);
        EXPECT_EQ(b.Caption, c.caption);
        EXPECT_EQ(b.Colour.R, c.colour.R);
        EXPECT_EQ(b.Colour.G, c.colour.G);
        EXPECT_EQ(b.Colour.B, c.colour.B);
        EXPECT_EQ(b.OutOfBalance, c.out);
    }
}

TEST_F(FeedAnalysis, ChargeTestsOfApply) {
    EXPECT_FALSE(FeedHoldsCharges(0, 0));
    EXPECT_FALSE(FeedHoldsCharges(-0.1, 2));
    EXPECT_FALSE(FeedHoldsCharges(2, -0.1));
    EXPECT_TRUE(FeedHoldsCharges(0, 2));
    EXPECT_FALSE(ChargeErrorAbove5Pct(95, 105)); // exactly 5 %
    EXPECT_FALSE(ChargeErrorAbove5Pct(0.95, 1.05)); // as the four-decimal totals read
    EXPECT_TRUE(ChargeErrorAbove5Pct(0.95, 1.0501));
    EXPECT_TRUE(ChargeErrorAbove5Pct(95, 105.1));
    EXPECT_TRUE(ChargeErrorAbove5Pct(105.1, 95));
    EXPECT_TRUE(ChargeErrorAbove5Pct(0, 2));
}

TEST_F(FeedAnalysis, RescaleToAnEnteredTds) {
    IonArray w{};
    w[IonCa] = 10;
    w[IonCl] = 17.7;
    w[IonCO3] = 0.5;
    w[IonCO2] = 3;
    IonArray before = w;
    EXPECT_FALSE(ScaleIonsToTDS(w, 0, 28.2));
    EXPECT_FALSE(ScaleIonsToTDS(w, 56.4, 0));
    EXPECT_FALSE(ScaleIonsToTDS(w, -56.4, 28.2));
    EXPECT_FALSE(ScaleIonsToTDS(w, 56.4, -28.2));
    EXPECT_EQ(w, before);
    EXPECT_TRUE(ScaleIonsToTDS(w, 56.4, 28.2));
    for (int i = 0; i < IonCount; ++i)
        EXPECT_DOUBLE_EQ(w[i], 2 * before[i]) << i;
}

TEST_F(FeedAnalysis, BalancingTextsAndRecordedAmounts) {
    EXPECT_EQ(BalanceCellText(-0.5, 0), "0.500000");
    EXPECT_EQ(BalanceCellText(0.25, 1.5), "1.750000");
    RecordFeedBalance(true, 0.0, 0.5, 1.2, 1.2);
    EXPECT_NEAR(NaAdded, 0.5 * 22.99, 1e-12);
    EXPECT_EQ(ClAdded, -1.0);
    EXPECT_TRUE(FeedBalanced);
    EXPECT_EQ(BalancedIon(), IonNa);
    RecordFeedBalance(false, 2.0, 2.0, 1.0, 1.25);
    EXPECT_NEAR(ClAdded, 0.25 * 35.45, 1e-12);
    EXPECT_EQ(NaAdded, -1.0);
    EXPECT_EQ(BalancedIon(), IonCl);
    // Already in balance: the claim names chloride, with nothing added.
    RecordFeedBalance(false, 2.0, 2.0, 1.0, 1.0);
    EXPECT_EQ(BalancedIon(), IonCl);
    ClearFeedBalance();
    EXPECT_EQ(NaAdded, 0.0);
    EXPECT_EQ(ClAdded, 0.0);
    EXPECT_FALSE(FeedBalanced);
    EXPECT_EQ(BalancedIon(), -1);
}

TEST_F(FeedAnalysis, RejectionOfThePanel) {
    EXPECT_DOUBLE_EQ(FeedRejection(0), 0.9925); // mean of the Na and Cl rejections
    EXPECT_EQ(FeedRejection(1), 0.98);          // a row without a rejection
    EXPECT_EQ(FeedRejection(7), 0.98);
    EXPECT_EQ(FeedRejection(-1), 0.98);
    // s = 0.25: x = 4, r = 3 / (4 - 0.02).
    EXPECT_NEAR(SaturationRecovery(0.25, 0.98), 3 / 3.98, 1e-15);
}

// A gypsum water: 5 mmol/l each of Ca and SO4 with 0.1 mg/l of barium, silica at half its
// limit, a little iron. I = (4 x 5 + 4 x 5 + 4 x (0.1 / 137.34 + 0.025 / 55.847)) / 2000
// = 0.0200024; the ratios
// below follow from the sulfate Ksp polynomials, S0 = 2 T + 75 and Fe / 0.1 (worked in python).
TEST_F(FeedAnalysis, SaturationPanelOfAGypsumWater) {
    IonArray w{};
    w[IonCa] = 200.4;
    w[IonSO4] = 480.3;
    w[IonBa] = 0.1;
    w[IonSiO2] = 62.5;
    w[IonFe] = 0.025;
    const FeedSaturationPanel p = ComputeFeedSaturation(w, 7.5, 25, 0.9925);
    // CaSO4 s = 0.2195342: recovery (1/s - 1) / (1/s - 0.0075) = 0.781753.
    EXPECT_NEAR(p.Rows[SatCaSO4].Ratio, 0.21953415, 1e-7);
    EXPECT_EQ(p.Rows[SatCaSO4].SatText, "22.0%");
    EXPECT_EQ(p.Rows[SatCaSO4].RecoveryText, "78.2%");
    EXPECT_FALSE(p.Rows[SatCaSO4].Saturated);
    // BaSO4 s = 12.019: saturated, with grouping in its pattern.
    EXPECT_EQ(p.Rows[SatBaSO4].SatText, "1,201.9%");
    EXPECT_EQ(p.Rows[SatBaSO4].RecoveryText, "Sat'd");
    EXPECT_TRUE(p.Rows[SatBaSO4].Saturated);
    // Silica: 62.5 of 125 mg/l; recovery 1 / (2 - 0.0075) = 0.50188.
    EXPECT_EQ(p.Rows[SatSiO2].SatText, "50.0%");
    EXPECT_EQ(p.Rows[SatSiO2].RecoveryText, "50.2%");
    // Iron s = 0.25: 3 / (4 - 0.0075) = 0.75141.
    EXPECT_EQ(p.Rows[SatFe].SatText, "25.0%");
    EXPECT_EQ(p.Rows[SatFe].RecoveryText, "75.1%");
    // No fluoride, no strontium, no phosphate: 0 and a recovery of 100%.
    for (int row : {SatCaF2, SatSrSO4}) {
        EXPECT_EQ(p.Rows[row].SatText, "0.0%");
        EXPECT_EQ(p.Rows[row].RecoveryText, "100%");
        EXPECT_FALSE(p.Rows[row].Saturated);
    }
    EXPECT_EQ(p.Rows[SatPO4].SatText, "0%");
    EXPECT_EQ(p.Rows[SatPO4].RecoveryText, "100%");
    // LSI without alkalinity: pAlk from OH - H at pH 7.5, pHs = pK2 - pKs + pCa + pAlk.
    EXPECT_EQ(p.LSIText, "-3.43");
    EXPECT_EQ(p.SDSIText, "-7.00"); // no carbonate: the no-index value
    EXPECT_EQ(p.IonicStrengthText, FormatNumber(0.02000235154));
}

TEST_F(FeedAnalysis, SaturatedIronAndPhosphateAndTheTwoDigitFluorideRecovery) {
    IonArray w{};
    w[IonFe] = 0.15;
    w[IonCa] = 100;
    w[IonPO4] = 10;
    w[IonF] = 0.5;
    const FeedSaturationPanel p = ComputeFeedSaturation(w, 8.0, 25, 0.98);
    EXPECT_EQ(p.Rows[SatFe].SatText, "150.0%");
    EXPECT_EQ(p.Rows[SatFe].RecoveryText, "Sat'd");
    EXPECT_TRUE(p.Rows[SatFe].Saturated);
    EXPECT_GE(p.Rows[SatPO4].Ratio, 100);
    EXPECT_EQ(p.Rows[SatPO4].SatText, ">10,000%");
    EXPECT_EQ(p.Rows[SatPO4].RecoveryText, "Sat'd");
    // A fluoride water close to saturation (Ca 400, F 1.75: I = 0.0200461, s = 0.930695):
    // recovery (1/s - 1) / (1/s - 0.02) = 0.070620, shown with two integer digits.
    IonArray f{};
    f[IonCa] = 400;
    f[IonF] = 1.75;
    const FeedSaturationPanel q = ComputeFeedSaturation(f, 7.5, 25, 0.98);
    EXPECT_NEAR(q.Rows[SatCaF2].Ratio, 0.9306946, 1e-6);
    EXPECT_EQ(q.Rows[SatCaF2].SatText, "93.1%");
    EXPECT_EQ(q.Rows[SatCaF2].RecoveryText, "07.1%");

    // A ratio of exactly 1.0 (iron 0.1 mg/l, silica 125 mg/l at pH 7.5 and 25 deg C) is
    // saturated: no recovery is left.
    IonArray at{};
    at[IonFe] = 0.1;
    at[IonSiO2] = 125;
    const FeedSaturationPanel e = ComputeFeedSaturation(at, 7.5, 25, 0.98);
    for (int row : {SatFe, SatSiO2}) {
        EXPECT_EQ(e.Rows[row].Ratio, 1.0) << row;
        EXPECT_EQ(e.Rows[row].SatText, "100.0%") << row;
        EXPECT_EQ(e.Rows[row].RecoveryText, "Sat'd") << row;
        EXPECT_TRUE(e.Rows[row].Saturated) << row;
    }
}
} // namespace
