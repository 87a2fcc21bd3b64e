/*
 * Storage for the two shared data-window flags; both start false.
 */
#include "shell/window_flags.h"

bool ChemicalsLoaded = false;
bool ChemicalsActive = false;
