/*
 * Checks ComputeConcVerdict, which turns a ConcVerdictInput into a ConcVerdict holding captions,
 * colours, per-scale saturation results, ratios to the limits and warning flags. Each scale has
 * two display cells: column 0 shows the saturation result and column 1 shows the ratio to its
 * limit. Of the two carbonate indices only one is judged, chosen by ionic strength: the SDSI at
 * 0.3 or above, the LSI below. The last test checks that DisplayConcResults computes from the
 * shared concentrate stream and writes the verdict back into shared globals.
 */
#include "core/design/conc_results.h"

#include "core/water/saturation.h"
#include "tests/core/design/design_fixture.h"

#include <gtest/gtest.h>

namespace {
using VC = VerdictColour;

// FreshDesign resets the shared design state first, since DisplayConcResults writes to it.
class ConcResults : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        in.SysRecoveryPct = 75;
        in.FlowsDefined = true;
        in.ProductOK = true;
        in.ProductName = "Test";
        in.ConcDose = 12.34;
        // With every limit at 1, each ratio equals its saturation result.
        in.Limits.fill(1.0); // the "None" row's limits
        in.RawFeedTemperature = 25;
        in.ConcPH = 7.5;
        // Sodium chloride with a little silica: nothing near saturation, I < 0.3.
        in.ConcIons[IonNa] = 393.4;
        in.ConcIons[IonCl] = 606.6;
        in.ConcIons[IonSiO2] = 25;
    }
    ConcVerdictInput in;
};
} // namespace

// Recovery is shown to two decimals with a percent sign, the dose to one decimal. No warnings give
// black text on the button-face colour.
TEST_F(ConcResults, NoWarnings) {
    ConcVerdict v = ComputeConcVerdict(in);
    EXPECT_EQ(v.WarningCount, 0);
    EXPECT_FALSE(v.WarningsPresent);
    EXPECT_EQ(v.Warnings.Caption, "No Warnings Noted.");
    EXPECT_EQ(v.Warnings.Fore, VC::Black);
    EXPECT_EQ(v.Warnings.Back, VC::ButtonFace);
    EXPECT_EQ(v.RecoveryCaption, "75.00%");
    EXPECT_EQ(v.ProductCaption, "Test");
    EXPECT_EQ(v.DoseCaption, "12.3");
    // Silica at 25 deg C and pH 7.5: 25 / 125 = 20 %, blue on pale green in both columns.
    EXPECT_DOUBLE_EQ(v.SatResult[ScaleSiO2], 0.2);
    EXPECT_EQ(v.Species[ScaleSiO2][0].Caption, "20.0%");
    EXPECT_EQ(v.Species[ScaleSiO2][0].Fore, VC::Blue);
    EXPECT_EQ(v.Species[ScaleSiO2][0].Back, VC::PaleGreen);
    EXPECT_EQ(v.Species[ScaleBaSO4][1].Back, VC::PaleYellow);
    // The fixture water's ionic strength is below 0.3, so the LSI is the judged index.
    EXPECT_FALSE(v.SDSIJudged);
    // With no calcium or phosphate in the water, the calcium phosphate result and ratio stay 0.
    EXPECT_EQ(v.SatResult[ScaleCaPO4], 0);
    EXPECT_EQ(v.SatRatio[ScaleCaPO4], 0);
}

// Iron at 0.3 is three times the 0.1 that reads exactly 100 % in the next test. An over-saturated
// cell is red on white, and the summary turns red on yellow.
TEST_F(ConcResults, OneAndSeveralWarnings) {
    in.ConcIons[IonFe] = 0.3; // 300 % of iron saturation
    ConcVerdict v = ComputeConcVerdict(in);
    EXPECT_EQ(v.WarningCount, 1);
    EXPECT_TRUE(v.WarnFlags[ScaleFe]);
    EXPECT_EQ(v.Warnings.Caption, "There was 1 warning. Please verify system!");
    EXPECT_EQ(v.Warnings.Fore, VC::Red);
    EXPECT_EQ(v.Warnings.Back, VC::Yellow);
    EXPECT_EQ(v.Species[ScaleFe][0].Caption, "300.0%");
    EXPECT_EQ(v.Species[ScaleFe][0].Fore, VC::Red);
    EXPECT_EQ(v.Species[ScaleFe][0].Back, VC::White);

    // Silica 400 mg/L: 400 / 125 = 320 %; a limit of 2 gives a ratio of 160 %.
    in.ConcIons[IonSiO2] = 400;
    in.Limits[ScaleSiO2] = 2;
    // Barium and sulphate raise barium sulphate over saturation too, so iron, silica and barium
    // sulphate make three warnings. The summary caption switches to the plural wording.
    in.ConcIons[IonBa] = 2;
    in.ConcIons[IonSO4] = 3000;
    v = ComputeConcVerdict(in);
    EXPECT_EQ(v.WarningCount, 3);
    EXPECT_TRUE(v.WarnFlags[ScaleSiO2]);
    EXPECT_TRUE(v.WarnFlags[ScaleBaSO4]);
    EXPECT_DOUBLE_EQ(v.SatRatio[ScaleSiO2], 1.6);
    EXPECT_EQ(v.Species[ScaleSiO2][1].Caption, "160.0%");
    EXPECT_EQ(v.Warnings.Caption, "There were 3 warnings. Please verify system!");
    EXPECT_TRUE(v.WarningsPresent);
}

// Exactly 1.0 is not flagged: only a result strictly above 1 warns and turns red.
TEST_F(ConcResults, ExactlySaturatedIsNotOver) {
    in.ConcIons[IonFe] = 0.1;
    ConcVerdict v = ComputeConcVerdict(in);
    EXPECT_EQ(v.SatResult[ScaleFe], 1.0);
    EXPECT_EQ(v.Species[ScaleFe][0].Caption, "100.0%");
    EXPECT_EQ(v.Species[ScaleFe][0].Fore, VC::Blue);
    EXPECT_FALSE(v.WarnFlags[ScaleFe]);
}

// Unconfirmed flows add a suffix to the recovery caption. A whole dose prints as "12." with the
// point kept. A failed product replaces both the product caption and the dose caption.
TEST_F(ConcResults, CaptionsOfProductRecoveryAndTemperature) {
    in.FlowsDefined = false;
    in.ConcDose = 12;
    ConcVerdict v = ComputeConcVerdict(in);
    EXPECT_EQ(v.RecoveryCaption, "75.00% not confirmed.");
    EXPECT_EQ(v.DoseCaption, "12.");

    in.ProductOK = false;
    v = ComputeConcVerdict(in);
    EXPECT_EQ(v.ProductCaption, "No recommendation - check the design");
    EXPECT_EQ(v.DoseCaption, "No data");

    // A raw-feed temperature of 0 means 20 deg C: silica limit 2 x 20 + 75 = 115 mg/L.
    in.RawFeedTemperature = 0;
    v = ComputeConcVerdict(in);
    EXPECT_DOUBLE_EQ(v.SatResult[ScaleSiO2], 25.0 / 115);
}

// Only the judged index can warn or turn red. Here the LSI exceeds its 0.5 limit but stays blue
// and uncounted, because the ionic strength selects the SDSI.
TEST_F(ConcResults, IndexJudgedOnItsSideOfTheSplit) {
    // A seawater concentrate: I well above 0.3, an LSI above 1 that is neither red nor counted.
    IonArray c{};
    c[IonCa] = 820;
    c[IonMg] = 2580;
    c[IonNa] = 21000;
    c[IonK] = 760;
    c[IonHCO3] = 280;
    c[IonCl] = 38000;
    c[IonSO4] = 5400;
    c[IonCO3] = 30;
    c[IonCO2] = 1;
    in.ConcIons = c;
    in.ConcPH = 8.5;
    in.Limits.fill(100);
    in.Limits[ScaleLSI] = 0.5;
    in.Limits[ScaleSDSI] = 100;
    ConcVerdict v = ComputeConcVerdict(in);
    ASSERT_GE(v.IonicStrength, 0.3);
    ASSERT_GT(v.SatResult[ScaleLSI], 1);
    EXPECT_TRUE(v.SDSIJudged);
    EXPECT_FALSE(v.WarnFlags[ScaleLSI]);
    EXPECT_GT(v.SatRatio[ScaleLSI], 1);
    EXPECT_EQ(v.Species[ScaleLSI][0].Fore, VC::Blue);
    EXPECT_EQ(v.Species[ScaleLSI][0].Back, VC::PaleYellow);
    EXPECT_EQ(v.Species[ScaleLSI][1].Fore, VC::Blue);

    // The same water judged by the SDSI against a tight limit: flagged, red.
    in.Limits[ScaleSDSI] = 0.1;
    v = ComputeConcVerdict(in);
    ASSERT_GT(v.SatResult[ScaleSDSI], 0.1);
    EXPECT_TRUE(v.WarnFlags[ScaleSDSI]);
    EXPECT_EQ(v.Species[ScaleSDSI][1].Fore, VC::Red);
}

// The first sodium value puts the ionic strength on 0.3 exactly and must select the SDSI, so the
// split is inclusive at 0.3. The second lies just below and selects the LSI. In both cases only
// the judged index warns, giving a count of 1.
TEST_F(ConcResults, IndexJudgedAtTheSplitItself) {
    // Calcium bicarbonate water whose sodium puts the ionic strength on 0.3 exactly, and one
    // a hair below it. LSI about 2.0 and SDSI about 1.6 at pH 8.5, both limits 1.
    struct Case {
        double na;
        bool atSplit;
    };
    const Case cases[] = {{12588.844995413323, true}, {12588.8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atSplit ? "I = 0.3" : "I just below 0.3");
        in.ConcIons = IonArray{};
        in.ConcIons[IonCa] = 400;
        in.ConcIons[IonHCO3] = 600;
        in.ConcIons[IonCO3] = 40;
        in.ConcIons[IonNa] = c.na;
        in.ConcPH = 8.5;
        in.Limits.fill(100);
        in.Limits[ScaleLSI] = 1;
        in.Limits[ScaleSDSI] = 1;
        ConcVerdict v = ComputeConcVerdict(in);
        if (c.atSplit)
            ASSERT_EQ(v.IonicStrength, 0.3);
        else
            ASSERT_LT(v.IonicStrength, 0.3);
        ASSERT_GT(v.SatResult[ScaleLSI], 1);
        ASSERT_GT(v.SatResult[ScaleSDSI], 1);

        const int judged = c.atSplit ? ScaleSDSI : ScaleLSI;
        const int other = c.atSplit ? ScaleLSI : ScaleSDSI;
        EXPECT_EQ(v.SDSIJudged, c.atSplit);
        EXPECT_TRUE(v.WarnFlags[judged]);
        EXPECT_FALSE(v.WarnFlags[other]);
        EXPECT_EQ(v.WarningCount, 1);
        for (int column : {0, 1}) {
            EXPECT_EQ(v.Species[judged][column].Fore, VC::Red) << column;
            EXPECT_EQ(v.Species[judged][column].Back, VC::White) << column;
            EXPECT_EQ(v.Species[other][column].Fore, VC::Blue) << column;
        }
        // The LSI's column 0 background is white only when the LSI is the judged index. The SDSI's
        // column 1 is white when judged and pale green otherwise.
        EXPECT_EQ(v.Species[ScaleLSI][0].Back == VC::White, !c.atSplit);
        EXPECT_EQ(v.Species[ScaleSDSI][1].Back, c.atSplit ? VC::White : VC::PaleGreen);
    }
}

// A negative index gives a ratio of 0, shown as "0.0%", not a negative percentage.
TEST_F(ConcResults, NegativeIndexRatioIsZero) {
    // Dilute NaCl: the LSI is far below 0; its ratio shows as 0.
    ConcVerdict v = ComputeConcVerdict(in);
    ASSERT_LT(v.SatResult[ScaleLSI], 0);
    EXPECT_EQ(v.SatRatio[ScaleLSI], 0);
    EXPECT_EQ(v.Species[ScaleLSI][1].Caption, "0.0%");
}

// Column 0 of an index shows the signed value to two decimals without a percent sign, while its
// ratio is still 0.
TEST_F(ConcResults, NegativeIndexShowsItselfAndARatioOfZero) {
    // Dilute water of pHs about 7.93 (LSI) and 7.905 (SDSI): the pH sets each index near -0.45.
    in.ConcIons[IonCa] = 40;
    in.ConcIons[IonHCO3] = 100;
    in.Limits[ScaleLSI] = 2.5;
    in.Limits[ScaleSDSI] = 2.5;
    struct Case {
        int kind;
        double pH;
    };
    // Each index gets its own pH so that each lands near -0.45 under its own formula.
    for (const Case& c : {Case{ScaleLSI, 7.48}, Case{ScaleSDSI, 7.454}}) {
        SCOPED_TRACE(c.kind);
        in.ConcPH = c.pH;
        ConcVerdict v = ComputeConcVerdict(in);
        ASSERT_NEAR(v.SatResult[c.kind], -0.45, 0.004);
        EXPECT_EQ(v.Species[c.kind][0].Caption, "-0.45");
        EXPECT_EQ(v.Species[c.kind][0].Fore, VC::Blue);
        EXPECT_EQ(v.SatRatio[c.kind], 0);
        EXPECT_EQ(v.Species[c.kind][1].Caption, "0.0%");
        EXPECT_FALSE(v.WarnFlags[c.kind]);
    }
}

// A limit of 0 or below leaves the scale unrated: ratio 0, an "n/a" caption and no warning. The
// saturation cell is still coloured by the result itself.
TEST_F(ConcResults, UnratedLimitGivesNoRatioNorWarning) {
    in.ConcIons[IonFe] = 0.3;
    in.Limits[ScaleFe] = 0;
    in.Limits[ScaleSiO2] = -1;
    ConcVerdict v = ComputeConcVerdict(in);
    EXPECT_EQ(v.WarningCount, 0);
    EXPECT_EQ(v.SatRatio[ScaleFe], 0);
    EXPECT_EQ(v.Species[ScaleFe][1].Caption, "n/a");
    EXPECT_EQ(v.Species[ScaleFe][0].Fore, VC::Red); // its own saturation is still over
    EXPECT_EQ(v.Species[ScaleSiO2][1].Caption, "n/a");
}

// DisplayConcResults reads the concentrate stream and ProductOK from shared state. It stores the
// count, the flags, the results, the ratios, the last verdict and the ionic strength back into
// globals.
TEST_F(ConcResults, DisplayStoresTheSharedResults) {
    Streams[ConcentrateStream].IonConc = in.ConcIons;
    Streams[ConcentrateStream].IonConc[IonFe] = 0.3;
    Streams[ConcentrateStream].pH = 7.5;
    ProductOK = true;
    DisplayConcResults(0);
    EXPECT_EQ(WarningCount, 1);
    EXPECT_TRUE(WarningsPresent);
    EXPECT_TRUE(WarnFlags[ScaleFe]);
    EXPECT_DOUBLE_EQ(SatResult[ScaleFe], 3.0);
    EXPECT_DOUBLE_EQ(SatRatio[ScaleFe], 3.0);
    EXPECT_EQ(LastConcVerdict.ProductCaption, "None");
    EXPECT_DOUBLE_EQ(ConcIonicStrength, CalcIonicStrength(Streams[ConcentrateStream].IonConc, 17));
}
