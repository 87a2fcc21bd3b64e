#include "shell/program_views.h"

#include "platform/qt/form.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"

namespace {
bool Ask(const std::function<bool()>& flag) { return flag && flag(); }
} // namespace

// The data windows answer through the shell's hooks as they are built; until then none is
// loaded.
bool ProgramViews::IsLoaded(DesignWindow w) const {
    switch (w) {
    case DesignWindow::Conc:
        return Ask(Hooks().ConcLoaded);
    case DesignWindow::Results:
        return Ask(Hooks().ResultsLoaded);
    default:
        return false;
    }
}

bool ProgramViews::IsActive(DesignWindow w) const {
    switch (w) {
    case DesignWindow::Conc:
        return Ask(Hooks().ConcActive);
    case DesignWindow::Results:
        return Ask(Hooks().ResultsActive);
    default:
        return false;
    }
}

void ProgramViews::UnloadDataForms() { ::UnloadDataForms(); }

void ProgramViews::ShowFeedWindow() { RunHook(Hooks().ShowFeed); }

void ProgramViews::ShowConcVerdict(const ConcVerdict& verdict) {
    RunHook(Hooks().ShowConcVerdict, verdict);
}

void ProgramViews::ReloadConcWindow() { RunHook(Hooks().ReloadConcWindow); }

void ProgramViews::RefreshResults() { RunHook(Hooks().RefreshResults); }

void ProgramViews::YieldToEvents() { DoEvents(); }
