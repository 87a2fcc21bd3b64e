#include "shell/project_commands.h"

#include "core/common/app_paths.h"
#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/files/new_project.h"
#include "core/files/project_file.h"
#include "core/files/stored_texts.h"
#include "core/water/streams.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"
#include "platform/core/whole_file.h"
#include "platform/qt/file_dialog_service.h"
#include "platform/qt/form.h"
#include "shell/init_program.h"
#include "shell/main_window.h"
#include "shell/shell_hooks.h"

#include <QLabel>

#include <algorithm>
#include <array>
#include <ctime>

namespace {
const char* const kTitle = "HYX Dose System Information";
const char* const kSlogan = "Current file =";

std::array<std::function<void()>, DataFormCount>& DataFormUnloaders() {
    static std::array<std::function<void()>, DataFormCount> unloaders;
    return unloaders;
}

// The status strip of the main window (there is nothing to write before it is loaded).
void SetStatusStrip(const std::string& slogan, const std::string& status) {
    if (wndMain* main = forms::Find<wndMain>()) {
        main->txtSlogan->setText(QString::fromStdString(slogan));
        main->txtStatus->setText(QString::fromStdString(status));
    }
}

void Report(const std::string& text) {
    ShowBox(kTitle, text, MsgButtons::OK, MsgIcon::Exclamation);
}

double Now() {
    return DateFromTime(static_cast<int64_t>(std::time(nullptr)));
}

FileDialogRequest DialogRequest(int kind, const std::string& title) {
    FileDialogRequest r;
    r.title = title;
    if (kind == 1) {
        r.filter = "Tarnvel Files (*.hyx)|*.hyx|All Files (*.*)|*.*";
        r.defaultExt = "hyx";
        r.fileName = ProjectFile.size() >= 2 ? ProjectFile : "*.hyx";
    } else if (kind == 2) {
        r.filter = "Water Files (*.h2o)|*.h2o|All Files (*.*)|*.*";
        r.defaultExt = "h2o";
        r.fileName = WaterFile.size() >= 2 ? WaterFile : "*.h2o";
    }
    return r;
}

std::string& HeldFileName() {
    static std::string name;
    return name;
}

// The reset part of New, after the question.
void ResetToNewProject() {
    WaitCursor wait;
    SetStatusStrip(kSlogan, "New Project in progress");
    ProjectDate = Now();
    ResetProjectData(Projects[0]);
    ClearDesignFlags();
    State.ProjectDirty = true;
    ForgetSavedRecord();

    NewProjectData();
    RunHook(Hooks().NewProjectSetup); // the feed window's seawater box
    State.SeawaterFlag = false;

    State.LoadingProject = true;
    RecalcAll(RecalcCaller::Main);
    State.LoadingProject = false;
    State.ProjectDirty = false;
}

// A saved product index against today's list: beyond the list it falls back to none; a product of
// that index under another name stays selected. Either way the user is told.
std::string CheckProductIndex(ProjectData& p) {
    std::string notice;
    const int index = std::clamp<int>(p.ProductIndex, 0, ProductSlots - 1);
    const std::string saved = TrimRight(p.ProductSnapshot[index].Name);
    const int today = std::min<int>(ProductWorkCount, static_cast<int>(ProductWorkList.size()) - 1);
    if (index > today) {
        notice = "The product list has changed since this project was saved: its "
                 "product \"" +
                 saved + "\" is no longer in the list, so no product is selected.";
        p.ProductIndex = 0;
    } else if (index > 0 && !SameStoredText(TrimRight(ProductWorkList[index].Name), saved)) {
        notice = "The product list has changed since this project was saved: its "
                 "product \"" +
                 saved + "\" is now \"" + TrimRight(ProductWorkList[index].Name) +
                 "\". Please check the product selection.";
    }
    if (p.ProductIndex2 > today) p.ProductIndex2 = 0;
    return notice;
}
} // namespace

void InstallProjectCommands() {
    ShellHooks& hooks = Hooks();
    hooks.NewProject = [] { NewProject(); };
    hooks.OpenProject = [] { OpenProject(); };
    hooks.SaveProject = [] { SaveProject(); };
    hooks.SaveProjectAs = [] { return SaveProjectAs() == SaveOutcome::Saved; };
}

void RegisterDataForm(DataForm form, std::function<void()> unload) {
    DataFormUnloaders()[static_cast<size_t>(form)] = std::move(unload);
}

void UnloadDataForms() {
    for (const auto& unload : DataFormUnloaders())
        RunHook(unload);
}

void UnloadDataForm(DataForm form) {
    RunHook(DataFormUnloaders()[static_cast<size_t>(form)]);
}

std::string ShowOpenFileDialog(int kind, const std::string& title) {
    FileDialogRequest r = DialogRequest(kind, title);
    r.mode = FileDialogRequest::Mode::Open;
    return AskFileDialog(r);
}

std::string ShowSaveFileDialog(int kind, bool overwritePrompt, const std::string& title) {
    FileDialogRequest r = DialogRequest(kind, title);
    r.mode = FileDialogRequest::Mode::Save;
    r.overwritePrompt = overwritePrompt;
    r.fileMustExist = false;
    return AskFileDialog(r);
}

std::string AskFileDialog(const FileDialogRequest& request) {
    FileDialogResult result = FileDialogs().ask(request);
    if (!result.accepted) return std::string();
    HeldFileName() = result.fileName;
    return result.fileName;
}

const std::string& DialogFileName() {
    return HeldFileName();
}

bool AskSaveChanges() {
    // A typed entry is taken as leaving its box takes it; one refused stops the command there.
    // The question covers what the windows hold and have not applied, as Save would save it, but
    // applies nothing: Yes saves it, No drops it with the project, Cancel keeps it typed.
    if (!TakeEntriesBeforeLeaving()) return false;
    if (!State.ProjectDirty && !EntriesWaiting()) return true;
    const int16_t answer = ShowMessage(20);
    if (answer == static_cast<int16_t>(MsgResult::Cancel)) return false;
    if (answer == static_cast<int16_t>(MsgResult::Yes)) {
        // A failed or refused save must not be followed by dropping the project it did not save.
        const SaveOutcome saved = SaveProjectAs();
        if (saved == SaveOutcome::Failed || saved == SaveOutcome::Refused) return false;
    }
    return true;
}

bool NewProject() {
    if (!AskSaveChanges()) return false;
    ResetToNewProject();
    return true;
}

bool OpenProject() {
    if (!AskSaveChanges()) return false;
    const std::string path = ShowOpenFileDialog(1, "Tarnvel - Open File");
    if (path.empty()) return false;
    return LoadProjectFile(path);
}

namespace {
// Save and Save As once the file is named (path "" when the dialog was cancelled). What the
// windows show and have not applied is saved with the design, never beside it; it is applied
// only now that the save goes ahead. The status strip names the file either way.
SaveOutcome SaveNamed(const std::string& path) {
    if (path.empty()) return SaveOutcome::Cancelled;
    if (!ApplyPendingEntries()) return SaveOutcome::Refused;
    if (!SaveProjectFile(path)) return SaveOutcome::Failed;
    ProjectFile = path;
    SetStatusStrip(kSlogan, ProjectFile);
    State.ProjectDirty = false;
    RememberSavedRecord();
    return SaveOutcome::Saved;
}
} // namespace

SaveOutcome SaveProject() {
    const std::string path = ProjectFile.empty()
                                 ? ShowSaveFileDialog(1, false, "Enter Project File Name to Save")
                                 : ProjectFile;
    return SaveNamed(path);
}

SaveOutcome SaveProjectAs() {
    return SaveNamed(ShowSaveFileDialog(1, true, "Enter Project File Name to SAVE"));
}

bool SaveProjectFile(const std::string& path) {
    const double date = Now();
    ProjectData& p = Projects[0];
    const int16_t count = TakeProductSnapshot(p);
    const ProjectFileHeader header{ProgramVersionNumber(ProgramVersion), date, count};
    const std::string bytes = EncodeProjectFile(header, p, State.SeawaterFlag);
    // A file the program would refuse to open must not replace the one on disk.
    {
        ProjectFileContents check;
        if (std::string why = DecodeProjectFile(bytes, check); !why.empty()) {
            Report("The project could not be saved to " + path +
                   ": the file would be refused when opened again (" + why +
                   "). The file was not changed and the project is still unsaved.");
            return false;
        }
    }
    const std::string why = ReplaceFileContents(path, bytes);
    if (!why.empty()) {
        Report("The project could not be saved to " + path + ": " + why +
               ". The file was not changed and the project is still unsaved.");
        return false;
    }
    ProjectDate = date;
    std::vector<std::string> texts = {
        p.ProjectName, p.ClientName,       p.PlantLocation,           p.PreparedBy,
        p.Comments,    p.FeedAnalysisName, TrimRight(p.Membrane.Name)};
    for (const StreamInfo& s : p.StreamCopy)
        texts.push_back(TrimRight(s.Name));
    for (int i = 1; i <= count; ++i)
        texts.push_back(TrimRight(p.ProductSnapshot[i].Name));
    TellTextsNotStoredExactly(texts, path);
    return true;
}

bool LoadProjectFile(const std::string& path) {
    std::string bytes;
    if (std::string why = ReadWholeFile(path, bytes, MaxProjectFileBytes); !why.empty()) {
        Report("The project file " + path + " could not be read: " + why +
               ". The current project is unchanged.");
        return false;
    }
    ProjectFileContents contents;
    if (std::string why = DecodeProjectFile(bytes, contents); !why.empty()) {
        Report("The file " + path + " is not a project file or is damaged (" + why +
               "). The current project is unchanged.");
        return false;
    }

    // The file is whole and sound: from here on it replaces the current project.
    UnloadDataForms();
    ResetToNewProject();
    Projects[1] = std::move(contents.Project);
    ProjectDate = contents.Header.ProjectDate;
    if (contents.SeawaterFlagRead)
        State.SeawaterFlag = contents.SeawaterFlag;
    else
        ShowBox("", "62 Input past end of file", MsgButtons::OK, MsgIcon::None);

    State.LoadingProject = true;
    RunHook(Hooks().ShowProjectInfo);
    DoEvents();
    State.LoadingProject = false;

    std::string productNotice;
    {
        WaitCursor wait;
        SetStatusStrip(kSlogan, "Loading new file.....");
        ProjectData& loaded = Projects[1];
        productNotice = CheckProductIndex(loaded);
        Projects[0] = Projects[1];
        ProjectFile = path;
    }
    SetStatusStrip(kSlogan, ProjectFile);

    RestoreStreamsAndFlows(Projects[0]);
    GraphsAllDrawn = false;
    State.DayTankValid = false;
    State.FlowsDefined = false;
    State.ChemApplied = false;
    RememberSavedRecord();
    RunHook(Hooks().ShowFeed);
    if (!productNotice.empty()) Report(productNotice);
    return true;
}
