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
