/*
 * Tests the binary writer and reader that lay out 16-bit integers, two-byte booleans, doubles and
 * counted or fixed-width texts in little-endian order. Texts are UTF-8 in memory and one byte per
 * character on disk. The reader stops at the first read that would run past the end, and from then
 * on every read gives zero or empty.
 */
#include "platform/core/binary_io.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BinaryIo, WritesLittleEndianFieldsByteForByte) {
    BinaryWriter w;
    w.Int16(-2);
    w.UInt16(0x1234);
    w.Boolean(true);
    w.Boolean(false);
    w.Double(1.0);
    w.Text("ab");
    w.Text("");
    w.FixedText("xy", 4);
    w.FixedText("toolong", 3);
    // 29 = 2 + 2 + 2 + 2 + 8 + 2 + 2 + 2 + 4 + 3: two Int16s, two Booleans, a Double, "ab" with
    // its count, "" with only its count, "xy" padded to 4 and "toolong" cut to 3.
    const std::string expected("\xFE\xFF"
                               "\x34\x12"
                               "\xFF\xFF"
                               "\x00\x00"
                               "\x00\x00\x00\x00\x00\x00\xF0\x3F"
                               "\x02\x00"
                               "ab"
                               "\x00\x00"
                               "xy  "
                               "too",
                               29);
    EXPECT_EQ(w.bytes(), expected);
}

TEST(BinaryIo, TextsAreWindows1252OnDisk) {
    BinaryWriter w;
    // The two UTF-8 bytes of é become one byte, so the count field says 4, not 5.
    w.Text("caf\xC3\xA9");      // café: four bytes on disk
    w.FixedText("\xC3\xA9", 3); // é then two blanks
    EXPECT_EQ(w.bytes(), std::string("\x04\x00"
                                     "caf\xE9"
                                     "\xE9  ",
                                     9));

    BinaryReader r(w.bytes());
    EXPECT_EQ(r.Text(), "caf\xC3\xA9");
    // FixedText keeps the trailing blanks it reads; only Text has a count to stop at.
    EXPECT_EQ(r.FixedText(3), "\xC3\xA9  ");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(BinaryIo, ReadsBackWhatItWrote) {
    BinaryWriter w;
    // The two extremes of the 16-bit range must survive the round trip unchanged.
    w.Int16(-32768);
    w.Int16(32767);
    w.Double(-0.0125);
    w.Double(6.02214076e23);
    // 300 is past 255, so the count needs both of its bytes.
    w.Text(std::string(300, 'q'));
    BinaryReader r(w.bytes());
    EXPECT_EQ(r.Int16(), -32768);
    EXPECT_EQ(r.Int16(), 32767);
    EXPECT_EQ(r.Double(), -0.0125);
    EXPECT_EQ(r.Double(), 6.02214076e23);
    EXPECT_EQ(r.Text(), std::string(300, 'q'));
    EXPECT_TRUE(r.ok());
    // The reader used up exactly the bytes written, with none left over.
    EXPECT_EQ(r.offset(), w.size());
}

TEST(BinaryIo, AnyNonZeroReadsTrue) {
    // Four two-byte values, each read as one Boolean; only the last, all-zero value reads false.
    const std::string bytes("\x01\x00\x00\x80\xFF\xFF\x00\x00", 8);
    BinaryReader r(bytes);
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.Boolean());
    EXPECT_FALSE(r.Boolean());
    EXPECT_TRUE(r.ok());
}

TEST(BinaryIo, OverlongTextIsCutToTheCountField) {
    BinaryWriter w;
    w.Text(std::string(70000, 'z'));
    // The two-byte count caps a text at 65535 bytes, and the writer cuts the rest.
    ASSERT_EQ(w.size(), 2u + 65535u);
    BinaryReader r(w.bytes());
    EXPECT_EQ(r.Text().size(), 65535u);
    EXPECT_TRUE(r.atEnd());
}

TEST(BinaryIo, ShortInputFailsWithoutReadingPastTheEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        // Each case reads one field from input too short for it.
        int read; // 0 Int16, 1 Double, 2 Text, 3 FixedText(4)
    } cases[] = {
        {"int16 from one byte", std::string("\x05", 1), 0},
        {"double from seven bytes", std::string(7, '\x01'), 1},
        {"text count from one byte", std::string("\x03", 1), 2},
        {"text longer than the rest",
         std::string("\x05\x00"
                     "abc",
                     5),
         2},
        {"count of 65535 and nothing after", std::string("\xFF\xFF", 2), 2},
        {"fixed text from three bytes", std::string("abc"), 3},
        {"empty input", std::string(), 0},
    };
    for (const auto& c : cases) {
        // A copy exactly the input's size, so the sanitizer catches a read past it.
        std::string exact(c.bytes);
        BinaryReader r(exact);
        switch (c.read) {
        case 0:
            EXPECT_EQ(r.Int16(), 0) << c.name;
            break;
        case 1:
            EXPECT_EQ(r.Double(), 0.0) << c.name;
            break;
        case 2:
            EXPECT_EQ(r.Text(), "") << c.name;
            break;
        default:
            EXPECT_EQ(r.FixedText(4), "") << c.name;
            break;
        }
        EXPECT_FALSE(r.ok()) << c.name;
        // Once failed, everything fails and nothing moves.
        EXPECT_EQ(r.Int16(), 0) << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
        // A failed reader reports nothing remaining, whatever bytes were still unread.
        EXPECT_EQ(r.remaining(), 0u) << c.name;
    }
}

TEST(BinaryIo, FailurePointIsTheStartOfTheFailingRead) {
    const std::string bytes("\x01\x00\x02\x00\x09\x00"
                            "abc",
                            9);
    BinaryReader r(bytes);
    r.Int16();
    r.Int16();
    EXPECT_TRUE(r.ok());
    r.Text(); // claims nine bytes, three are left
    EXPECT_FALSE(r.ok());
    // 6 is where the Text read began, at its count field, not 8 where its payload would start.
    EXPECT_EQ(r.failedAt(), 6u);
}
