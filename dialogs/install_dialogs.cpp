#include "dialogs/install_dialogs.h"

#include "shell/shell_hooks.h"

void InstallDialogs() {}
