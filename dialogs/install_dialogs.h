#pragma once
// Puts the input windows into the shell's hooks (menu commands, start-up and New steps).
void InstallDialogs();
