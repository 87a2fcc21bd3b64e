#include "shell/program_views.h"

#include "platform/qt/form.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"

// The data windows register themselves as they are built; until then none is loaded.
bool ProgramViews::IsLoaded(DesignWindow) const { return false; }

bool ProgramViews::IsActive(DesignWindow w) const {
    return w == DesignWindow::Results && Hooks().ResultsActive && Hooks().ResultsActive();
}

void ProgramViews::UnloadDataForms() { ::UnloadDataForms(); }

void ProgramViews::ShowFeedWindow() { RunHook(Hooks().ShowFeed); }

void ProgramViews::RefreshResults() { RunHook(Hooks().RefreshResults); }

void ProgramViews::YieldToEvents() { DoEvents(); }
