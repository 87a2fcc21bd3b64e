/*
 * Installs the hooks of each input window in turn: feed, chemicals, project information, units and
 * flows.
 */
#include "dialogs/install_dialogs.h"

#include "dialogs/chemicals_window.h"
#include "dialogs/feed_window.h"
#include "dialogs/flows_window.h"
#include "dialogs/project_info_window.h"
#include "dialogs/units_window.h"
#include "shell/shell_hooks.h"

void InstallDialogs() {
    InstallFeedWindow();
    InstallChemicalsWindow();
    InstallProjectInfoWindow();
    InstallUnitsWindow();
    InstallFlowsWindow();
}
