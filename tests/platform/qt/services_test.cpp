/*
 * Checks the Qt desktop and file-dialog services: which web addresses and document names turn into
 * a URL to open, that each refused or failed open raises one exclamation message box with the
 * title it was given, how filter strings are converted, that scripted dialogs answer in the order
 * queued, and that every click or key press counts as exactly one user action. Recording and
 * scripted test objects stand in for the desktop, message boxes and file dialogs.
 */
#include "platform/qt/desktop_service.h"
#include "platform/qt/file_dialog_service.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Only addresses with an https scheme, in any letter case, and a host after it are expected to
// open.
TEST(DesktopService, OnlySecureWebAddressesOpen) {
    struct Case {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://www.orvenne.example/", true},
        {"HTTPS://www.orvenne.example/products", true},
        {"http://www.orvenne.example/", false},
        {"www.orvenne.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string url = WebTargetUrl(c.address, error);
        // Both the URL and the error are checked, so each case must either give a URL with no
        // error or an error with no URL.
        EXPECT_EQ(!url.empty(), c.opens) << c.address;
        EXPECT_EQ(error.empty(), c.opens) << c.address;
    }
}

TEST(DesktopService, DocumentsOnlyInsideTheirFolderAndExisting) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    dir.mkdir("docs");
    dir.mkdir("docs/sub");
    auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    touch(dir.filePath("docs/spec sheet.pdf"));
    touch(dir.filePath("docs/sub/msds.pdf"));
    touch(dir.filePath("secret.txt"));
    // The link lies inside the docs folder but points at secret.txt outside it, so a check on its
    // name alone would pass it; the case list expects it refused.
    QFile::link(dir.filePath("secret.txt"), dir.filePath("docs/link.txt"));
    // Names are taken as relative to this folder or as absolute paths inside it, and `..` steps
    // that climb out of it are refused.
    const std::string folder = dir.filePath("docs").toStdString();

    struct Case {
        std::string name;
        bool opens;
    } cases[] = {
        {"spec sheet.pdf", true},
        {"sub/msds.pdf", true},
        {dir.filePath("docs/spec sheet.pdf").toStdString(), true},
        {"../secret.txt", false},
        {"sub/../../secret.txt", false},
        {"link.txt", false}, // a link that leaves the folder
        {dir.filePath("secret.txt").toStdString(), false},
        {"missing.pdf", false},
        {"sub", false}, // a folder is no document
        {"", false},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string url = DocumentTargetUrl(folder, c.name, error);
        EXPECT_EQ(!url.empty(), c.opens) << c.name << ": " << error;
    }
    std::string error;
    // The expected URL uses the folder's canonical path, and the space in the name is written as
    // %20.
    EXPECT_EQ(DocumentTargetUrl(folder, "spec sheet.pdf", error),
              "file://" + QDir(dir.filePath("docs")).canonicalPath().toStdString() +
                  "/spec%20sheet.pdf");
}

TEST(DesktopService, FailuresAreReported) {
    RecordingDesktop desktop;
    ScriptedMessages boxes;

    // This open succeeds without a box; each of the three failures below adds one box, which gives
    // the count of 3 checked afterwards.
    EXPECT_TRUE(OpenWebPage("https://www.orvenne.example/", "HYX Tarnvel"));
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], "https://www.orvenne.example/");

    // Refused before the desktop is asked.
    boxes.answer(MsgResult::OK);
    EXPECT_FALSE(OpenWebPage("http://www.orvenne.example/", "HYX Tarnvel"));
    // The count stays at 1 because a refused address never reaches the desktop.
    EXPECT_EQ(desktop.opened.size(), 1u);

    // The desktop fails.
    desktop.succeed = false;
    boxes.answer(MsgResult::OK);
    EXPECT_FALSE(OpenWebPage("https://www.orvenne.example/", "HYX Tarnvel"));

    boxes.answer(MsgResult::OK);
    EXPECT_FALSE(OpenDocument("/nonexistent-folder", "a.pdf", "HYX Tarnvel"));

    ASSERT_EQ(boxes.shown().size(), 3u);
    for (const MessageRequest& r : boxes.shown()) {
        EXPECT_EQ(r.title, "HYX Tarnvel");
        EXPECT_EQ(r.icon, MsgIcon::Exclamation);
    }
    // The first box quotes the refused address.
    EXPECT_NE(boxes.shown()[0].text.find("http://www.orvenne.example/"), std::string::npos);
}

TEST(FileDialogService, CommonDialogFiltersBecomeQtFilters) {
    // Each description and pattern pair becomes "description;;description"; `*.*` becomes `*`, and
    // a description without its patterns gets them added, joined by spaces.
    EXPECT_EQ(QtFilterOf("Project Files (*.hyx)|*.hyx|All Files (*.*)|*.*"),
              "Project Files (*.hyx);;All Files (*)");
    EXPECT_EQ(QtFilterOf("Water analysis|*.h2o;*.txt"), "Water analysis (*.h2o *.txt)");
    EXPECT_EQ(QtFilterOf(""), "");
}

TEST(FileDialogService, ScriptedAnswersInOrderAndFallbackCancels) {
    FileDialogRequest request;
    request.title = "Open Project";
    {
        ScriptedFileDialogs dialogs;
        dialogs.choose("/data/plant.hyx");
        dialogs.cancel();
        // The first ask takes the queued file and the second takes the queued cancel.
        FileDialogResult first = FileDialogs().ask(request);
        EXPECT_TRUE(first.accepted);
        EXPECT_EQ(first.fileName, "/data/plant.hyx");
        EXPECT_FALSE(FileDialogs().ask(request).accepted);
        ASSERT_EQ(dialogs.asked().size(), 2u);
        EXPECT_EQ(dialogs.asked()[0].title, "Open Project");
    }
    // With no service installed, every ask is cancelled; the service that was replaced is put back
    // so later tests keep it.
    FileDialogService* strict = SetFileDialogService(nullptr);
    EXPECT_FALSE(FileDialogs().ask(request).accepted) << "no service: every dialog is cancelled";
    SetFileDialogService(strict);
}

// The window system hands a press to the window, which passes it to the widget under it: one
// press, one action, whether it is a click or a key.
TEST(UserActionWatcher, OnePressIsOneAction) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    QCoreApplication::processEvents();
    // Running twice shows that each press adds exactly one action every time, not only the first.
    for (int n = 1; n <= 2; ++n) {
        const uint64_t before = CurrentUserAction();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, box->geometry().center());
        EXPECT_EQ(CurrentUserAction(), before + 1) << "click " << n;
        QTest::keyClick(window.windowHandle(), Qt::Key_A);
        EXPECT_EQ(CurrentUserAction(), before + 2) << "key " << n;
    }
    // Both key presses reached the box, so counting actions does not swallow the input.
    EXPECT_EQ(box->text(), "aa");
}
