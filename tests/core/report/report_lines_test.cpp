/*
 * Tests the report helpers. PadRight and PadLeft fit text into a column, counting characters, not
 * bytes. A global buffer stores each line as 80 characters with bold, italic and underline flags,
 * page-break markers and a page counter. The fixture clears the buffer before and after each test
 * because the buffer is global. Once the buffer is full, one critical message is shown per build
 * through ScriptedMessages. ScriptedMessages records each message shown and supplies the answer
 * given to it.
 */
#include "core/report/report_lines.h"

#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class ReportBuffer : public testing::Test {
  protected:
    void SetUp() override { ClearLines(); }
    void TearDown() override { ClearLines(); }
};

std::string Spaces(size_t n) {
    return std::string(n, ' ');
}
} // namespace

TEST(ReportPadding, ColumnsAlignAndCut) {
    struct Case {
        const char* text;
        int width;
        const char* left;  // PadRight
        const char* right; // PadLeft
    };
    // PadRight keeps the start of a text that is too wide, and PadLeft keeps its end. For example,
    // "abcdef" in 4 becomes "abcd" and "cdef". Width 0 yields an empty string.
    const Case cases[] = {
        {"abcdef", 4, "abcd", "cdef"}, // a number too wide keeps its last digits
        {"ab", 4, "ab  ", "  ab"},
        {"ab  ", 4, "ab  ", "  ab"}, // trailing blanks go before right-aligning
        {"", 3, "   ", "   "},
        {"  ab", 4, "  ab", "  ab"},
        {"abc", 0, "", ""},
        {"Fl\xC3\xBC\xC3\x9F", 3, "Fl\xC3\xBC", "l\xC3\xBC\xC3\x9F"}, // characters, not bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PadRight(c.text, c.width), c.left) << c.text << " in " << c.width;
        EXPECT_EQ(PadLeft(c.text, c.width), c.right) << c.text << " in " << c.width;
    }
}

TEST_F(ReportBuffer, LinesAreEightyCharactersWithTheirStyle) {
    // The 104-character text is cut to its first 80 characters. The flags that follow are bold,
    // italic and underline.
    AddLine(std::string(100, 'x') + "tail", true, false, true);
    AddLine("");
    AddLine("short", false, true);
    ASSERT_EQ(ReportLineCount, 3);
    EXPECT_EQ(ReportLines[0].Text, std::string(80, 'x'));
    EXPECT_TRUE(ReportLines[0].Bold);
    EXPECT_FALSE(ReportLines[0].Italic);
    EXPECT_TRUE(ReportLines[0].Underline);
    // An empty line is still stored as 80 blanks.
    EXPECT_EQ(ReportLines[1].Text, Spaces(80));
    EXPECT_FALSE(ReportLines[1].Bold || ReportLines[1].Italic || ReportLines[1].Underline);
    EXPECT_EQ(ReportLines[2].Text, "short" + Spaces(75));
    EXPECT_TRUE(ReportLines[2].Italic);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ReportLines[i].PageBreak);
}

TEST_F(ReportBuffer, NewPageWritesMarkerAndAdvancesPage) {
    AddLine("first");
    NewPage();
    AddLine("second");
    ASSERT_EQ(ReportLineCount, 3);
    EXPECT_EQ(ReportPageNumber, 2);
    EXPECT_TRUE(ReportLines[1].PageBreak);
    EXPECT_EQ(ReportLines[1].Text,
              "= = = = = = = = = = = = = = = = = =  New Page  = = = = = = = = = = = = = = = = =");
    EXPECT_FALSE(ReportLines[2].PageBreak);

    // A new build starts at page 1 with blank lines.
    ClearLines();
    EXPECT_EQ(ReportLineCount, 0);
    EXPECT_EQ(ReportPageNumber, 1);
    EXPECT_EQ(ReportLines[0].Text, Spaces(80));
    EXPECT_FALSE(ReportLines[1].PageBreak);
}

TEST_F(ReportBuffer, FullBufferWarnsOncePerBuildAndDropsLines) {
    ScriptedMessages messages;
    for (int i = 0; i < 1200; ++i)
        AddLine("line " + std::to_string(i));
    // The buffer holds 1201 entries, so 1200 lines plus this page break fill it exactly.
    NewPage(); // the 1201st line, a page break, still fits
    EXPECT_EQ(ReportLineCount, 1201);
    EXPECT_EQ(ReportPageNumber, 2);
    EXPECT_TRUE(messages.shown().empty());

    // The answer is queued before the warning that will consume it.
    messages.answer(MsgResult::OK);
    AddLine("dropped");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Critical Error");
    EXPECT_EQ(messages.shown()[0].text, "Internal Error - Contact HYX");
    EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(ReportOverflowWarned);

    // After the warning, further lines and page breaks are dropped without another message, and
    // the page number does not advance.
    AddLine("dropped too", true);
    NewPage(); // dropped like a line; the page stays
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(ReportLineCount, 1201);
    EXPECT_EQ(ReportPageNumber, 2);
    EXPECT_EQ(ReportLines[1199].Text, PadRight("line 1199", 80));
    EXPECT_TRUE(ReportLines[1200].PageBreak);

    // The next build warns again.
    ClearLines();
    for (int i = 0; i < 1201; ++i)
        AddLine("x");
    messages.answer(MsgResult::OK);
    AddLine("over");
    EXPECT_EQ(messages.shown().size(), 2u);
}
