#pragma once
// The common open/save file dialog behind one service: the program asks QFileDialog, tests
// install a scripted service. Texts are UTF-8.
#include <string>

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    std::string title;
    // Filter pairs as the common dialog takes them: "Project Files (*.hyx)|*.hyx|All (*.*)|*.*".
    std::string filter;
    int filterIndex = 1;    // 1-based
    std::string defaultExt; // without the dot; appended when the name has no extension
    std::string initialDir;
    std::string fileName;        // proposed name
    bool overwritePrompt = true; // Save: ask before replacing a file
    bool fileMustExist = true;   // Open: only existing files
};

struct FileDialogResult {
    bool accepted = false; // false: the user cancelled
    std::string fileName;  // full path
    int filterIndex = 1;
};

class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    virtual FileDialogResult ask(const FileDialogRequest& request) = 0;
};

// The service in force; without one installed every dialog is answered as cancelled.
FileDialogService& FileDialogs();
// Installs a service (not owned); nullptr restores the fallback. Returns the previous one.
FileDialogService* SetFileDialogService(FileDialogService* service);

// Converts a "Name|pattern|Name|pattern" filter into Qt's "Name (pattern);;..." form.
std::string QtFilterOf(const std::string& filter);

class QtFileDialogService final : public FileDialogService {
  public:
    FileDialogResult ask(const FileDialogRequest& request) override;
};
