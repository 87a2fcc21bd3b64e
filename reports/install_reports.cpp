#include "reports/install_reports.h"

#include "shell/shell_hooks.h"

void InstallReports() {}
