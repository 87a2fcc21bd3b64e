/*
 * Tests the project commands (New, Open, Save, Save As) end to end: real files in a per-process
 * folder, with scripted message boxes and file dialogs standing in for the engineer. The fixture
 * starts the main window from a copy of the program folder, installs a product list of its own and
 * resets the project, so each test begins from a clean, unchanged project. Tests queue answers and
 * file choices before each command, then check the record, the state flags, the window's strip and
 * the exact bytes on disk. Record compares whole projects through the encoder, so any field that
 * changes shows up as a difference.
 */
#include "shell/project_commands.h"

#include "core/common/app_paths.h"
#include "core/water/chemicals.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "platform/core/fixed_text.h"
#include "core/files/new_project.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/files/project_file.h"
#include "core/water/units.h"
#include "platform/core/whole_file.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/shell_hooks.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Replaces the product list. Slot 0 copies the first named product when there is one, and
// ProductCount counts only the named products, so {"HYX 100"} gives two entries and a count of 1.
void UseProducts(std::initializer_list<const char*> names) {
    Products.assign(1, ProductInfo{});
    for (const char* name : names) {
        ProductInfo p;
        p.ChemName = name;
        p.SpecificGravity = 1.2;
        p.MaxCaSO4 = 3.0;
        Products.push_back(p);
    }
    // With no names the list is a single default slot and this copy is skipped.
    if (Products.size() > 1) Products[0] = Products[1];
    ProductCount = static_cast<int16_t>(names.size());
    // The work list is rebuilt after the count is set, because it is derived from Products and
    // ProductCount.
    BuildProductWorkList();
}

// Reads a whole file as raw bytes; ReadWholeFile returns an empty string on success, so any error
// text fails the calling test and names the path.
std::string Bytes(const fs::path& p) {
    std::string b;
    EXPECT_EQ(ReadWholeFile(p.string(), b, MaxProjectFileBytes), "") << p;
    return b;
}

// The record as the file would hold it, for comparing whole projects.
std::string Record(const ProjectData& p) {
    // The default header and the current seawater flag are used, so two records differ only where
    // the project data or the flag differ.
    return EncodeProjectFile(ProjectFileHeader{}, p, State.SeawaterFlag);
}

class ProjectCommands : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel test runs from sharing or deleting each other's folder.
        dir = fs::path(HYX_TEST_BUILD) / ("project_commands_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The main window, started from a copy of the program folder so that nothing it writes
        // lands in the build; then a product list of our own.
        const fs::path program = dir / "program";
        fs::create_directories(program);
        const fs::path bin = fs::path(HYX_TEST_BUILD).parent_path() / "bin";
        // Only these two files are copied; the main window needs them, and copying them keeps its
        // writes out of the build folder.
        for (const char* f : {"HYX.MDB", "HYXTarnvel.ini"})
            fs::copy_file(bin / f, program / f, fs::copy_options::overwrite_existing);
        SetProgramFolder(program.string());
        forms::Get<wndMain>();
        UseProducts({"HYX 100", "HYX 200", "HYX 300"});
        ResetProjectData(Projects[0]);
        NewProjectData();
        // The saved header begins with this version, which the byte check in the first test reads
        // back.
        ProgramVersion = "3.4.0";
        // The setup itself marks the project changed, so the mark is cleared and a test's first
        // command asks no "Save Changes" question.
        State.ProjectDirty = false;
    }
    void TearDown() override {
        // Hooks set by a test, such as NewProjectSetup, would otherwise stay in force for the
        // following tests.
        Hooks() = ShellHooks{};
        forms::DestroyAll();
        ProjectFile.clear();
        fs::remove_all(dir);
    }

    // The main window's slogan and status joined by a blank, or empty when no main window exists;
    // the tests compare it with "Current file = ..." texts.
    std::string Strip() {
        wndMain* main = forms::Find<wndMain>();
        if (!main) return "";
        return main->txtSlogan->text().toStdString() + " " + main->txtStatus->text().toStdString();
    }

    // A project with something in every kind of field.
    void FillProject() {
        ProjectData& p = Projects[0];
        // UTF-8 "é", which the file stores as a single byte.
        p.ProjectName = "Caf\xC3\xA9 plant";
        p.ClientName = "Orvenne";
        // Holds ten characters, with a CR LF inside, so line breaks must survive the round trip.
        p.Comments = "two\r\nlines";
        p.FeedAnalysisName = "Well 3";
        p.ProductIndex = 2;
        p.FeedDose = 3.5;
        p.AcidChoice = {false, true, false, false, false, false, false};
        p.StreamCopy[0].IonConc[IonCa] = 80;
        // Set together with the dirty mark, so loads must restore the flag and refusals must leave
        // it set.
        State.SeawaterFlag = true;
        State.ProjectDirty = true;
    }

    // Queues the path for the next file dialog, then runs Save As and expects it to succeed.
    fs::path SaveAs(const std::string& name) {
        const fs::path path = dir / name;
        dialogs.choose(path.string());
        EXPECT_EQ(SaveProjectAs(), SaveOutcome::Saved);
        return path;
    }

    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    fs::path dir;
};

} // namespace

TEST_F(ProjectCommands, SaveOpenSaveGivesTheSameBytesApartFromTheDate) {
    FillProject();
    const fs::path first = SaveAs("first.hyx");
    EXPECT_EQ(ProjectFile, first.string());
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_EQ(Strip(), "Current file = " + first.string());
    const std::string before = Record(Projects[0]);

    // "é" is one byte on disk.
    const std::string b1 = Bytes(first);
    // The name starts at byte 20; the two bytes before it are its length prefix, ten here, low
    // byte first.
    EXPECT_EQ(b1.substr(18, 2), std::string("\x0A\x00", 2));
    EXPECT_EQ(b1.substr(20, 10), "Caf\xE9 plant");
    EXPECT_EQ(b1.substr(0, 8), std::string("\x33\x33\x33\x33\x33\x33\x0B\x40", 8)); // 3.4

    ASSERT_TRUE(NewProject());
    EXPECT_EQ(Projects[0].ProjectName, "");
    EXPECT_EQ(ProjectFile, "");
    EXPECT_EQ(Strip(), "Current file = New Project in progress");

    dialogs.choose(first.string());
    ASSERT_TRUE(OpenProject());
    EXPECT_EQ(Projects[0].ProjectName, "Caf\xC3\xA9 plant");
    EXPECT_EQ(Record(Projects[0]), before);
    EXPECT_TRUE(State.SeawaterFlag);
    EXPECT_FALSE(State.FeedApplied);
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_EQ(Streams[0].IonConc[IonCa], 80);
    EXPECT_EQ(Flows.FeedFlow, Projects[0].FeedFlow);
    EXPECT_EQ(ProjectFile, first.string());
    EXPECT_EQ(Strip(), "Current file = " + first.string());

    // Bytes 8 to 15 are the only ones allowed to differ between the two saves, the date going by
    // the test's name.
    const std::string b2 = Bytes(SaveAs("second.hyx"));
    ASSERT_EQ(b2.size(), b1.size());
    EXPECT_EQ(b2.substr(0, 8), b1.substr(0, 8));
    EXPECT_EQ(b2.substr(16), b1.substr(16));
    EXPECT_TRUE(messages.shown().empty());
}

// File > New on a saved project whose run left every kind of state behind: deg F and m3/hr
// selected, a loaded feed, flags set, other file names.
TEST_F(ProjectCommands, NewProjectStartsFromTheDefaultFeedAndClearedFlags) {
    // Restores the global units when the test ends, even after a failed ASSERT, so later tests see
    // the units they expect.
    struct KeepUnits {
        int16_t temperature = TemperatureUnit, flow = FlowUnit;
        ~KeepUnits() {
            TemperatureUnit = temperature;
            FlowUnit = flow;
        }
    } keepUnits;
    TemperatureUnit = 0; // deg F
    FlowUnit = 13;       // m3/hr
    FillProject();
    // The project counts as saved, so New must not ask "Save Changes" despite everything set
    // below.
    State.ProjectDirty = false;
    ProjectFile = (dir / "old.hyx").string();
    WaterFile = (dir / "old.h2o").string();
    FeedTemperature = 31;
    DefaultConcLSI = 1.2;
    Streams[0].IonConc[IonCa] = 120;
    Streams[0].pH = 8.1;
    Ions[IonNa].Rejection = 0.5;
    Projects[0].IonRejection.fill(0.5);
    ProductOK = true;
    State.FeedApplied = State.FeedEntered = State.FlowsDefined = State.ChemApplied = true;
    State.DayTankValid = State.GraphSweepActive = true;
    GraphDrawn = {true, true, true};
    // Counts calls to the hook that New uses to clear the seawater selection.
    int seawaterBoxCleared = 0;
    Hooks().NewProjectSetup = [&] { ++seawaterBoxCleared; };

    ASSERT_TRUE(NewProject());
    EXPECT_TRUE(messages.shown().empty()); // nothing changed since the save: no question

    // The default feed analysis at the default flow, in the record and (restored from it) in
    // the streams.
    for (const StreamInfo* feed : {&Projects[0].StreamCopy[0], &Streams[0]}) {
        EXPECT_EQ(feed->Name, PadFixed("Custom File", 30));
        EXPECT_EQ(feed->pH, 7.0);
        EXPECT_EQ(feed->Temperature, 25.0);
        EXPECT_EQ(feed->SDI, 4.0);
        EXPECT_EQ(feed->SS, 1.0);
        // 10 m3/hr expressed per second: 10 / 3600.
        EXPECT_DOUBLE_EQ(feed->Flow, 10.0 / 3600);
        EXPECT_EQ(feed->IonConc, IonArray{});
    }
    EXPECT_EQ(FeedTemperature, 25.0);
    // The membrane's own rejections, none of the project before.
    EXPECT_EQ(Projects[0].IonRejection[IonNa], 0.9925);
    EXPECT_EQ(Projects[0].IonRejection[IonCl], 0.9925);
    EXPECT_EQ(Projects[0].IonRejection[IonCa], 0.9977);
    EXPECT_EQ(Projects[0].NominalRejection, 0.9925);
    EXPECT_EQ(Ions[IonNa].Rejection, 0.9925);
    EXPECT_EQ(DefaultConcLSI, 2.0);
    EXPECT_EQ(Projects[0].UnitTemperature, 0);
    EXPECT_EQ(Projects[0].ProjectName, "");
    EXPECT_EQ(Projects[0].ProductIndex, 0);
    EXPECT_DOUBLE_EQ(Flows.FeedFlow, 10.0 / 3600); // 10 m3/hr
    // 7.5 m3/hr of permeate out of 10 m3/hr of feed, a recovery of 75 %.
    EXPECT_DOUBLE_EQ(Flows.PermFlow, 7.5 / 3600);

    EXPECT_EQ(ProjectFile, "");
    EXPECT_EQ(WaterFile, "");
    EXPECT_EQ(seawaterBoxCleared, 1);
    EXPECT_FALSE(State.SeawaterFlag);
    EXPECT_FALSE(ProductOK);
    for (bool flag :
         {State.FeedApplied, State.FeedEntered, State.FlowsDefined, State.ChemApplied,
          State.DayTankValid, State.GraphSweepActive, State.LoadingProject, State.ProjectDirty})
        EXPECT_FALSE(flag);
    EXPECT_EQ(GraphDrawn, (std::array<bool, 3>{false, false, false}));
    // 1/1440 of a day is one minute, so the new date must be within a minute of now.
    EXPECT_NEAR(ProjectDate, DateFromTime(std::time(nullptr)), 1.0 / 1440);
    EXPECT_EQ(Strip(), "Current file = New Project in progress");
}

TEST_F(ProjectCommands, FileDialogsOfTheProjectCommands) {
    // Each cancel answers the next file dialog, in the order the commands ask.
    dialogs.cancel();
    EXPECT_EQ(OpenProject(), false);
    dialogs.cancel();
    // Save with no current file name goes to the save dialog; cancelling it is reported as
    // Cancelled.
    EXPECT_EQ(SaveProject(), SaveOutcome::Cancelled);
    ProjectFile = "/somewhere/p.hyx";
    dialogs.cancel();
    EXPECT_EQ(SaveProjectAs(), SaveOutcome::Cancelled);
    EXPECT_EQ(ProjectFile, "/somewhere/p.hyx"); // Cancel keeps the current name
    WaterFile = "w";                            // shorter than two characters: no name
    dialogs.cancel();
    // The water dialog proposes "*.h2o" because "w" is too short to count as a name.
    EXPECT_EQ(ShowOpenFileDialog(2, "Open Water"), "");
    WaterFile.clear();

    const auto& a = dialogs.asked();
    // One request per command: Open, Save, Save As and the water dialog.
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].title, "Tarnvel - Open File");
    EXPECT_EQ(a[0].mode, FileDialogRequest::Mode::Open);
    EXPECT_EQ(a[0].filter, "Tarnvel Files (*.hyx)|*.hyx|All Files (*.*)|*.*");
    EXPECT_EQ(a[0].defaultExt, "hyx");
    EXPECT_EQ(a[0].fileName, "*.hyx");
    EXPECT_EQ(a[1].title, "Enter Project File Name to Save");
    EXPECT_EQ(a[1].mode, FileDialogRequest::Mode::Save);
    // The plain Save dialog does not prompt before overwriting, while Save As does and proposes
    // the current file.
    EXPECT_FALSE(a[1].overwritePrompt);
    EXPECT_EQ(a[2].title, "Enter Project File Name to SAVE");
    EXPECT_TRUE(a[2].overwritePrompt);
    EXPECT_EQ(a[2].fileName, "/somewhere/p.hyx");
    EXPECT_EQ(a[3].filter, "Water Files (*.h2o)|*.h2o|All Files (*.*)|*.*");
    EXPECT_EQ(a[3].defaultExt, "h2o");
    EXPECT_EQ(a[3].fileName, "*.h2o");
}

TEST_F(ProjectCommands, ChangedProjectAsksOnceAndCancelLeavesEverything) {
    FillProject();
    const std::string before = Record(Projects[0]);

    // Cancel on the "Save Changes" question stops New and Open before they touch the project.
    messages.answer(MsgResult::Cancel);
    EXPECT_FALSE(NewProject());
    messages.answer(MsgResult::Cancel);
    EXPECT_FALSE(OpenProject());
    EXPECT_EQ(Record(Projects[0]), before);
    EXPECT_TRUE(State.ProjectDirty);

    // No: one question, then the open dialog and the load.
    const fs::path saved = SaveAs("p.hyx");
    // Marked changed again after the save, so Open asks exactly once more.
    State.ProjectDirty = true;
    messages.clear();
    messages.answer(MsgResult::No);
    dialogs.choose(saved.string());
    EXPECT_TRUE(OpenProject());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Save Changes");
    EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::YesNoCancel);

    // Yes runs Save As; New goes on after a cancelled save dialog.
    State.ProjectDirty = true;
    messages.answer(MsgResult::Yes);
    dialogs.cancel();
    EXPECT_TRUE(NewProject());
    // The dirty mark is cleared by the new project itself, not by a save.
    EXPECT_FALSE(State.ProjectDirty);
}

TEST_F(ProjectCommands, DamagedFilesAreRefusedAndTheProjectStaysAsItWas) {
    FillProject();
    const std::string good = Bytes(SaveAs("good.hyx"));
    ProjectFile = (dir / "current.hyx").string();
    State.ProjectDirty = true;
    const std::string before = Record(Projects[0]);
    const StreamInfo feedBefore = Streams[0];

    // Writes the given bytes to a file of that name in the test folder and returns its path.
    auto variant = [&](const std::string& name, std::string bytes) {
        const fs::path p = dir / name;
        EXPECT_EQ(ReplaceFileContents(p.string(), bytes), "");
        return p;
    };
    // Copies the good file and flips the given bits of one byte.
    auto flip = [&](size_t at, uint8_t mask) {
        std::string b = good;
        b.at(at) = static_cast<char>(b.at(at) ^ mask);
        return b;
    };
    // End of the text block: an 18-byte header, then five texts, each behind a two-byte length,
    // holding 10, 7, 0, 0 and 10 bytes.
    const size_t textsEnd = 18 + 5 * 2 + 10 + 7 + 0 + 0 + 10;
    fs::create_directories(dir / "folder.hyx");
    // Each case breaks the file differently: empty, a text file, cuts inside the header, a text,
    // the units, the product snapshot, the streams or the seawater flag, flipped bits in a length,
    // a unit or the membrane, a missing file and a folder.
    const fs::path cases[] = {
        variant("empty.hyx", ""),
        variant("text.hyx", "[STREAM]\r\nName=Well 3\r\npH=7.2\r\n"),
        variant("header.hyx", good.substr(0, 12)),
        variant("in-a-text.hyx", good.substr(0, 24)),
        variant("in-units.hyx", good.substr(0, textsEnd + 3)),
        variant("in-snapshot.hyx", good.substr(0, textsEnd + 290 + 700)),
        variant("in-streams.hyx", good.substr(0, good.size() - 500)),
        variant("in-seawater.hyx", good.substr(0, good.size() - 1)),
        variant("name-length.hyx", flip(19, 0x40)),
        variant("comment-length.hyx", flip(18 + 2 + 10 + 2 + 7 + 2 + 2 + 1, 0x7F)),
        variant("membrane.hyx", flip(textsEnd + 72, 0x10)),
        variant("flow-unit.hyx", flip(textsEnd + 2, 0x20)),
        dir / "missing.hyx",
        dir / "folder.hyx",
    };
    for (const fs::path& path : cases) {
        SCOPED_TRACE(path.filename().string());
        messages.clear();
        // The project is marked changed, so Open asks first; the second answer closes the refusal.
        messages.answer(MsgResult::No); // "Save Changes"
        messages.answer(MsgResult::OK); // the refusal
        dialogs.choose(path.string());
        EXPECT_FALSE(OpenProject());
        ASSERT_EQ(messages.shown().size(), 2u);
        // The refusal names the file and says the project is unchanged.
        EXPECT_NE(messages.shown()[1].text.find(path.string()), std::string::npos);
        EXPECT_NE(messages.shown()[1].text.find("unchanged"), std::string::npos);
        EXPECT_EQ(Record(Projects[0]), before);
        EXPECT_EQ(Streams[0].IonConc, feedBefore.IonConc);
        EXPECT_EQ(ProjectFile, (dir / "current.hyx").string());
        EXPECT_TRUE(State.ProjectDirty);
        // The seawater flag from FillProject is still set, so nothing of the bad file was applied.
        EXPECT_TRUE(State.SeawaterFlag);
    }
}

TEST_F(ProjectCommands, FileEndingBeforeTheSeawaterFlagLoadsWithAMessage) {
    FillProject();
    const std::string good = Bytes(SaveAs("good.hyx"));
    const fs::path cut = dir / "cut.hyx";
    // Cut by two bytes, the file ends exactly before the seawater flag; cut by one, as in the
    // previous test, it ends inside the flag and is refused.
    ASSERT_EQ(ReplaceFileContents(cut.string(), good.substr(0, good.size() - 2)), "");
    State.ProjectDirty = false;
    messages.answer(MsgResult::OK);
    dialogs.choose(cut.string());
    EXPECT_TRUE(OpenProject());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "");
    // The load goes ahead with this message, and the missing flag reads as false.
    EXPECT_EQ(messages.shown()[0].text, "62 Input past end of file");
    EXPECT_FALSE(State.SeawaterFlag);
    EXPECT_EQ(Projects[0].ProjectName, "Caf\xC3\xA9 plant");
}

TEST_F(ProjectCommands, ChangedProductListLoadsWithAWarning) {
    FillProject(); // product 2, "HYX 200"
    const fs::path path = SaveAs("p.hyx");

    // Today's list against the saved product 2 ("HYX 200"): the same name at 2 loads silently,
    // another name at 2 warns of the rename, and a list too short for index 2 falls back to index
    // 0 with a warning.
    struct Case {
        std::initializer_list<const char*> today;
        int16_t index;
        const char* says;
    } cases[] = {
        {{"HYX 100", "HYX 200"}, 2, nullptr},
        {{"HYX 100", "HYX 250", "HYX 300"}, 2, "\"HYX 200\" is now \"HYX 250\""},
        {{"HYX 100"}, 0, "\"HYX 200\" is no longer in the list"},
    };
    for (const Case& c : cases) {
        UseProducts(c.today);
        messages.clear();
        // An OK is queued only when a warning is expected, so an unexpected message fails the size
        // check.
        if (c.says) messages.answer(MsgResult::OK);
        dialogs.choose(path.string());
        State.ProjectDirty = false;
        EXPECT_TRUE(OpenProject());
        EXPECT_EQ(Projects[0].ProductIndex, c.index);
        // The project's own snapshot keeps the saved name whatever today's list says.
        EXPECT_EQ(Projects[0].ProductSnapshot[2].Name, "HYX 200");
        if (c.says) {
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_NE(messages.shown()[0].text.find(c.says), std::string::npos)
                << messages.shown()[0].text;
        } else {
            EXPECT_TRUE(messages.shown().empty());
        }
    }
}

TEST_F(ProjectCommands, FailedSaveReportsAndKeepsTheOldFileAndTheChangedMark) {
    FillProject();
    const fs::path path = SaveAs("p.hyx");
    const std::string old = Bytes(path);
    // A 5000-byte comment makes the record longer than the 4096-byte file size limit used below.
    Projects[0].Comments = std::string(5000, 'c'); // a longer project
    State.ProjectDirty = true;

    // Targets that cannot be written, even by root.
    fs::create_directories(dir / "a folder.hyx");
    const fs::path readOnly = dir / "read-only.hyx";
    ASSERT_EQ(ReplaceFileContents(readOnly.string(), old), "");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    // A path in a folder that does not exist, a folder in the file's place and a read-only file.
    for (const fs::path& bad : {dir / "missing" / "p.hyx", dir / "a folder.hyx", readOnly}) {
        SCOPED_TRACE(bad.string());
        messages.clear();
        messages.answer(MsgResult::OK);
        dialogs.choose(bad.string());
        EXPECT_EQ(SaveProjectAs(), SaveOutcome::Failed);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_NE(messages.shown()[0].text.find(bad.string()), std::string::npos);
        // A failed Save As keeps the current file name and leaves the project marked changed.
        EXPECT_EQ(ProjectFile, path.string());
        EXPECT_TRUE(State.ProjectDirty);
    }
    EXPECT_EQ(Bytes(readOnly), old);

    // New with Yes to "Save Changes" and a failed save keeps the unsaved project.
    const std::string unsaved = Record(Projects[0]);
    messages.clear();
    messages.answer(MsgResult::Yes);
    messages.answer(MsgResult::OK);
    dialogs.choose((dir / "missing" / "p.hyx").string());
    // A failed save after Yes stops New, and the unsaved project stays in memory.
    EXPECT_FALSE(NewProject());
    EXPECT_EQ(Record(Projects[0]), unsaved);
    EXPECT_TRUE(State.ProjectDirty);

    // The disk fills up halfway through the new file: the old one stays whole.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that crossing the size limit makes the write fail instead of ending
    // the test process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    messages.clear();
    messages.answer(MsgResult::OK);
    const SaveOutcome outcome = SaveProject();
    // The limit and the handler are restored before any check, so a failing check cannot leave
    // them in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(outcome, SaveOutcome::Failed);
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(Bytes(path), old);
    EXPECT_TRUE(State.ProjectDirty);
    // Any name starting with '.' here is taken as a temporary the save left behind; the folder
    // holds no other such name at this point.
    for (const auto& entry : fs::directory_iterator(dir)) // no temporary file left behind
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();

    // A completed save clears the mark; a shorter project afterwards keeps no old tail.
    EXPECT_EQ(SaveProject(), SaveOutcome::Saved);
    EXPECT_FALSE(State.ProjectDirty);
    const size_t longer = Bytes(path).size();
    Projects[0].Comments.clear();
    EXPECT_EQ(SaveProject(), SaveOutcome::Saved);
    // Exactly the 5000 comment bytes are gone: the length prefix stays two bytes and nothing of
    // the longer file remains.
    EXPECT_EQ(Bytes(path).size(), longer - 5000);
}

// Files beside the project that the engineer keeps (a backup, old versions, another tool's
// temporaries) survive Save As and Save, however old they are and however much their names
// look like a temporary of the project.
TEST_F(ProjectCommands, SavesKeepTheEngineersFilesBesideTheProject) {
    // Two hours old, so a cleanup of stale temporaries by age would remove them.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const char* const kept[] = {".plant.hyx.backup", ".plant.hyx.old001", ".plant.hyx.Ab3xYz",
                                "plant.hyx.tmp2024-01"};
    for (const char* name : kept) {
        std::ofstream(dir / name) << name;
        fs::last_write_time(dir / name, old);
    }
    FillProject();
    SaveAs("plant.hyx");
    State.ProjectDirty = true;
    EXPECT_EQ(SaveProject(), SaveOutcome::Saved);
    for (const char* name : kept)
        EXPECT_EQ(Bytes(dir / name), name);
    EXPECT_TRUE(messages.shown().empty());
}

// A record the reader would refuse is not written: the save is reported and the old file kept,
// so Save can never replace a good file by one that does not open.
TEST_F(ProjectCommands, SaveRefusesARecordItCouldNotReopen) {
    FillProject();
    const fs::path path = SaveAs("p.hyx");
    const std::string old = Bytes(path);
    const struct {
        const char* what;
        void (*spoil)(ProjectData&);
    } cases[] = {
        {"infinite dose", [](ProjectData& p) { p.FeedDose = INFINITY; }},
        {"NaN ion", [](ProjectData& p) { p.ConcIons[IonSO4] = NAN; }},
        {"huge feed flow", [](ProjectData& p) { p.FeedFlow = 1e302; }},
        {"pH out of range", [](ProjectData& p) { p.StreamCopy[6].pH = 1e6; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProjectData(Projects[0]);
        NewProjectData();
        // The file name is set without a dialog, so SaveProject writes straight to the good file.
        ProjectFile = path.string();
        FillProject();
        // Each case spoils one field after a fresh reset, so earlier spoilage cannot carry into
        // the next case.
        c.spoil(Projects[0]);
        messages.clear();
        messages.answer(MsgResult::OK);
        EXPECT_EQ(SaveProject(), SaveOutcome::Failed);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_NE(messages.shown()[0].text.find(path.string()), std::string::npos);
        EXPECT_NE(messages.shown()[0].text.find("refused when opened again"), std::string::npos)
            << messages.shown()[0].text;
        EXPECT_EQ(Bytes(path), old);
        EXPECT_TRUE(State.ProjectDirty);
    }
}

// Every project the program saves, it reopens: random records, sound or spoilt, are either saved
// and open again to the same record, or refused with a message and nothing written.
TEST_F(ProjectCommands, EveryProjectSavedReopens) {
    // A fixed seed makes the 40 rounds repeatable from run to run.
    std::srand(12);
    const double extremes[] = {0, -0.0, 1e-300, -7.5, 1e29, -1e29, 1e31, 1.13e305, INFINITY, NAN};
    // One value in eight comes from the extremes; the rest are multiples of 1/7 between -10000/7
    // and 10000/7.
    auto number = [&] {
        return std::rand() % 8 == 0 ? extremes[std::rand() % std::size(extremes)]
                                    : (std::rand() % 20001 - 10000) / 7.0;
    };
    int saved = 0, refused = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        ResetProjectData(Projects[0]);
        NewProjectData();
        FillProject();
        ProjectData& p = Projects[0];
        // Each listed field is replaced with a probability of one in three.
        for (double* v : {&p.FeedFlow, &p.ConcFlow, &p.SysRecoveryPct, &p.FeedDose, &p.AvgFeedTDS,
                          &p.ConcIons[IonCa], &p.StreamCopy[0].IonConc[IonNa],
                          &p.DayTanks[3].Volume, &p.StreamCopy[6].Temperature})
            if (std::rand() % 3 == 0) *v = number();
        if (std::rand() % 5 == 0) p.StreamCopy[std::rand() % 9].pH = number();
        const fs::path path = dir / ("r" + std::to_string(round) + ".hyx");
        messages.clear();
        messages.answer(MsgResult::OK);
        dialogs.choose(path.string());
        if (SaveProjectAs() != SaveOutcome::Saved) {
            ++refused;
            // A refused save leaves no file at the chosen path.
            EXPECT_FALSE(fs::exists(path));
            continue;
        }
        ++saved;
        EXPECT_TRUE(messages.shown().empty());
        const std::string record = Record(Projects[0]);
        // Cleared so the load below asks no "Save Changes" question.
        State.ProjectDirty = false;
        messages.clear();
        // LoadProjectFile reads the path directly, without the open dialog.
        ASSERT_TRUE(LoadProjectFile(path.string()));
        EXPECT_EQ(Record(Projects[0]), record);
    }
    // Both outcomes must occur often enough for the round trip and the refusal to be exercised.
    EXPECT_GT(saved, 5);
    EXPECT_GT(refused, 3);
}

// Texts outside Windows-1252 are stored with '?': the save says so once per text, and a product
// name the file could not hold exactly is still the same product when the project is opened.
TEST_F(ProjectCommands, TextsOutsideTheCodePageAreToldOnceAndProductsStillMatch) {
    // Neither Chinese character exists in Windows-1252, so both the product name and the client
    // name lose characters when stored.
    UseProducts({"HYX \u4E2D\u6587", "HYX 200"});
    FillProject();
    Projects[0].ProductIndex = 1;
    Projects[0].ClientName = "Client \u4E2D";
    messages.answer(MsgResult::OK);
    const fs::path path = SaveAs("cjk.hyx");
    ASSERT_EQ(messages.shown().size(), 1u);
    const std::string& told = messages.shown()[0].text;
    EXPECT_NE(told.find("Client \u4E2D"), std::string::npos) << told;
    EXPECT_NE(told.find("HYX \u4E2D\u6587"), std::string::npos) << told;
    // The message shows what was stored, with '?' in place of the lost characters.
    EXPECT_NE(told.find('?'), std::string::npos) << told;

    // Saved again: nothing new to tell.
    messages.clear();
    State.ProjectDirty = true;
    EXPECT_EQ(SaveProject(), SaveOutcome::Saved);
    EXPECT_TRUE(messages.shown().empty());

    // Opened: the stored "HYX ??" is the list's product 1, so no warning of a changed list.
    State.ProjectDirty = false;
    ASSERT_TRUE(LoadProjectFile(path.string()));
    EXPECT_TRUE(messages.shown().empty());
    // The stored name with '?' still matches list product 1, the same index that was saved.
    EXPECT_EQ(Projects[0].ProductIndex, 1);
}

TEST_F(ProjectCommands, MenuCommandsAndTheExitQuestionRunTheProjectCommands) {
    // Connects the main window's menu items to the project commands, so that triggering them runs
    // the same code as the direct calls above.
    InstallProjectCommands();
    wndMain& main = *forms::Find<wndMain>();
    FillProject();

    const fs::path path = dir / "menu.hyx";
    dialogs.choose(path.string());
    main.menuItem("menuFileSaveAs")->trigger();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_EQ(Strip(), "Current file = " + path.string());

    // Exit's question: Yes saves through Save As; a failed save keeps the program running.
    State.ProjectDirty = true;
    messages.answer(MsgResult::Yes);
    dialogs.choose((dir / "menu2.hyx").string());
    // True means the exit may go on; here the Yes answer saved through Save As to menu2.hyx.
    EXPECT_TRUE(wndMain::ConfirmSaveChanges());
    EXPECT_TRUE(fs::exists(dir / "menu2.hyx"));
    State.ProjectDirty = true;
    messages.answer(MsgResult::Yes);
    messages.answer(MsgResult::OK);
    dialogs.choose((dir / "missing" / "p.hyx").string());
    // The save fails in a missing folder, so the exit is stopped and the project stays marked
    // changed.
    EXPECT_FALSE(wndMain::ConfirmSaveChanges());
    EXPECT_TRUE(State.ProjectDirty);

    State.ProjectDirty = false;
    main.menuItem("menuFileNew")->trigger();
    EXPECT_EQ(Strip(), "Current file = New Project in progress");
    dialogs.choose(path.string());
    main.menuItem("menuFileOpen")->trigger();
    // The client name from FillProject shows that Open loaded menu.hyx.
    EXPECT_EQ(Projects[0].ClientName, "Orvenne");
    Projects[0].ClientName = "Other";
    State.ProjectDirty = true;
    main.menuItem("menuFileSave")->trigger();
    EXPECT_FALSE(State.ProjectDirty);
}
