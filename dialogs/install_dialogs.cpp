#include "dialogs/install_dialogs.h"

#include "dialogs/flows_window.h"
#include "dialogs/project_info_window.h"
#include "dialogs/units_window.h"
#include "shell/shell_hooks.h"

void InstallDialogs() {
    InstallProjectInfoWindow();
    InstallUnitsWindow();
    InstallFlowsWindow();
}
