#pragma once
// The graphs' calculation: the graph settings, the saturation bars of the quick view and the
// two dose sweeps (product feed dose against system recovery and against feed pH). A sweep
// drives the real design calculation through the input windows, reached through
// GraphSweepWindows, and leaves the design as it found it. No chart here: the graph window
// draws what these return.
#include "core/design/project.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Settings of the graphs; process-wide, not saved with the project.
struct GraphSettingsInfo {
    int16_t GraphType = 0;    // current graph (and tab): 0 quick view, 1 dose/recovery, 2 dose/pH
    double RecoveryLow = 40;  // %, first recovery of graph 1
    double RecoveryHigh = 90; // %, last recovery of graph 1
    int16_t RecoveryPoints = 12;
    int16_t FeedPHPoints = 10;
};
extern GraphSettingsInfo GraphSettings;

// The defaults; the graph window's Defaults button keeps the current graph.
void SetGraphDefaults(bool keepGraphType = false);

// True from the start of a dose graph's request to its end: a quick-view request meanwhile
// (a sweep's flows Apply) draws nothing.
extern bool GraphSweepGuard;

// The quick view's bars in their chart order, with the scale kind of the limit each is
// divided by.
constexpr int QuickViewBars = 8;
extern const std::array<int, QuickViewBars> QuickViewBarKind;
extern const std::array<const char*, QuickViewBars> QuickViewBarNames;

using GraphBarValues = std::array<double, 9>;

// Saturation of the concentrate per bar (elements 0..7), without a product and as a share of
// what product `productIndex` tolerates. The index bars: LSI only below an ionic strength of
// 0.3, SDSI only from it, a negative index shows as 0. A limit of 0 or less is not rated: the
// bar shows the plain value.
void CalcGraph_0_Values(int16_t productIndex, GraphBarValues& with, GraphBarValues& without);

// What the quick view shows: bar heights in percent (capped at 200), the Y axes' end (the
// highest bar of either series, at least 100), the Y-axis title and the product series' legend.
// For a design the program cannot judge, NotJudged says so on the chart, and where the
// concentrate's saturations are not known (ConcentrateSaturationsKnown) no bar is drawn.
struct QuickViewData {
    std::array<double, QuickViewBars> With{};
    std::array<double, QuickViewBars> Without{};
    double AxisMax = 100;
    std::string AxisTitle;
    std::string SeriesLabel;
    std::string NotJudged; // "" for a design the program judges
};
constexpr const char* QuickViewNotJudgedText = "The program cannot judge this design.";
QuickViewData ComputeQuickView(int16_t productIndex);

// The identification line under every chart: "ID: <project name>   Date = <date>".
std::string GraphIdText(const std::string& projectName, const std::string& dateText);

// The X values the sweeps visit. A step slightly short of an even division keeps the last
// point however the additions round; never more than `points` values.
std::vector<double> RecoverySweepValues(double low, double high, int points);
struct FeedPHRange {
    double Start = 0;
    double End = 0;
    std::vector<double> Values;
};
FeedPHRange FeedPHSweepRange(double feedPH, int points);

// The product-selection window's options as a sweep finds them: the selected pH-control
// option (0..3) and acid option (0..2), when one is selected, and its feed-pH box.
struct ChemicalsChoice {
    std::optional<int> PHControlMode;
    std::optional<int> AcidOption;
    double FeedPH = 0;
};

// The input windows as the sweeps drive them; the program implements it with the flows and
// product-selection windows.
class GraphSweepWindows {
  public:
    virtual ~GraphSweepWindows() = default;
    // Writes the system recovery (%) into the flows window, recomputes its flows and applies
    // it (the whole design is recalculated), letting paint and timer events through before
    // and after.
    virtual void ApplyRecovery(double recoveryPct) = 0;
    // Loads the product-selection window when needed and reads its options.
    virtual ChemicalsChoice ReadChemicalsChoice() = 0;
    // Selects "Set Feed pH" and then the acid option; their handlers apply the window.
    virtual void SelectFeedPHControl(int acid) = 0;
    // Writes the feed-pH box and applies the window.
    virtual void ApplyFeedPH(double pH) = 0;
    // Shows the project record, just put back, in the flows and product-selection windows and
    // recalculates the design once. Nothing is read back from a box: the record stays exact.
    virtual void RestoreDesign() = 0;
};

// How a dose graph request ended.
enum class SweepOutcome {
    FeedNotApplied, // refused with a message before anything changed
    FeedPHTooLow,   // refused with a message; the design was put back
    Drawn,
};

// What a dose graph shows.
struct DoseSweepResult {
    SweepOutcome Outcome = SweepOutcome::FeedNotApplied;
    std::vector<double> X, Y;
    bool WarningLabelShown = false; // label 3
    int WarningLabelPoint = 1;      // 1-based point label 3 points at
    bool OutsideLabelShown = false; // label 1: the design lies outside the plotted range
    bool MarkerShown = false;       // the X-axis marker at the design value
    double MarkerX = 0;
    std::string SeriesLabel;     // "With " + product name
    std::string AcidSeriesLabel; // graph 2: the acid's name
};

// Graph 1 and graph 2. Each keeps a copy of the project record, runs one design calculation
// per point, and afterwards puts the record back as it was, shows it and recalculates once.
// Drawing is no edit: the changed mark and the confirmed flows are left as they were.
// GraphSweepActive is set while points are computed, so that the recalculations leave the
// graphs marked as drawn.
DoseSweepResult RunRecoverySweep(GraphSweepWindows& windows);
DoseSweepResult RunFeedPHSweep(GraphSweepWindows& windows);

// The last sweep's copy of the project record and the product-selection options it saved.
struct GraphSweepMemory {
    ProjectData GraphBackup;
    int SavedPHControlMode = 0;
    int SavedAcidOption = 0;
    double SavedFeedPH = 0;
};
extern GraphSweepMemory GraphSweepSaved;
