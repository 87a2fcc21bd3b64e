/*
 * Exercises reading and writing one stream's water analysis as a text file with [STREAM] and
 * [IONS] sections and CRLF line ends. Each test sets stream values through the global Streams
 * table and its setters, or builds a file by hand in a temporary folder. It then reads the file
 * back and compares fields or raw bytes. A refused read or write returns false and leaves the
 * streams and any existing file as they were. When asked, it also explains why, naming the value
 * and the file.
 */
#include "core/files/water_file.h"

#include "core/water/ions.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "platform/core/number_text.h"
#include "tests/support/locale_guard.h"
#include "tests/support/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
class WaterFile : public testing::Test {
  protected:
    // All tests share the global units, ions and streams, so each one starts from freshly
    // initialised tables.
    void SetUp() override {
        InitUnits();
        InitIons();
        InitStreams();
    }

    // A working feed with values that need every digit of their text.
    static void FillWorkingFeed() {
        SetStreamName(WorkingFeedStream, "Well 7 \u2013 spring");
        // 77/3 has no short decimal form (it is written as 25.666666666666668), so the round trip
        // only matches if the writer keeps all 17 significant digits.
        SetStreamTemp(WorkingFeedStream, 77.0 / 3);
        SetStreamPH(WorkingFeedStream, 7.85);
        SetStreamSS(WorkingFeedStream, 0.25);
        SetStreamSDI(WorkingFeedStream, 3.1);
        SetStreamWaterType(WorkingFeedStream, 4);
        // Ion i gets (i+1)*10.1 + 1/(i+3); ion 0, for example, gets 10.1 + 0.3333… = 10.4333…,
        // again a value with no short text.
        for (int ion = 0; ion < IonCount; ++ion)
            SetStreamIon(WorkingFeedStream, ion, (ion + 1) * 10.1 + 1.0 / (ion + 3));
    }

    // Each test runs with '.' as its decimal separator and ',' as its grouping separator unless a
    // nested guard changes them.
    LocaleGuard point{'.', ','};
    TempDir dir;
};
} // namespace

TEST_F(WaterFile, RoundTripRestoresEveryStoredValue) {
    FillWorkingFeed();
    // A copy is taken before writing, so the reset below cannot change the values compared
    // against.
    const StreamInfo written = Streams[WorkingFeedStream];
    const std::string path = dir.file("feed.h2o");
    ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, path));

    // After the reset, SS, flow and pressure get values the file cannot supply. The checks below
    // then show which fields the read overwrites and which it leaves alone.
    ResetStream(WorkingFeedStream);
    SetStreamName(WorkingFeedStream, "other");
    SetStreamSS(WorkingFeedStream, 9.5);
    SetStreamFlow(WorkingFeedStream, 0.02);
    SetStreamPressure(WorkingFeedStream, 3.5);
    ASSERT_TRUE(ReadStreamFile(WorkingFeedStream, path));
    const StreamInfo& read = Streams[WorkingFeedStream];
    EXPECT_EQ(read.Name, written.Name);
    EXPECT_EQ(read.Temperature, written.Temperature);
    EXPECT_EQ(read.pH, written.pH);
    EXPECT_EQ(read.SDI, written.SDI);
    EXPECT_EQ(read.WaterType, 4);
    EXPECT_EQ(read.IonConc, written.IonConc);
    EXPECT_EQ(read.SS, 9.5);    // written, never read
    EXPECT_EQ(read.Flow, 0.02); // not in the file
    EXPECT_EQ(read.Pressure, 3.5);
}

TEST_F(WaterFile, LayoutOfAWrittenFile) {
    // SS and SDI are never set here, so their reset defaults, 0.1 and 5, are what appears in the
    // expected text.
    ResetStream(ConcentrateStream);
    SetStreamName(ConcentrateStream, "Concentrate");
    SetStreamTemp(ConcentrateStream, 25);
    SetStreamPH(ConcentrateStream, 7.5);
    SetStreamWaterType(ConcentrateStream, 0);
    SetStreamIon(ConcentrateStream, IonCa, 120.5);
    SetStreamIon(ConcentrateStream, IonCO2, 1.5e-7);
    const std::string path = dir.file("conc.h2o");
    ASSERT_TRUE(WriteStreamFile(ConcentrateStream, path));
    std::string expected = "[STREAM]\r\nName=Concentrate\r\nTemperature=25\r\npH=7.5\r\nSS=0.1\r\n"
                           "SDI=5\r\nWaterType=0\r\n\r\n[IONS]\r\nCalcium=120.5\r\n";
    // Every ion between Calcium and CO2 is zero after the reset and is written as name=0, in this
    // order.
    for (const char* name : {"Magnesium", "Sodium", "Potassium", "Ammonium", "Barium", "Strontium",
                             "Iron", "Aluminum", "Bicarbonate", "Chloride", "Sulfate", "Fluoride",
                             "Nitrate", "Phosphate", "Silica", "Carbonate"})
        expected += std::string(name) + "=0\r\n";
    // Very small values are written in exponent form with an upper-case E and a two-digit
    // exponent.
    expected += "CO2=1.5E-07\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(WaterFile, FileWrittenOnACommaLocaleReadsOnAPointLocale) {
    FillWorkingFeed();
    const StreamInfo written = Streams[WorkingFeedStream];
    const std::string path = dir.file("komma.h2o");
    {
        // The comma locale lives only in this block, so the file is written with it and read back
        // with the fixture's point locale.
        LocaleGuard comma(',', '.');
        ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, path));
    }
    // The written text really uses the comma, so the exact read below proves the reader accepts
    // either separator.
    EXPECT_NE(ReadBytes(path).find("pH=7,85\r\n"), std::string::npos);
    ResetStream(WorkingFeedStream);
    ASSERT_TRUE(ReadStreamFile(WorkingFeedStream, path));
    EXPECT_EQ(GetStreamPH(WorkingFeedStream), 7.85);
    EXPECT_EQ(Streams[WorkingFeedStream].IonConc, written.IonConc);
}

TEST_F(WaterFile, HandWrittenFileWithDefaultsAndNonNumbers) {
    // SS and flow keep these values because the reader does not take them. Iron is set so the test
    // can show that an ion missing from the file is cleared.
    SetStreamSS(WorkingFeedStream, 0.7);
    SetStreamFlow(WorkingFeedStream, 0.01);
    SetStreamIon(WorkingFeedStream, IonFe, 3); // absent from the file: becomes 0
    ASSERT_TRUE(ReadStreamFile(WorkingFeedStream, std::string(HYX_TEST_DATA) + "/feed_sample.h2o"));
    EXPECT_EQ(GetStreamName(WorkingFeedStream), "Well 7 \u2013 spring");
    EXPECT_EQ(GetStreamTemp(WorkingFeedStream), 0.0); // "warm"
    EXPECT_EQ(GetStreamPH(WorkingFeedStream), 7.0);   // missing
    EXPECT_EQ(GetStreamSDI(WorkingFeedStream), 3.5);  // "3,5"
    EXPECT_EQ(GetStreamWaterType(WorkingFeedStream), 1);
    EXPECT_EQ(GetStreamSS(WorkingFeedStream), 0.7);
    EXPECT_EQ(GetStreamFlow(WorkingFeedStream), 0.01);
    // Only these four ions carry numbers in the sample; every other ion must end at exactly zero.
    IonArray expected{};
    expected[IonCa] = 120.5;
    expected[IonMg] = 30;
    expected[IonCl] = 1234.5;
    expected[IonSO4] = 250;
    // nan, inf, 1e999, 0x1A and -Infinity are no numbers: 0, never a NaN or infinity.
    for (int ion = 0; ion < IonCount; ++ion) {
        EXPECT_EQ(GetStreamIon(WorkingFeedStream, ion), expected[ion]) << GetIonName(ion);
        EXPECT_TRUE(std::isfinite(GetStreamIon(WorkingFeedStream, ion)));
    }
}

TEST_F(WaterFile, TemperatureKeyMissingReadsTwentyAndLongNamesAreCut) {
    const std::string path = dir.file("short.h2o");
    // The name is 60 characters long, twice the 30 the reader keeps.
    const std::string name60 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";
    WriteBytes(path, "[STREAM]\r\nName=" + name60 + "\r\n");
    ASSERT_TRUE(ReadStreamFile(RawFeedStream, path));
    // With no Temperature key the reader uses 20, not the reset default of 25.
    EXPECT_EQ(GetStreamTemp(RawFeedStream), 20.0);
    EXPECT_EQ(GetStreamName(RawFeedStream), name60.substr(0, 30));
}

TEST_F(WaterFile, WriteKeepsTheRestOfAnExistingFile) {
    // The copied sample holds a comment line, a lower-case section header, unknown keys and
    // another section. All of these must survive the write.
    const std::string path = dir.copyFixture("feed_sample.h2o");
    FillWorkingFeed();
    ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, path));
    const std::string text = ReadBytes(path);
    for (const char* kept : {"; feed analysis saved by hand\r\n[stream]\r\n", "Operator=J. Doe\r\n",
                             "[Notes]\r\nText=kept as it was\r\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    // Keys already in the file keep their own spelling (NAME, temperature) and are rewritten where
    // they stand.
    EXPECT_NE(text.find("NAME=Well 7 \x96 spring\r\n"), std::string::npos); // Windows-1252
    EXPECT_NE(text.find("temperature=25.666666666666668\r\n"), std::string::npos);
    // The old non-numeric temperature text is replaced, not left beside the new value.
    EXPECT_EQ(text.find("warm"), std::string::npos);
    ASSERT_TRUE(ReadStreamFile(WorkingFeedStream, path));
    EXPECT_EQ(GetStreamTemp(WorkingFeedStream), 77.0 / 3);
}

TEST_F(WaterFile, FailuresAreReportedAndChangeNothing) {
    const std::string sample = std::string(HYX_TEST_DATA) + "/feed_sample.h2o";
    FillWorkingFeed();
    // A snapshot of every stream, so the refused reads can be shown to change none of them.
    const auto before = Streams;
    // Indices 9 and -1 are refused before any file is opened.
    EXPECT_FALSE(ReadStreamFile(9, sample));
    EXPECT_FALSE(ReadStreamFile(-1, sample));
    EXPECT_FALSE(ReadStreamFile(WorkingFeedStream, dir.file("absent.h2o")));
    // A folder path is refused like a missing file.
    EXPECT_FALSE(ReadStreamFile(WorkingFeedStream, dir.path().string()));
    for (int s = 0; s < StreamCount; ++s) {
        EXPECT_EQ(Streams[s].Name, before[s].Name);
        EXPECT_EQ(Streams[s].IonConc, before[s].IonConc);
        EXPECT_EQ(Streams[s].Temperature, before[s].Temperature);
    }

    EXPECT_FALSE(WriteStreamFile(9, dir.file("nine.h2o")));
    // A refused write creates no file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("nine.h2o")));
    EXPECT_FALSE(WriteStreamFile(WorkingFeedStream, dir.file("no-folder/feed.h2o")));

    const std::string path = dir.copyFixture("feed_sample.h2o");
    const std::string original = ReadBytes(path);
    // A name holding line breaks would add lines, such as a second [IONS] section, to the file, so
    // the write is refused.
    SetStreamName(WorkingFeedStream, "A\r\n[IONS]\r\nCalcium=9");
    EXPECT_FALSE(WriteStreamFile(WorkingFeedStream, path));
    SetStreamName(WorkingFeedStream, "A");
    SetStreamIon(WorkingFeedStream, IonSiO2, NAN);
    EXPECT_FALSE(WriteStreamFile(WorkingFeedStream, path));
    // Neither refused write touched the existing file's bytes.
    EXPECT_EQ(ReadBytes(path), original);
}

// Reader and writer hold every value to the same limits: what one refuses the other refuses,
// naming the value. CO3 and CO2 are worked out from HCO3 and pH, and an analysis whose two
// disagree (HCO3 1,000 mg/l at pH 3 gives some 1.5 million mg/l CO2) stays storable.
TEST_F(WaterFile, ReaderAndWriterShareTheirLimits) {
    // The messages checked below show Deg C, which they do with TemperatureUnit at 1. The old unit
    // is restored at the end.
    const int16_t unit = TemperatureUnit;
    TemperatureUnit = 1;
    // Each case sets one value. It must be accepted by both writer and reader, or refused by both.
    // For example, temperature is taken at 100 but refused at 100.5, and Chloride is taken at
    // 1,000,000 but refused at 1,000,001.
    const struct {
        const char* section;
        const char* key;
        double value;
        const char* named; // empty: taken
    } cases[] = {
        {"STREAM", "Temperature", 0, ""},
        {"STREAM", "Temperature", 100, ""},
        {"STREAM", "Temperature", 100.5, "temperature of 100.5 Deg C"},
        {"STREAM", "Temperature", -0.5, "temperature of -0.5 Deg C"},
        {"STREAM", "Temperature", 2760, "temperature of 2,760.0 Deg C"},
        {"STREAM", "pH", 14, ""},
        {"STREAM", "pH", 14.5, "pH of 14.5"},
        {"STREAM", "SDI", 2e6, "SDI of"},
        {"IONS", "Chloride", 1e6, ""},
        {"IONS", "Chloride", 1000001, "Chloride of 1,000,001.0 mg/l"},
        {"IONS", "Chloride", 1.62e6, "Chloride of 1,620,000.0 mg/l"},
        {"IONS", "Calcium", -1, "Calcium of -1.0 mg/l"},
        {"IONS", "CO2", 1.49e6, ""},
        {"IONS", "Carbonate", 4.9e23, ""},
        {"IONS", "CO2", 1e31, "CO2 of"},
        {"IONS", "Carbonate", -0.5, "Carbonate of -0.5 mg/l"},
    };
    // Maps a key to its StreamInfo member, so one table drives both the write and the read. An
    // unknown key throws rather than passing silently.
    auto field = [](StreamInfo& s, const char* key) -> double& {
        if (std::string(key) == "Temperature") return s.Temperature;
        if (std::string(key) == "pH") return s.pH;
        if (std::string(key) == "SDI") return s.SDI;
        for (int ion = 0; ion < IonCount; ++ion)
            if (GetIonName(ion) == key) return s.IonConc[ion];
        throw std::logic_error(key);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + GeneralNumber(c.value));
        const bool taken = *c.named == '\0';
        FillWorkingFeed();
        // Only one field of an otherwise valid feed is changed, so a refusal can only come from
        // that value.
        field(Streams[WorkingFeedStream], c.key) = c.value;
        const std::string written = dir.file("written.h2o");
        // The file is removed first, so the exists check below reflects this write alone.
        std::filesystem::remove(written);
        std::string why;
        EXPECT_EQ(WriteStreamFile(WorkingFeedStream, written, &why), taken);
        EXPECT_EQ(std::filesystem::exists(written), taken);

        const std::string hand = dir.file("hand.h2o");
        // An analysis has its [STREAM] section, if only for its name.
        const std::string stream =
            std::string(c.section) == "IONS" ? "[STREAM]\r\nName=hand\r\n" : "";
        // The hand-written file holds the same value in the same number text that the message
        // uses.
        WriteBytes(hand, stream + "[" + c.section + "]\r\n" + c.key + "=" + GeneralNumber(c.value) +
                             "\r\n");
        ResetStream(WorkingFeedStream);
        std::string readWhy;
        EXPECT_EQ(ReadStreamFile(WorkingFeedStream, hand, &readWhy), taken);
        if (taken) {
            // A value that is taken must come back exactly.
            EXPECT_EQ(field(Streams[WorkingFeedStream], c.key), c.value);
            continue;
        }
        EXPECT_NE(why.find(c.named), std::string::npos) << why;
        // The writer's message also names the file it refused to write.
        EXPECT_NE(why.find(written), std::string::npos) << why;
        EXPECT_NE(readWhy.find(c.named), std::string::npos) << readWhy;
        // A refused read changes nothing, so the temperature stays at the reset value of 25.
        EXPECT_EQ(GetStreamTemp(WorkingFeedStream), 25.0); // nothing read
    }
    TemperatureUnit = unit;
}

// A file that starts with a UTF-8 byte-order mark loads its first section; a file without the
// section of its temperature and pH is refused, saying so, rather than loaded as 20 deg C and
// pH 7.0.
TEST_F(WaterFile, ByteOrderMarkAndMissingStreamSection) {
    const std::string marked = dir.file("marked.h2o");
    // The byte-order mark sits directly before [STREAM], yet that first section must still be
    // found.
    WriteBytes(marked, "\xEF\xBB\xBF[STREAM]\r\nName=Well 9\r\nTemperature=31.5\r\npH=8.1\r\n"
                       "WaterType=0\r\n[IONS]\r\nCalcium=80\r\n");
    ASSERT_TRUE(ReadStreamFile(WorkingFeedStream, marked));
    EXPECT_EQ(GetStreamName(WorkingFeedStream), "Well 9");
    EXPECT_EQ(GetStreamTemp(WorkingFeedStream), 31.5);
    EXPECT_EQ(GetStreamPH(WorkingFeedStream), 8.1);
    EXPECT_EQ(GetStreamWaterType(WorkingFeedStream), 0);
    EXPECT_EQ(GetStreamIon(WorkingFeedStream, IonCa), 80);

    const std::string ionsOnly = dir.file("ions.h2o");
    WriteBytes(ionsOnly, "[IONS]\r\nCalcium=120\r\n");
    // A snapshot, so the refused read below can be shown to leave ions and temperature unchanged.
    const auto before = Streams[WorkingFeedStream];
    std::string why;
    EXPECT_FALSE(ReadStreamFile(WorkingFeedStream, ionsOnly, &why));
    EXPECT_EQ(why, "The water analysis " + ionsOnly +
                       " was not loaded: it has no [STREAM] section, which holds its name, "
                       "temperature and pH.");
    EXPECT_EQ(Streams[WorkingFeedStream].IonConc, before.IonConc);
    // The temperature is still 31.5, the value from the earlier read.
    EXPECT_EQ(GetStreamTemp(WorkingFeedStream), 31.5);
}
