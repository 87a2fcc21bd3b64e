#pragma once
// File > New, Open, Save and Save As, the project and water-analysis file dialogs, the data of a
// new project and the closing of the data windows before a project is replaced.
#include <functional>
#include <string>

// Puts the File commands into the main window's menu hooks.
void InstallProjectCommands();

// The data windows that UnloadDataForms closes, in the order it closes them.
enum class DataForm { Feed, Conc, Flows, Chemicals, Graph, Results, DoseCalc, ProjectInfo };
constexpr int DataFormCount = 8;
// Each data window registers how it is unloaded (when loaded) and its flags cleared.
void RegisterDataForm(DataForm form, std::function<void()> unload);
void UnloadDataForms();
// Unloads one registered data window (when loaded).
void UnloadDataForm(DataForm form);

// Dialog kinds: 1 project file, 2 water-analysis file, any other plain. An empty text when
// cancelled.
std::string ShowOpenFileDialog(int kind, const std::string& title);
std::string ShowSaveFileDialog(int kind, bool overwritePrompt, const std::string& title);

struct FileDialogRequest;
// The common dialog all these commands share: the chosen name, "" when cancelled. The name it
// holds afterwards is the last one chosen through it.
std::string AskFileDialog(const FileDialogRequest& request);
const std::string& DialogFileName();

// Refused: an entry the windows held was refused on the way (told); nothing was written.
enum class SaveOutcome { Saved, Cancelled, Failed, Refused };

// The File commands. NewProject and OpenProject return false when they stopped before changing
// anything (Cancel on "Save Changes", a failed save, a refused file).
bool NewProject();
bool OpenProject();
SaveOutcome SaveProject();
SaveOutcome SaveProjectAs();

// Writes the current project to path; a failure is reported and leaves the old file whole.
bool SaveProjectFile(const std::string& path);
// Reads and checks the whole file, then makes it the current project. A file that cannot be read or
// is no project file is reported and nothing changes. Asks nothing.
bool LoadProjectFile(const std::string& path);

// The "Save Changes" question of New and Open when the project has changed: false when the command
// must stop (Cancel, or Yes and the save failed). Yes with a cancelled save dialog goes on.
bool AskSaveChanges();
