#include "core/design/product_selection.h"

#include "core/water/units.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct AcceptCase {
    TargetBox box;
    double value;
    bool accepted;
};

struct TextCase {
    TargetBox box;
    std::string text;
    bool up; // spin cases only
    std::string shown;
};
} // namespace

// Apply's ranges are inclusive: 2..11 for both pH, -2..4 for the LSI.
TEST(ProductSelectionTargets, ApplyAcceptsInclusiveRanges) {
    const std::vector<AcceptCase> cases = {
        {TargetBox::FeedPH, 2, true},      {TargetBox::FeedPH, 11, true},
        {TargetBox::FeedPH, 1.99, false},  {TargetBox::FeedPH, 11.01, false},
        {TargetBox::ConcPH, 2, true},      {TargetBox::ConcPH, 11, true},
        {TargetBox::ConcPH, 12, false},    {TargetBox::ConcPH, 0, false},
        {TargetBox::ConcLSI, -2, true},    {TargetBox::ConcLSI, 4, true},
        {TargetBox::ConcLSI, 0, true},     {TargetBox::ConcLSI, -2.01, false},
        {TargetBox::ConcLSI, 4.01, false},
    };
    for (const AcceptCase& c : cases)
        EXPECT_EQ(TargetAccepted(c.box, c.value), c.accepted)
            << static_cast<int>(c.box) << " " << c.value;
    EXPECT_EQ(TargetRangeMessage(TargetBox::FeedPH),
              "Valid Feed pH range is 2 to 11, please respecify.");
    EXPECT_EQ(TargetRangeMessage(TargetBox::ConcPH),
              "Valid Concentrate pH range is 2 to 11, please respecify.");
    EXPECT_EQ(TargetRangeMessage(TargetBox::ConcLSI),
              "Valid Concentrate LSI range is -2 to +4, please respecify");
}

// Leaving a box holds it to 3..10 (pH) or -2..4 (LSI); the concentrate pH's upper bound is
// written as a bare "10".
TEST(ProductSelectionTargets, LeavingABoxFormatsAndHoldsItsRange) {
    InitUnits();
    const std::vector<TextCase> cases = {
        {TargetBox::FeedPH, "11", false, "10.00"},     {TargetBox::FeedPH, "2.5", false, "3.00"},
        {TargetBox::FeedPH, "7", false, "7.00"},       {TargetBox::FeedPH, "3", false, "3.00"},
        {TargetBox::ConcPH, "2.5", false, "3.00"},     {TargetBox::ConcPH, "10.5", false, "10"},
        {TargetBox::ConcPH, "10.004", false, "10.00"}, // rounds onto the bound: kept
        {TargetBox::ConcLSI, "-3", false, "-2.00"},    {TargetBox::ConcLSI, "5", false, "4.00"},
        {TargetBox::ConcLSI, "-1", false, "-1.00"},    {TargetBox::ConcLSI, "", false, "0.00"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(TargetTextOnLeave(c.box, c.text), c.shown) << c.text;
}

TEST(ProductSelectionTargets, LeavingABoxWithANonNumberWarnsAndReadsZero) {
    InitUnits();
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    EXPECT_EQ(TargetTextOnLeave(TargetBox::FeedPH, "abc"), "3.00");
    ASSERT_EQ(boxes.shown().size(), 1u); // message 3, once
    EXPECT_EQ(boxes.shown()[0].title, "HYX Dose System Information");
}

// Spin steps of 0.1, held to 3..12 (pH) and -2..4 (LSI) only in the direction of the step;
// the literal bounds are "3" (feed pH down) and "12" (concentrate pH up).
TEST(ProductSelectionTargets, SpinStepsHoldTheSpinRange) {
    InitUnits();
    const std::vector<TextCase> cases = {
        {TargetBox::FeedPH, "3.05", false, "3"},    {TargetBox::FeedPH, "11.95", true, "12.00"},
        {TargetBox::FeedPH, "7", true, "7.10"},     {TargetBox::FeedPH, "3.1", false, "3.00"},
        {TargetBox::FeedPH, "13", false, "12.90"},  {TargetBox::FeedPH, "13", true, "12.00"},
        {TargetBox::ConcPH, "11.95", true, "12"},   {TargetBox::ConcPH, "3.05", false, "3.00"},
        {TargetBox::ConcPH, "2.5", true, "2.60"},   {TargetBox::ConcLSI, "-1.95", false, "-2.00"},
        {TargetBox::ConcLSI, "3.95", true, "4.00"}, {TargetBox::ConcLSI, "0", false, "-0.10"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(TargetTextOnSpin(c.box, c.text, c.up), c.shown)
            << c.text << (c.up ? " up" : " down");
}

TEST(ProductSelectionTargets, HardnessSpinKeepsBetweenATenthAndHundred) {
    InitUnits();
    EXPECT_EQ(HardnessTextOnSpin("0.4", false), "0.10");
    EXPECT_EQ(HardnessTextOnSpin("0.5", false), "0.10");
    EXPECT_EQ(HardnessTextOnSpin("5", false), "04.50");
    EXPECT_EQ(HardnessTextOnSpin("5", true), "05.50");
    EXPECT_EQ(HardnessTextOnSpin("99.6", true), "100");
    EXPECT_EQ(HardnessTextOnSpin("99.4", true), "99.90");
}

namespace {
class ProductStatusTest : public testing::Test {
  protected:
    void SetUp() override {
        InitUnits();
        project = ProjectData{};
        project.AcidChoice[0] = true;
        project.ProductIndex = 1;
        project.RORecoveryPct = 75;
        project.FeedDose = 2.949;
        project.ConcDose = 11.797;
        project.FeedFlow = FlowToInternal(100, 13); // 100 m3/hr = 1/36 m3/s
        in.Project = &project;
        in.ProductName = "  HYX 100  ";
        in.ProductOK = true;
        in.MassUnit = 0;
        in.FlowUnit = 13;
    }
    ProjectData project;
    ProductStatusInput in;
};
} // namespace

// 1/36 m3/s x 2.949 mg/L x 86,400 s = 7,077.6 g/day = 7.08 kg/day. A product that meets every
// limit is recommended; warnings of the concentrate (iron, say) are shown with it, not hidden.
TEST_F(ProductStatusTest, ProductMeetingEveryLimitIsRecommendedWithItsWarningsShown) {
    const std::string recommended =
        "HYX 100 at 75% recovery\r\nRecommended FEED Dose: 2.95 ppm, resulting in 11.80 ppm in "
        "the Concentrate. \r\nEstimated Usage: 7.08 kgs/day. Feed Flow: 100.0 m3/hr";
    struct Case {
        int16_t warnings;
        std::string tail;
    };
    const Case cases[] = {
        {0, ""},
        {1, "\r\n1 warning was found. See Warnings for details."},
        {2, "\r\n2 warnings were found. See Warnings for details."},
    };
    for (const Case& c : cases) {
        in.WarningCount = c.warnings;
        const ProductStatus s = ComputeProductStatus(in);
        ASSERT_TRUE(s.StatusChanged);
        EXPECT_EQ(s.Status, recommended + c.tail);
        EXPECT_EQ(s.WarningsVisible, c.warnings != 0);
        EXPECT_EQ(s.AcidUsage, "Est. Acid Feed = 0.0 ppm.\r\nEstimated Usage = 0.0 kgs/day");
    }
    // An acid target not reached is said on a line of its own.
    in.WarningCount = 0;
    in.AcidNote = "Target NOT reached: the acid stops at a feed pH of 2.0.";
    EXPECT_EQ(ComputeProductStatus(in).Status, recommended + "\r\n" + in.AcidNote);
}

// A product that misses a limit: its dose is no recommendation, yet a number the engineer may
// use, given with its usage (7.08 kgs/day as above). Only a design the program cannot judge
// has no dose to give.
TEST_F(ProductStatusTest, ProductFailingALimitGivesItsDoseIfUsedAnyway) {
    in.ProductOK = false;
    in.WarningCount = 1;
    ProductStatus s = ComputeProductStatus(in);
    EXPECT_EQ(s.Status,
              "HYX 100 at 75% recovery\r\nThe product may not be suitable at this recovery. See "
              "Warnings for details.\r\nIf used anyway the recommended Feed Dose is 2.95 ppm "
              "resulting in 11.80 Conc ppm.\r\nEstimated Usage: 7.08 kgs/day. Feed Flow: 100.0 "
              "m3/hr");
    EXPECT_TRUE(s.WarningsVisible);

    in.WarningCount = 0;
    project.FeedDose = project.ConcDose = 0;
    in.Judgement.Reason = NoJudgement::BeyondCorrelations;
    s = ComputeProductStatus(in);
    EXPECT_EQ(s.Status,
              "HYX 100 at 75% recovery\r\nNo recommendation - check the design.\r\nThe "
              "product may not be suitable at this recovery. See Warnings for details.\r\nFeed "
              "Flow: 100.0 m3/hr");
    EXPECT_TRUE(s.WarningsVisible);
}

// 100 gal/min = 0.0063089 m3/s; x 3 mg/L x 86,400 s / 454.3 g/lb = 3.5996 lb/day.
TEST_F(ProductStatusTest, PoundsUseTheirOwnWordingAndFactor) {
    in.MassUnit = 1;
    in.FlowUnit = 4;
    project.FeedFlow = FlowToInternal(100, 4);
    project.FeedDose = 3;
    project.AcidChoice = {false, true};
    project.ChemDose[1] = 45.6; // 24,856 g/day: 54.71 lb/day (453.6 g/lb would give 54.8)
    const ProductStatus s = ComputeProductStatus(in);
    EXPECT_NE(s.Status.find("\r\nEstimated Usage = 3.6 lbs/day. Feed Flow: 100.0 Gal/min"),
              std::string::npos)
        << s.Status;
    EXPECT_EQ(s.AcidUsage, "Est. Acid Feed = 45.6 ppm.\r\nEst. Usage = 54.7 lbs/day");
    in.MassUnit = 3; // ton (US) reads in pounds too
    EXPECT_EQ(ComputeProductStatus(in).AcidUsage, s.AcidUsage);
    in.MassUnit = 2; // MT reads in kilograms
    EXPECT_EQ(ComputeProductStatus(in).AcidUsage,
              "Est. Acid Feed = 45.6 ppm.\r\nEstimated Usage = 24.9 kgs/day");
}

TEST_F(ProductStatusTest, AcidTexts) {
    project.AcidChoice = {false, false, true};
    project.ChemDose[2] = 1234.56; // 2,962.9 kg/day at 1/36 m3/s
    EXPECT_EQ(ComputeProductStatus(in).AcidUsage,
              "Est. Acid Feed = 1,234.6 ppm.\r\nEstimated Usage = 2,963 kgs/day");
    project.AcidChoice = {};
    EXPECT_EQ(ComputeProductStatus(in).AcidUsage, "\r\nEstimated Usage = 0.0 kgs/day");
}

TEST_F(ProductStatusTest, PendingSelectionKeepsTheStatusAndNoProductSaysSo) {
    project.ChemSelectionPending = true;
    in.WarningCount = 1;
    ProductStatus s = ComputeProductStatus(in);
    EXPECT_FALSE(s.StatusChanged);
    EXPECT_TRUE(s.WarningsVisible); // from the warning count alone
    EXPECT_EQ(s.AcidUsage, "Est. Acid Feed = 0.0 ppm.\r\nEstimated Usage = 0.0 kgs/day");

    project.ChemSelectionPending = false;
    project.ProductIndex = 0;
    in.WarningCount = 0;
    s = ComputeProductStatus(in);
    EXPECT_TRUE(s.StatusChanged);
    EXPECT_EQ(s.Status, "No HYX product selected yet. More data must be entered.");
    EXPECT_FALSE(s.WarningsVisible);
}

TEST_F(ProductStatusTest, RecoveryIsWholePercentAndZeroShowsNothing) {
    project.RORecoveryPct = 82.6;
    EXPECT_EQ(ComputeProductStatus(in).Status.substr(0, 24), "HYX 100 at 83% recovery\r");
    project.RORecoveryPct = 0;
    EXPECT_EQ(ComputeProductStatus(in).Status.substr(0, 22), "HYX 100 at % recovery\r");
}
