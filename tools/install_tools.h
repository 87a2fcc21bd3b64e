#pragma once
// Puts the graph window and the design tools into the shell's hooks.
void InstallTools();
