#pragma once
// The concentrate's verdict against the selected product: saturation values, their ratios to
// the product's limits, the warnings and their sentence, and the captions and colours of the
// concentrate window's saturation panel. Computed once as data, then displayed.
#include "core/design/evaluation.h"
#include "core/design/project.h"

#include <array>
#include <cstdint>
#include <string>

extern ScaleArray SatRatio;
extern std::array<bool, ScaleKindCount> WarnFlags;
extern int16_t WarningCount;
extern bool WarningsPresent;

enum class VerdictColour { Red, Blue, White, Black, PaleYellow, PaleGreen, Yellow, ButtonFace };

struct Rgb {
    int R = 0;
    int G = 0;
    int B = 0;
};
// The colour's components; ButtonFace is the window system's and has none here (black).
Rgb ColourRgb(VerdictColour c);

struct VerdictLabel {
    std::string Caption;
    VerdictColour Fore = VerdictColour::Blue;
    VerdictColour Back = VerdictColour::White;
};

// The most characters the panel's cells show whole: a value cell and the dose cell.
constexpr size_t SpeciesCaptionChars = 9;
constexpr size_t DoseCaptionChars = 7;

struct ConcVerdictInput {
    double SysRecoveryPct = 0; // of the project record
    bool FlowsDefined = false;
    bool ProductOK = false;
    std::string ProductName;
    double ConcDose = 0;       // mg/L, of the project record
    double FeedDose = 0;       // mg/L, of the project record
    DesignJudgement Judgement; // of the last product evaluation
    ScaleArray Limits{};       // the selected product's
    double RawFeedTemperature = 0;
    double ConcPH = 0;
    IonArray ConcIons{};
};

struct ConcVerdict {
    ScaleArray SatResult{};
    ScaleArray SatRatio{};
    std::array<bool, ScaleKindCount> WarnFlags{};
    int16_t WarningCount = 0;
    bool WarningsPresent = false;
    double IonicStrength = 0;
    bool SDSIJudged = false; // ionic strength 0.3 or more: SDSI bold and judged, LSI not

    std::string RecoveryCaption;
    std::string ProductCaption;
    std::string DoseCaption;
    std::string IonicStrengthCaption;
    // Per species 0..7 by scale kind: [0] "No Treatment" column, [1] "With HYX" column.
    std::array<std::array<VerdictLabel, 2>, ScaleFe + 1> Species{};
    VerdictLabel Warnings;
};

// Whether the concentrate's saturation values mean anything for a design: not where the
// concentrate is no solution of the balance, lies beyond the range of the scaling correlations
// or holds more than its water. The concentrate window, the report and the quick view then leave
// out what the correlations give for it; the raw and treated feed's values stay.
bool ConcentrateSaturationsKnown(const DesignJudgement& j);

// An acid dose set by the concentrate (its pH or LSI: every pH-control mode but a set feed pH)
// of a design whose concentrate saturations are not known was worked out from values beyond the
// correlations: the report and the product window say so beside it.
bool AcidDoseNotJudged(const ProjectData& p, const DesignJudgement& j);
constexpr const char* AcidNotJudgedCaption = "Acid dose NOT judged:";
constexpr const char* AcidNotJudgedSentence = "the concentrate it was set by cannot be judged.";

// The verdict, pure.
ConcVerdict ComputeConcVerdict(const ConcVerdictInput& in);

// The verdict's input from the current design for product `productIndex`.
ConcVerdictInput CurrentConcVerdictInput(int16_t productIndex);

// Computes the verdict of the current design once, stores it in the shared results
// (SatResult, SatRatio, WarnFlags, WarningCount, WarningsPresent, ConcIonicStrength and
// LastConcVerdict) and hands it to the concentrate window.
void DisplayConcResults(int16_t productIndex);

// The verdict DisplayConcResults last computed, for a window that loads to show it.
extern ConcVerdict LastConcVerdict;

// Every result of the calculation back to none: the mass balance's ion sets, the acid control,
// the concentrate's verdict and the product test. A new project shows nothing of another design.
void ClearCalculationResults();
