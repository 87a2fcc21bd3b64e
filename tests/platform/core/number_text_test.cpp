/*
 * Tests the conversions between numbers and text and the ini helpers that build on them. Every
 * expected text depends on the separators a LocaleGuard sets: the first argument is the decimal
 * separator and the second the grouping one. The ReadIni tests read the sample profile under
 * HYX_TEST_DATA, and the write tests work in a TempDir. Several tests run their checks under both
 * locales, so a separator that is fixed in the code, rather than taken from the locale, would fail
 * one of the two passes.
 */
#include "platform/core/number_text.h"

#include "tests/support/locale_guard.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

#include <vector>

namespace {
std::string Sample() {
    // The path comes from the HYX_TEST_DATA macro, so the build must define it for the ReadIni
    // tests to find the sample file.
    return std::string(HYX_TEST_DATA) + "/profile_sample.ini";
}

// One value and its expected text. FormatNumber and GeneralNumber share this table shape.
struct FormatCase {
    double value;
    const char* text;
};
} // namespace

// The expected texts form a ladder chosen by magnitude. Integral values are grouped with one
// decimal, even 2e9. Values below 0.000001 go to two-decimal scientific form. Fractions keep fewer
// decimals as they grow. Values below 1000 use "##0.0". Larger ones are grouped with no decimals
// up to about 1e9, and past that they go scientific again.
TEST(FormatNumber, LadderOfPatterns) {
    LocaleGuard point('.', ',');
    const FormatCase cases[] = {
        {0, "0.0"},
        {-0.0, "0.0"},
        {5, "5.0"},
        {-3, "-3.0"},
        {1234, "1,234.0"},
        {1234567, "1,234,567.0"},
        {2e9, "2,000,000,000.0"}, // integral before any magnitude test
        {0.0000002, "2.00E-07"},
        {9.999e-7, "1.00E-06"}, // mantissa carries into the exponent
        {0.000001, "0.000001"},
        {0.00005, "0.00005"},
        {0.0012345, "0.00123"}, // "0.0####"
        {0.05, "0.05"},
        {0.099996, "0.1"}, // "0.0###" rounds up to one shown decimal
        {0.5, "0.5"},      // "0.0##"
        {0.1235, "0.124"}, // half away from zero at the decimal digits shown
        {-0.4567, "-0.457"},
        {1.005, "1.01"}, // not its binary neighbour 1.00499999...
        {1.125, "1.13"}, // an exact binary half goes away from zero
        {-1.125, "-1.13"},
        {9.99908, "10.0"}, // "0.0#": the rung is chosen before rounding
        {2.5, "2.5"},
        {123.456, "123.5"},
        {999.96, "1000.0"}, // "##0.0" has no grouping
        {12345.6, "12,346"},
        {-12345.5, "-12,346"},
        {999999.5, "1,000,000"},
        {123456789.4, "123,456,789"},
        {1500000000.5, "1.50E+09"},
        {-2.5e12 - 0.5, "-2.50E+12"},
    };
    // Streaming the value names the failing case in the test output.
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, CommaLocaleAndNonNumbers) {
    // With the separators swapped, both of them swap in the output, so 1234567 becomes
    // "1.234.567,0".
    LocaleGuard comma(',', '.');
    EXPECT_EQ(FormatNumber(1234567), "1.234.567,0");
    EXPECT_EQ(FormatNumber(0.05), "0,05");
    EXPECT_EQ(FormatNumber(12345.6), "12.346");
    EXPECT_EQ(FormatNumber(2e-7), "2,00E-07");
    // Callers never pass these; the empty text at least reads back as 0, never as a number.
    EXPECT_EQ(FormatNumber(NAN), "");
    EXPECT_EQ(FormatNumber(INFINITY), "");
    EXPECT_EQ(FormatNumber(-INFINITY), "");
}

// Named patterns ("percent", "scientific", "general number") match in any case. Percent multiplies
// by 100, so 0.75 becomes "75.00%".
TEST(FormatPattern, PatternsTheWindowsUse) {
    LocaleGuard point('.', ',');
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {"##0.#", 12, "12."}, // optional decimals keep the separator
        {"##0.#", 12.25, "12.3"},
        {"percent", 0.75, "75.00%"},
        {"Percent", 0.123456, "12.35%"},
        {"##0.0%", 0.1234, "12.3%"},
        {"##00.0%", 0.05, "05.0%"},
        {"#,##0.0%", 12.5, "1,250.0%"},
        {"##0%", 0.995, "100%"},
        {"#0.00", -0.004, "0.00"}, // rounds to zero: no minus sign
        {"#0.00", -1.005, "-1.01"},
        {"#0.0##", 0.1, "0.1"},
        {"####0.00", 12345.678, "12345.68"},
        {"##0.0000", 0.00005, "0.0001"},
        {"#0.000000", 1.0 / 3, "0.333333"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"#.##", 0.5, ".5"},
        {"0.00", 1e20, "100000000000000000000.00"},
        {"scientific", 123456, "1.23E+05"},
        {"scientific", 0, "0.00E+00"},
        {"scientific", -0.000999, "-9.99E-04"},
        {"0.00E-00", 1234, "1.23E03"},
        {"0.00E+00", 1e-100, "1.00E-100"},
        {"general number", 0.1, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPattern(c.value, c.pattern), c.text) << c.pattern << " " << c.value;
}

// A number wider than its column keeps its magnitude in scientific form with the digits that
// fit (five at most), never some of its digits; where not even that fits, the column shows
// asterisks.
TEST(FitPattern, NumbersWiderThanTheirColumn) {
    // Worked case: "####0.00" has no grouping, so 2001526.13 gives "2001526.13". That is 10
    // characters against a width of 9. The scientific mantissa 2.0015 rounds half away from zero
    // to three decimals, giving "2.002E+06", which is exactly 9.
    LocaleGuard point('.', ',');
    struct Case {
        const char* pattern;
        double value;
        size_t width;
        const char* text;
    } cases[] = {
        {"#0.0", 49.51, 5, "49.5"}, // fits: the pattern's own text
        {"##,##0.00", 3053896.41, 12, "3,053,896.41"},
        {"#0.0", 1.9392016198642800e30, 12, "1.9392E+30"},
        {"##0.0", 2.33498e64, 7, "2.3E+64"},
        {"##0.0", 2.33498e64, 6, "2E+64"},
        {"####0.00", 2001526.13, 9, "2.002E+06"}, // halves away from zero
        {"####0.00", 2000026.13, 9, "2E+06"},     // no trailing zeros, no lone separator
        {"#0.000", -472525160.309, 8, "-4.7E+08"},
        {"#0.000", -472525160.309, 7, "-5E+08"},
        {"#0.0%", 5.29583e63, 13, "5.2958E+65%"},
        {"percent", 1e8, 8, "1E+10%"},
        {"#0.00", -472656000, 4, "****"},
        {"general number", 123456789012.5, 8, "1.23E+11"},
        {"#0.0", NAN, 3, ""},
    };
    // For -472525160.309 at width 7, "-4.7E+08" needs 8 characters, so the mantissa drops to no
    // decimals and gives "-5E+08".
    for (const auto& c : cases)
        EXPECT_EQ(FitPattern(c.value, c.pattern, c.width), c.text)
            << c.pattern << " " << c.value << " in " << c.width;
    // FormatNumber's text the same way; the locale's separator in the scientific form.
    EXPECT_EQ(FitNumber(1234567, 12), "1,234,567.0");
    // "1,234,567.0" needs 11 characters. At width 9 the mantissa 1.234567 keeps three decimals and
    // rounds to 1.235.
    EXPECT_EQ(FitNumber(1234567, 9), "1.235E+06");
    // Even the shortest form "1E+06" needs 5 characters, so the 2-character column is filled with
    // asterisks.
    EXPECT_EQ(FitNumber(1234567, 2), "**");
    // A second guard switches to a comma decimal for the last check, which shows the scientific
    // mantissa taking the locale's separator.
    LocaleGuard comma(',', '.');
    EXPECT_EQ(FitPattern(2001526.13, "####0.00", 9), "2,002E+06");
}

// In these cases an integral value stays plain up to 123456789012345, and 1e15 switches to the E
// form. Small values stay plain down to 0.00001, and 1.5e-7 is written as E-07.
TEST(GeneralNumber, ShortestFormReadsBackExactly) {
    const FormatCase cases[] = {
        {0, "0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0.00001, "0.00001"},
        {1.5e-7, "1.5E-07"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {1.0 / 3, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    {
        LocaleGuard point('.', ',');
        for (const FormatCase& c : cases)
            EXPECT_EQ(GeneralNumber(c.value), c.text) << c.value;
    }
    // These values include the extremes: DBL_MIN, the subnormal DBL_TRUE_MIN and ±DBL_MAX. They
    // must survive GeneralNumber followed by ReadLocaleNumber bit for bit under each locale.
    const double values[] = {0.1 + 0.2,    1.0 / 3,  -2.0 / 3, DBL_MIN, DBL_MAX,
                             DBL_TRUE_MIN, -DBL_MAX, 1e-5,     123.456, 0.13368 / 2118.9};
    for (char dec : {'.', ','}) {
        // The grouping separator is always the character the decimal separator is not.
        LocaleGuard locale(dec, dec == '.' ? ',' : '.');
        EXPECT_EQ(GeneralNumber(0.5), dec == '.' ? "0.5" : "0,5");
        for (double v : values)
            EXPECT_EQ(ReadLocaleNumber(GeneralNumber(v)), v) << v;
    }
}

// Halves round to even (2.5 gives 2, 3.5 gives 4, -2.5 gives -2). Results clamp to the int16_t
// range, so 40000 and 1e300 give 32767. A leading blank and grouping ("1,234") are accepted. Empty
// text, words and "nan" give 0.
TEST(ParseInteger, RoundsHalvesToEvenAndClamps) {
    LocaleGuard point('.', ',');
    struct Case {
        const char* text;
        int16_t value;
    } cases[] = {{"2.5", 2},       {"3.5", 4},      {"-2.5", -2},     {"7", 7},
                 {" 7", 7},        {"1,234", 1234}, {"40000", 32767}, {"-40000", -32768},
                 {"1e300", 32767}, {"abc", 0},      {"", 0},          {"nan", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text; // no box
}

// Only the first character counts, and only a space: a tab in front is not blank, and a trailing
// space changes nothing.
TEST(IsBlank, OnlyAnEmptyTextOrALeadingBlank) {
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" 12"));
    EXPECT_TRUE(IsBlank(" "));
    EXPECT_FALSE(IsBlank("12 "));
    EXPECT_FALSE(IsBlank("\t12"));
}

TEST(FilterNumericKey, KeysByLocale) {
    for (char dec : {'.', ','}) {
        // Admitted keys come back unchanged. Refused keys come back as 0.
        LocaleGuard locale(dec, dec == '.' ? ',' : '.');
        // The point is kept on either locale: where the decimal is a comma, the box's reading
        // refuses "12.5" rather than the filter turning it into 125. The comma stays out on a
        // point locale.
        for (int16_t key :
             {int16_t(48), int16_t(57), int16_t(13), int16_t(8), int16_t(dec), int16_t(46)})
            EXPECT_EQ(FilterNumericKey(key), key) << key;
        std::vector<int16_t> refused = {47, 58, 65, 32};
        // Key 44 is refused only on the point locale. On the comma locale it is the decimal
        // separator itself, which the list above admits.
        if (dec == '.') refused.push_back(44);
        for (int16_t key : refused)
            EXPECT_EQ(FilterNumericKey(key, true), 0) << key;
        // Without the second argument key 45 is refused. Passing it, true or false, admits it.
        EXPECT_EQ(FilterNumericKey(45), 0);
        EXPECT_EQ(FilterNumericKey(45, true), 45);
        EXPECT_EQ(FilterNumericKey(45, false), 45); // given at all admits the minus
    }
}

// Section and key names match in any case. ReadIniDouble accepts either decimal separator whatever
// the locale. Note that an empty value reads as 0 for a double but gives the default for an
// integer.
TEST(ReadIni, ValuesFromTheSampleFile) {
    LocaleGuard point('.', ',');
    const std::string f = Sample();
    EXPECT_EQ(ReadIniString("MAIN", "longname", "", f),
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw"); // 49 of 60
    EXPECT_EQ(ReadIniString("main", "quoted", "", f), "spaced value");
    EXPECT_EQ(ReadIniString("Main", "Name", "", f), "Caf\u00e9 Z\u00fcrich");
    // The default goes through the same trimming as a stored value.
    EXPECT_EQ(ReadIniString("Main", "Missing", "  fallback ", f), "fallback");
    // A 60-character default is cut to 49, like a stored value.
    EXPECT_EQ(ReadIniString("Main", "Missing", std::string(60, 'd'), f), std::string(49, 'd'));

    EXPECT_EQ(ReadIniDouble("Main", "Decimal", 1, f), 7.5); // written on a comma locale
    EXPECT_EQ(ReadIniDouble("Main", "Dotted", 1, f), 7.5);
    EXPECT_EQ(ReadIniDouble("Main", "Words", 1, f), 0); // no number gives 0, not the default
    EXPECT_EQ(ReadIniDouble("Main", "Empty", 1, f), 0);
    EXPECT_EQ(ReadIniDouble("Main", "Missing", 25, f), 25);
    // A missing key returns the default unchanged, so 0.1 + 0.2 compares exactly.
    EXPECT_EQ(ReadIniDouble("Main", "Missing", 0.1 + 0.2, f), 0.1 + 0.2);
    // An absent file also yields the default.
    EXPECT_EQ(ReadIniDouble("Main", "Count", 25, f + ".absent"), 25);

    struct Case {
        const char* key;
        int16_t def;
        int16_t value;
    } ints[] = {{"Count", 0, 12}, {"Version", 0, 3}, {"Big", 0, 32767}, {"Negative", 0, -32768},
                {"Tail", 0, 12},  {"Words", 5, 0},   {"Empty", 5, 5},   {"Missing", -1, -1}};
    for (const auto& c : ints)
        EXPECT_EQ(ReadIniInteger("MAIN", c.key, c.def, f), c.value) << c.key;
    // An integer from another section, read with a section name in a different case.
    EXPECT_EQ(ReadIniInteger("Units", "Pressure", 0, f), -3);

    // Under the comma locale the dotted value still reads as 7.5.
    LocaleGuard comma(',', '.');
    EXPECT_EQ(ReadIniDouble("Main", "Dotted", 1, f), 7.5);
    EXPECT_EQ(ReadIniDouble("Main", "Decimal", 1, f), 7.5);
}

// Each written double must read back exactly under both locales.
TEST(WriteIni, WritesReadBackExactlyAndReportFailure) {
    TempDir dir;
    const std::string f = dir.file("HYXTarnvel.ini");
    for (char dec : {'.', ','}) {
        LocaleGuard locale(dec, dec == '.' ? ',' : '.');
        for (double v : {0.1 + 0.2, -1.0 / 3, 1e-300, 2118.9, 7.5}) {
            ASSERT_TRUE(WriteIniDouble("MAIN", "Value", f, v));
            EXPECT_EQ(ReadIniDouble("main", "value", 0, f), v);
        }
        // The last value written was 7.5. Its stored text uses the current locale's separator, so
        // it reads "7,5" on the comma pass.
        EXPECT_EQ(ReadIniString("MAIN", "Value", "", f), dec == '.' ? "7.5" : "7,5");
    }
    EXPECT_TRUE(WriteIniInteger("UNITS", "Flow", f, -32768));
    EXPECT_EQ(ReadIniInteger("units", "flow", 0, f), -32768);
    EXPECT_TRUE(WriteIniString("MAIN", "Company", f, "  Orvenne, Inc  "));
    // The surrounding blanks of the written value are trimmed when it is read back.
    EXPECT_EQ(ReadIniString("MAIN", "Company", "", f), "Orvenne, Inc");

    // The refused writes (NaN, infinity and a value with a line break) must report failure and
    // leave every byte of the file as it was.
    const std::string before = ReadBytes(f);
    EXPECT_FALSE(WriteIniDouble("MAIN", "Value", f, NAN));
    EXPECT_FALSE(WriteIniDouble("MAIN", "Value", f, INFINITY));
    EXPECT_FALSE(WriteIniString("MAIN", "Company", f, "two\r\nlines"));
    EXPECT_EQ(ReadBytes(f), before);

    // Writes of all three kinds into a folder that does not exist report failure.
    const std::string nowhere = dir.file("missing-folder/HYXTarnvel.ini");
    EXPECT_FALSE(WriteIniString("MAIN", "Key", nowhere, "x"));
    EXPECT_FALSE(WriteIniInteger("MAIN", "Key", nowhere, 1));
    EXPECT_FALSE(WriteIniDouble("MAIN", "Key", nowhere, 1.5));
}

// Strings are cut before they are trimmed. For example, 45 a's, 5 blanks and 10 b's: the first 49
// characters are the a's and 4 blanks, which trim to a45. Quotes are not counted toward the 49.
TEST(ReadIni, StringsAreCutToFortyNineBeforeTheBlanksAreTrimmed) {
    TempDir dir;
    const std::string f = dir.file("cut.ini");
    const std::string a45(45, 'a');
    struct Case {
        std::string stored, read;
    } cases[] = {
        {a45 + "     " + std::string(10, 'b'), a45}, // the cut ends in blanks
        {a45 + "bbbb" + "   c", a45 + "bbbb"},       // exactly 49 kept
        {"\"" + a45 + "bbbb\"", a45 + "bbbb"},       // quotes are not counted
        {"  x  " + std::string(50, ' ') + "y", "x"}, // inner blanks past the cut
    };
    for (const Case& c : cases) {
        // The raw bytes are written directly, so the stored text is exactly the case's, with CRLF
        // line ends.
        WriteBytes(f, "[MAIN]\r\nKey=" + c.stored + "\r\n");
        EXPECT_EQ(ReadIniString("MAIN", "Key", "", f), c.read) << c.stored;
    }
}

TEST(ReadIni, NulInAStoredValueBecomesABlank) {
    TempDir dir;
    const std::string f = dir.file("odd.ini");
    // The explicit length 21 keeps both NULs. The first NUL turns into a blank between AB and CD,
    // and the trailing one, also a blank, is trimmed away.
    WriteBytes(f, std::string("[MAIN]\r\nName=AB\0CD\0\r\n", 21));
    EXPECT_EQ(ReadIniString("MAIN", "Name", "", f), "AB CD");
}
