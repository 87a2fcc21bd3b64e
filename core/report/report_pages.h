#pragma once
// The pages of the report, appended to the report buffer: the page header, the results
// summary page and the day-tank page, and the order in which a print or the results text
// takes them. What the pages need from the program's windows and settings comes in a
// ReportContext; the design itself is read from the calculation's records.
#include "core/design/day_tank.h"

#include <array>
#include <string>
#include <vector>

struct ReportContext {
    // Report sections: 0 full report, 1 results summary and warnings, 2 graphs, 3 dosing.
    std::array<bool, 4> PrintOptions{};
    std::string ProgramTitle = "HYX Tarnvel";
    int VersionMajor = 0;
    int VersionMinor = 0;
    int VersionRevision = 0;
    std::string PrintDate;               // today in the medium date form, e.g. 13-Dec-26
    std::vector<std::string> Disclaimer; // the disclaimer's lines, first to last
    std::string ProgramName;             // the printout header's program name (blank-filled)
    // The feed window's charge balancing.
    bool FeedBalanced = false;
    double NaAdded = 0;             // mg/l
    double ClAdded = 0;             // mg/l
    bool RecoveryMaximized = false; // the recovery search set the design
};

// The header at the top of each page: 5 lines, 6 on page 1 (with the comments).
void AddPageHeader(const ReportContext& ctx);
// The day-tank and dosing-pump page of a sheet: 19 lines, followed by the disclaimer when the
// full report is the chosen section. A sheet without a dose has no data in the rows that follow
// from one.
void AddDayTankPage(const ReportContext& ctx, const DayTankSheet& sheet);
// The results summary page (49 to 53 lines: one more when the acid misses its target).
// Changes nothing but the buffer.
void AddResultsPage(const ReportContext& ctx);

// Daily and yearly usage of the product and of the acid (100 %), in lb/day and short tons a
// year for US mass units (lb, ton), else kg/day and metric tons a year.
struct ChemicalUsage {
    double ProductPerDay = 0;
    double ProductPerYear = 0;
    double AcidPerDay = 0;
    double AcidPerYear = 0;
};
ChemicalUsage CalcChemicalUsage();

// The text of the results window: header, results page and the project's day-tank page, no
// page breaks. The buffer is cleared first.
void BuildResultsText(const ReportContext& ctx);
// The text pages of a print in the order the chosen sections give, with their page breaks;
// `graphPageFollows` is whether the first graph was drawn (a page break then ends the text).
// The buffer is cleared first. The graph page itself is printed apart from the buffer.
void BuildPrintPages(const ReportContext& ctx, bool graphPageFollows);
// The day-tank page of the calculator's values alone (its own print), without header. Clears
// the buffer.
void BuildDayTankPrint(const ReportContext& ctx);
// Whether a print includes the graph page: full report or graphs chosen, and graph 0 drawn.
bool PrintIncludesGraphs(const ReportContext& ctx, bool graph0Drawn);
