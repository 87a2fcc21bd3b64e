/*
 * Checks the number text helpers, the numbered message boxes, the help stub and the error text
 * table. LocaleGuard sets the decimal and grouping characters for its scope, so each number test
 * runs under a chosen pair. ScriptedMessages captures every box shown while it lives and answers
 * with the queued result, so a test can count boxes and compare their title, text, buttons and
 * icon. Several tests write shared state such as ProjectFile and restore it at the end.
 */
#include "core/common/utilities.h"

#include "core/common/app_paths.h"
#include "tests/support/locale_guard.h"
#include "tests/support/scripted_messages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Title shared by messages 3, 11 and 12 below.
const std::string kInfo = "HYX Dose System Information";
const std::string kNonNumeric = "You have entered a non-numeric character in a numeric input "
                                "field.  An input value of zero will be assumed.";

// In the formatting test, text is what the value prints as. In the reading test, value is what the
// text reads as.
struct FormatCase {
    double value;
    const char* text;
};
} // namespace

TEST(DefaultNumberText, ShowsFifteenDigitsWithoutBinaryTails) {
    const FormatCase cases[] = {
        {0.1 * 39, "3.9"},
        {0.1 + 0.2, "0.3"},
        {4.0 + 3 * 0.33333, "4.99999"},
        {1.0 / 3, "0.333333333333333"},
        {7, "7"},
        {-2.5, "-2.5"},
        {123456789012345, "123456789012345"},
        {4.3808e-8, "4.3808E-08"},
        {0, "0"},
    };
    for (char dec : {'.', ','}) {
        // The grouping character is always the other one of the pair, so the two never collide.
        LocaleGuard locale(dec, dec == '.' ? ',' : '.');
        for (const FormatCase& c : cases) {
            std::string expected = c.text;
            // Only the decimal character is swapped, because no expected text here contains
            // grouping.
            std::replace(expected.begin(), expected.end(), '.', dec);
            EXPECT_EQ(DefaultNumberText(c.value), expected) << c.value;
            // The printed text must also read back within 1e-14 relative. A value of 0 gets a
            // tolerance of 0, so it must come back exactly.
            EXPECT_NEAR(ParseNumber(DefaultNumberText(c.value)), c.value,
                        std::fabs(c.value) * 1e-14);
        }
    }
}

// All of these read without a box. An empty text, a leading space and a lone point read 0. A
// trailing space is accepted. A percent sign divides by 100 and ends the number, so "50%abc" is
// 0.5. Grouping is accepted in threes. An underflowing exponent reads 0 rather than failing.
TEST(ParseNumber, ReadsWithoutMessage) {
    LocaleGuard point('.', ',');
    const FormatCase cases[] = {
        {0, ""},
        {0, " 12"},
        {0, "."},
        {0.12, "12%"},
        {0.5, "50%abc"},
        {12, "12 "},
        {1234.5, "1,234.5"},
        {-1.5e-7, "-1.50E-07"},
        {3, "+3"},
        {0.5, ".5"},
        {5, "5."},
        {1234567, "1,234,567.0"},
        {0, "1e-400"}, // below the smallest double
        {-0.25, "-25%"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
}

// Each text must raise message 3 exactly once and read 0. Grouping out of threes such as
// "1,23,456" or "1234,567" is refused, and so is "7,5" under a point locale. NaN, infinity and hex
// spellings are refused, and "1e400" overflows, unlike the underflowing "1e-400" above.
TEST(ParseNumber, NonNumbersShowMessageThreeAndReadZero) {
    LocaleGuard point('.', ',');
    const char* texts[] = {"abc", "%",        "nan", "NaN", "inf",   "-Infinity", "0x1A", "1e400",
                           "7,5", "1,23,456", "--1", "1e",  "1.2.3", "12abc",     "e5",   ",5",
                           "1234,567"};
    for (const char* t : texts) {
        // A fresh recorder per text, so shown() holds only this text's box.
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        EXPECT_EQ(ParseNumber(t), 0) << t;
        ASSERT_EQ(boxes.shown().size(), 1u) << t;
        EXPECT_EQ(boxes.shown()[0].title, kInfo);
        EXPECT_EQ(boxes.shown()[0].text, kNonNumeric);
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OK);
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Exclamation);
    }
}

// FormatNumber's output must read back under both separator pairs. The loop runs the point locale
// first, so that pointValues is filled before the comma pass compares against it by index.
TEST(ParseNumber, ReadsBackWhatFormatNumberWritesUnderBothLocales) {
    const double values[] = {0,        5,        -3,       1234567,     2e9,       0.00005, 2e-7,
                             0.05,     123.456,  12345.6,  1.5e9,       -0.4567,   9.99908, 999.96,
                             0.099996, 9.999e-7, -12345.5, 987654321.2, 0.3333333, 3.14159,
                             // The ends of the double range: rounding must not leave it.
                             DBL_MAX,  -DBL_MAX, std::nextafter(DBL_MAX, 0.0), 1e308,
                             DBL_TRUE_MIN, -DBL_MIN};
    std::vector<double> pointValues;
    for (char dec : {'.', ','}) {
        LocaleGuard locale(dec, dec == '.' ? ',' : '.');
        // Grouped text in each locale's own spelling reads the same value.
        EXPECT_EQ(ParseNumber(dec == '.' ? "1,234.5" : "1.234,5"), 1234.5);
        EXPECT_EQ(ParseNumber(std::string(1, dec)), 0);
        for (size_t i = 0; i < std::size(values); ++i) {
            const double v = values[i];
            const std::string text = FormatNumber(v);
            const double back = ParseNumber(text); // a message box here fails the test
            // Within the pattern's rounding: 4 significant digits at worst.
            EXPECT_NEAR(back, v, std::max(std::fabs(v) * 2e-3, 1e-12)) << text;
            // The same value whichever separators wrote it.
            if (dec == '.')
                pointValues.push_back(back);
            else
                EXPECT_EQ(back, pointValues[i]) << text;
        }
    }
    // Indices 13 and 12 are 999.96 and 9.99908 in values. Rounding carries into a new leading
    // digit, and the exact results confirm the carry.
    EXPECT_EQ(pointValues[13], 1000.0); // 999.96 showed as 1000.0
    EXPECT_EQ(pointValues[12], 10.0);   // 9.99908 showed as 10.0
}

// ShowMessage picks the box by code and returns the pressed button as an int16_t. Code 20 reads
// the global ProjectFile: with none set it offers a new file, and otherwise it names the path as
// stored, spaces included. That is why ProjectFile is saved here and restored after the loop.
TEST(ShowMessage, BoxesByNumber) {
    const std::string saved = ProjectFile;
    struct Case {
        int16_t code;
        std::string project;
        std::string title, text;
        MsgButtons buttons;
        MsgIcon icon;
        MsgResult answer;
    } cases[] = {
        {3, "", kInfo, kNonNumeric, MsgButtons::OK, MsgIcon::Exclamation, MsgResult::OK},
        {5, "", "Carbonate equilibrium information",
         "HYX Tarnvel calculates values for carbon dioxide (CO2) and carbonate (CO3) based on the "
         "data supplied for bicarbonate (HCO3) and pH.  You have entered HCO3 and pH values that "
         "may be inconsistent.  Check your input data and the calculated values for CO3 and CO2 "
         "carefully to verify that your entries are correct.",
         MsgButtons::OK, MsgIcon::Exclamation, MsgResult::OK},
        {11, "", kInfo,
         "The charge balance error exceeds 5%.  Na+ or Cl- has been added to correct the charge "
         "balance.",
         MsgButtons::OK, MsgIcon::Information, MsgResult::OK},
        {12, "", kInfo, "Missing or incorrect specification data.", MsgButtons::OK,
         MsgIcon::Exclamation, MsgResult::OK},
        {20, "", "Save Changes", "Current work not yet saved. Save Current Work to a New File?",
         MsgButtons::YesNoCancel, MsgIcon::None, MsgResult::No},
        {20, "/home/eng/plant 7.hyx", "Save Changes", "Save Changes to /home/eng/plant 7.hyx",
         MsgButtons::YesNoCancel, MsgIcon::None, MsgResult::Yes},
        {20, "x.hyx", "Save Changes", "Save Changes to x.hyx", MsgButtons::YesNoCancel,
         MsgIcon::None, MsgResult::Cancel},
        {99, "", "Critical Error", "Internal Error - Contact HYX", MsgButtons::OK,
         MsgIcon::Critical, MsgResult::OK},
    };
    for (const Case& c : cases) {
        ProjectFile = c.project;
        ScriptedMessages boxes;
        boxes.answer(c.answer);
        EXPECT_EQ(ShowMessage(c.code), static_cast<int16_t>(c.answer)) << c.code;
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, c.title) << c.code;
        EXPECT_EQ(boxes.shown()[0].text, c.text) << c.code;
        EXPECT_EQ(boxes.shown()[0].buttons, c.buttons) << c.code;
        EXPECT_EQ(boxes.shown()[0].icon, c.icon) << c.code;
    }
    ProjectFile = saved;
}

// Only the phrase and the OK button are fixed; the rest of the wording may vary.
TEST(ShowHelpTopic, SaysThatNoHelpFileShips) {
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    ShowHelpTopic(1, 115);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("no help file"), std::string::npos);
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OK);
}

// Checks the first entry at its full length of 36 characters, the two spaces and the trailing
// space included.
TEST(InitErrorText, KeepsThirtySixCharacters) {
    InitErrorText();
    EXPECT_EQ(ErrorText[0], "An error has occurred.  Please view ");
}
