#pragma once
// The product-selection window's rules that need no widget: the range checks of its three
// targets, the texts its boxes and spin buttons write, and its status and acid-usage texts.
#include "core/design/evaluation.h"
#include "core/design/project.h"

#include <cstdint>
#include <string>

// The three target boxes: feed pH, concentrate pH and concentrate LSI.
enum class TargetBox { FeedPH, ConcPH, ConcLSI };

// Whether Apply accepts a target: 2..11 for both pH, -2..4 for the LSI, bounds included.
bool TargetAccepted(TargetBox box, double value);
// The message for a target Apply refuses; shown titled TargetMessageTitle.
std::string TargetRangeMessage(TargetBox box);
constexpr const char* TargetMessageTitle = "HYX Tarnvel Message";

// The text a target box shows after the user leaves it: the value with two decimals, held
// to the box's range (feed pH 3..10, concentrate pH 3..10, LSI -2..4). Reads the text with
// ParseNumber (a non-number shows its message and counts as 0).
std::string TargetTextOnLeave(TargetBox box, const std::string& text);
// The text after a spin step of 0.1 down or up, held to the spin range (pH 3..12, LSI -2..4).
std::string TargetTextOnSpin(TargetBox box, const std::string& text, bool up);
// The residual-hardness box after a spin step of 0.5: never below 0.10 nor above 100.
std::string HardnessTextOnSpin(const std::string& text, bool up);

// What the window's status shows for the design just evaluated.
struct ProductStatusInput {
    const ProjectData* Project = nullptr; // the current project record
    std::string ProductName;              // the working list's name of the selected product
    bool ProductOK = false;
    DesignJudgement Judgement; // of the last product evaluation
    int16_t WarningCount = 0;
    int16_t MassUnit = 0;
    int16_t FlowUnit = 0;
    std::string AcidNote; // the acid's concentrate target not reached: said on its own line
    bool HasFeed = true;  // false: no feedwater applied, nothing to recommend
};
struct ProductStatus {
    bool StatusChanged = false; // false: the status line keeps its text
    std::string Status;         // lines joined by CR LF
    std::string AcidUsage;
    bool WarningsVisible = false;
};
ProductStatus ComputeProductStatus(const ProductStatusInput& in);
