#pragma once
// Steps of start-up and commands of the main window that belong to windows built in other
// libraries. Those libraries fill the hooks when the program starts; an empty hook does
// nothing, so the menu command exists before its window does.
#include <functional>
#include <string>

class QPainter;
class QRectF;
struct ConcVerdict;

struct ShellHooks {
    // Program initialisation.
    std::function<void()> SetGraphDefaults;
    std::function<void()> ResetWindowFlags; // flags owned by the input, graph and tool windows
    std::function<void()> NewProjectSetup;  // window side of a new project, after NewProjectData

    // File menu. SaveProjectAs returns true only when the project was saved.
    std::function<void()> NewProject;
    std::function<void()> OpenProject;
    std::function<void()> SaveProject;
    std::function<bool()> SaveProjectAs;

    // The feed window's Apply, run by commands that need the applied feed.
    std::function<void()> ApplyFeed;
    // True while the feed window holds an analysis the engineer changed and has not applied.
    std::function<bool()> FeedEdited;
    // True while the flows window, or the product-selection window, holds an entry the engineer
    // typed or stepped and has not applied; the product-selection window's Apply.
    std::function<bool()> FlowsPending;
    std::function<bool()> ChemicalsPending;
    std::function<void()> ApplyChemicals;
    // The feed window as the calculation reaches it: its flags, hiding it, and its temperature
    // box and unit label (which a change of units converts).
    std::function<bool()> FeedLoaded;
    std::function<bool()> FeedActive;
    std::function<void()> HideFeed;
    std::function<std::string()> FeedTemperatureText;
    std::function<void(const std::string&)> SetFeedTemperatureText;
    std::function<std::string()> FeedTemperatureUnitLabel;
    std::function<void(const std::string&)> SetFeedTemperatureUnitLabel;
    // The flows window's Apply: stores the flows and recalculates (the feed window's Apply and
    // OK end with it).
    std::function<void()> ApplyFlows;
    // Redraws graph n (0 saturation) of the graph window with the current design.
    std::function<void(int)> DisplayGraph;

    // Work windows opened by the menu.
    std::function<void()> ShowResults;     // Print Preview, View and Print
    std::function<void()> ShowPrintDialog; // modal
    std::function<void()> ShowProjectInfo;
    std::function<void()> ShowUnits;
    std::function<void()> ShowFeed; // shows the feed window and gives it the focus
    std::function<void()> ShowFlows;
    std::function<void()> ShowChemicals;
    std::function<void()> ShowGraphs;
    std::function<void()> ShowConc;
    std::function<void()> ShowDoseCalc;
    std::function<void()> StartOptimize; // loads the recovery-search window
    // The results window: whether it is loaded or active, and its refresh.
    std::function<bool()> ResultsLoaded;
    std::function<bool()> ResultsActive;
    std::function<void()> RefreshResults;

    // The graph window's charts as last drawn (kept in memory, also after the window closed),
    // for the report's graph page: paints chart 0..2 into the target rectangle of the
    // painter's device; false when there is nothing to paint.
    std::function<bool(int chart, QPainter& painter, const QRectF& target)> PaintChart;
    // The graph window: its flags and the out-of-date notice of chart 0..2.
    std::function<bool()> GraphLoaded;
    std::function<bool()> GraphActive;
    std::function<void(int chart)> ShowChartStale;
    // Whether chart 0..2 was last drawn for the design as it is now.
    std::function<bool(int chart)> ChartShowsTheDesign;
    // The concentrate window: its flags, a verdict to show (loading the window hidden) and
    // the reload of its analysis.
    std::function<bool()> ConcLoaded;
    std::function<bool()> ConcActive;
    std::function<void(const ConcVerdict&)> ShowConcVerdict;
    std::function<void()> ReloadConcWindow;

    // The product-selection window, as the calculation reaches it: loaded without showing,
    // its refresh (UpdateFormData), its status values, and hidden.
    std::function<void()> LoadChemicals;
    std::function<void()> UpdateChemicals;
    std::function<void()> ChemicalsStatus;
    std::function<void()> HideChemicals;
};

ShellHooks& Hooks();

// Before a result is shown, printed, copied or saved, what the engineer entered in the open input
// windows and has not applied is applied, so that every result comes from the design the record
// holds. First every window takes the box typed into and not left as leaving it takes it (a
// recovery works the flows out, a target is brought into its range, a pH out of range is replaced
// with its message); then the feed window's Apply
// (which ends with the flows window's) when its analysis was changed, else the flows window's
// Apply, else the product-selection window's. With nothing pending nothing runs: looking never
// changes the design nor marks the project changed. False when an entry was refused: the engineer
// was told once, and the command stops there. A command that asks something first (a file name,
// the print sections, a question) runs this only once the engineer has answered and it goes ahead:
// a cancelled command changes nothing.
bool ApplyPendingEntries();
// What File > Exit, New and Open (and the main window's close box) run before "Save Changes":
// every window takes the box typed into and not left as leaving it takes it; nothing is applied
// yet (Yes applies it with the save, No drops it, Cancel keeps it typed). False when a typed
// entry was refused or replaced: the engineer was told in one box, the window holding it is in
// front with the box showing what it keeps, and the command must stop there.
bool TakeEntriesBeforeLeaving();
// True while an input window holds an entry not applied: "Save Changes" asks about it too.
bool EntriesWaiting();
// What the result windows and the commands that calculate run first: ApplyPendingEntries, and the
// feed window's Apply also when the feed is not applied. An apply that leaves the design not
// applied has told the engineer why; it is not run again until the engineer acts, so a window
// system that gives a window back after the message cannot bring the message back for ever.
// False when an entry was refused.
bool ApplyDesign();

template <class F, class... Args> void RunHook(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
