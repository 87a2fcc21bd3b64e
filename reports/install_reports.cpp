#include "reports/install_reports.h"

#include "reports/conc_window.h"
#include "reports/print_dialog.h"
#include "reports/results_window.h"
#include "shell/shell_hooks.h"

void InstallReports() {
    InstallConcWindow();
    InstallResultsWindow();
    InstallPrintDialog();
}
