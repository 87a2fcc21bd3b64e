// HYX Tarnvel: the start window is the program's first and only entry.
#include "core/water/units.h"
#include "dialogs/install_dialogs.h"
#include "platform/qt/file_dialog_service.h"
#include "platform/qt/form.h"
#include "platform/qt/qt_message_service.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/splash_window.h"
#include "reports/install_reports.h"
#include "tools/install_tools.h"

#include <QApplication>
#include <QLocale>

namespace {
// A separator of the system locale as one character, or the fallback when it is not one.
char SeparatorChar(const QString& text, char fallback) {
    if (text.size() == 1 && text[0].unicode() < 0x80) return static_cast<char>(text[0].unicode());
    return fallback;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("HYX Tarnvel");
    // The program ends through its own exit path, not when a window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);

    const QLocale locale = QLocale::system();
    const char decimal = SeparatorChar(locale.decimalPoint(), '.');
    SetLocaleSeparators(decimal,
                        SeparatorChar(locale.groupSeparator(), decimal == ',' ? '.' : ','));

    QtMessageService messages;
    SetMessageService(&messages);
    UserActionWatcher userActions;
    app.installEventFilter(&userActions);
    QtFileDialogService fileDialogs;
    SetFileDialogService(&fileDialogs);

    ProgramViews views;
    SetDesignViews(&views);
    InstallProjectCommands();
    InstallDialogs();
    InstallReports();
    InstallTools();
    forms::Get<wndSplash>().showForm();
    const int code = app.exec();
    SetDesignViews(nullptr);
    SetFileDialogService(nullptr);
    SetMessageService(nullptr);
    return code;
}
