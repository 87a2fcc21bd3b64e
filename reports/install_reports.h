#pragma once
// Puts the results and report windows into the shell's hooks.
void InstallReports();
