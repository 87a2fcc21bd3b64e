#include "tools/install_tools.h"

#include "shell/shell_hooks.h"

void InstallTools() {}
