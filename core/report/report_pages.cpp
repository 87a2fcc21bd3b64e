/*
 * Lays out the report pages in the shared line buffer and sets their order for the results window
 * and for prints. The header and the day-tank page read project 0, the file names and the
 * ReportContext. The header checks ReportPageNumber to decide on its page-1 extras, so NewPage
 * must come before the next page's header. Each Build function starts with ClearLines, then
 * appends headers, pages and breaks as PrintOptions select. The graph page itself is not drawn
 * here.
 */
#include "core/report/report_pages.h"

#include "core/common/app_paths.h"
#include "core/common/utilities.h"
#include "core/design/day_tank.h"
#include "core/design/evaluation.h"
#include "core/design/project.h"
#include "core/report/report_lines.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"

#include <string_view>

namespace {
// The file's name without its folder; both folder separators count, so a name saved on
// either system shows right.
std::string FileNameOnly(const std::string& path) {
    // The last of either separator wins, so "C:\a/b.prj" gives "b.prj". A name with no separator
    // comes back whole, and an empty name stays empty.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A value row of the day-tank page: label in 58 columns, value in 10 (with a blank before its
// unit, fitted when wider), unit in 12.
void AddTextRow(std::string_view label, const std::string& value, std::string_view unit) {
    AddLine(PadRight(label, 58) + PadRight(value, 10) + PadRight(unit, 12));
}
void AddValueRow(std::string_view label, double value, std::string_view unit) {
    AddTextRow(label, FitNumber(value, 9), unit);
}
// A row whose value follows from the dose: no data where there is none.
void AddDoseRow(bool hasDose, std::string_view label, double value, std::string_view unit) {
    AddTextRow(label, hasDose ? FitNumber(value, 9) : NoDoseText, unit);
}
} // namespace

void AddPageHeader(const ReportContext& ctx) {
    const ProjectData& p = Projects[0];
    std::string projectFile = FileNameOnly(ProjectFile);
    if (projectFile.empty()) projectFile = "No file saved yet.";
    const std::string waterFile = FileNameOnly(WaterFile);
    // This is read before any line of this header is added, so it reflects the page this header
    // starts.
    const bool firstPage = ReportPageNumber == 1;
    // Only the full report (option 0) prints the disclaimer, so only then does page 1 point to it.
    const std::string note = ctx.PrintOptions[0] && firstPage ? " (Disclaimer p. 2)" : "";
    const std::string version = std::to_string(ctx.VersionMajor) + "." +
                                std::to_string(ctx.VersionMinor) + "." +
                                std::to_string(ctx.VersionRevision);

    // The bold, underlined title takes 68 columns and the right-aligned page number 12, filling
    // all 80.
    AddLine(PadRight(std::string("HYX Tarnvel32") + " by " + "Orvenne, Inc", 68) +
                PadLeft("Page: " + FormatPattern(ReportPageNumber, "#0"), 12),
            true, false, true);
    AddLine(PadRight("Program:     " + ctx.ProgramTitle + " v " + version + note, 50) +
            PadLeft("Client: " + Trim(p.ClientName), 30));
    AddLine(PadRight("Project:     " + p.ProjectName, 50) +
            PadLeft("Print Date: " + ctx.PrintDate, 30));
    AddLine(PadRight("Prepared By: " + Trim(p.PreparedBy), 38) +
            PadLeft("Location: " + p.PlantLocation, 42));
    AddLine(PadRight("File Name:   " + projectFile, 38) +
            PadLeft("Analysis File: " + waterFile, 42));
    // The 13-character label plus 65 columns of comments make exactly 80, and longer comments are
    // cut.
    if (firstPage) AddLine("Comments:    " + PadFixed(Trim(p.Comments), 65));
}

void AddDayTankPage(const ReportContext& ctx, const DayTankSheet& sheet) {
    const DoseValueSet& v = sheet.Values;
    const bool dose = sheet.HasDose;
    const std::string& name = sheet.ProductName;
    const std::string volume = GetUnitName(6, sheet.VolumeUnit);
    const std::string mass = GetUnitName(5, sheet.MassUnit);
    AddLine("");
    AddLine(name);
    AddLine("Day Tank and Dosing Pump Design and Information");
    AddLine("");
    AddLine("Note: The dose and tank data is User input data.");
    AddLine("      It may not match the HYX Summary Data on Page 1.");
    AddLine("");
    AddDoseRow(dose, "Feed Dose: ", v.FeedPpm, "ppm");
    AddDoseRow(dose, "Concentrate Dose: ", v.ConcPpm, "ppm");
    AddValueRow("System Feed Flow: ", FlowFromInternal(v.Flow, FlowUnit), GetUnitName(3, FlowUnit));
    AddDoseRow(dose, PadRight("Mass Flow of " + name + ":", 55),
               MassFromInternal(v.ProductPerDay, sheet.MassUnit), mass + "/day");
    // The active fraction prints even without a dose. Its label is padded to 55 and then to 58 so
    // the value starts in the same column as in the other rows.
    AddLine(PadRight(PadRight("% Active " + name + ":", 55), 58) +
            PadRight(FitPattern(v.ActiveFraction, "percent", 11), 12));
    AddDoseRow(dose, "Dose Pump Rate: ", FlowFromInternal(v.PumpRate, sheet.PumpFlowUnit),
               GetUnitName(3, sheet.PumpFlowUnit));
    AddValueRow("Day Tank Volume: ", VolumeFromInternal(v.TankVolume, sheet.VolumeUnit), volume);
    AddDoseRow(dose, "Day Tank Volume: ", v.TankDays, "Days storage");
    AddLine(PadRight("% Active in Day Tank  ", 58) +
            PadRight(FitPattern(v.DayTankFraction, "percent", 11), 12));
    AddValueRow("Volume Water to Fill Day Tank:",
                VolumeFromInternal(v.WaterVolume, sheet.VolumeUnit), volume);
    AddValueRow("Mass Chemical to Fill Day Tank:", MassFromInternal(v.ChemMass, sheet.MassUnit),
                mass);
    AddValueRow("Volume Chemical to Fill Day Tank:",
                VolumeFromInternal(v.ChemVolume, sheet.VolumeUnit), volume);
    // The disclaimer follows only in the full report, which is also the only case where the page-1
    // header points to it.
    if (ctx.PrintOptions[0]) {
        AddLine("");
        AddLine("");
        AddLine("HYX Product and Program Disclaimer", true, false, true);
        for (const std::string& line : ctx.Disclaimer)
            AddLine(line);
    }
}

void BuildResultsText(const ReportContext& ctx) {
    ClearLines();
    AddPageHeader(ctx);
    AddResultsPage(ctx);
    // The results text uses the project's own day-tank sheet, while the day-tank print uses the
    // calculator's.
    AddDayTankPage(ctx, ProjectDayTankSheet(Projects[0]));
}

void BuildPrintPages(const ReportContext& ctx, bool graphPageFollows) {
    ClearLines();
    const auto& o = ctx.PrintOptions;
    // The full report ignores the other options. It prints the results, a break, and then a fresh
    // header for the day-tank page; since the page number is now 2, that header has no comments
    // line.
    if (o[0]) {
        AddPageHeader(ctx);
        AddResultsPage(ctx);
        NewPage();
        AddPageHeader(ctx);
        AddDayTankPage(ctx, ProjectDayTankSheet(Projects[0]));
        // The text ends with a break, so the separately printed graph page starts on a new page.
        if (graphPageFollows) NewPage();
        return;
    }
    if (o[1]) {
        AddPageHeader(ctx);
        AddResultsPage(ctx);
        // A break is added only when something follows. With options 1 and 2, for example, the
        // results page is followed by a break before the graphs.
        if (o[2] || o[3]) NewPage();
    }
    if (o[3]) {
        AddPageHeader(ctx);
        AddDayTankPage(ctx, ProjectDayTankSheet(Projects[0]));
        // The dosing page is followed by a break only when the graph page comes after it.
        if (o[2]) NewPage();
    }
}

void BuildDayTankPrint(const ReportContext& ctx) {
    ClearLines();
    AddDayTankPage(ctx, DoseCalcSheet());
}

bool PrintIncludesGraphs(const ReportContext& ctx, bool graph0Drawn) {
    // Choosing graphs is not enough on its own: without graph 0 drawn, no graph page is printed.
    return (ctx.PrintOptions[0] || ctx.PrintOptions[2]) && graph0Drawn;
}
