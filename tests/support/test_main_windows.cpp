#include "platform/qt/desktop_service.h"
#include "platform/qt/file_dialog_service.h"
#include "platform/qt/qt_message_service.h"
#include "tests/support/strict_messages.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

namespace {
QtMessageHandler previousHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The offscreen platform warns about this on every top-level window; it means nothing here.
    if (message.contains(QLatin1String("This plugin does not support propagateSizeHints()")) ||
        message.contains(QLatin1String("This plugin does not support raise()")))
        return;
    if (previousHandler) previousHandler(type, context, message);
}

// Installed for the whole run: an unscripted file dialog fails the test, and nothing reaches
// the real desktop.
class StrictFileDialogs final : public FileDialogService {
  public:
    FileDialogResult ask(const FileDialogRequest& r) override {
        ADD_FAILURE() << "file dialog outside a scripted test: " << r.title;
        return {};
    }
};
// Each test starts with a user action of its own, as the program starts with none behind it.
class FreshUserAction final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { NewUserAction(); }
};
class NoDesktop final : public DesktopService {
  public:
    bool openUrl(const std::string& url) override {
        ADD_FAILURE() << "desktop asked to open " << url << " outside a scripted test";
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshUserAction);
    StrictMessages strict;
    SetMessageService(&strict);
    // Keys and clicks sent to the widgets are the engineer's actions, as in the program.
    UserActionWatcher userActions;
    app.installEventFilter(&userActions);
    StrictFileDialogs strictDialogs;
    SetFileDialogService(&strictDialogs);
    NoDesktop noDesktop;
    SetDesktopService(&noDesktop);
    return RUN_ALL_TESTS();
}
