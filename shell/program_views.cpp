/*
 * Answers the design calculation's questions about the windows. Each call goes to a hook in
 * Hooks() or FlowsViews(), except that the product-selection window's state is read from two
 * flags. A hook that is not set answers false or an empty string. IsLoaded and IsActive send each
 * design window to its own source; any window value they do not list answers false.
 */
#include "shell/program_views.h"

#include "platform/qt/form.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "shell/window_flags.h"

// A function-local static, built on first use, so the flows window's installer and every caller
// share one set of functions.
FlowsWindowViews& FlowsViews() {
    static FlowsWindowViews views;
    return views;
}

namespace {
// An empty function counts as false, so a window whose hook was never installed reads as neither
// loaded nor active.
bool Ask(const std::function<bool()>& flag) { return flag && flag(); }
} // namespace

// The data windows answer through the shell's hooks as they are built; until then none is
// loaded.
bool ProgramViews::IsLoaded(DesignWindow w) const {
    switch (w) {
    case DesignWindow::Feed:
        return Ask(Hooks().FeedLoaded);
    case DesignWindow::Chemicals:
        // The product-selection window answers through flags rather than through a hook.
        return ChemicalsLoaded;
    case DesignWindow::Flows:
        return Ask(FlowsViews().Loaded);
    case DesignWindow::Conc:
        return Ask(Hooks().ConcLoaded);
    case DesignWindow::Results:
        return Ask(Hooks().ResultsLoaded);
    case DesignWindow::Graph:
        return Ask(Hooks().GraphLoaded);
    default:
        return false;
    }
}

bool ProgramViews::IsActive(DesignWindow w) const {
    switch (w) {
    case DesignWindow::Feed:
        return Ask(Hooks().FeedActive);
    case DesignWindow::Chemicals:
        return ChemicalsActive;
    case DesignWindow::Flows:
        return Ask(FlowsViews().Active);
    case DesignWindow::Conc:
        return Ask(Hooks().ConcActive);
    case DesignWindow::Results:
        return Ask(Hooks().ResultsActive);
    case DesignWindow::Graph:
        return Ask(Hooks().GraphActive);
    default:
        return false;
    }
}

void ProgramViews::LoadProductSelection() { RunHook(Hooks().LoadChemicals); }
void ProgramViews::UpdateProductSelection() { RunHook(Hooks().UpdateChemicals); }
void ProgramViews::ShowProductStatus() { RunHook(Hooks().ChemicalsStatus); }

// The leading :: calls the project commands' free function, which runs every registered unloader,
// and not this member again.
void ProgramViews::UnloadDataForms() { ::UnloadDataForms(); }

void ProgramViews::ShowFeedWindow() { RunHook(Hooks().ShowFeed); }

void ProgramViews::ShowConcVerdict(const ConcVerdict& verdict) {
    RunHook(Hooks().ShowConcVerdict, verdict);
}

void ProgramViews::ReloadConcWindow() { RunHook(Hooks().ReloadConcWindow); }

void ProgramViews::ShowChartStale(int chart) { RunHook(Hooks().ShowChartStale, chart); }
bool ProgramViews::ChartShowsTheDesign(int chart) {
    // Tested directly rather than through RunHook, because a value is needed; a missing hook says
    // the chart does not show the design.
    return Hooks().ChartShowsTheDesign && Hooks().ChartShowsTheDesign(chart);
}

void ProgramViews::RefreshResults() { RunHook(Hooks().RefreshResults); }

void ProgramViews::YieldToEvents() { DoEvents(); }

// Only the feed, flows and product-selection callers have a window to hide; a Main caller hides
// nothing.
void ProgramViews::HideCaller(RecalcCaller caller) {
    if (caller == RecalcCaller::Feed) RunHook(Hooks().HideFeed);
    if (caller == RecalcCaller::Flows) RunHook(FlowsViews().Hide);
    if (caller == RecalcCaller::Chemicals) RunHook(Hooks().HideChemicals);
}

std::string ProgramViews::FeedTemperatureText() {
    // Returns "" while the feed window's hook is unset, so a reader gets an empty temperature
    // rather than a failed call.
    return Hooks().FeedTemperatureText ? Hooks().FeedTemperatureText() : std::string();
}

void ProgramViews::SetFeedTemperatureText(const std::string& text) {
    RunHook(Hooks().SetFeedTemperatureText, text);
}

std::string ProgramViews::FeedTemperatureUnitLabel() {
    return Hooks().FeedTemperatureUnitLabel ? Hooks().FeedTemperatureUnitLabel() : std::string();
}

void ProgramViews::SetFeedTemperatureUnitLabel(const std::string& text) {
    RunHook(Hooks().SetFeedTemperatureUnitLabel, text);
}

std::string ProgramViews::FlowBoxText(FlowBox box) {
    // Returns "" for every box while the flows window is not installed.
    return FlowsViews().BoxText ? FlowsViews().BoxText(box) : std::string();
}

void ProgramViews::SetFlowBoxText(FlowBox box, const std::string& text) {
    RunHook(FlowsViews().SetBoxText, box, text);
}

void ProgramViews::SetFlowUnitsButtonCaption(const std::string& text) {
    RunHook(FlowsViews().SetUnitsButtonCaption, text);
}

void ProgramViews::SetFlowUnitsLabel(const std::string& text) {
    RunHook(FlowsViews().SetUnitsLabel, text);
}

void ProgramViews::ConvertFlowFluxBox() { RunHook(FlowsViews().ConvertFluxBox); }

void ProgramViews::SetFlowTDSLabels(const std::string& feed, const std::string& perm,
                                    const std::string& conc) {
    RunHook(FlowsViews().SetTDSLabels, feed, perm, conc);
}
