/*
 * Runs the install step of the dose-calculation, recovery-search and graph windows, one after
 * another.
 */
#include "tools/install_tools.h"

#include "shell/shell_hooks.h"
#include "tools/dose_calc_window.h"
#include "tools/graph_window.h"
#include "tools/optimize_window.h"

void InstallTools() {
    InstallDoseCalc();
    InstallOptimizeWindow();
    InstallGraphWindow();
}
