/*
 * Tests the unit tables: conversions checked against hand values, round trips through the internal
 * unit for every row of each table, rows that must leave a value untouched, unit names, and the
 * defaults and locale separators that InitUnits sets. The fixture calls InitUnits before each
 * test. Several tests assign the shared unit globals, so each test relies on that reset.
 */
#include "core/water/units.h"

#include "tests/support/locale_guard.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
class Units : public testing::Test {
  protected:
    void SetUp() override { InitUnits(); }
};

void ExpectRel(double actual, double expected, const char* what) {
    // The tolerance is relative, 1e-9 of the expected magnitude, so an expected 212 allows about
    // 2.1e-7. An expected 0 would demand exact equality.
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-9) << what;
}
} // namespace

TEST_F(Units, ConversionsAgainstHandValues) {
    ExpectRel(ConvertTemperature(100, 1, 0), 212, "100 C in F");
    ExpectRel(ConvertTemperature(212, 0, 1), 100, "212 F in C");
    ExpectRel(TemperatureToInternal(77, 0), 25, "77 F");
    ExpectRel(TemperatureFromInternal(25, 0), 77, "25 C");
    ExpectRel(PressureToInternal(14.696, 0), 1, "14.696 psi");
    ExpectRel(PressureToInternal(10, 8), 9.86921611322809, "10 bar");
    ExpectRel(FlowToInternal(1, 4), 0.13368 / 2118.9, "1 gpm");
    ExpectRel(FlowToInternal(100, 13), 0.027777777777777776, "100 m3/h");
    ExpectRel(FluxToInternal(24, 0), 1.1289366003516297e-05, "24 gfd");
    ExpectRel(FluxToInternal(20, 1), 5.539857461304197e-06, "20 l/m2/h");
    ExpectRel(MassFromInternal(1, 1), 2.204, "1 kg in lb");
    ExpectRel(MassToInternal(1, 3), 907.4410163339383, "1 US ton");
    ExpectRel(VolumeFromInternal(1, 1), 264.2007926023778, "1 m3 in gal");
    ExpectRel(VolumeToInternal(5, 3), 0.79495, "5 barrels");
}

// Each loop runs to the last row of its table, for example pressure rows 0 to 11. Row 12 is the
// first row that the refusal test treats as outside the table.
TEST_F(Units, RoundTripsThroughTheInternalUnit) {
    const double v = 123.456;
    // The value comes back through ConvertPressure from row 2 instead of a FromInternal call, so
    // this line expects row 2 to behave as the internal pressure unit.
    for (int16_t r = 0; r <= 11; ++r)
        ExpectRel(ConvertPressure(PressureToInternal(v, r), 2, r), v, "p");
    for (int16_t r = 0; r <= 1; ++r)
        ExpectRel(TemperatureFromInternal(TemperatureToInternal(v, r), r), v, "t");
    for (int16_t r = 0; r <= 15; ++r)
        ExpectRel(FlowFromInternal(FlowToInternal(v, r), r), v, "q");
    for (int16_t r = 0; r <= 3; ++r)
        ExpectRel(FluxFromInternal(FluxToInternal(v, r), r), v, "j");
    for (int16_t r = 0; r <= 3; ++r)
        ExpectRel(MassFromInternal(MassToInternal(v, r), r), v, "m");
    for (int16_t r = 0; r <= 4; ++r)
        ExpectRel(VolumeFromInternal(VolumeToInternal(v, r), r), v, "v");
    // Row 4 is also held to an absolute 1e-15, much tighter than the relative check above.
    EXPECT_NEAR(FlowFromInternal(FlowToInternal(1, 4), 4), 1, 1e-15);
}

TEST_F(Units, RowsOutsideTheTableOrEqualRowsReturnTheValue) {
    // 0.1 + 0.2 is not exactly 0.3, so EXPECT_EQ below catches any multiply or divide, even by 1.
    const double x = 0.1 + 0.2; // any arithmetic would show in the last bit
    struct Case {
        double result;
        const char* what;
    } cases[] = {
        {ConvertMass(x, 2, 2), "equal rows"},
        {ConvertTemperature(x, 3, 1), "Deg K never converts"},
        {ConvertTemperature(x, 1, 2), "Deg R never converts"},
        {ConvertFlow(x, -1, 4), "negative row"},
        {ConvertFlow(x, 4, 16), "row past the table"},
        {ConvertPressure(x, 12, 0), "pressure row 12"},
        {ConvertFlux(x, 0, 4), "flux row 4"},
        {ConvertVolume(x, 5, 2), "volume row 5"},
        {MassToInternal(x, 4), "mass row 4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, x) << c.what;
}

TEST_F(Units, NamesOfRows) {
    struct Case {
        int kind;
        int16_t row;
        const char* name;
    } cases[] = {{3, 12, "m3/sec"}, {5, 3, "ton (US)"},    {1, 0, "Psi"},        {1, 11, "Kg/m2"},
                 {2, 1, "Deg C"},   {4, 1, "Liter/m2/hr"}, {6, 4, "milliliter"}, {0, 0, ""},
                 {7, 0, ""},        {3, 16, ""},           {6, -1, ""}};
    // Kinds 0 and 7, and rows below 0 or past the table, give an empty name.
    for (const Case& c : cases)
        EXPECT_EQ(GetUnitName(c.kind, c.row), c.name) << c.kind << "/" << c.row;
    // The stored name is blank-padded, while GetUnitName returns it without the padding.
    EXPECT_EQ(FlowUnits[12].Name, "m3/sec      "); // 12 characters, blank padded
}

TEST_F(Units, DefaultsAndLocaleSeparators) {
    FlowUnit = 12;
    MassUnit = 3;
    // The units are set to other values first, which shows that InitUnits resets them to the
    // defaults.
    InitUnits();
    EXPECT_EQ(FlowUnit, 4);
    EXPECT_EQ(TemperatureUnit, 0);
    EXPECT_EQ(PressureUnit, 0);
    EXPECT_EQ(FluxUnit, 0);
    EXPECT_EQ(MassUnit, 1);
    EXPECT_EQ(VolumeUnit, 1);
    EXPECT_FALSE(UnitsChanged);
    {
        LocaleGuard comma(',', '.');
        EXPECT_EQ(DecimalSeparator, ",");
        EXPECT_EQ(OtherSeparator, ".");
        // DecimalChar holds the character code of the decimal separator: 44 for ',' and 46 for
        // '.'.
        EXPECT_EQ(DecimalChar, 44);
    }
    LocaleGuard point('.', ',');
    EXPECT_EQ(DecimalSeparator, ".");
    EXPECT_EQ(OtherSeparator, ",");
    EXPECT_EQ(DecimalChar, 46);
}
