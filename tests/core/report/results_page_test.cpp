/*
 * Tests the results page that AddResultsPage writes into the shared ReportLines buffer. The page
 * covers product and acid doses with daily and yearly usage, the pH control sentence, system
 * flows, the feedwater sentence, the ion table with totals, the saturation table and the closing
 * warning verdict. The fixture sets one project's doses, flows, acid choice and unit globals.
 * Build clears the buffer, writes the page and returns its texts, while Find and Line look lines
 * up by prefix, because blocks that are left out shift the later positions. CalcChemicalUsage is
 * also checked on its own, and the last test runs the whole design calculation before building.
 */
#include "core/common/utilities.h"
#include "core/design/conc_results.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/report/report_lines.h"
#include "core/report/report_pages.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/recording_views.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Lets an expected line state its padding as a count of blanks.
std::string Sp(size_t n) {
    return std::string(n, ' ');
}

class ResultsPage : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        ClearLines();
        ProjectData& p = Projects[0];
        p.ProductIndex = 1;
        // With the product accepted, the dose line shows figures. The ProductNotFit test turns
        // this off.
        ProductOK = true;
        p.ChemSelectionPending = false;
        p.FeedDose = 3;
        p.ConcDose = 12;
        // Flows are in m3/s. At FlowUnit 13 they print as 36.0, 9.0 and 27.0 m3/hr, which is 3600
        // times these values.
        p.FeedFlow = 0.01;
        p.ConcFlow = 0.0025;
        p.PermFlow = 0.0075;
        p.RecycleFlow = 0;
        p.SysRecoveryPct = 75;
        p.RORecoveryPct = 75;
        p.AcidChoice.fill(false);
        // Acid index 1 prints as "Sulfuric Acid", and its dose is the ChemDose at the same index.
        p.AcidChoice[1] = true;
        p.ChemDose[1] = 25.5;
        // Mode 0 leads to the sentence "HYXTarnvel recommended a Feed pH of:".
        p.PHControlMode = {true, false, false, false};
        p.TargetFeedPH = 6.85;
        p.FeedAnalysisName = "Well 3";
        // With these two set, the page shows a Membrane Rejection of 98.50%.
        p.IonRejection[IonNa] = 0.99;
        p.IonRejection[IonCl] = 0.98;
        MassUnit = 0;
        FlowUnit = 13; // m3/hr
        TemperatureUnit = 1;
        // Every saturation and ratio starts at zero, so nothing is over its limit unless a test
        // sets it.
        SatResult.fill(0);
        SatRatio.fill(0);
        WarningCount = 0;
        // The trailing blanks do not reach the pH sentence, which reads "HYXTarnvel recommended".
        ctx.ProgramName = "HYXTarnvel     ";
    }
    void TearDown() override { ClearLines(); }

    std::vector<std::string> Build() {
        // The buffer is cleared first, so the returned vector and later Find calls both start at
        // the page's first line.
        ClearLines();
        AddResultsPage(ctx);
        std::vector<std::string> lines;
        for (int i = 0; i < ReportLineCount; ++i)
            lines.push_back(ReportLines[i].Text);
        return lines;
    }
    // Index of the first line that begins with the text; -1 when none does.
    int Find(const std::string& prefix) {
        for (int i = 0; i < ReportLineCount; ++i)
            if (ReportLines[i].Text.rfind(prefix, 0) == 0) return i;
        return -1;
    }
    std::string Line(const std::string& prefix) {
        const int i = Find(prefix);
        return i < 0 ? std::string("<none>") : ReportLines[i].Text;
    }
    ReportContext ctx;
};
} // namespace

TEST_F(ResultsPage, ProductDosesAndUsage) {
    std::vector<std::string> lines = Build();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], Sp(80));
    // Index 1 is named "Test". The label is padded to 28 columns before the name.
    EXPECT_EQ(lines[1], "Product Selection:" + Sp(10) + "Test" + Sp(48));
    EXPECT_TRUE(ReportLines[1].Bold && ReportLines[1].Underline);
    EXPECT_EQ(lines[2], "Recommended Dose Rates:" + Sp(5) + "3.0 mg/l - Feed," + Sp(10) + Sp(3) +
                            "12.0 mg/l - Concentrate");
    // The feed flow is 0.01 m3/s and the feed dose 3 mg/l. Times 86,400 s that gives 2,592 g,
    // shown as 2.59 kg a day. Times 365.25, that is 946.728 kg, shown as 0.9467 t a year.
    EXPECT_EQ(lines[3], "Est. Product usage (100%):" + Sp(2) + "2.59 kgs/day" + Sp(18) + Sp(10) +
                            "0.9467 mt/yr");
    EXPECT_EQ(lines[4], Sp(80));
    EXPECT_EQ(lines[5], "Est. Acid Dose (100%):" + Sp(6) + "Sulfuric Acid" + Sp(17) + Sp(7) +
                            "25.5 ppm - Feed");
    // 0.01 × 25.5 × 86.4 gives 22.032 kg a day, and times 365.25 that is 8.047188 t a year, shown
    // as "22.03" and "8.0472".
    EXPECT_EQ(lines[7], "Est. Acid usage (100%):" + Sp(5) + "22.03 kgs/day" + Sp(17) + Sp(10) +
                            "8.0472 mt/yr");

    // US units: 454.3 g to the pound, short tons a year.
    MassUnit = 1;
    lines = Build();
    // 2.592 kg divided by 0.4543 gives 5.7055 lb a day. Times 365.25 and divided by 2000, that is
    // 1.042 tons a year.
    EXPECT_EQ(lines[3], "Est. Product usage (100%):" + Sp(2) + "5.71 lbs/day" + Sp(18) + Sp(9) +
                            "1.042 tons/yr");
    // 22.032 divided by 0.4543 gives 48.4966 lb a day, and 8.8567 tons a year on the same basis.
    EXPECT_EQ(lines[7], "Est. Acid usage (100%):" + Sp(5) + "48.50 lbs/day" + Sp(17) + Sp(8) +
                            "8.8567 tons/yr");

    // A pending choice is a recommendation; index 0 is "None".
    Projects[0].ChemSelectionPending = true;
    Projects[0].ProductIndex = 0;
    lines = Build();
    EXPECT_EQ(lines[1], "Product recommendation:" + Sp(5) + "None" + Sp(48));
}

// A product that fails its limits has no dose to recommend and no usage worked from one: the
// page says so in the concentrate window's words.
TEST_F(ResultsPage, ProductNotFitPrintsNoDose) {
    ProductOK = false;
    const std::vector<std::string> lines = Build();
    EXPECT_EQ(lines[2],
              "Recommended Dose Rates:" + Sp(5) + "No recommendation - check the design" + Sp(16));
    // "No data" is padded to the rest of the line: 28 + 7 + 45 = 80.
    EXPECT_EQ(lines[3], "Est. Product usage (100%):" + Sp(2) + "No data" + Sp(45));
}

// A value wider than its column is shown whole in scientific form, with a blank to its
// neighbour, never cut to its last digits nor run into the next column.
TEST_F(ResultsPage, ValuesWiderThanTheirColumns) {
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* line;
        size_t from;
        std::string text;
    };
    // Each setter pushes a single value past its column width. The from and text fields mark where
    // the scientific form should start, together with its leading blanks.
    const Case cases[] = {
        {"concentrate dose, R26 after its 19-character unit",
         [] { Projects[0].ConcDose = 123456.7; }, "Recommended Dose Rates:", 54,
         Sp(2) + "1E+05 mg/l - Concentrate"},
        {"yearly usage, R22", [] { Projects[0].FeedFlow = 1e9; }, "Est. Product usage", 58,
         Sp(6) + "9.4673E+10 mt/yr"}, // 1e9 m3/s x 3 mg/l x 86,400 s x 365.25 / 1e6
        {"concentrate LSI, R14", [] { SatResult[ScaleLSI] = -472655629.922; }, "LSI", 37,
         Sp(3) + "-4.7266E+08"},
        {"percent of the limit, R14", [] { SatRatio[ScaleCaSO4] = 5.29583e61; }, "CaSO4", 51,
         Sp(3) + "5.2958E+63%"},
        {"concentrate ion, R15", [] { Streams[ConcentrateStream].IonConc[IonCl] = 2.5e13; },
         "Chloride", 65, Sp(8) + "2.5E+13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case calls SetUp again so that one case's oversized value does not carry into the
        // next; gtest runs SetUp only once per test.
        SetUp();
        c.set();
        Build();
        const std::string line = Line(c.line);
        // Even with an oversized value, the line stays exactly 80 columns.
        ASSERT_EQ(line.size(), 80u);
        EXPECT_EQ(line.substr(c.from, c.text.size()), c.text) << line;
    }
}

TEST_F(ResultsPage, UsageFigures) {
    struct Case {
        int16_t unit;
        double productDay, productYear, acidDay, acidYear;
    };
    // Mass units 0 and 2 give the metric figures, and 1 and 3 give the US ones. These are the same
    // numbers as on the page test.
    const Case cases[] = {
        {0, 2.592, 0.946728, 22.032, 8.047188},
        {2, 2.592, 0.946728, 22.032, 8.047188},
        {1, 5.7054810, 1.0419635, 48.4965882, 8.8566894},
        {3, 5.7054810, 1.0419635, 48.4965882, 8.8566894},
    };
    for (const Case& c : cases) {
        MassUnit = c.unit;
        const ChemicalUsage u = CalcChemicalUsage();
        EXPECT_NEAR(u.ProductPerDay, c.productDay, c.productDay * 1e-7) << c.unit;
        EXPECT_NEAR(u.ProductPerYear, c.productYear, c.productYear * 1e-7) << c.unit;
        EXPECT_NEAR(u.AcidPerDay, c.acidDay, c.acidDay * 1e-7) << c.unit;
        EXPECT_NEAR(u.AcidPerYear, c.acidYear, c.acidYear * 1e-7) << c.unit;
    }
    // The acid figure takes the first acid choice among the first four rows.
    Projects[0].AcidChoice = {false, false, false, true, false, false, false};
    // Only the chosen row's ChemDose counts: 0.01 m3/s × 10 × 86.4 gives 8.64 kg a day.
    Projects[0].ChemDose[3] = 10;
    MassUnit = 0;
    EXPECT_NEAR(CalcChemicalUsage().AcidPerDay, 0.01 * 10 * 86.4, 1e-9);
    Projects[0].AcidChoice.fill(false);
    // With no acid chosen, the figure is exactly zero.
    EXPECT_EQ(CalcChemicalUsage().AcidPerDay, 0);
}

TEST_F(ResultsPage, AcidBlockAndPhControl) {
    struct Case {
        int acid; // -1: no acid choice at all
        int mode; // -1: no mode set
        const char* sentence;
        const char* value;
    };
    // Mode 1 leads to a feed pH sentence, mode 2 a concentrate pH sentence and mode 3 a
    // concentrate LSI sentence. Mode 0, or no mode at all, leads to the recommended feed pH. Acid
    // 1 is sulfuric and acid 2 hydrochloric. Acid 0, or no acid, leaves out the whole block.
    const Case cases[] = {
        {1, 3, "You specified a concentrate LSI of: ", "2.0"},
        {1, 1, "You specified a Feed pH of: ", "7.25"},
        {2, 2, "You specified a concentrate pH of: ", "7.5"},
        {2, 0, "HYXTarnvel recommended a Feed pH of: ", "7.25"},
        {1, -1, "HYXTarnvel recommended a Feed pH of: ", "7.25"},
        {0, 3, nullptr, nullptr},
        {-1, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        ProjectData& p = Projects[0];
        p.AcidChoice.fill(false);
        if (c.acid >= 0) p.AcidChoice[c.acid] = true;
        // The hydrochloric row gets a dose so that its case prints the same three-line acid block.
        p.ChemDose[2] = 12;
        p.PHControlMode.fill(false);
        if (c.mode >= 0) p.PHControlMode[c.mode] = true;
        p.TargetFeedPH = 7.25;
        p.TargetConcPH = 7.5;
        p.TargetConcLSI = 2.0;
        const std::vector<std::string> lines = Build();
        if (c.sentence) {
            // The label takes 28 columns, the sentence 40 and the right-aligned value 12, which
            // makes 80.
            EXPECT_EQ(lines[6], PadRight("pH Control Method: ", 28) + PadRight(c.sentence, 40) +
                                    PadLeft(c.value, 12))
                << c.acid << "/" << c.mode;
            EXPECT_EQ(lines[5].substr(28, 30),
                      PadRight(c.acid == 1 ? "Sulfuric Acid" : "Hydrochloric Acid", 30));
            // The acid block is three lines (dose, pH method and usage) where the other case has
            // one line, so the page is 51 lines and not 49.
            EXPECT_EQ(lines.size(), 51u);
        } else {
            EXPECT_EQ(lines[5], "No acid dosing was specified." + Sp(51)) << c.acid;
            EXPECT_EQ(Find("pH Control Method"), -1);
            EXPECT_EQ(Find("Est. Acid"), -1);
            EXPECT_EQ(lines.size(), 49u);
        }
    }
}

TEST_F(ResultsPage, SystemInformation) {
    Build();
    // The heading is 18 columns, plus 5 blanks, "Flow Units: m3/hr", and 8 blanks. The last 32
    // columns stay blank unless recovery is maximized.
    EXPECT_EQ(Line("System Information"),
              "System Information" + Sp(5) + "Flow Units: m3/hr" + Sp(8) + Sp(32));
    EXPECT_TRUE(ReportLines[Find("System Information")].Bold);
    EXPECT_TRUE(ReportLines[Find("System Information")].Underline);
    EXPECT_EQ(Line("Feedwater Flow:"), "Feedwater Flow:" + Sp(8) + "36.0" + Sp(13) +
                                           "Concentrate Flow:" + Sp(3) + Sp(17) + "9.0");
    EXPECT_EQ(Line("Permeate Flow:"), "Permeate Flow:" + Sp(9) + "27.0" + Sp(13) +
                                          "Recycle Flow:" + Sp(7) + Sp(17) + "0.0");
    EXPECT_EQ(Line("System Recovery:"), "System Recovery:" + Sp(7) + "75.00%" + Sp(11) +
                                            "RO Recovery:" + Sp(8) + Sp(14) + "75.00%");
    EXPECT_EQ(Line("Feed Temperature:"), "Feed Temperature:" + Sp(6) + "25.0 C" + Sp(11) +
                                             "Membrane Rejection:" + Sp(1) + Sp(14) + "98.50%");
    // Temperature unit 0 shows Fahrenheit: 25 C becomes 77.0 F.
    TemperatureUnit = 0;
    // The note fills the 32 trailing columns: 5 blanks plus the 27-character "Maximized Recovery
    // is Used!".
    ctx.RecoveryMaximized = true;
    Build();
    EXPECT_EQ(Line("Feed Temperature:").substr(23, 17), "77.0 F" + Sp(11));
    EXPECT_EQ(Line("System Information").substr(48), Sp(5) + "Maximized Recovery is Used!");
    // "###.0" shows no digit before the point for a whole part of 0.
    TemperatureUnit = 1;
    Streams[RawFeedStream].Temperature = 0.5;
    Build();
    EXPECT_EQ(Line("Feed Temperature:").substr(23, 17), ".5 C" + Sp(13));
}

TEST_F(ResultsPage, FeedwaterSentence) {
    struct Case {
        std::string name;
        std::array<bool, 4> flags;
        std::string line;
    };
    // The label is padded to 23 columns, which leaves 57 for the sentence.
    const std::string label = "Feedwater Type:" + Sp(8);
    const std::string name26(26, 'n'); // 26 + 30 characters of pretreatment: 56
    // Flags 0 to 3 are lime softening, lime-soda softening, sodium cycle softening and greensand
    // filtration, and two of them are joined by " plus ". With no flag set, the name is kept with
    // its blanks; with a flag, it is trimmed. From a 27-character name on, the label is left out
    // and the sentence starts at column 0, cut at 80.
    const Case cases[] = {
        {"Well 3",
         {true, false, false, true},
         label + "Well 3, with Lime softening plus Greensand Filtration." + Sp(3)},
        {"Well 3",
         {false, false, false, true},
         label + "Well 3, with Greensand Filtration." + Sp(23)},
        {"  Well 3  ", {false, false, false, false}, label + "  Well 3  " + Sp(47)},
        {" Well 3",
         {false, true, false, false},
         label + "Well 3, with Lime-soda softening." + Sp(24)},
        {name26,
         {false, false, true, false},
         label + name26 + ", with Sodium cycle softening." + Sp(1)},
        {name26 + "n",
         {false, false, true, false},
         name26 + "n, with Sodium cycle softening." + Sp(23)},
        {name26 + std::string(40, 'm'),
         {false, false, true, true},
         name26 + std::string(40, 'm') + ", with Sodium "},
    };
    for (const Case& c : cases) {
        Projects[0].FeedAnalysisName = c.name;
        for (int k = 0; k < 4; ++k)
            Projects[0].PretreatFlags[k] = c.flags[k];
        Build();
        const int system = Find("System Information");
        ASSERT_GE(system, 0);
        // The sentence sits on the line right after the System Information heading.
        EXPECT_EQ(ReportLines[system + 1].Text, c.line) << c.name;
    }
}

TEST_F(ResultsPage, IonTableWithTotals) {
    // Every ion and pH of the four streams is zeroed, so only the values set below appear in the
    // table.
    for (int s : {RawFeedStream, TreatedFeedStream, ProductStream, ConcentrateStream}) {
        Streams[s].IonConc = IonArray{};
        Streams[s].pH = 0;
    }
    Streams[RawFeedStream].IonConc[IonCa] = 120;
    Streams[TreatedFeedStream].IonConc[IonCa] = 1234.5;
    AvgFeedIons = IonArray{};
    // The RO Avg Feed column reads AvgFeedIons and not a stream, so 2.345 prints there as "2.35".
    AvgFeedIons[IonCa] = 2.345;
    Streams[ProductStream].IonConc[IonCa] = 0.004;
    // Values show two decimals with thousands separators: 0.004 prints as "0.00" and 123456.789 as
    // "123,456.79".
    Streams[ConcentrateStream].IonConc[IonCa] = 123456.789;
    Streams[RawFeedStream].IonConc[IonNa] = 46;
    Streams[RawFeedStream].IonConc[IonCl] = 71;
    Streams[RawFeedStream].pH = 7.8;
    Streams[ConcentrateStream].pH = 8.456;
    AvgFeedTDS = 1000.5;
    ctx.FeedBalanced = true;
    // When the feed is balanced with sodium added, the Sodium row gets "**" and a balance line
    // follows the totals.
    ctx.NaAdded = 12.34;
    const std::vector<std::string> lines = Build();

    const int head = Find("mg/l or ppm");
    ASSERT_GE(head, 0);
    EXPECT_EQ(lines[head], "mg/l or ppm" + Sp(2) + Sp(2) + "Sys Feed" + Sp(4) + "PreTreated" +
                               Sp(3) + "RO Avg Feed" + Sp(7) + "RO Perm" + Sp(8) + "RO Conc");
    EXPECT_TRUE(ReportLines[head].Bold && ReportLines[head].Underline);
    EXPECT_EQ(lines[head + 1], "Calcium" + Sp(4) + Sp(6) + "120.00" + Sp(6) + "1,234.50" + Sp(10) +
                                   "2.35" + Sp(10) + "0.00" + Sp(5) + "123,456.79");
    // Sodium carries the balancing mark; chloride does not, no chloride was added.
    EXPECT_EQ(lines[head + 3].substr(0, 23), "Sodium **" + Sp(2) + Sp(7) + "46.00");
    // A spacer after aluminium, the last cation, and after CO2.
    EXPECT_EQ(lines[head + 9], "Aluminum" + Sp(3) + Sp(8) + "0.00" + Sp(10) + "0.00" + Sp(10) +
                                   "0.00" + Sp(10) + "0.00" + Sp(11) + "0.00");
    EXPECT_EQ(lines[head + 10], Sp(80));
    EXPECT_EQ(lines[head + 11].substr(0, 11), "Bicarbonate");
    EXPECT_EQ(lines[head + 12].substr(0, 23), "Chloride" + Sp(3) + Sp(7) + "71.00");
    EXPECT_EQ(lines[head + 19].substr(0, 11), "CO2" + Sp(8));
    EXPECT_EQ(lines[head + 20], Sp(80));
    // Totals: TDS without CO2, ionic strength, pH.
    EXPECT_EQ(lines[head + 21].substr(0, 37),
              "TDS" + Sp(6) + Sp(8) + "237.00" + Sp(6) + "1,234.50");
    // The average-feed TDS is AvgFeedTDS (1,000.50), not the sum of AvgFeedIons.
    EXPECT_EQ(lines[head + 21].substr(37, 14), Sp(6) + "1,000.50");
    EXPECT_EQ(lines[head + 22].substr(0, 14), "Ionic Strength");
    EXPECT_EQ(lines[head + 23].substr(0, 23), "pH" + Sp(7) + Sp(10) + "7.80");
    // The concentrate pH of 8.456 is rounded to two decimals.
    EXPECT_EQ(lines[head + 23].substr(65), Sp(11) + "8.46");
    // NaAdded 12.34 is shown with one decimal. The line is padded to 80.
    EXPECT_EQ(lines[head + 24], "Feed water Balanced with 12.3 ppm Na" + Sp(44));
    EXPECT_EQ(lines[head + 25], Sp(80));

    // Chloride added instead.
    ctx.NaAdded = 0;
    ctx.ClAdded = 7.06;
    const std::vector<std::string> cl = Build();
    EXPECT_EQ(cl[head + 3].substr(0, 11), "Sodium" + Sp(5));
    EXPECT_EQ(cl[head + 12].substr(0, 11), "Chloride **");
    // ClAdded 7.06 prints as "7.1 ppm Cl", and the mark moves to the Chloride row.
    EXPECT_EQ(cl[head + 24], "Feed water Balanced with 7.1 ppm Cl" + Sp(45));
    // Not balanced: no marks, no line.
    ctx.FeedBalanced = false;
    const std::vector<std::string> plain = Build();
    EXPECT_EQ(plain[head + 12].substr(0, 11), "Chloride" + Sp(3));
    EXPECT_EQ(Find("Feed water Balanced"), -1);
    // The only line that drops is the balance line, so the page is one line shorter.
    EXPECT_EQ(plain.size(), cl.size() - 1);
}

TEST_F(ResultsPage, SaturationTableAndWarnings) {
    for (int s : {RawFeedStream, TreatedFeedStream}) {
        Streams[s].IonConc = IonArray{};
        Streams[s].pH = 7;
    }
    // Raw iron of 0.05 mg/l prints as 50.0% in the Iron row's raw column.
    Streams[RawFeedStream].IonConc[IonFe] = 0.05;
    Streams[ConcentrateStream].IonConc = IonArray{};
    Streams[ConcentrateStream].IonConc[IonCa] = 6010; // ionic strength just below 0.3
    // These two bounds make sure the concentrate is just below 0.3, so the LSI row is the one
    // expected.
    ASSERT_LT(GetStreamIonicStrength(ConcentrateStream), 0.3);
    ASSERT_GT(GetStreamIonicStrength(ConcentrateStream), 0.2998);
    SatResult[ScaleLSI] = 1.23456;
    SatResult[ScaleSDSI] = -0.5;
    SatResult[ScaleCaSO4] = 0.456;
    SatRatio[ScaleCaSO4] = 1.0;    // at the limit: plain
    SatRatio[ScaleBaSO4] = 1.0001; // above: bold
    // The LSI ratio of 0.5 shows as 50.00% in the last column.
    SatRatio[ScaleLSI] = 0.5;
    SatRatio[ScaleFe] = 2;
    std::vector<std::string> lines = Build();

    const int head = Find("Saturation");
    ASSERT_GE(head, 0);
    EXPECT_EQ(lines[head], "Saturation" + Sp(2) + Sp(8) + "Raw" + Sp(7) + "Treated" + Sp(10) +
                               "Con-" + Sp(6) + "% Max SI" + Sp(15));
    EXPECT_TRUE(ReportLines[head].Bold);
    EXPECT_FALSE(ReportLines[head].Underline);
    EXPECT_EQ(lines[head + 1], "Index SI %" + Sp(2) + Sp(7) + "Feed" + Sp(10) + "Feed" + Sp(6) +
                                   "centrate" + Sp(6) + "with HYX" + Sp(15));
    EXPECT_TRUE(ReportLines[head + 1].Bold && ReportLines[head + 1].Underline);
    EXPECT_EQ(lines[head + 2].substr(0, 9), "LSI" + Sp(6));
    // The LSI value of 1.23456 is shown with three decimals, "1.235".
    EXPECT_EQ(lines[head + 2].substr(37, 28), Sp(9) + "1.235" + Sp(8) + "50.00%");
    // The concentrate CaSO4 value of 0.456 prints as 45.6%, and its ratio of 1.0 as 100.00%.
    EXPECT_EQ(lines[head + 3], "CaSO4" + Sp(4) + Sp(10) + "0.0%" + Sp(10) + "0.0%" + Sp(9) +
                                   "45.6%" + Sp(7) + "100.00%" + Sp(15));
    EXPECT_FALSE(ReportLines[head + 3].Bold);
    EXPECT_EQ(lines[head + 4].substr(0, 9), "BaSO4" + Sp(4));
    EXPECT_TRUE(ReportLines[head + 4].Bold);
    EXPECT_EQ(lines[head + 5].substr(0, 5), "SrSO4");
    EXPECT_EQ(lines[head + 6].substr(0, 4), "CaF2");
    EXPECT_EQ(lines[head + 7].substr(0, 4), "SiO2");
    // Iron: mg/l over 0.1 as a percentage.
    EXPECT_EQ(lines[head + 8], "Iron" + Sp(5) + Sp(9) + "50.0%" + Sp(10) + "0.0%" + Sp(10) +
                                   "0.0%" + Sp(7) + "200.00%" + Sp(15));
    // A ratio of 2 is over the limit, so the row is bold and shows 200.00%.
    EXPECT_TRUE(ReportLines[head + 8].Bold);
    // WarningCount is 0, so the verdict is this bold sentence and it is the page's last line.
    EXPECT_EQ(lines[head + 9],
              PadRight("No Warnings Noted provided HYX product dosing is maintained.", 80));
    EXPECT_TRUE(ReportLines[head + 9].Bold);
    EXPECT_EQ(head + 10, ReportLineCount);

    // From exactly 0.3 the Stiff-Davis row stands in its place: the row the verdict judges.
    struct Boundary {
        double ca, fe;
        const char* iron; // the iron row's concentrate column
    };
    // Ca 6012 gives an ionic strength of exactly 0.3. Ca 6014 with 0.2 mg/l iron goes just over
    // it, and that iron prints as 200.0% in the concentrate column.
    for (const Boundary& b : {Boundary{6012, 0, "0.0%"}, Boundary{6014, 0.2, "200.0%"}}) {
        SCOPED_TRACE(b.ca);
        Streams[ConcentrateStream].IonConc[IonCa] = b.ca;
        Streams[ConcentrateStream].IonConc[IonFe] = b.fe;
        const double I = GetStreamIonicStrength(ConcentrateStream);
        if (b.fe == 0) {
            // The exact equality shows that the switch to SDSI includes 0.3 itself.
            ASSERT_EQ(I, 0.3);
        }
        ASSERT_LT(I, 0.30011);
        // The verdict input's ionic strength over 17 ions equals the stream's, and the verdict
        // judges SDSI, so the page and the verdict agree at the boundary.
        ConcVerdictInput in = CurrentConcVerdictInput(1);
        ASSERT_EQ(CalcIonicStrength(in.ConcIons, 17), I);
        EXPECT_TRUE(ComputeConcVerdict(in).SDSIJudged);
        lines = Build();
        EXPECT_EQ(lines[head + 2].substr(0, 9), "SDSI" + Sp(5));
        // SDSI -0.5 prints with three decimals. Its ratio was never set, so it shows 0.00%.
        EXPECT_EQ(lines[head + 2].substr(37, 28), Sp(8) + "-0.500" + Sp(9) + "0.00%");
        EXPECT_EQ(Find("LSI"), -1);
        // The iron concentrate column is 14 wide and right-aligned.
        EXPECT_EQ(lines[head + 8].substr(37, 14), PadLeft(b.iron, 14));
    }

    struct Case {
        int16_t count;
        const char* text;
    };
    // One warning uses the singular wording; every other count uses "warnings were".
    const Case warnings[] = {{1, "1 warning was found. Please verify your design!"},
                             {3, "3 warnings were found. Please verify your design!"},
                             {12, "12 warnings were found. Please verify your design!"}};
    for (const Case& c : warnings) {
        WarningCount = c.count;
        lines = Build();
        EXPECT_EQ(lines.back(), PadRight(c.text, 80));
    }
}

// Warnings counted from saturations the program cannot know (a concentrate beyond the
// correlations, a derated balance) are no verdict: the page gives the cause alone. Where the
// concentrate is known and only the dose is beyond what a project keeps, its count stands.
TEST_F(ResultsPage, WarningCountOnlyWhereTheConcentrateIsKnown) {
    struct Case {
        NoJudgement reason;
        bool countShown;
    };
    for (const Case& c :
         {Case{NoJudgement::BeyondCorrelations, false},
          Case{NoJudgement::MassBalanceDerated, false}, Case{NoJudgement::DoseBeyondKept, true}}) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        // LastJudgement is global, so it is reset at the end to a default judgement for later
        // tests.
        LastJudgement = DesignJudgement{c.reason};
        LastJudgement.ConcIonicStrength = 2.76;
        WarningCount = 3;
        const std::vector<std::string> lines = Build();
        EXPECT_EQ(Find("3 warnings were found.") >= 0, c.countShown);
        // Whatever the reason, the cannot-judge sentence is on the page. Only its first 30
        // characters are looked up.
        EXPECT_GE(Find(CannotJudgeSentence(LastJudgement).substr(0, 30)), 0);
    }
    LastJudgement = DesignJudgement{};
}

// A brackish water through the design calculation, sulfuric acid to a feed pH of 7.0.
TEST_F(ResultsPage, WorkedDesign) {
    // The design is reset again, so the values SetUp set by hand do not mix with the ones the
    // calculation produces.
    design_fixture::FreshDesign();
    RecordingViews views;
    ProjectData& p = Projects[0];
    p.AcidChoice.fill(false);
    p.AcidChoice[1] = true;
    p.PHControlMode = {false, true, false, false};
    p.TargetFeedPH = 7.0;
    p.ProductIndex = 1;
    p.FeedAnalysisName = "Well 3";
    Streams[RawFeedStream].Temperature = 25;
    FlowUnit = 13;
    RecalcAll(RecalcCaller::Main);
    EvaluateProduct(1);
    DisplayConcResults(1);
    // These checks confirm that the calculation filled the acid and feed doses that the page
    // prints.
    ASSERT_GT(p.ChemDose[1], 0);
    ASSERT_GT(p.FeedDose, 0);

    const std::vector<std::string> lines = Build();
    // This is the same count as the acid case in AcidBlockAndPhControl, and every line is 80
    // columns.
    EXPECT_EQ(lines.size(), 51u);
    for (const std::string& l : lines)
        EXPECT_EQ(l.size(), 80u) << l;
    EXPECT_EQ(lines[1].substr(28, 4), "Test");
    EXPECT_EQ(lines[5].substr(28, 13), "Sulfuric Acid");
    EXPECT_EQ(lines[6].substr(28), PadRight("You specified a Feed pH of: ", 40) + Sp(9) + "7.0");
    EXPECT_EQ(Line("System Recovery:").substr(23, 6), "75.00%");
    EXPECT_EQ(Line("Feedwater Type:"), PadRight("Feedwater Type:", 23) + PadRight("Well 3", 57));
    // The raw feed column is the analysis as entered.
    EXPECT_EQ(Line("Calcium").substr(11, 12), Sp(6) + "120.00");
    EXPECT_EQ(Line("Sodium").substr(11, 12), Sp(6) + "150.00");
    EXPECT_EQ(Line("Silica").substr(11, 12), Sp(7) + "20.00");
    EXPECT_EQ(Line("pH" + Sp(7)).substr(9, 14), Sp(10) + "7.80");
    // Acid brings the treated feed to the pH asked for.
    EXPECT_EQ(Line("pH" + Sp(7)).substr(23, 14), Sp(10) + "7.00");
    // The concentrate's ionic strength decides the index row.
    const bool sdsi = GetStreamIonicStrength(ConcentrateStream) > 0.3;
    EXPECT_NE(Find(sdsi ? "SDSI" : "LSI "), -1);
    EXPECT_EQ(Find(sdsi ? "LSI " : "SDSI"), -1);

    // A second build of the same design (a print after the results window) shows the same
    // page and leaves the log-mean feed as the calculation left it.
    const IonArray avgFeed = AvgFeedIons;
    EXPECT_EQ(Build(), lines);
    // Ions are compared one by one, so a failure names the ion that changed.
    for (int i = 0; i < IonCount; ++i)
        EXPECT_EQ(AvgFeedIons[i], avgFeed[i]) << GetIonName(i);
}
