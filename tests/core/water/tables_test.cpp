/*
 * Checks the fixed tables that the water routines read. These cover ion weights, charges and names
 * with out-of-range indices, the default membrane record, and stream setters and getters that
 * ignore bad indices. They also cover CopyStream and ResetStream, which keep a stream's name,
 * stream defaults after initialisation, and PadFixed, which pads or truncates by UTF-8 character
 * rather than by byte.
 */
#include "core/water/ions.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"

#include <gtest/gtest.h>

namespace {
class Tables : public testing::Test {
protected:
    // Unlike the other fixtures, InitMembrane also runs here, because the membrane defaults are
    // read directly.
    void SetUp() override {
        InitUnits();
        InitIons();
        InitMembrane();
        InitStreams();
    }
};
} // namespace

TEST_F(Tables, IonAccessorsAndBounds) {
    EXPECT_DOUBLE_EQ(GetIonEquivWeight(15), 60.08);
    EXPECT_DOUBLE_EQ(GetIonEquivWeight(17), 44.04);
    // Equivalent weight is the molecular weight divided by the charge size: PO4 at index 14 has
    // charge -3, giving 94.9738 / 3, and Ca gives 40.08 / 2.
    EXPECT_DOUBLE_EQ(GetIonEquivWeight(14), 94.9738 / 3);
    EXPECT_DOUBLE_EQ(GetIonEquivWeight(0), 40.08 / 2);
    // Index 18 is one past the last ion, and -1 and -5 are below the first; such indices give 0 or
    // an empty name rather than reading outside the table.
    EXPECT_EQ(GetIonEquivWeight(-1), 0);
    EXPECT_EQ(GetIonCharge(18), 0);
    EXPECT_EQ(GetIonMolWeight(-5), 0);
    EXPECT_EQ(GetIonName(18), "");
    EXPECT_EQ(GetIonName(17), "CO2");
    EXPECT_EQ(GetIonName(9), "Bicarbonate");
    EXPECT_EQ(GetIonCharge(IonPO4), -3);
}

TEST_F(Tables, MembraneDefaults) {
    EXPECT_DOUBLE_EQ(Membranes[0].NaClRejection, 0.9925);
    EXPECT_EQ(Ions[17].Rejection, 0.0);
    EXPECT_EQ(MembraneNames[0], "Thin Film High Rejection");
    // The name is held padded to a fixed 40 characters, so the compared size is 40 whatever the
    // text length.
    EXPECT_EQ(Membranes[0].Name.size(), 40u);
    // 24 gfd: 24 / (264.75259 / 10.76 * 86400) m3/(m2 s)
    EXPECT_NEAR(Membranes[0].DesignFlux, 24.0 / (264.75259 / 10.76 * 3600 * 24), 1e-15);
}

TEST_F(Tables, StreamBoundsChangeNothing) {
    EXPECT_EQ(GetStreamName(9), "Unknown");
    EXPECT_EQ(GetStreamName(-1), "Unknown");
    // Stream 7 is in range but has an empty name, unlike the out-of-range "Unknown".
    EXPECT_EQ(GetStreamName(7), "");
    EXPECT_EQ(GetStreamName(0), "Raw Feed");
    EXPECT_EQ(GetStreamWaterType(12), 1);
    EXPECT_EQ(GetStreamPH(9), 0);
    // Snapshot of the whole stream table; writes with stream 9, ion 18 or a copy into stream 9
    // must change no pH or ion entry.
    auto before = Streams;
    SetStreamPH(9, 6.5);
    SetStreamIon(2, 18, 5.0);
    CopyStream(6, 9);
    for (int s = 0; s < StreamCount; ++s) {
        EXPECT_EQ(Streams[s].pH, before[s].pH);
        EXPECT_EQ(Streams[s].IonConc, before[s].IonConc);
    }
}

TEST_F(Tables, CopyStreamKeepsTargetName) {
    SetStreamName(8, "Working");
    SetStreamWaterType(6, 1);
    SetStreamIon(6, IonNa, 1234.5);
    SetStreamFlow(6, 0.0125);
    SetStreamTemp(6, 31.5);
    SetStreamPressure(6, 14.2);
    SetStreamPH(6, 8.15);
    SetStreamSS(6, 0.35);
    SetStreamSDI(6, 2.5);
    // CopyStream takes the source first: stream 6's water type, ions, flow, temperature, pressure,
    // pH, SS and SDI land in stream 8, whose name stays "Working".
    CopyStream(6, 8);
    EXPECT_EQ(GetStreamName(8), "Working");
    EXPECT_EQ(GetStreamWaterType(8), 1);
    EXPECT_EQ(GetStreamIon(8, IonNa), 1234.5);
    EXPECT_EQ(GetStreamFlow(8), 0.0125);
    EXPECT_EQ(GetStreamTemp(8), 31.5);
    EXPECT_EQ(Streams[8].Pressure, 14.2);
    EXPECT_EQ(GetStreamPH(8), 8.15);
    EXPECT_EQ(GetStreamSS(8), 0.35);
    EXPECT_EQ(GetStreamSDI(8), 2.5);
}

TEST_F(Tables, ResetStreamKeepsNameAndWaterType) {
    SetStreamWaterType(ConcentrateStream, 1);
    SetStreamPressure(ConcentrateStream, 14.2);
    SetStreamFlow(ConcentrateStream, 0.5);
    SetStreamIon(ConcentrateStream, IonCl, 900);
    // ResetStream zeroes pressure, flow and ions and sets pH back to 7, but keeps the name and the
    // water type set above.
    ResetStream(ConcentrateStream);
    EXPECT_EQ(GetStreamName(ConcentrateStream), "Concentrate");
    EXPECT_EQ(GetStreamWaterType(ConcentrateStream), 1);
    EXPECT_EQ(Streams[ConcentrateStream].Pressure, 0.0);
    EXPECT_EQ(GetStreamFlow(ConcentrateStream), 0.0);
    EXPECT_EQ(GetStreamIon(ConcentrateStream, IonCl), 0.0);
    EXPECT_EQ(GetStreamPH(ConcentrateStream), 7.0);
}

TEST_F(Tables, StreamNameIsCutToThirty) {
    SetStreamName(0, std::string(40, 'x'));
    // A 40-character name is cut to its first 30 characters.
    EXPECT_EQ(GetStreamName(0), std::string(30, 'x'));
}

TEST_F(Tables, StreamDefaultsAfterInit) {
    for (int s = 0; s < StreamCount; ++s) {
        EXPECT_EQ(GetStreamPH(s), 7.0);
        EXPECT_DOUBLE_EQ(GetStreamTemp(s), 25.0);
        EXPECT_EQ(GetStreamSS(s), 0.1);
        EXPECT_EQ(GetStreamSDI(s), 5.0);
        EXPECT_EQ(GetStreamFlow(s), 0);
        for (int i = 0; i < IonCount; ++i) EXPECT_EQ(GetStreamIon(s, i), 0);
    }
}

TEST(FixedText, CountsCharactersNotBytes) {
    // "é" is two bytes in UTF-8 but one character of a fixed field.
    EXPECT_EQ(PadFixed("caf\xC3\xA9", 6), "caf\xC3\xA9  ");
    // Truncation keeps whole two-byte sequences: three characters cut to two leaves four bytes.
    EXPECT_EQ(PadFixed("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(PadFixed("abcdef", 3), "abc");
    EXPECT_EQ(PadFixed("", 2), "  ");
}
