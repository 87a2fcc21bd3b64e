/*
 * Tests the binary project file, covering the encoder's byte layout and the decoder's round trip
 * and refusals. Small helpers read and write little-endian 16-bit integers and doubles in a byte
 * string, so a test can check a field at a computed offset or damage one. The fixture resets the
 * tables, products, flow unit and project before each test. Offsets come from a fresh project with
 * empty texts and no products. Tests that add texts or products work out how far later fields
 * move. Decoding must either succeed with an empty reason or refuse with a reason, leaving the
 * caller's record as it was.
 */
#include "core/files/project_file.h"

#include "core/water/chemicals.h"
#include "core/design/design_state.h"
#include "platform/core/fixed_text.h"
#include "core/files/new_project.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/units.h"
#include "platform/core/codepage.h"
#include "tests/core/design/design_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Builds the value low byte first, and the cast to int16_t makes 0xFF 0xFF read as -1. at() throws
// past the end, so a short buffer fails the test instead of being read beyond.
int16_t I16At(const std::string& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b.at(at)) |
                                (static_cast<uint8_t>(b.at(at + 1)) << 8));
}
// Assembles the eight little-endian bytes into a 64-bit pattern and copies it into a double with
// memcpy, which reinterprets the bits without an aliasing cast.
double F64At(const std::string& b, size_t at) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(static_cast<uint8_t>(b.at(at + i))) << (8 * i);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}
// The high byte is taken from the value cast to uint16_t, so a negative value such as -1 writes
// 0xFF 0xFF rather than depending on a signed shift.
void PutI16(std::string& b, size_t at, int16_t v) {
    b.at(at) = static_cast<char>(v & 0xFF);
    b.at(at + 1) = static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}
void PutF64(std::string& b, size_t at, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        b.at(at + i) = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// Offsets of a fresh project with empty texts and no products, worked out from the layout:
// P = 18 + 5 * 2; slot 0 ("None", three one-blank texts) 600 + 8 + 4 + 3 = 615 bytes,
// slots 1..20 (three-blank name) 614 each; S after the empty feed-analysis name.
constexpr size_t P = 28;
// The last fixed field before the product slots is the 2-byte flag read at P + 288, so the block
// is 288 + 2 = 290 bytes and the slots start at 28 + 290 = 318.
constexpr size_t Snapshot = P + 290;            // 318
// Slot 0 takes 615 bytes and each of the 20 reset slots takes 614, giving 318 + 615 + 12280 =
// 13213.
constexpr size_t Q = Snapshot + 615 + 20 * 614; // 13213
// Q + 1618 holds the length of the feed-analysis name, which is 0 here, so S follows right after
// its two bytes at 13213 + 1620 = 14833.
constexpr size_t S = Q + 1618 + 2;              // 14833
// The fixed tail is 3094 bytes and ends with the 2-byte fields at S + 3090 and S + 3092, so a
// fresh file is 14833 + 3094 = 17927 bytes.
constexpr size_t FreshSize = S + 3094;          // 17927

class ProjectFileTest : public testing::Test {
  protected:
    // Order matters here. The tables come first, then a product list holding only slot 0 with a
    // count of 0, and the work list is built from that. Then a reset project is filled in by
    // NewProjectData with the defaults the layout test expects.
    void SetUp() override {
        design_fixture::InitTables();
        Products.assign(1, ProductInfo{});
        ProductCount = 0;
        BuildProductWorkList();
        FlowUnit = 4; // Gal/min
        Projects[0] = ProjectData{};
        ResetProjectData(Projects[0]);
        NewProjectData();
    }
    void TearDown() override { InitUnits(); }

    // Every product gets the same 29-byte URL, gravity, CaSO4 limit and CS values, so offsets in
    // the tests depend only on the name lengths. Entry 0 repeats the first product, and
    // ProductCount counts only the added names.
    void UseProducts(std::initializer_list<const char*> names) {
        Products.assign(1, ProductInfo{});
        for (const char* name : names) {
            ProductInfo p;
            p.ChemName = name;
            p.SpecSheetURL = "https://example.org/sheet.pdf";
            p.SpecificGravity = 1.2;
            p.MaxCaSO4 = 3.1;
            p.CS = {1, 2, 3, 4, 5};
            Products.push_back(p);
        }
        Products[0] = Products[1];
        ProductCount = static_cast<int16_t>(names.size());
        BuildProductWorkList();
    }

    // The header always carries version 3.4 and date 37775.5, and the product count comes from the
    // work list as it is at call time.
    static std::string Encode(const ProjectData& p, bool seawater = false) {
        return EncodeProjectFile(ProjectFileHeader{3.4, 37775.5, ProductWorkCount}, p, seawater);
    }
};

TEST_F(ProjectFileTest, FreshProjectBytesFollowTheLayout) {
    const std::string b = Encode(Projects[0]);
    ASSERT_EQ(b.size(), FreshSize);
    ASSERT_EQ(FreshSize, 17927u);

    EXPECT_EQ(F64At(b, 0), 3.4);
    EXPECT_EQ(F64At(b, 8), 37775.5);
    EXPECT_EQ(I16At(b, 16), 0);
    for (size_t t = 0; t < 5; ++t)
        EXPECT_EQ(I16At(b, 18 + 2 * t), 0) << "text " << t;

    // Units, then the default flows of 10 US gal/min.
    EXPECT_EQ(I16At(b, P + 0), TemperatureUnit);
    // The flow unit on disk is the 4 that SetUp sets, not the temperature, pressure or flux
    // globals.
    EXPECT_EQ(I16At(b, P + 2), 4);
    EXPECT_EQ(I16At(b, P + 4), PressureUnit);
    EXPECT_EQ(I16At(b, P + 6), FluxUnit);
    // Ten gal/min in m3/s: divide by 60 for seconds and by 264.2 gallons per m3, which gives about
    // 6.31e-4. The next two fields are a quarter and three quarters of it, matching the 75 %
    // recoveries at P + 40 and P + 48.
    const double q = 10.0 / 60 / 264.2;
    EXPECT_DOUBLE_EQ(F64At(b, P + 8), q);
    EXPECT_DOUBLE_EQ(F64At(b, P + 16), 0.25 * q);
    EXPECT_DOUBLE_EQ(F64At(b, P + 24), 0.75 * q);
    EXPECT_EQ(F64At(b, P + 32), 0.0);
    EXPECT_EQ(F64At(b, P + 40), 75.0);
    EXPECT_EQ(F64At(b, P + 48), 75.0);
    EXPECT_EQ(F64At(b, P + 56), Membranes[0].DesignFlux);
    // The nominal rejection a new project's flows window shows.
    EXPECT_EQ(F64At(b, P + 64), 0.9925);

    // Membrane: type, fixed 40-character name, rejection, reserved, flux, reserved.
    EXPECT_EQ(I16At(b, P + 72), 0);
    // Fixed-width fields are written padded to their full width, so comparing with PadFixed checks
    // both the text and the padding.
    EXPECT_EQ(b.substr(P + 74, 40), PadFixed("Thin Film High Rejection", 40));
    EXPECT_EQ(F64At(b, P + 114), Membranes[0].NaClRejection);
    EXPECT_EQ(F64At(b, P + 154), Membranes[0].DesignFlux);

    // Booleans are -1 / 0.
    EXPECT_EQ(I16At(b, P + 178), -1);
    // A true flag is stored as -1 and a false one as 0. Here only the first of the seven flags is
    // true.
    for (size_t i = 1; i < 7; ++i)
        EXPECT_EQ(I16At(b, P + 178 + 2 * i), 0);
    EXPECT_EQ(I16At(b, P + 248), -1);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(I16At(b, P + 248 + 2 * i), 0);
    EXPECT_EQ(F64At(b, P + 256), 7.0);
    EXPECT_EQ(F64At(b, P + 264), 7.5);
    EXPECT_EQ(F64At(b, P + 272), 2.0);
    EXPECT_EQ(F64At(b, P + 280), 5.0);
    EXPECT_EQ(I16At(b, P + 288), -1);

    // Slot 0 "None": limits 1.0, reset values elsewhere.
    size_t at = Snapshot;
    EXPECT_EQ(I16At(b, at), 0);
    EXPECT_EQ(I16At(b, at + 2), 4);
    EXPECT_EQ(b.substr(at + 4, 4), "None");
    EXPECT_EQ(I16At(b, at + 8), 1);
    EXPECT_EQ(b[at + 10], ' ');
    EXPECT_EQ(I16At(b, at + 11), 1);
    EXPECT_EQ(F64At(b, at + 14), 1.0); // ActiveFraction
    EXPECT_EQ(I16At(b, at + 22), 1);
    for (size_t k = 0; k < 9; ++k)
        EXPECT_EQ(F64At(b, at + 25 + 8 * k), 1.0);
    EXPECT_EQ(F64At(b, at + 97), 1.155);
    EXPECT_EQ(I16At(b, at + 121), 0);  // SpareInt1
    EXPECT_EQ(I16At(b, at + 123), -1); // SpareFlag
    // Slot 1, a reset slot: three-blank name, limits 0.
    at = Snapshot + 615;
    // Slot 1's name has three bytes against slot 0's four, so each later field sits one byte
    // earlier: limits at +24 instead of +25, 1.155 at +96 instead of +97, the flag at +122 instead
    // of +123.
    EXPECT_EQ(I16At(b, at + 2), 3);
    EXPECT_EQ(b.substr(at + 4, 3), "   ");
    EXPECT_EQ(F64At(b, at + 24), 0.0);
    EXPECT_EQ(F64At(b, at + 96), 1.155);
    EXPECT_EQ(I16At(b, at + 122), -1);

    // After the snapshot.
    EXPECT_EQ(I16At(b, Q + 10), 0); // ProductIndex
    EXPECT_EQ(I16At(b, Q + 1616), 1);
    // This length of 0 is why S is Q + 1618 + 2 with no name bytes in between.
    EXPECT_EQ(I16At(b, Q + 1618), 0); // empty feed-analysis name
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(I16At(b, S + 2 * i), 0);
    EXPECT_EQ(I16At(b, S + 22), -1);
    EXPECT_EQ(F64At(b, S + 920 + 8 * 2), 0.9925);
    EXPECT_EQ(F64At(b, S + 920 + 8 * 10), 0.9925);

    // The default feed analysis in stream copy 0, then stream 1 by name.
    at = S + 1074;
    // Stream copies are 224 bytes apart, because stream 1's name sits at +224 + 192 where stream
    // 0's is at +192. Names are 30 bytes wide.
    EXPECT_EQ(F64At(b, at + 8), 25.0);
    EXPECT_EQ(F64At(b, at + 24), 7.0);
    EXPECT_EQ(F64At(b, at + 32), 1.0);
    EXPECT_EQ(F64At(b, at + 40), 4.0);
    EXPECT_EQ(b.substr(at + 192, 30), PadFixed("Custom File", 30));
    EXPECT_EQ(b.substr(at + 224 + 192, 30), PadFixed("Net RO Feed", 30));
    EXPECT_EQ(I16At(b, S + 3090), 0);
    EXPECT_EQ(I16At(b, S + 3092), 0);
    // The last field is the seawater flag, written as 0 or -1 from Encode's second argument.
    EXPECT_EQ(I16At(Encode(Projects[0], true), S + 3092), -1);
}

TEST_F(ProjectFileTest, TextsAndProductsShiftTheOffsets) {
    UseProducts({"HYX 100", "HYX 200"});
    ResetProjectData(Projects[0]);
    ProjectData& p = Projects[0];
    // The text is UTF-8 in memory and one byte per character on disk, so the length prefix at 18
    // reads 4 and not 5.
    p.ProjectName = "Caf\xC3\xA9"; // one byte on disk for the é
    p.Comments = "ab";
    p.FeedAnalysisName = "Well 3";
    p.ProductIndex = 2;
    p.ProductSnapshot[1].Coef[1][2] = 42; // kind 1, coefficient 2: the (1 + 9*2)-th value
    const std::string b = Encode(p);

    EXPECT_EQ(I16At(b, 18), 4);
    EXPECT_EQ(b.substr(20, 4), "Caf\xE9");
    // The project name's 4 bytes and the comments' 2 bytes move the fixed block 6 bytes later than
    // the fresh P of 28.
    const size_t p0 = 28 + 4 + 2;
    EXPECT_EQ(I16At(b, p0 + 2), 4); // UnitFlow
    // Slot 1 holds the product: name, URL, blank-free spare text, spec name.
    const size_t slot1 = p0 + 290 + 615;
    EXPECT_EQ(b.substr(slot1 + 4, 7), "HYX 100");
    const size_t url = slot1 + 4 + 7;
    EXPECT_EQ(I16At(b, url), 29);
    const size_t afterTexts = url + 2 + 29 + 2 + 0 + 8 + 2 + 0; // SpareText and SpecSheetName empty
    EXPECT_EQ(F64At(b, afterTexts + 8 * 1), 3.1);               // Max(1) CaSO4
    // Coefficients are stored coefficient-major, nine kinds per coefficient, so kind 1,
    // coefficient 1 is value 1 + 9 = 10. That holds 2.0, which is CS[1] of {1, 2, 3, 4, 5}.
    const size_t coef = afterTexts + 72 + 24 + 4;
    EXPECT_EQ(F64At(b, coef + 8 * (1 + 9 * 1)), 2.0);  // CS value 1
    EXPECT_EQ(F64At(b, coef + 8 * (1 + 9 * 2)), 42.0); // CS value 2, overwritten
    // Four and two more text bytes, six of the feed name, and two product slots of
    // 600 + 8 + 7 + 29 bytes instead of 614.
    EXPECT_EQ(b.size(), FreshSize + 4 + 2 + 6 + 2 * 30);
}

// Passes when decoding succeeds and encoding the decoded project again gives back the exact bytes,
// so no field the file holds is lost or altered.
TEST_F(ProjectFileTest, DecodeGivesBackEveryFieldAndTheSameBytes) {
    UseProducts({"HYX 100", "HYX 200", "HYX 300"});
    ResetProjectData(Projects[0]);
    NewProjectData();
    ProjectData& p = Projects[0];
    p.ProjectName = "R\xC3\xA9sum\xC3\xA9 plant";
    p.ClientName = "Orvenne";
    p.PlantLocation = "Quay 4";
    p.PreparedBy = "A. Engineer";
    p.Comments = "Line one\r\nLine two";
    p.FeedAnalysisName = "Well 3";
    p.ProductIndex = 3;
    p.ConcDose = 12.5;
    p.FeedDose = 3.125;
    p.AcidChoice = {false, true, false, false, false, false, false};
    p.ChemDose[1] = 41.0;
    p.PHControlMode = {false, false, true, false};
    p.PretreatFlags[3] = true;
    p.DayTanks[0].Volume = 2.5;
    p.MassBalanceWarn = true;
    p.StreamCopy[6].IonConc[IonSO4] = 2400.0;
    p.StreamCopy[6].WaterType = 1;
    const std::string bytes = Encode(p, true);

    ProjectFileContents got;
    ASSERT_EQ(DecodeProjectFile(bytes, got), "");
    EXPECT_EQ(got.Header.ProgramVersion, 3.4);
    EXPECT_EQ(got.Header.ProjectDate, 37775.5);
    EXPECT_EQ(got.Header.ProductWorkCount, 3);
    EXPECT_TRUE(got.SeawaterFlag);
    EXPECT_TRUE(got.SeawaterFlagRead);
    EXPECT_EQ(got.Project.ProjectName, p.ProjectName);
    EXPECT_EQ(got.Project.Comments, p.Comments);
    EXPECT_EQ(got.Project.ProductSnapshot[3].Name, "HYX 300");
    EXPECT_EQ(got.Project.ProductSnapshot[2].Coef, ProductWorkList[2].Coef);
    EXPECT_EQ(got.Project.ProductIndex, 3);
    EXPECT_EQ(got.Project.PHControlMode, p.PHControlMode);
    EXPECT_EQ(got.Project.StreamCopy[6].IonConc[IonSO4], 2400.0);
    // The stored name comes back padded to its 30-byte width, not trimmed.
    EXPECT_EQ(got.Project.StreamCopy[0].Name, PadFixed("Custom File", 30));
    EXPECT_EQ(Encode(got.Project, got.SeawaterFlag), bytes);
}

// The last row of every unit table is a unit like any other: a project saved with it reopens.
TEST_F(ProjectFileTest, LastRowOfEachUnitTableReopens) {
    ProjectData& p = Projects[0];
    p.UnitTemperature = 3; // Deg K
    p.UnitFlow = 15;       // ml/min
    p.UnitPressure = 11;   // Kg/m2
    p.UnitFlux = 3;        // m3/m2/sec
    ProjectFileContents got;
    ASSERT_EQ(DecodeProjectFile(Encode(p), got), "");
    EXPECT_EQ(got.Project.UnitTemperature, 3);
    EXPECT_EQ(got.Project.UnitFlow, 15);
    EXPECT_EQ(got.Project.UnitPressure, 11);
    EXPECT_EQ(got.Project.UnitFlux, 3);
}

// The bytes Windows-1252 leaves unassigned and the no-break space are kept as they were typed:
// one byte each on disk, the same text after reopening.
TEST_F(ProjectFileTest, UnassignedBytesAndNoBreakSpaceSurviveSaveAndReload) {
    const std::string text = "a\xC2\x81" "b\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\xC2\xA0z";
    Projects[0].ProjectName = text;
    Projects[0].Comments = text;
    const std::string bytes = Encode(Projects[0]);
    // Each two-byte UTF-8 sequence in the text is written as a single byte, so the whole name fits
    // in the 9 bytes after its length prefix at 18.
    EXPECT_EQ(bytes.substr(20, 9), "a\x81" "b\x8D\x8F\x90\x9D\xA0z");
    ProjectFileContents got;
    ASSERT_EQ(DecodeProjectFile(bytes, got), "");
    EXPECT_EQ(got.Project.ProjectName, text);
    EXPECT_EQ(got.Project.Comments, text);
}

TEST_F(ProjectFileTest, ProgramVersionAndDateFields) {
    // The tests show a version text is reduced to major.minor, and text that does not start with a
    // number gives 1.0.
    EXPECT_EQ(ProgramVersionNumber("3.4.0"), 3.4);
    EXPECT_EQ(ProgramVersionNumber("3.4"), 3.4);
    EXPECT_EQ(ProgramVersionNumber("12"), 12.0);
    EXPECT_EQ(ProgramVersionNumber("beta"), 1.0);
    EXPECT_EQ(ProgramVersionNumber(""), 1.0);

    // The expected day numbers assume UTC, so TZ is pinned and tzset rereads it. The old value, or
    // its absence, is put back afterwards for later tests.
    const std::string oldTz = getenv("TZ") ? getenv("TZ") : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // Dates count days, with the epoch at 25569. For example, 1054649100 s / 86400 = 12206.5868
    // days, and adding 25569 gives 37775.5868. A quarter day is 06:00.
    EXPECT_NEAR(DateFromTime(0), 25569.0, 1e-9);
    EXPECT_NEAR(DateFromTime(1054649100), 37775.586805555555, 1e-9); // 3 Jun 2003 14:05
    EXPECT_NEAR(DateFromTime(-315511200), 21917.25, 1e-9);           // 2 Jan 1960 06:00
    // February and the day after a leap day, where the civil-date count turns the year.
    EXPECT_NEAR(DateFromTime(1675231200), 44958.25, 1e-9); // 1 Feb 2023 06:00
    EXPECT_NEAR(DateFromTime(1709208000), 45351.5, 1e-9);  // 29 Feb 2024 12:00
    EXPECT_NEAR(DateFromTime(1709251200), 45352.0, 1e-9);  // 1 Mar 2024 00:00
    if (oldTz.empty())
        unsetenv("TZ");
    else
        setenv("TZ", oldTz.c_str(), 1);
    tzset();
}

// Every prefix shorter than the file must be refused with a reason and must leave the record
// passed in unchanged. The one exception is the prefix that stops exactly before the trailing
// seawater flag.
TEST_F(ProjectFileTest, EveryTruncationIsRefusedAndTouchesNothing) {
    Projects[0].ProjectName = "abc";
    Projects[0].FeedAnalysisName = "Feed";
    const std::string full = Encode(Projects[0], true);
    // The seawater flag is the last two bytes, so cutting there drops only the flag.
    const size_t flagAt = full.size() - 2;

    ProjectFileContents untouched;
    untouched.Project.ProjectName = "keep";
    for (size_t len = 0; len < full.size(); ++len) {
        if (len == flagAt) continue; // ends right before the flag: loads (below)
        // A copy of exactly len bytes, so the sanitizer sees any read past it.
        const std::string cut = full.substr(0, len);
        // Each attempt starts from a copy holding "keep", so a partly filled record on a refusal
        // shows up as a changed name.
        ProjectFileContents got = untouched;
        const std::string why = DecodeProjectFile(cut, got);
        ASSERT_FALSE(why.empty()) << "length " << len;
        ASSERT_EQ(got.Project.ProjectName, "keep") << "length " << len;
    }
}

TEST_F(ProjectFileTest, EndingBeforeTheSeawaterFlagLoadsAndOldTailsAreIgnored) {
    const std::string full = Encode(Projects[0], true);
    ProjectFileContents got;
    ASSERT_EQ(DecodeProjectFile(full.substr(0, full.size() - 2), got), "");
    // A file without the flag loads with SeawaterFlagRead false, so callers can tell a missing
    // flag from a false one.
    EXPECT_FALSE(got.SeawaterFlagRead);
    EXPECT_FALSE(got.SeawaterFlag);

    // A shorter project saved over a longer file in place leaves the old tail behind.
    const std::string withTail = full + std::string(500, '\x7F');
    // Bytes after the flag are ignored and do not make decoding fail.
    ASSERT_EQ(DecodeProjectFile(withTail, got), "");
    EXPECT_TRUE(got.SeawaterFlagRead);
    EXPECT_TRUE(got.SeawaterFlag);
}

// Random sound records: every field the file holds takes a random value within its range;
// encoding, decoding and encoding again gives the same bytes.
TEST_F(ProjectFileTest, RandomRecordsEncodeDecodeAndEncodeByteIdentically) {
    UseProducts({"HYX 100", "HYX 200", "HYX 300"});
    // A fixed seed makes any failing round reproducible.
    std::mt19937 rng(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Four shapes of finite number: zero, integers scaled by powers of two down into the subnormal
    // range, signed powers of ten from 1e-300 to 1e29, and multiples of 1/1024. The largest, about
    // 1e29, stays well below 1.13e305, which the decoder refuses as out of range.
    auto number = [&] {
        switch (pick(0, 3)) {
        case 0:
            return 0.0;
        case 1:
            return std::ldexp(pick(-1000000, 1000000), pick(-1074, 50));
        case 2:
            return (pick(0, 1) ? -1 : 1) * std::pow(10.0, pick(-300, 29));
        default:
            return pick(-1000000, 1000000) / 1024.0;
        }
    };
    // Builds up to most code-page bytes from 1 to 255, leaving out NUL, and then converts them to
    // UTF-8. Every text therefore maps back to one byte per character and fits its fixed or
    // prefixed field.
    auto text = [&](int most) {
        std::string cp(static_cast<size_t>(pick(0, most)), ' ');
        for (char& c : cp)
            c = static_cast<char>(pick(1, 255)); // every byte but NUL, line ends among them
        return Cp1252ToUtf8(cp);
    };
    // Covers the full 16-bit range for fields the damaged-file cases never range-check.
    auto i16 = [&] { return static_cast<int16_t>(pick(-32768, 32767)); };
    for (int round = 0; round < 60; ++round) {
        ProjectData p;
        for (std::string* t : {&p.ProjectName, &p.ClientName, &p.PlantLocation, &p.PreparedBy,
                               &p.Comments, &p.FeedAnalysisName})
            *t = text(300);
        p.UnitTemperature = static_cast<int16_t>(pick(0, 3));
        p.UnitFlow = static_cast<int16_t>(pick(0, 15));
        p.UnitPressure = static_cast<int16_t>(pick(0, 11));
        p.UnitFlux = static_cast<int16_t>(pick(0, 3));
        for (double* v : {&p.FeedFlow, &p.ConcFlow, &p.PermFlow, &p.RecycleFlow, &p.SysRecoveryPct,
                          &p.RORecoveryPct, &p.DesignFlux, &p.NominalRejection, &p.TargetConcLSI,
                          &p.ResidualHardness, &p.Spare1, &p.ConcDose, &p.Spare3, &p.FeedDose,
                          &p.Spare4, &p.AvgFeedTDS})
            *v = number();
        // pH values stay within 0 to 14, since the decoder refuses a stream pH of 15 or -0.5.
        p.TargetFeedPH = pick(0, 1400) / 100.0;
        p.TargetConcPH = pick(0, 1400) / 100.0;
        p.Membrane.Type = static_cast<int16_t>(pick(0, static_cast<int>(Membranes.size()) - 1));
        p.Membrane.Name = text(40);
        p.Membrane.NaClRejection = number();
        for (bool& b : p.AcidChoice)
            b = pick(0, 1);
        for (bool& b : p.PretreatFlags)
            b = pick(0, 1);
        for (double& v : p.ChemDose)
            v = number();
        for (ProductWork& w : p.ProductSnapshot) {
            w.Name = text(30);
            w.SpecSheetURL = text(80);
            w.SpecSheetName = text(20);
            w.SpareInt0 = i16();
            w.SpareFlag = pick(0, 1);
            for (double& v : w.Max)
                v = number();
            for (auto& row : w.Coef)
                for (double& v : row)
                    v = number();
            for (int16_t& v : w.SpareInts)
                v = i16();
        }
        p.Spare2 = i16(), p.Spare5 = i16(), p.Spare6 = i16(), p.Spare7 = i16();
        // Both indices run from 0 to ProductWorkCount inclusive. Index 0 is the "None" slot, and
        // one past the count is refused.
        p.ProductIndex = static_cast<int16_t>(pick(0, ProductWorkCount));
        p.ProductIndex2 = static_cast<int16_t>(pick(0, ProductWorkCount));
        for (DayTankInfo& t : p.DayTanks)
            t.Volume = number(), t.ActiveFraction = number();
        for (IonArray* a : {&p.FeedIons, &p.SoftenedIons, &p.TreatedIons, &p.ConcIons, &p.PermIons,
                            &p.RecycleIons, &p.IonRejection})
            for (double& v : *a)
                v = number();
        for (StreamInfo& st : p.StreamCopy) {
            st.Flow = number(), st.Temperature = number(), st.SDI = number();
            st.pH = pick(0, 1400) / 100.0;
            for (double& v : st.IonConc)
                v = number();
            st.Name = text(30);
            st.WaterType = i16();
        }
        const bool seawater = pick(0, 1);
        const std::string once = Encode(p, seawater);
        ProjectFileContents got;
        ASSERT_EQ(DecodeProjectFile(once, got), "") << "round " << round;
        // The second encoding uses the decoded seawater flag, so the flag's round trip is checked
        // along with everything else.
        EXPECT_EQ(Encode(got.Project, got.SeawaterFlag), once) << "round " << round;
    }
}

TEST_F(ProjectFileTest, DamagedOrForeignFilesAreRefused) {
    UseProducts({"HYX 100", "HYX 200"});
    ResetProjectData(Projects[0]);
    NewProjectData();
    Projects[0].ProjectName = "abc";
    const std::string good = Encode(Projects[0]);
    // The three-byte project name "abc" moves the fixed block from 28 to 31.
    const size_t p0 = 28 + 3;
    // Each slot takes 600 fixed bytes, 8 bytes of text length prefixes and its four texts. The
    // "None" slot comes to 600 + 8 + 4 + 3 = 615, as in the fresh layout.
    const size_t snapshotEnd = [&] {
        size_t at = p0 + 290;
        for (const ProductWork& w : Projects[0].ProductSnapshot)
            at += 600 + 8 + w.Name.size() + w.SpecSheetURL.size() + w.SpareText.size() +
                  w.SpecSheetName.size();
        return at;
    }();
    const size_t q = snapshotEnd;

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each helper changes one field of a fresh copy of good, so every case carries exactly one
    // kind of damage.
    auto with16 = [&](size_t at, int16_t v) {
        std::string b = good;
        PutI16(b, at, v);
        return b;
    };
    auto with64 = [&](size_t at, double v) {
        std::string b = good;
        PutF64(b, at, v);
        return b;
    };
    auto flipped = [&](size_t at, uint8_t mask) {
        std::string b = good;
        b.at(at) = static_cast<char>(b.at(at) ^ mask);
        return b;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"a water-analysis text file",
         "[STREAM]\r\nName=Well 3\r\nTemperature=25\r\npH=7.2\r\n[IONS]\r\nCalcium=80\r\n"},
        {"project name longer than the file", with16(18, -1)},
        {"project name length high bit flipped", flipped(19, 0x80)},
        {"client name length past the end", with16(18 + 5, 30000)},
        {"slot 0 name length flipped", flipped(p0 + 290 + 3, 0x40)},
        {"feed-analysis name past the end", with16(q + 1618, 20000)},
        {"product index beyond the file's list", with16(q + 10, 3)},
        {"product index negative", with16(q + 10, -1)},
        {"product index high bit flipped", flipped(q + 11, 0x80)},
        {"second product index beyond the list", with16(q + 12, 7)},
        {"product count above the slots", with16(16, 21)},
        {"product count negative", with16(16, -2)},
        {"membrane type outside its table", with16(p0 + 72, 7)},
        {"membrane type negative", with16(p0 + 72, -1)},
        {"temperature unit outside its table", with16(p0, 4)},
        {"flow unit outside its table", with16(p0 + 2, 16)},
        {"pressure unit outside its table", with16(p0 + 4, 12)},
        {"flux unit negative", with16(p0 + 6, -1)},
        {"feed flow not a number", with64(p0 + 8, std::numeric_limits<double>::quiet_NaN())},
        {"stream value infinite",
         with64(good.size() - 3094 + 1074 + 8, std::numeric_limits<double>::infinity())},
        // Finite but far beyond any quantity: a flipped exponent bit, a typed 1e308.
        {"feed flow of 1.13e305 m3/s", with64(p0 + 8, 1.13e305)},
        {"stream ion of 1e308 mg/l", with64(good.size() - 3094 + 1074 + 48, 1e308)},
        {"stream pH of 15", with64(good.size() - 3094 + 1074 + 24, 15)},
        {"stream pH negative", with64(good.size() - 3094 + 1074 + 224 + 24, -0.5)},
        {"version not a number", with64(0, std::numeric_limits<double>::quiet_NaN())},
        {"date beyond the year 9999", with64(8, 3.0e6)},
    };
    // Each case must come back with a nonempty reason and with the record's name still "keep".
    for (const Case& c : cases) {
        ProjectFileContents got;
        got.Project.ProjectName = "keep";
        const std::string why = DecodeProjectFile(c.bytes, got);
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(got.Project.ProjectName, "keep") << c.name;
    }
    // The same bytes unharmed load, so each case fails by its own damage.
    ProjectFileContents got;
    // The undamaged file loads, and a product index of 2 with two products is accepted while 3 is
    // refused, so the upper limit is the product count itself.
    EXPECT_EQ(DecodeProjectFile(good, got), "");
    EXPECT_EQ(got.Project.ProductIndex, 0);
    EXPECT_EQ(DecodeProjectFile(with16(q + 10, 2), got), "");
    EXPECT_EQ(got.Project.ProductIndex, 2);
}

} // namespace
