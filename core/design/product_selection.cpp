/*
 * Holds the product-selection window's rules that need no widget. When the user leaves a target
 * box or spins it, the value is held to a range for that box, and each bound gives either a number
 * with two decimals or a fixed text. Apply checks a wider range. ComputeProductStatus builds the
 * status and acid-usage texts from the evaluated project, the product's judgement and the warning
 * count, and turns daily gram figures into pounds or kilograms according to the mass unit.
 */
#include "core/design/product_selection.h"

#include "core/common/utilities.h"
#include "core/design/conc_results.h"
#include "core/design/evaluation.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"

namespace {
// A bound's replacement text: either the bound with two decimals or a literal text.
struct Bound {
    double Value;
    const char* Literal; // null: the value formatted "0.00"
};

// A literal takes the place of the formatted bound, so a concentrate pH held at its upper bound on
// leaving shows "10", not "10.00".
std::string BoundText(const Bound& b) {
    return b.Literal ? std::string(b.Literal) : FormatPattern(b.Value, "0.00");
}

struct Range {
    Bound Low;
    Bound High;
};

// Leaving a box holds it to these; the apply check is wider (2..11).
Range LeaveRange(TargetBox box) {
    switch (box) {
    case TargetBox::FeedPH:
        return {{3, nullptr}, {10, nullptr}};
    case TargetBox::ConcPH:
        return {{3, nullptr}, {10, "10"}};
    case TargetBox::ConcLSI:
        break;
    }
    return {{-2, nullptr}, {4, nullptr}};
}

Range SpinRange(TargetBox box) {
    switch (box) {
    case TargetBox::FeedPH:
        return {{3, "3"}, {12, nullptr}};
    case TargetBox::ConcPH:
        return {{3, nullptr}, {12, "12"}};
    case TargetBox::ConcLSI:
        break;
    }
    return {{-2, nullptr}, {4, nullptr}};
}

// Grams per day of a dose (mg/L) at a flow (m3/s).
double GramsPerDay(double flow, double dose) {
    // m3/s times mg/L (g/m3) gives g/s, and 1440*60 seconds make a day. For example, 0.01 m3/s at
    // 5 mg/L gives 0.05 g/s, which is 4320 g/day.
    return flow * dose * 1440 * 60;
}
} // namespace

// Both bounds count as accepted: a pH of 11 passes and 11.01 fails.
bool TargetAccepted(TargetBox box, double value) {
    if (box == TargetBox::ConcLSI) return value >= -2 && value <= 4;
    return value >= 2 && value <= 11;
}

std::string TargetRangeMessage(TargetBox box) {
    switch (box) {
    case TargetBox::FeedPH:
        return "Valid Feed pH range is 2 to 11, please respecify.";
    case TargetBox::ConcPH:
        return "Valid Concentrate pH range is 2 to 11, please respecify.";
    case TargetBox::ConcLSI:
        break;
    }
    return "Valid Concentrate LSI range is -2 to +4, please respecify";
}

std::string TargetTextOnLeave(TargetBox box, const std::string& text) {
    const Range r = LeaveRange(box);
    // The bounds are compared with the two-decimal value, not the typed one. For feed pH, "10.004"
    // becomes "10.00" and stays, while "11.236" becomes "11.24" and is replaced by "10.00".
    std::string shown = FormatPattern(ParseNumber(text), "0.00");
    const double v = ParseNumber(shown);
    if (v < r.Low.Value) shown = BoundText(r.Low);
    if (v > r.High.Value) shown = BoundText(r.High);
    return shown;
}

std::string TargetTextOnSpin(TargetBox box, const std::string& text, bool up) {
    const Range r = SpinRange(box);
    const double step = up ? 0.1 : -0.1;
    std::string shown = FormatPattern(ParseNumber(text) + step, "0.00");
    const double v = ParseNumber(shown);
    // Only the bound in the direction of the step is checked. For example, feed pH "3.05" stepped
    // down gives 2.95, which shows as "3".
    if (!up && v < r.Low.Value) shown = BoundText(r.Low);
    if (up && v > r.High.Value) shown = BoundText(r.High);
    return shown;
}

std::string HardnessTextOnSpin(const std::string& text, bool up) {
    const double t = ParseNumber(text) + (up ? 0.5 : -0.5);
    // A down step that reaches zero or below shows 0.10 instead. Stepping down from "0.5" gives
    // exactly 0 and so also shows 0.10.
    if (!up && t <= 0) return FormatPattern(0.1, "0.00");
    if (up && t >= 100) return "100";
    return FormatPattern(t, "00.00");
}

ProductStatus ComputeProductStatus(const ProductStatusInput& in) {
    const ProjectData& p = *in.Project;
    const double q = p.FeedFlow;
    double use = GramsPerDay(q, p.FeedDose);

    std::string acidText;
    double acid = 0;
    // Only the first chosen acid among treatment-chemical indexes 0 to 3 is reported. With none
    // chosen, the acid text stays empty and the acid usage is 0.
    for (int k = 0; k <= 3; ++k) {
        if (!p.AcidChoice[k]) continue;
        acidText = "Est. Acid Feed = " + FormatPattern(p.ChemDose[k], "#,###0.0") + " ppm.";
        acid = GramsPerDay(q, p.ChemDose[k]);
        break;
    }

    ProductStatus out;
    const std::string flowText =
        FormatNumber(FlowFromInternal(q, in.FlowUnit)) + " " + GetUnitName(3, in.FlowUnit);
    std::string usage;
    if (in.MassUnit == 1 || in.MassUnit == 3) {
        // Mass units 1 and 3 take this branch and turn grams per day into pounds by dividing by
        // 454.3. Every other unit takes the kilogram branch.
        acid /= 454.3;
        use /= 454.3;
        usage =
            "\r\nEstimated Usage = " + FormatNumber(use) + " lbs/day. " + "Feed Flow: " + flowText;
        out.AcidUsage = acidText + "\r\nEst. Usage = " + FormatNumber(acid) + " lbs/day";
    } else {
        acid /= 1000;
        use /= 1000;
        usage = "\r\nEstimated Usage: " + FormatNumber(use) + " kgs/day. Feed Flow: " + flowText;
        out.AcidUsage = acidText + "\r\nEstimated Usage = " + FormatNumber(acid) + " kgs/day";
    }
    // This is set before the early returns below, so they still carry it.
    out.WarningsVisible = in.WarningCount != 0;

    if (!in.HasFeed) {
        out.StatusChanged = true;
        out.Status = "No feedwater applied yet. More data must be entered.";
        return out;
    }
    // While a chemical selection is pending, StatusChanged stays false and the status line keeps
    // its old text. The acid usage and the warning visibility are still returned.
    if (p.ChemSelectionPending) return out;
    out.StatusChanged = true;
    if (p.ProductIndex == 0) {
        out.Status = "No HYX product selected yet. More data must be entered.";
        return out;
    }
    const std::string name = Trim(in.ProductName);
    const std::string recovery = FormatPattern(p.RORecoveryPct, "##");
    const std::string feedDose = FormatPattern(p.FeedDose, "##0.00");
    const std::string concDose = FormatPattern(p.ConcDose, "##0.00");
    const std::string head = name + " at " + recovery + "% recovery" + "\r\n";
    if (DoseRecommended(in.ProductOK, p.ConcDose, p.FeedDose)) {
        out.Status = head + "Recommended FEED Dose: " + feedDose + " ppm, resulting in " +
                     concDose + " ppm in the Concentrate. " + usage;
        // The product passes its limits, yet the concentrate may still warn (iron, say):
        // those warnings are shown, not hidden behind the recommendation.
        out.WarningsVisible = in.WarningCount != 0;
        if (in.WarningCount == 1)
            out.Status += "\r\n1 warning was found. See Warnings for details.";
        else if (in.WarningCount > 1)
            out.Status += "\r\n" + std::to_string(in.WarningCount) +
                          " warnings were found. See Warnings for details.";
    } else if (in.Judgement.Judged()) {
        // A product that misses a limit: its dose is no recommendation, but a number the
        // engineer may still use, with what it costs.
        out.Status = head +
                     "The product may not be suitable at this recovery. See Warnings for "
                     "details." +
                     "\r\n" + "If used anyway the recommended Feed Dose is " + feedDose +
                     " ppm resulting in " + concDose + " Conc ppm." + usage;
        out.WarningsVisible = true;
    } else {
        // The concentrate window's verdict, and no dose: for a design the program cannot
        // judge there is no dose, nor a usage worked from one.
        out.Status = head + NoRecommendationText + "." + "\r\n" +
                     "The product may not be suitable at this recovery. See Warnings for "
                     "details." +
                     "\r\n" + "Feed Flow: " + flowText;
        out.WarningsVisible = true;
    }
    // The acid lines are added to whichever of the three status texts was built above.
    if (AcidDoseNotJudged(p, in.Judgement))
        out.Status += "\r\n" + std::string(AcidNotJudgedCaption) + " " + AcidNotJudgedSentence;
    if (!in.AcidNote.empty()) out.Status += "\r\n" + in.AcidNote;
    return out;
}
