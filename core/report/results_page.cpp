// The results summary page of the report and the usage figures it shows.
#include "core/common/utilities.h"
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/report/report_lines.h"
#include "core/report/report_pages.h"
#include "core/water/carbonate.h"
#include "core/water/chemicals.h"
#include "core/water/ions.h"
#include "core/water/saturation.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"

#include <string>
#include <vector>

namespace {
// Multiplied by 60, this gives the seconds in a day, the factor CalcChemicalUsage applies to flow
// times dose to get the grams a day that ToUsage takes.
constexpr double MinutesPerDay = 1440;

// Mass units 1 and 3 are the US ones; every other unit reports in metric.
bool UsMassUnit() {
    return MassUnit == 1 || MassUnit == 3;
}

// Grams a day to the day unit and the year unit.
void ToUsage(double grams, double& perDay, double& perYear) {
    // For example, 908.6 g a day gives 2 per day and 2 × 365.25 / 2000 ≈ 0.365 a year in US units.
    // In metric, 2000 g gives 2 kg a day and 2 × 365.25 / 1000 ≈ 0.73 a year.
    if (UsMassUnit()) {
        perDay = grams / 454.3;
        perYear = perDay * 365.25 / 2000;
    } else {
        perDay = grams / 1000;
        perYear = perDay * 365.25 / 1000;
    }
}

// Continuation bytes are skipped, so a multi-byte character such as a degree sign takes one column
// in width checks.
size_t Characters(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// A number with its unit in a column of w characters, right- (R) or left-aligned (L). The
// number keeps a blank to its neighbour: one wider than the rest of the column is fitted to
// it, never cut or run into the next column.
std::string FittedText(double value, const char* pattern, int w, const std::string& unit) {
    // The room for the number is the column width less the unit and one blank. For example, w 26
    // with " mg/l - Feed," (13 characters) leaves 12.
    const size_t room = static_cast<size_t>(w - 1) - Characters(unit);
    return (pattern ? FitPattern(value, pattern, room) : FitNumber(value, room)) + unit;
}
// The fitted number and unit are right-aligned in w columns.
std::string R(double value, const char* pattern, int w, const std::string& unit = "") {
    return PadLeft(FittedText(value, pattern, w, unit), w);
}
// The fitted number and unit are left-aligned in w columns.
std::string L(double value, const char* pattern, int w, const std::string& unit = "") {
    return PadRight(FittedText(value, pattern, w, unit), w);
}

// Five stream columns of the ion table: R12 or R9 first, then R14, R14, R14, R15.
std::string StreamColumns(int firstWidth, double raw, double treated, double avgFeed, double perm,
                          double conc, const char* pattern) {
    // The first width evens out the different label widths so the columns line up: ion rows use 11
    // + 12, TDS and pH rows 9 + 14, and ionic strength 14 + 9, so all start the stream columns at
    // 23.
    return R(raw, pattern, firstWidth) + R(treated, pattern, 14) + R(avgFeed, pattern, 14) +
           R(perm, pattern, 14) + R(conc, pattern, 15);
}

// An index outside the product list gives "None" when it is 0 and a blank otherwise.
std::string ProductName(int16_t index) {
    if (index >= 0 && index < static_cast<int>(ProductWorkList.size()))
        return ProductWorkList[index].Name;
    return index == 0 ? "None" : "";
}

std::string FeedwaterSentence(const ProjectData& p) {
    static const char* const softening[] = {"Lime softening", "Lime-soda softening",
                                            "Sodium cycle softening"};
    // The string starts as a lone blank, so an unchanged " " means no pretreatment was set.
    std::string s = " ";
    for (int k = 0; k < 3; ++k)
        if (p.PretreatFlags[k]) s += softening[k];
    if (p.PretreatFlags[3]) {
        // A trailing "ning" means a softening name came first, so greensand is added to it;
        // otherwise greensand replaces the lone blank. For example, flags 0 and 3 give "<name>,
        // with Lime softening plus Greensand Filtration."
        if (s.size() >= 4 && s.compare(s.size() - 4, 4, "ning") == 0)
            s += " plus Greensand Filtration";
        else
            s = " Greensand Filtration";
    }
    if (s != " ") return Trim(p.FeedAnalysisName) + ", with" + s + ".";
    // With no pretreatment, the analysis name is returned without trimming.
    return p.FeedAnalysisName;
}

// A sentence in lines of at most `width` characters, broken between words.
std::vector<std::string> WrapWords(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t from = 0;
    // Words are split at single blanks, and a word longer than width stands alone on its line
    // rather than being cut. For example, "aaa bbb cc" at width 7 gives "aaa bbb" and "cc". Empty
    // text gives no lines.
    while (from < text.size()) {
        size_t end = text.find(' ', from);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(from, end - from);
        if (!line.empty() && Characters(line) + 1 + Characters(word) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        from = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A concentrate whose saturations are not known (ConcentrateSaturationsKnown) gives "No data" in
// its two columns and no bold: the feed's columns stay.
void AddSaturationRow(const char* label, double raw, double treated, double conc, int k,
                      const char* pattern, bool concKnown) {
    // A ratio above 1 (over 100 %) makes the row bold, but only when the concentrate's saturations
    // are known.
    const std::string concColumns = concKnown ? R(conc, pattern, 14) + R(SatRatio[k], "percent", 14)
                                              : PadLeft(NoDoseText, 14) + PadLeft(NoDoseText, 14);
    AddLine(PadRight(label, 9) + R(raw, pattern, 14) + R(treated, pattern, 14) + concColumns,
            concKnown && SatRatio[k] > 1.0);
}
} // namespace

// Only the first chosen acid among 0..3 counts; with none chosen, acid usage stays 0.
ChemicalUsage CalcChemicalUsage() {
    const ProjectData& p = Projects[0];
    const double Q = p.FeedFlow;
    const double productGrams = Q * p.FeedDose * MinutesPerDay * 60;
    double acidGrams = 0;
    for (int k = 0; k <= 3; ++k) {
        if (p.AcidChoice[k]) {
            acidGrams = Q * p.ChemDose[k] * MinutesPerDay * 60;
            break;
        }
    }
    ChemicalUsage u;
    ToUsage(acidGrams, u.AcidPerDay, u.AcidPerYear);
    ToUsage(productGrams, u.ProductPerDay, u.ProductPerYear);
    return u;
}

void AddResultsPage(const ReportContext& ctx) {
    const ProjectData& p = Projects[0];

    // The first chosen acid among 0..2 is taken. Acid 0 and no choice both leave acid at 0, which
    // the page reports as no acid dosing.
    int acid = 0;
    for (int k = 0; k <= 2; ++k) {
        if (p.AcidChoice[k]) {
            acid = k;
            break;
        }
    }
    // Mode 4 stands for no mode chosen. It and mode 0 both fall to the default sentence, which
    // shows the feed pH target.
    int mode = 4;
    for (int k = 0; k <= 3; ++k) {
        if (p.PHControlMode[k]) {
            mode = k;
            break;
        }
    }
    std::string phSentence;
    double phValue = p.TargetFeedPH;
    switch (mode) {
    case 1:
        phSentence = "You specified a Feed pH of: ";
        break;
    case 2:
        phSentence = "You specified a concentrate pH of: ";
        phValue = p.TargetConcPH;
        break;
    case 3:
        phSentence = "You specified a concentrate LSI of: ";
        phValue = p.TargetConcLSI;
        break;
    default:
        phSentence = Trim(ctx.ProgramName) + " recommended a Feed pH of: ";
        break;
    }
    // These units follow the same US-or-metric split that ToUsage uses for the numbers.
    const std::string dayUnit = UsMassUnit() ? " lbs/day" : " kgs/day";
    const std::string yearUnit = UsMassUnit() ? " tons/yr" : " mt/yr";
    const ChemicalUsage usage = CalcChemicalUsage();

    AddLine("");
    AddLine(
        PadRight(p.ChemSelectionPending ? "Product recommendation:" : "Product Selection:", 28) +
            PadRight(ProductName(p.ProductIndex), 52),
        true, false, true);
    // There are three outcomes: no feed, a recommended dose with its usage, or the concentrate
    // window's "no recommendation". Only the second shows usage figures.
    if (!DesignHasFeed()) {
        // Nothing to recommend for: no dose, and no usage worked from one.
        AddLine(PadRight("Recommended Dose Rates:", 28) +
                PadRight("none - no feedwater applied yet", 52));
        AddLine(PadRight("Est. Product usage (100%):", 28) + PadRight("No data", 52));
    } else if (DoseRecommended(ProductOK, p.ConcDose, p.FeedDose)) {
        AddLine(PadRight("Recommended Dose Rates:", 28) +
                L(p.FeedDose, "#0.0", 26, " mg/l - Feed,") +
                R(p.ConcDose, "##0.0", 26, " mg/l - Concentrate"));
        AddLine(PadRight("Est. Product usage (100%):", 28) +
                L(usage.ProductPerDay, "###,##0.00", 30, dayUnit) +
                R(usage.ProductPerYear, "###,##0.0###", 22, yearUnit));
    } else {
        // The concentrate window's verdict: no dose, and no usage worked from one.
        AddLine(PadRight("Recommended Dose Rates:", 28) + PadRight(NoRecommendationText, 52));
        AddLine(PadRight("Est. Product usage (100%):", 28) + PadRight("No data", 52));
    }
    AddLine("");

    // Without an acid, the dose, pH control, warning and usage lines are all left out.
    if (acid == 0) {
        AddLine(PadRight("No acid dosing was specified.", 30));
    } else {
        AddLine(PadRight("Est. Acid Dose (100%):", 28) + PadRight(GetChemicalName(acid), 30) +
                R(p.ChemDose[acid], "#,##0.0", 22, " ppm - Feed"));
        AddLine(PadRight("pH Control Method: ", 28) + PadRight(phSentence, 40) +
                R(phValue, "##0.0#", 12));
        // An acid dose set by a concentrate the program cannot judge is not reported as sound.
        if (AcidDoseNotJudged(p, LastJudgement))
            AddLine(PadRight(AcidNotJudgedCaption, 28) + PadRight(AcidNotJudgedSentence, 52), true);
        // A target the acid cannot reach is not reported as met.
        if (AcidTargetMissed(LastAcidControl))
            AddLine(PadRight(AcidStopCaption, 28) + PadRight(AcidStopSentence, 40) +
                        R(LastAcidControl.StopFeedPH, "##0.0#", 12),
                    true);
        AddLine(PadRight("Est. Acid usage (100%):", 28) +
                L(usage.AcidPerDay, "###,##0.00", 30, dayUnit) +
                R(usage.AcidPerYear, "###,##0.0###", 22, yearUnit));
    }
    AddLine("");

    // The columns are 23 + 25 + 32, so the maximized-recovery note sits against the right edge.
    AddLine(PadRight("System Information", 23) +
                PadRight("Flow Units: " + GetUnitName(3, FlowUnit), 25) +
                PadLeft(ctx.RecoveryMaximized ? "Maximized Recovery is Used!" : "", 32),
            true, false, true);
    const std::string sentence = FeedwaterSentence(p);
    // A sentence of 57 characters or more drops its label and takes the whole line, since 23 + 57
    // fills 80; anything past 80 is cut.
    if (Characters(sentence) >= 57)
        AddLine(PadRight(sentence, 80));
    else
        AddLine(PadRight("Feedwater Type:", 23) + PadRight(sentence, 57));
    auto flow = [](double internal) { return FlowFromInternal(internal, FlowUnit); };
    AddLine(PadRight("Feedwater Flow:", 23) + L(flow(p.FeedFlow), nullptr, 17) +
            PadRight("Concentrate Flow:", 20) + R(flow(p.ConcFlow), nullptr, 20));
    AddLine(PadRight("Permeate Flow:", 23) + L(flow(p.PermFlow), nullptr, 17) +
            PadRight("Recycle Flow:", 20) + R(flow(p.RecycleFlow), nullptr, 20));
    AddLine(PadRight("System Recovery:", 23) + L(p.SysRecoveryPct / 100, "percent", 17) +
            PadRight("RO Recovery:", 20) + R(p.RORecoveryPct / 100, "percent", 20));
    // The temperature shown is stream 0's, in the chosen unit, with " F" for unit 0 and " C"
    // otherwise.
    const double temperature = TemperatureFromInternal(GetStreamTemp(0), TemperatureUnit);
    // Membrane rejection is shown as the average of the Na and Cl rejections.
    AddLine(PadRight("Feed Temperature:", 23) +
            L(temperature, "###.0", 17, TemperatureUnit == 0 ? " F" : " C") +
            PadRight("Membrane Rejection:", 20) +
            R((p.IonRejection[IonNa] + p.IonRejection[IonCl]) / 2, "percent", 20));
    AddLine("");

    // The heading widths, 13 + 10 + 14 + 14 + 14 + 15, match the data columns: label 11 + 12, then
    // 14, 14, 14 and 15.
    AddLine(PadRight("mg/l or ppm", 13) + PadLeft("Sys Feed", 10) + PadLeft("PreTreated", 14) +
                PadLeft("RO Avg Feed", 14) + PadLeft("RO Perm", 14) + PadLeft("RO Conc", 15),
            true, false, true);
    for (int i = 0; i < IonCount; ++i) {
        std::string label = GetIonName(i);
        // "**" marks the ion that balancing added to; the note line after the pH row gives the
        // amount.
        if ((i == IonNa && ctx.FeedBalanced && ctx.NaAdded > 0) ||
            (i == IonCl && ctx.FeedBalanced && ctx.ClAdded > 0))
            label += " **";
        AddLine(PadRight(label, 11) + StreamColumns(12, GetStreamIon(RawFeedStream, i),
                                                    GetStreamIon(TreatedFeedStream, i),
                                                    AvgFeedIons[i], GetStreamIon(ProductStream, i),
                                                    GetStreamIon(ConcentrateStream, i),
                                                    "##,##0.00"));
        // A blank line after Al and after CO2 splits the ion table into groups.
        if (i == IonAl || i == IonCO2) AddLine(" ");
    }
    AddLine(PadRight("TDS", 9) + StreamColumns(14, GetStreamTDS(RawFeedStream),
                                               GetStreamTDS(TreatedFeedStream), AvgFeedTDS,
                                               GetStreamTDS(ProductStream),
                                               GetStreamTDS(ConcentrateStream), "##,##0.00"));
    const double concIonicStrength = GetStreamIonicStrength(ConcentrateStream);
    AddLine(PadRight("Ionic Strength", 14) +
            StreamColumns(9, GetStreamIonicStrength(RawFeedStream),
                          GetStreamIonicStrength(TreatedFeedStream),
                          CalcIonicStrength(AvgFeedIons, 17), GetStreamIonicStrength(ProductStream),
                          concIonicStrength, "##,##0.00"));
    // On a copy: the pH routine rewrites the carbonate species it is given, and not exactly
    // back to themselves, so working on the calculation's own array would make every build
    // of the report (print, results window) show a different average feed.
    IonArray avgFeed = AvgFeedIons;
    const double avgFeedPH = CalcPHFromCarbonate(avgFeed, FeedTemperature);
    AddLine(PadRight("pH", 9) +
            StreamColumns(14, GetStreamPH(RawFeedStream), GetStreamPH(TreatedFeedStream), avgFeedPH,
                          GetStreamPH(ProductStream), GetStreamPH(ConcentrateStream), "#0.00"));
    if (ctx.FeedBalanced) {
        // Na is named whenever any Na was added; otherwise the Cl amount is shown, even when it is
        // zero.
        AddLine("Feed water Balanced with " +
                (ctx.NaAdded > 0 ? FitPattern(ctx.NaAdded, "#0.0", 20) + " ppm Na"
                                 : FitPattern(ctx.ClAdded, "#0.0", 20) + " ppm Cl"));
    }
    AddLine(" ");

    AddLine(PadRight("Saturation", 12) + PadLeft("Raw", 11) + PadLeft("Treated", 14) +
                PadLeft("Con-", 14) + PadLeft("% Max SI", 14),
            true);
    AddLine(PadRight("Index SI %", 12) + PadLeft("Feed", 11) + PadLeft("Feed", 14) +
                PadLeft("centrate", 14) + PadLeft("with HYX", 14),
            true, false, true);
    const int raw = RawFeedStream;
    const int treated = TreatedFeedStream;
    // This one verdict governs every saturation row below, including whether the count of warnings
    // is shown.
    const bool known = ConcentrateSaturationsKnown(LastJudgement);
    // The concentrate's ionic strength decides whether the carbonate row shows LSI or SDSI.
    if (!JudgedBySDSI(concIonicStrength))
        AddSaturationRow("LSI", GetStreamLSI(raw), GetStreamLSI(treated), SatResult[ScaleLSI],
                         ScaleLSI, "#0.000", known);
    else
        AddSaturationRow("SDSI", GetStreamSDSI(raw), GetStreamSDSI(treated), SatResult[ScaleSDSI],
                         ScaleSDSI, "#0.000", known);
    AddSaturationRow("CaSO4", GetStreamCaSO4Sat(raw), GetStreamCaSO4Sat(treated),
                     SatResult[ScaleCaSO4], ScaleCaSO4, "#0.0%", known);
    AddSaturationRow("BaSO4", GetStreamBaSO4Sat(raw), GetStreamBaSO4Sat(treated),
                     SatResult[ScaleBaSO4], ScaleBaSO4, "#0.0%", known);
    AddSaturationRow("SrSO4", GetStreamSrSO4Sat(raw), GetStreamSrSO4Sat(treated),
                     SatResult[ScaleSrSO4], ScaleSrSO4, "#0.0%", known);
    AddSaturationRow("CaF2", GetStreamCaF2Sat(raw), GetStreamCaF2Sat(treated), SatResult[ScaleCaF2],
                     ScaleCaF2, "#0.0%", known);
    AddSaturationRow("SiO2", GetStreamSiO2Sat(raw), GetStreamSiO2Sat(treated), SatResult[ScaleSiO2],
                     ScaleSiO2, "#0.0%", known);
    // Iron shows its concentration divided by 0.1 in a percent pattern; for example, 0.05 mg/l
    // gives 0.5, printed as 50.0%.
    AddSaturationRow("Iron", GetStreamIon(raw, IonFe) / 0.1, GetStreamIon(treated, IonFe) / 0.1,
                     GetStreamIon(ConcentrateStream, IonFe) / 0.1, ScaleFe, "#0.0%", known);

    // The wording follows the count: none, exactly one, or the number followed by "warnings".
    std::string warning;
    if (WarningCount == 0)
        warning = "No Warnings Noted provided HYX product dosing is maintained.";
    else if (WarningCount == 1)
        warning = "1 warning was found. Please verify your design!";
    else
        warning = std::to_string(WarningCount) + " warnings were found. Please verify your design!";
    // A design the program cannot judge is not one without warnings: the report says why. Nor
    // are warnings counted from saturations it cannot know a verdict: there the cause stands alone.
    const std::string why = CannotJudgeSentence(LastJudgement);
    // With no reason given, the warning line always shows. With a reason, it shows only when
    // saturations are known and there is at least one warning; two warnings with unknown
    // saturations leave only the reason.
    if (why.empty() || (WarningCount > 0 && known)) AddLine(PadRight(warning, 80), true);
    // An empty reason wraps to no lines, so nothing is added.
    for (const std::string& line : WrapWords(why, 80))
        AddLine(PadRight(line, 80), true);
}
