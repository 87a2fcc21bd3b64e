/*
 * Tests the report pages that are written into the shared ReportLines buffer, checking their text
 * and styling line by line. Each test starts from a fresh design fixture with known project
 * fields, file names and a ReportContext. It then calls AddPageHeader, AddDayTankPage or one of
 * the print and results builders, and reads the buffer back, mostly through Written. The buffer,
 * ProjectFile, WaterFile and the dose globals are all global, so SetUp and TearDown reset them
 * around every test. Expected lines spell their padding as counted blanks, and most of them fill
 * 80 columns.
 */
#include "core/report/report_pages.h"

#include "core/common/app_paths.h"
#include "core/design/day_tank.h"
#include "core/design/project.h"
#include "core/report/report_lines.h"
#include "core/water/units.h"
#include "tests/core/design/design_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Lets an expected line state its column padding as a count, not as a literal run of blanks.
std::string Sp(size_t n) {
    return std::string(n, ' ');
}

// Copies the first ReportLineCount entries and puts "<break>" in place of each page-break entry,
// so a break shows up by position in a vector comparison.
std::vector<std::string> Written() {
    std::vector<std::string> lines;
    for (int i = 0; i < ReportLineCount; ++i)
        lines.push_back(ReportLines[i].PageBreak ? "<break>" : ReportLines[i].Text);
    return lines;
}

class ReportPages : public testing::Test {
  protected:
    void SetUp() override {
        // The design is reset before the buffer is cleared, so every test's line indices start at
        // 0.
        design_fixture::FreshDesign();
        ClearLines();
        ProjectData& p = Projects[0];
        // The blanks around client, preparer and comments show that the header trims them: the
        // expected lines read "Acme Water", "J. Doe" and "Check the silica.".
        p.ClientName = "  Acme Water  ";
        p.ProjectName = "Plant A";
        p.PreparedBy = " J. Doe ";
        p.PlantLocation = "Springfield";
        p.Comments = "  Check the silica.  ";
        // This is a backslash path; the header keeps only "PlantA.hyx". The file-name test does
        // the same with a forward-slash path.
        ProjectFile = "C:\\Jobs\\PlantA.hyx";
        WaterFile = "well3.h2o";
        // Only option 0 is set. The header tests treat it as the full report, which on page 1 adds
        // the disclaimer note to the Program line.
        ctx.PrintOptions = {true, false, false, false};
        ctx.VersionMajor = 3;
        ctx.VersionMinor = 4;
        ctx.VersionRevision = 1;
        ctx.PrintDate = "13-Dec-26";
        ctx.Disclaimer = {"First disclaimer line.", "Second disclaimer line."};
        // The header's Program line does not show this padded name; it prints "HYX Tarnvel v
        // 3.4.1", built from the three version fields.
        ctx.ProgramName = "HYXTarnvel     ";
        // The dose calculator's globals go back to zero values and unit index 0, which the
        // day-tank tests read as ppm, Ft3/min, liter and kg.
        DoseValues = DoseValueSet{};
        DoseProductName.clear();
        PumpFlowUnit = DoseVolumeUnit = DoseMassUnit = 0;
        FlowUnit = 13; // m3/hr
    }
    // Every header reads these globals, so they are emptied here and not left over for the next
    // test.
    void TearDown() override {
        ProjectFile.clear();
        WaterFile.clear();
        ClearLines();
    }
    ReportContext ctx;
};
} // namespace

TEST_F(ReportPages, HeaderOfFirstPageOfFullReport) {
    AddPageHeader(ctx);
    // Each line is a left field followed by a right field that ends at column 80. For example, the
    // Program text is 50 columns wide, so 12 blanks and the 18-character "Client: Acme Water" make
    // 80.
    const std::vector<std::string> expected = {
        "HYX Tarnvel32 by Orvenne, Inc" + Sp(39) + Sp(5) + "Page: 1",
        "Program:     HYX Tarnvel v 3.4.1 (Disclaimer p. 2)" + Sp(12) + "Client: Acme Water",
        "Project:     Plant A" + Sp(30) + Sp(9) + "Print Date: 13-Dec-26",
        "Prepared By: J. Doe" + Sp(19) + Sp(21) + "Location: Springfield",
        "File Name:   PlantA.hyx" + Sp(15) + Sp(18) + "Analysis File: well3.h2o",
        "Comments:    Check the silica." + Sp(50),
    };
    EXPECT_EQ(Written(), expected);
    EXPECT_TRUE(ReportLines[0].Bold && ReportLines[0].Underline);
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(ReportLines[i].Bold || ReportLines[i].Italic || ReportLines[i].Underline);

    // Page 2: five lines, no note, no comments.
    ClearLines();
    // NewPage adds a break entry at index 0 of the cleared buffer and moves the page count to 2,
    // so the header lines sit at indices 1 to 5 and the count is 6.
    NewPage();
    AddPageHeader(ctx);
    ASSERT_EQ(ReportLineCount, 6);
    EXPECT_EQ(ReportLines[1].Text, "HYX Tarnvel32 by Orvenne, Inc" + Sp(39) + Sp(5) + "Page: 2");
    // Without the note, the Program text is padded with 18 blanks to the same 50 columns, and the
    // client stays in the same place.
    EXPECT_EQ(ReportLines[2].Text,
              "Program:     HYX Tarnvel v 3.4.1" + Sp(18) + Sp(12) + "Client: Acme Water");
    EXPECT_EQ(ReportLines[5].Text.substr(0, 13), "File Name:   ");

    // Without the full report page 1 carries no note either.
    ClearLines();
    // After ClearLines this is page 1 again, so the six lines include Comments. Option 1 alone,
    // without option 0, still leaves out the note.
    ctx.PrintOptions = {false, true, false, false};
    AddPageHeader(ctx);
    EXPECT_EQ(ReportLineCount, 6);
    EXPECT_EQ(ReportLines[1].Text.substr(0, 50), "Program:     HYX Tarnvel v 3.4.1" + Sp(18));
}

TEST_F(ReportPages, HeaderFileNamesAndLongTexts) {
    struct Case {
        std::string projectFile, waterFile, fileLine;
    };
    // An empty project file reads "No file saved yet.". An empty water file leaves the bare label
    // "Analysis File:" against the right edge. A path of either slash kind is cut to its last
    // component.
    const Case cases[] = {
        {"", "", "File Name:   No file saved yet." + Sp(7) + Sp(28) + "Analysis File:"},
        {"/home/eng/jobs/PlantB.hyx", "C:\\Waters\\sea.h2o",
         "File Name:   PlantB.hyx" + Sp(15) + Sp(20) + "Analysis File: sea.h2o"},
        {"PlantC.hyx", "", "File Name:   PlantC.hyx" + Sp(15) + Sp(28) + "Analysis File:"},
    };
    for (const Case& c : cases) {
        ClearLines();
        ProjectFile = c.projectFile;
        WaterFile = c.waterFile;
        AddPageHeader(ctx);
        // Index 4 is the File Name line, because page 1 here starts with no break entry.
        EXPECT_EQ(ReportLines[4].Text, c.fileLine) << c.projectFile;
    }

    // A long client keeps its last characters; long comments their first 65.
    ClearLines();
    // The right field keeps its last 30 characters. "Client: " plus this 42-character name is 50,
    // so the label and the first 20 letters are dropped, and the text starts at "l Water".
    Projects[0].ClientName = "International Water Authority of the North";
    // The two leading blanks are trimmed first. The 100 characters left are then cut to 65, which
    // keeps "ABCDE", and the line is padded to 80 (13 + 65 + 2).
    Projects[0].Comments = "  " + std::string(60, 'c') + "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    AddPageHeader(ctx);
    EXPECT_EQ(ReportLines[1].Text.substr(50), "l Water Authority of the North");
    EXPECT_EQ(ReportLines[5].Text, "Comments:    " + std::string(60, 'c') + "ABCDE" + Sp(2));
}

TEST_F(ReportPages, DayTankPageNeverOpened) {
    // Option 3 alone: no disclaimer follows the page, which gives 19 lines.
    ctx.PrintOptions = {false, false, false, true};
    AddDayTankPage(ctx, DoseCalcSheet());
    // A value fills a 10-column field after a 58-column label, followed by a 12-column unit field:
    // 58 + 10 + 12 = 80.
    const std::string zero = "0.0" + Sp(7);
    // The second line is blank because DoseProductName is empty. The same empty name leaves "Mass
    // Flow of :" and "% Active :" with nothing between label and colon.
    const std::vector<std::string> expected = {
        Sp(80),
        Sp(80),
        "Day Tank and Dosing Pump Design and Information" + Sp(33),
        Sp(80),
        "Note: The dose and tank data is User input data." + Sp(32),
        "      It may not match the HYX Summary Data on Page 1." + Sp(26),
        Sp(80),
        "Feed Dose: " + Sp(47) + zero + "ppm" + Sp(9),
        "Concentrate Dose: " + Sp(40) + zero + "ppm" + Sp(9),
        "System Feed Flow: " + Sp(40) + zero + "m3/hr" + Sp(7),
        "Mass Flow of :" + Sp(44) + zero + "kg/day" + Sp(6),
        "% Active :" + Sp(48) + "0.00%" + Sp(7) + Sp(10),
        "Dose Pump Rate: " + Sp(42) + zero + "Ft3/min" + Sp(5),
        "Day Tank Volume: " + Sp(41) + zero + "liter" + Sp(7),
        "Day Tank Volume: " + Sp(41) + zero + "Days storage",
        "% Active in Day Tank  " + Sp(36) + "0.00%" + Sp(7) + Sp(10),
        "Volume Water to Fill Day Tank:" + Sp(28) + zero + "liter" + Sp(7),
        "Mass Chemical to Fill Day Tank:" + Sp(27) + zero + "kg" + Sp(10),
        "Volume Chemical to Fill Day Tank:" + Sp(25) + zero + "liter" + Sp(7),
    };
    EXPECT_EQ(Written(), expected);
    // No line of the day-tank page is bold or underlined, unlike the disclaimer heading that
    // option 0 adds after it.
    for (int i = 0; i < ReportLineCount; ++i)
        EXPECT_FALSE(ReportLines[i].Bold || ReportLines[i].Underline) << i;
}

TEST_F(ReportPages, DayTankPageValuesInTheirUnitsAndDisclaimer) {
    DoseProductName = "HYX 4100 Antiscalant with a rather long product name for the label";
    DoseValues.FeedPpm = 3;
    DoseValues.ConcPpm = 12;
    DoseValues.Flow = 0.01;           // 36 m3/hr
    DoseValues.ProductPerDay = 2.592; // kg/day, 5.71 lb/day
    DoseValues.ActiveFraction = 0.5;
    DoseValues.PumpRate = 2.5e-7; // m3/s
    DoseValues.TankVolume = 0.5;  // 500 liter
    DoseValues.TankDays = 7.25;
    DoseValues.DayTankFraction = 0.1;
    DoseValues.WaterVolume = 0.45;
    DoseValues.ChemMass = 50;
    DoseValues.ChemVolume = 0.05;
    PumpFlowUnit = 12;  // m3/sec
    DoseVolumeUnit = 0; // liter
    DoseMassUnit = 1;   // lb
    AddDayTankPage(ctx, DoseCalcSheet());
    // The 19 page lines, two blanks, the disclaimer heading and one line for each of the two
    // Disclaimer entries make 24.
    ASSERT_EQ(ReportLineCount, 22 + 2);
    const std::vector<std::string> lines = Written();
    // A long product name gets its own line, padded to 80. The label rows below cut it short.
    EXPECT_EQ(lines[1], PadRight(DoseProductName, 80));
    EXPECT_EQ(lines[9], "System Feed Flow: " + Sp(40) + "36.0" + Sp(6) + "m3/hr" + Sp(7));
    // The product's labels are cut to 55 characters within their 58 columns.
    EXPECT_EQ(lines[10], PadRight("Mass Flow of " + DoseProductName, 55) + Sp(3) + "5.71" + Sp(6) +
                             "lb/day" + Sp(6));
    // An ActiveFraction of 0.5 prints as a percentage with two decimals.
    EXPECT_EQ(lines[11], PadRight("% Active " + DoseProductName, 55) + Sp(3) + "50.00%" + Sp(16));
    // The pump rate is shown in m3/sec in scientific form, "2.50E-07", two blanks short of the 10
    // columns.
    EXPECT_EQ(lines[12].substr(58), "2.50E-07" + Sp(2) + "m3/sec" + Sp(6));
    EXPECT_EQ(lines[13].substr(58), "500.0" + Sp(5) + "liter" + Sp(7));
    // TankDays keeps two decimals here, while the volume rows show one.
    EXPECT_EQ(lines[14].substr(58), "7.25" + Sp(6) + "Days storage");
    EXPECT_EQ(lines[15].substr(58), "10.00%" + Sp(16));
    EXPECT_EQ(lines[16].substr(58), "450.0" + Sp(5) + "liter" + Sp(7));
    // With DoseMassUnit 1, ChemMass 50 prints in lb as 110.2, while the volume rows stay in liters
    // through DoseVolumeUnit 0.
    EXPECT_EQ(lines[17].substr(58), "110.2" + Sp(5) + "lb" + Sp(10));
    EXPECT_EQ(lines[18].substr(58), "50.0" + Sp(6) + "liter" + Sp(7));
    EXPECT_EQ(lines[19], Sp(80));
    EXPECT_EQ(lines[20], Sp(80));
    EXPECT_EQ(lines[21], PadRight("HYX Product and Program Disclaimer", 80));
    EXPECT_TRUE(ReportLines[21].Bold && ReportLines[21].Underline);
    EXPECT_EQ(lines[22], PadRight("First disclaimer line.", 80));
    EXPECT_EQ(lines[23], PadRight("Second disclaimer line.", 80));
    EXPECT_FALSE(ReportLines[22].Bold);
}

// A value wider than its 10 columns is shown whole in scientific form before its unit.
TEST_F(ReportPages, DayTankValueWiderThanItsColumn) {
    // The grouped form would take 17 characters, more than 10. The scientific "1.235E+11" takes 9
    // columns, leaving Sp(1) before the unit.
    DoseValues.FeedPpm = 123456789012.0; // "123,456,789,012.0"
    AddDayTankPage(ctx, DoseCalcSheet());
    EXPECT_EQ(Written()[7], PadRight("Feed Dose: ", 58) + "1.235E+11" + Sp(1) + "ppm" + Sp(9));
}

// A sheet without a dose: every row that follows from one says so; the tank rows stand.
TEST_F(ReportPages, DayTankPageWithoutADose) {
    ctx.PrintOptions = {false, false, false, true};
    // The sheet is built by hand instead of coming from DoseCalcSheet, so HasDose can be turned
    // off while flow and tank values stay set.
    DayTankSheet sheet;
    sheet.ProductName = "Fenwick X";
    sheet.HasDose = false;
    sheet.Values.Flow = 0.01;
    sheet.Values.ActiveFraction = 1;
    sheet.Values.TankVolume = 0.5;
    sheet.Values.DayTankFraction = 0.1;
    sheet.Values.WaterVolume = 0.45;
    sheet.VolumeUnit = 0;
    sheet.PumpFlowUnit = 11;
    AddDayTankPage(ctx, sheet);
    const std::vector<std::string> lines = Written();
    // Options 0 is off, so there is no disclaimer block and only the 19 page lines remain.
    ASSERT_EQ(lines.size(), 19u);
    // "No data" takes the place of a value and is padded to the same 10 columns.
    const std::string none = "No data" + Sp(3);
    EXPECT_EQ(lines[7], "Feed Dose: " + Sp(47) + none + "ppm" + Sp(9));
    EXPECT_EQ(lines[8], "Concentrate Dose: " + Sp(40) + none + "ppm" + Sp(9));
    EXPECT_EQ(lines[9].substr(58), "36.0" + Sp(6) + "m3/hr" + Sp(7));
    // When a product name is given, the colon follows the name: "Mass Flow of Fenwick X:".
    EXPECT_EQ(lines[10], PadRight("Mass Flow of Fenwick X:", 58) + none + "kg/day" + Sp(6));
    // PumpFlowUnit 11 labels the rate "Liter/hr". The rate itself needs a dose, so it reads "No
    // data".
    EXPECT_EQ(lines[12], "Dose Pump Rate: " + Sp(42) + none + "Liter/hr" + Sp(4));
    EXPECT_EQ(lines[13].substr(58), "500.0" + Sp(5) + "liter" + Sp(7));
    // The first Day Tank Volume row, 500.0 liter, is not tied to the dose. The days-storage row
    // is, so it reads "No data".
    EXPECT_EQ(lines[14], "Day Tank Volume: " + Sp(41) + none + "Days storage");
    EXPECT_EQ(lines[15].substr(58), "10.00%" + Sp(16));
    EXPECT_EQ(lines[16].substr(58), "450.0" + Sp(5) + "liter" + Sp(7));
}

// The results text and a print take the project's day tank, not the calculator's values of
// this run.
TEST_F(ReportPages, ReportTakesTheProjectsDayTank) {
    // The calculator globals are given values that differ from the project's, so each output shows
    // which source the builder read.
    DoseProductName = "Another";
    DoseValues.FeedPpm = 9;
    DoseValues.TankVolume = 0.5;
    DoseVolumeUnit = 0;
    VolumeUnit = 1; // Gal
    Projects[0].ProductIndex = 1;
    Projects[0].FeedDose = 2.5;
    // 50 gallons in cubic meters, so with VolumeUnit 1 the project's tank reads "50.0 Gal".
    Projects[0].DayTanks[0].Volume = 50 * 0.003785;
    Projects[0].DayTanks[0].ActiveFraction = 0.2;
    ProductWorkList[1].ActiveFraction = 1;
    // Collects everything from column 58 onward on the Feed Dose and Day Tank Volume rows. at(1)
    // is the first Day Tank Volume row, the volume and not the days.
    auto page = [] {
        std::vector<std::string> rows;
        for (const std::string& line : Written())
            if (line.rfind("Feed Dose:", 0) == 0 || line.rfind("Day Tank Volume:", 0) == 0)
                rows.push_back(line.substr(58));
        return rows;
    };
    const std::vector<std::string> project = {"2.5" + Sp(7) + "ppm" + Sp(9),
                                              "50.0" + Sp(6) + "Gal" + Sp(9)};
    // Options 1 and 3 put the day-tank page into both the results text and the print.
    ctx.PrintOptions = {false, true, false, true};
    BuildResultsText(ctx);
    EXPECT_EQ(page().at(0), project[0]);
    EXPECT_EQ(page().at(1), project[1]);
    BuildPrintPages(ctx, false);
    EXPECT_EQ(page().at(0), project[0]);
    EXPECT_EQ(page().at(1), project[1]);
    // The calculator's own print is its values.
    BuildDayTankPrint(ctx);
    EXPECT_EQ(page().at(0), "9.0" + Sp(7) + "ppm" + Sp(9));
    EXPECT_EQ(page().at(1), "500.0" + Sp(5) + "liter" + Sp(7));
    // VolumeUnit was changed to 1 above, so the unit settings are set up again.
    InitUnits();
}

// Which pages a print or the results text takes, in order; "P" page header, "R" results
// page, "D" day-tank page, "|" a page break.
TEST_F(ReportPages, SectionsGiveTheirPagesInOrder) {
    // Turns the buffer into one character per recognised line start, with "!" for the disclaimer
    // heading. Other lines add nothing, so only the order of pages, breaks and the disclaimer is
    // compared.
    auto shape = [] {
        std::string s;
        for (int i = 0; i < ReportLineCount; ++i) {
            const std::string& t = ReportLines[i].Text;
            if (ReportLines[i].PageBreak)
                s += "|";
            else if (t.rfind("HYX Tarnvel32 by", 0) == 0)
                s += "P";
            else if (t.rfind("Product", 0) == 0)
                s += "R";
            else if (t.rfind("Day Tank and Dosing Pump", 0) == 0)
                s += "D";
            else if (t.rfind("HYX Product and Program Disclaimer", 0) == 0)
                s += "!";
        }
        return s;
    };
    struct Case {
        std::array<bool, 4> options;
        bool graph0;
        const char* pages;
        bool graphs;
    };
    // The cases show the rules. Option 0 gives results, day tank and disclaimer whatever the
    // others are. Graphs come only with graph0 together with option 0 or option 2. When graphs
    // follow a text page, a trailing break is added.
    const Case cases[] = {
        {{true, false, false, false}, true, "PR|PD!|", true},
        {{true, false, false, false}, false, "PR|PD!", false},
        {{true, true, true, true}, true, "PR|PD!|", true}, // the others not looked at
        {{false, true, false, true}, true, "PR|PD", false},
        {{false, true, false, false}, true, "PR", false},
        {{false, false, false, true}, false, "PD", false},
        {{false, true, true, false}, true, "PR|", true},
        {{false, false, true, true}, true, "PD|", true},
        {{false, false, true, false}, true, "", true}, // the graph page alone
        {{false, false, true, false}, false, "", false},
        {{false, false, false, false}, true, "", false},
    };
    for (const Case& c : cases) {
        ctx.PrintOptions = c.options;
        BuildPrintPages(ctx, c.graph0);
        EXPECT_EQ(shape(), c.pages) << c.pages;
        // The graphs flag is checked against the same options and graph0 that built the pages.
        EXPECT_EQ(PrintIncludesGraphs(ctx, c.graph0), c.graphs) << c.pages;
    }

    // The results text: the three pages without breaks; the disclaimer follows the last choice.
    ctx.PrintOptions = {false, true, false, true};
    BuildResultsText(ctx);
    EXPECT_EQ(shape(), "PRD");
    ctx.PrintOptions = {true, false, false, false};
    BuildResultsText(ctx);
    EXPECT_EQ(shape(), "PRD!");

    // The dose calculator's print: the day-tank page alone, starting at its first line.
    ctx.PrintOptions = {false, false, false, false};
    BuildDayTankPrint(ctx);
    EXPECT_EQ(shape(), "D");
    // Nineteen lines, as in DayTankPageNeverOpened, with no break in front.
    EXPECT_EQ(ReportLineCount, 19);
    ctx.PrintOptions = {true, false, false, false};
    BuildDayTankPrint(ctx);
    EXPECT_EQ(shape(), "D!");
    // Option 0 adds the same disclaimer block, five lines, as in the values test.
    EXPECT_EQ(ReportLineCount, 22 + 2);
}
