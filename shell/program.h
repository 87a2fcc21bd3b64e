#pragma once
// The program's identity, the texts of its terms and report disclaimer, and how it ends.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class Form;

constexpr const char* ProgramTitle = "HYX Tarnvel";
constexpr int VersionMajor = 3;
constexpr int VersionMinor = 4;
constexpr int VersionRevision = 1;

// "HYX Tarnvel v. 3.4.1": the start window's version label.
std::string VersionLabel();

// True once the About command has shown the start window as the About view.
extern bool AboutMode;
// The main window's state (0 normal, 1 minimised, 2 maximised) as its handlers last saw it.
extern int16_t MainWindowState;

// The report disclaimer: lines 1 to DisclaimerLines; line 0 stays empty.
extern std::array<std::string, 6> Disclaimer;
extern int16_t DisclaimerLines;
void InitDisclaimer();
// The terms shown by the terms dialog.
extern std::string DisclaimerText;
std::string BuildDisclaimerText();

// The folder of the program, its database and settings file (the executable's folder unless
// set, as tests do).
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

// Centres a window on the screen.
void CenterForm(Form& form);

// Unloads the main window, which writes the settings when it is loaded, and ends the program.
void ExitProgram();
// Ends the program at once: no settings are written and no window's close steps run.
void EndProgram(int exitCode = 0);
bool ProgramEnded();
// What ending does once the windows are gone (default: leave the event loop with the code).
// Tests install their own and clear the ended mark.
void SetEndHandler(std::function<void(int)> handler);
void ResetProgramEnded();
