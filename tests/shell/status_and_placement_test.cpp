// What the main window keeps of a project and of a run: the status strip names the file a save
// wrote, and the placement saved at exit is the engineer's, not the program's fit to a small
// screen.
#include "core/common/app_paths.h"
#include "platform/core/profile_file.h"
#include "tests/shell/saved_design.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>

#include <filesystem>
#include <string>

namespace {
using StatusStrip = SavedDesign;

std::string Strip(const wndMain& main) {
    return main.txtSlogan->text().toStdString() + " " + main.txtStatus->text().toStdString();
}
} // namespace

// A new project's first save names its file in the status strip, by File > Save as by Save As;
// a save cancelled in its dialog leaves the strip as it was.
TEST_F(StatusStrip, TheFirstSaveOfANewProjectNamesItsFile) {
    for (const char* command : {"menuFileSave", "menuFileSaveAs"}) {
        SCOPED_TRACE(command);
        Menu("menuFileNew");
        boxes.clear();
        ASSERT_EQ(Strip(*main), "Current file = New Project in progress");
        DesignEntry d = Brackish(command);
        d.Save = false;
        EnterDesign(d);
        ASSERT_TRUE(State.ProjectDirty);

        ScriptedFileDialogs files;
        files.cancel();
        Menu(command);
        EXPECT_EQ(Strip(*main), "Current file = New Project in progress");

        const std::string file = dir.file(std::string(command) + ".hyx");
        files.choose(file);
        Menu(command);
        EXPECT_FALSE(State.ProjectDirty);
        EXPECT_EQ(ProjectFile, file);
        EXPECT_EQ(Strip(*main), "Current file = " + file);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        boxes.clear();
    }
}
