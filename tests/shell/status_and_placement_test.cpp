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

namespace {
class MainWindowPlacement : public ShellTest {
  protected:
    // Runs this test again as one start of the program on a screen of the given size with the
    // settings file given, ended by File > Exit, which writes the file. Returns the main
    // window's frame and the size inside it as "x y width height, width height", or why the
    // run failed.
    static std::string StartOnAScreen(const std::string& settings, int width, int height) {
        const std::string config = std::string(HYX_TEST_BUILD) + "/tmp/placement_screen.json";
        WriteBytes(config, "{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": " +
                               std::to_string(width) + ", \"height\": " + std::to_string(height) +
                               ", \"logicalDpiX\": 96, \"logicalDpiY\": 96}]}");
        const std::string placement = settings + ".placement";
        std::filesystem::remove(placement);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + config));
        env.insert("HYX_PLACEMENT_SETTINGS", QString::fromStdString(settings));
        for (const char* shard :
             {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
            env.remove(shard);
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=MainWindowPlacement.*"});
        if (!run.waitForFinished(60000)) return "the start did not end";
        const std::string output = run.readAll().toStdString();
        if (run.exitCode() != 0 || output.find("[  PASSED  ] 1 test") == std::string::npos ||
            !std::filesystem::exists(placement))
            return output;
        return ReadBytes(placement);
    }

    static std::string Placement(const wndMain& main) {
        const QRect f = main.frameGeometry();
        return std::to_string(f.x()) + " " + std::to_string(f.y()) + " " +
               std::to_string(f.width()) + " " + std::to_string(f.height()) + ", " +
               std::to_string(main.width()) + " " + std::to_string(main.height());
    }
};
} // namespace

// One run on an 800 x 600 screen fits the main window with its frame to that screen. The start
// after it, on a large screen, opens the main window as the start before it did there: whether
// the engineer had saved a placement or the program placed the window itself.
TEST_F(MainWindowPlacement, ARunOnASmallScreenKeepsTheEngineersPlacement) {
    if (qEnvironmentVariableIsSet("HYX_PLACEMENT_SETTINGS")) {
        const std::string settings = qEnvironmentVariable("HYX_PLACEMENT_SETTINGS").toStdString();
        WriteBytes(settingsFile(), ReadBytes(settings));
        wndMain& main = StartProgram();
        Flush();
        ASSERT_NE(main.frameGeometry(), main.geometry()) << "the window has a frame";
        const std::string placement = Placement(main);
        main.menuItem("menuFileExit")->trigger();
        ASSERT_TRUE(ProgramEnded());
        WriteBytes(settings, ReadBytes(settingsFile()));
        WriteBytes(settings + ".placement", placement);
        return;
    }
    const struct {
        const char* Name;
        std::string Placement; // the MAIN keys the engineer's last run saved
    } cases[] = {
        {"placed by the program", ""},
        {"placed by the engineer",
         "State=0\r\nHeight=10500\r\nWidth=13500\r\nTop=600\r\nLeft=900\r\n"},
    };
    // Each start runs in a test folder of the same name as this one's: the settings file the
    // starts share lies beside it.
    const std::string settings = std::string(HYX_TEST_BUILD) + "/tmp/placement_" +
                                 std::to_string(QCoreApplication::applicationPid()) + ".ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(settings, iniBytes + c.Placement);
        const std::string before = StartOnAScreen(settings, 1600, 1200);
        const std::string small = StartOnAScreen(settings, 800, 600);
        // Fitted: the frame takes the whole screen.
        EXPECT_EQ(small.substr(0, small.find(',')), "0 0 800 600") << small;
        EXPECT_EQ(StartOnAScreen(settings, 1600, 1200), before);
    }
    std::filesystem::remove(settings);
    std::filesystem::remove(settings + ".placement");
}
