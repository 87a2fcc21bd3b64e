/*
 * Routes file dialogs through a replaceable service and converts the program's pipe-separated
 * filters for QFileDialog. FileDialogs() answers with the installed service or, when none is
 * installed, with one that reports every request as cancelled. QtFileDialogService builds a
 * QFileDialog from the request, converting its filter with QtFilterOf, and runs it modally. It
 * returns the chosen absolute path and the 1-based index of the chosen filter.
 */
#include "platform/qt/file_dialog_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {
class CancelAll final : public FileDialogService {
  public:
    FileDialogResult ask(const FileDialogRequest&) override { return {}; }
};
CancelAll fallback;
FileDialogService* current = nullptr;
} // namespace

FileDialogService& FileDialogs() {
    return current ? *current : fallback;
}

FileDialogService* SetFileDialogService(FileDialogService* service) {
    FileDialogService* previous = current;
    current = service;
    return previous;
}

std::string QtFilterOf(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    // Parts are taken in name/pattern pairs; a trailing name without a pattern is dropped.
    // Example: "Project Files (*.hyx)|*.hyx|All (*.*)|*.*" becomes "Project Files (*.hyx);;All
    // (*)", and a pattern "*.h;*.cpp" becomes "*.h *.cpp".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // "*.*" means every file on Windows; Qt's would want a dot in the name.
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        // Qt reads the patterns from the parentheses of the name.
        if (name.contains('(')) name = name.left(name.indexOf('(')).trimmed();
        name += " (" + patterns + ")";
        out << name;
    }
    return out.join(";;").toStdString();
}

FileDialogResult QtFileDialogService::ask(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.initialDir));
    const bool save = request.mode == FileDialogRequest::Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An Open request that allows missing files uses AnyFile, so a new name can be typed.
    dialog.setFileMode(save || !request.fileMustExist ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
    if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters =
        QString::fromStdString(QtFilterOf(request.filter)).split(";;", Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex is 1-based; a value out of range leaves Qt's own choice of filter.
        int index = request.filterIndex - 1;
        if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    }
    if (!request.defaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));

    FileDialogResult result;
    // Cancelling, or accepting with nothing selected, returns the default result with accepted
    // false.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    result.accepted = true;
    result.fileName = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath().toStdString();
    // indexOf gives -1 when the selected filter is not in the list (for example when none was
    // set), which makes 0 here; the next line raises that to 1.
    result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1) result.filterIndex = 1;
    return result;
}
