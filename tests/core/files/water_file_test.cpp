#include "core/files/water_file.h"

#include "core/water/ions.h"
#include "core/water/streams.h"
#include "tests/support/locale_guard.h"
#include "tests/support/temp_dir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
class WaterFile : public testing::Test {
  protected:
    void SetUp() override {
        InitIons();
        InitStreams();
    }

    // A working feed with values that need every digit of their text.
    static void FillWorkingFeed() {
        SetStreamName(WorkingFeedStream, "Well 7 \u2013 spring");
        SetStreamTemp(WorkingFeedStream, 77.0 / 3);
        SetStreamPH(WorkingFeedStream, 7.85);
        SetStreamSS(WorkingFeedStream, 0.25);
        SetStreamSDI(WorkingFeedStream, 3.1);
        SetStreamWaterType(WorkingFeedStream, 4);
        for (int ion = 0; ion < IonCount; ++ion)
            SetStreamIon(WorkingFeedStream, ion, (ion + 1) * 10.1 + 1.0 / (ion + 3));
    }

    LocaleGuard point{'.', ','};
    TempDir dir;
};
} // namespace

TEST_F(WaterFile, RoundTripRestoresEveryStoredValue) {
    FillWorkingFeed();
    const StreamInfo written = Streams[WorkingFeedStream];
    const std::string path = dir.file("feed.h2o");
    ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, path));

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
    for (const char* name : {"Magnesium", "Sodium", "Potassium", "Ammonium", "Barium", "Strontium",
                             "Iron", "Aluminum", "Bicarbonate", "Chloride", "Sulfate", "Fluoride",
                             "Nitrate", "Phosphate", "Silica", "Carbonate"})
        expected += std::string(name) + "=0\r\n";
    expected += "CO2=1.5E-07\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(WaterFile, FileWrittenOnACommaLocaleReadsOnAPointLocale) {
    FillWorkingFeed();
    const StreamInfo written = Streams[WorkingFeedStream];
    const std::string path = dir.file("komma.h2o");
    {
        LocaleGuard comma(',', '.');
        ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, path));
    }
    EXPECT_NE(ReadBytes(path).find("pH=7,85\r\n"), std::string::npos);
    ResetStream(WorkingFeedStream);
    ASSERT_TRUE(ReadStreamFile(WorkingFeedStream, path));
    EXPECT_EQ(GetStreamPH(WorkingFeedStream), 7.85);
    EXPECT_EQ(Streams[WorkingFeedStream].IonConc, written.IonConc);
}

TEST_F(WaterFile, HandWrittenFileWithDefaultsAndNonNumbers) {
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
    const std::string name60 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";
    WriteBytes(path, "[STREAM]\r\nName=" + name60 + "\r\n");
    ASSERT_TRUE(ReadStreamFile(RawFeedStream, path));
    EXPECT_EQ(GetStreamTemp(RawFeedStream), 20.0);
    EXPECT_EQ(GetStreamName(RawFeedStream), name60.substr(0, 30));
}

TEST_F(WaterFile, WriteKeepsTheRestOfAnExistingFile) {
    const std::string path = dir.copyFixture("feed_sample.h2o");
    FillWorkingFeed();
    ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, path));
    const std::string text = ReadBytes(path);
    for (const char* kept : {"; feed analysis saved by hand\r\n[stream]\r\n", "Operator=J. Doe\r\n",
                             "[Notes]\r\nText=kept as it was\r\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    EXPECT_NE(text.find("NAME=Well 7 \x96 spring\r\n"), std::string::npos); // Windows-1252
    EXPECT_NE(text.find("temperature=25.666666666666668\r\n"), std::string::npos);
    EXPECT_EQ(text.find("warm"), std::string::npos);
    ASSERT_TRUE(ReadStreamFile(WorkingFeedStream, path));
    EXPECT_EQ(GetStreamTemp(WorkingFeedStream), 77.0 / 3);
}

TEST_F(WaterFile, FailuresAreReportedAndChangeNothing) {
    const std::string sample = std::string(HYX_TEST_DATA) + "/feed_sample.h2o";
    FillWorkingFeed();
    const auto before = Streams;
    EXPECT_FALSE(ReadStreamFile(9, sample));
    EXPECT_FALSE(ReadStreamFile(-1, sample));
    EXPECT_FALSE(ReadStreamFile(WorkingFeedStream, dir.file("absent.h2o")));
    EXPECT_FALSE(ReadStreamFile(WorkingFeedStream, dir.path().string()));
    for (int s = 0; s < StreamCount; ++s) {
        EXPECT_EQ(Streams[s].Name, before[s].Name);
        EXPECT_EQ(Streams[s].IonConc, before[s].IonConc);
        EXPECT_EQ(Streams[s].Temperature, before[s].Temperature);
    }

    EXPECT_FALSE(WriteStreamFile(9, dir.file("nine.h2o")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nine.h2o")));
    EXPECT_FALSE(WriteStreamFile(WorkingFeedStream, dir.file("no-folder/feed.h2o")));

    const std::string path = dir.copyFixture("feed_sample.h2o");
    const std::string original = ReadBytes(path);
    SetStreamName(WorkingFeedStream, "A\r\n[IONS]\r\nCalcium=9");
    EXPECT_FALSE(WriteStreamFile(WorkingFeedStream, path));
    SetStreamName(WorkingFeedStream, "A");
    SetStreamIon(WorkingFeedStream, IonSiO2, NAN);
    EXPECT_FALSE(WriteStreamFile(WorkingFeedStream, path));
    EXPECT_EQ(ReadBytes(path), original);
}
