#include "platform/core/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, RoundTripsLatinAndWindowsSpecials) {
    struct Case {
        const char* utf8;
        std::string cp1252;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},     // été
        {"\xE2\x82\xAC 5", "\x80 5"},            // euro sign
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"}, // curly quotes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(CodePage, CharacterOutsideTheCodePageBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");   // a CJK character
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");          // truncated sequence
}

TEST(CodePage, OverlongFormsAreNoCharacters) {
    struct Case {
        std::string utf8, cp1252;
    } cases[] = {
        {"x\xC0\x8Ay", "x?y"},         // LF in two bytes
        {"x\xC0\x8D", "x?"},           // CR
        {std::string("\xC0\x80"), "?"}, // NUL
        {"\xE0\x80\x8A", "?"},         // LF in three bytes
        {"\xF0\x80\x80\x8A", "?"},     // LF in four bytes
        {"\xE0\x83\xA9", "?"},         // e acute in three bytes
        {"\xC3\xA9", "\xE9"},           // the proper e acute still converts
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
}
