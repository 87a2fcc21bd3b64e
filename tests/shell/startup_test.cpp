/*
 * Tests program start-up through the shell: the start window and its terms dialog, opening the
 * encrypted product database with a password from the settings file, the environment or the build,
 * and the paths that end the program without writing settings. They also cover product values
 * refused at start-up and their round trip through a project file, the About view, the clock label
 * and timer, and the main window's placement across start and exit cycles. Most tests show the
 * start window, click a button, then call Flush so that queued events run before the global
 * program state is checked. Loops reset the ended flag, end codes and scripted boxes, and destroy
 * every form before the next pass.
 */
#include "core/common/app_paths.h"
#include "core/design/evaluation.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "platform/core/profile_file.h"
#include "shell/controls_window.h"
#include "shell/init_program.h"
#include "shell/project_commands.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scripted_file_dialogs.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

// The codec switch must be defined before the SQLCipher header is included, or sqlite3_key, which
// ChangeTestDatabase needs, is not declared.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

using StartUp = ShellTest;

// Showing the start window alone must not build the main window; only Continue or accepting the
// terms leads there.
TEST_F(StartUp, StartWindowShowsTitleVersionAndButtons) {
    wndSplash& splash = forms::Get<wndSplash>();
    splash.showForm();
    EXPECT_EQ(splash.windowTitle(), "HYX Tarnvel");
    EXPECT_EQ(splash.lblVersion->text(), "HYX Tarnvel v. 3.4.1");
    EXPECT_EQ(splash.Command1->text(), "Continue");
    EXPECT_TRUE(splash.Command1->isEnabled());
    EXPECT_EQ(splash.btnRead->text(), "Read Terms and Conditions");
    EXPECT_FALSE(splash.btnRead->isHidden());
    EXPECT_TRUE(splash.lblCheminfo->isHidden());
    EXPECT_FALSE(forms::IsLoaded<wndMain>()) << "the main window waits for Continue";
}

TEST_F(StartUp, ContinueLoadsTheMainWindowWithAnUnchangedProject) {
    // Left over from an earlier run of the tables: start-up clears them.
    State.FeedApplied = State.FlowsDefined = State.ChemApplied = State.DayTankValid = true;
    // These globals are set true here so that the checks after start-up show that it clears them.
    ProductOK = true;
    GraphDrawn = {true, true, true};
    std::vector<std::string> steps;
    // Each hook only records its name, so the vector gives the order in which start-up calls them.
    Hooks().SetGraphDefaults = [&] { steps.push_back("graph defaults"); };
    Hooks().ResetWindowFlags = [&] { steps.push_back("window flags"); };
    Hooks().NewProjectSetup = [&] {
        steps.push_back("new project");
        EXPECT_TRUE(State.ProjectDirty) << "after the new project's data";
    };
    wndMain& main = StartProgram();
    EXPECT_EQ(steps, (std::vector<std::string>{"graph defaults", "window flags", "new project"}));
    // FeedApplied is left out of this check because the feed window hook runs during the load; it
    // is checked separately once loading ends.
    EXPECT_FALSE(State.FlowsDefined || State.ChemApplied || State.DayTankValid || ProductOK);
    EXPECT_EQ(GraphDrawn, (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(forms::IsLoaded<wndSplash>());
    EXPECT_TRUE(main.isShown());
    EXPECT_EQ(main.windowTitle(), "HYX Tarnvel - HYX Inc. Web Version");
    // The hook above saw the project dirty, so the load marks it dirty and then clears it once the
    // new project's data is in place.
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_FALSE(State.FeedApplied);
    EXPECT_FALSE(main.menuItem("menuFilePrint")->isEnabled());
    EXPECT_EQ(feedShown, 1) << "the load step opens the feed window";
    EXPECT_TRUE(forms::IsLoaded<wndControls>());
    EXPECT_TRUE(forms::Get<wndControls>().isHidden());
    // The fixture's fixed clock is 2003-06-03 14:05, which gives a day without a leading zero, a
    // two-digit year, three spaces and a twelve-hour time.
    EXPECT_EQ(main.txtDateTime->text(), "3-Jun-03   2:05 PM");

    EXPECT_EQ(ProgramVersion, "3.4");
    // Every path hangs off the temporary program folder that the fixture set with
    // SetProgramFolder.
    EXPECT_EQ(AppPath, dir.path().string());
    EXPECT_EQ(IniFile, dir.file("HYXTarnvel.ini"));
    EXPECT_EQ(HelpFile, dir.file("HYX Tarnvel.hlp"));
    EXPECT_EQ(DbFile, dir.file("HYX.MDB"));
    EXPECT_EQ(DbVersion, "1.5") << "the database opened with the settings password";
    EXPECT_EQ(Disclaimer[0], "");
    EXPECT_EQ(Disclaimer[3],
              "   The information is believed to be accurate but are provided without ");
    EXPECT_TRUE(endCodes.empty());

    // Unchanged: Exit asks nothing, writes the settings and ends.
    main.menuItem("menuFileExit")->trigger();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(endCodes, std::vector<int>{0});
    // Exit writes the settings file, so its bytes no longer match the single Password line that
    // SetUp wrote.
    EXPECT_NE(ReadBytes(settingsFile()), iniBytes);
}

TEST_F(StartUp, QuitingTheTermsEndsWithoutTouchingTheSettings) {
    wndSplash& splash = forms::Get<wndSplash>();
    splash.showForm();
    bool sawTerms = false;
    // The zero-delay timer queues the check so that it runs once the modal terms dialog is up,
    // inside the event loop the Read click enters. A failing ASSERT returns only from this lambda,
    // and sawTerms then stays false.
    QTimer::singleShot(0, [&] {
        dlgDisclaimer* terms = forms::Find<dlgDisclaimer>();
        ASSERT_NE(terms, nullptr);
        sawTerms = true;
        EXPECT_EQ(terms->windowTitle(), "HYX Tarnvel - Terms and Conditions");
        EXPECT_TRUE(terms->isModal());
        EXPECT_TRUE(terms->lblDisclaimer->isReadOnly());
        EXPECT_TRUE(terms->lblDisclaimer->toPlainText().startsWith(
            "The information, test data and results shown in this program are based on Orvenne, "
            "Inc. (HYX) experience"));
        EXPECT_EQ(terms->btnNo->text(), "Quit - I don't accept these terms");
        terms->btnNo->click();
    });
    splash.btnRead->click();
    Flush();
    EXPECT_TRUE(sawTerms);
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(endCodes.size(), 1u);
    EXPECT_FALSE(forms::IsLoaded<wndMain>()) << "the main window is never created";
    // Quitting from the terms leaves the settings file byte for byte as SetUp wrote it.
    EXPECT_EQ(ReadBytes(settingsFile()), iniBytes);
}

TEST_F(StartUp, QuitingTheTermsCreatesNoSettingsFile) {
    // With no settings file at the start, the quit path must not create one.
    std::filesystem::remove(settingsFile());
    wndSplash& splash = forms::Get<wndSplash>();
    splash.showForm();
    QTimer::singleShot(0, [] { forms::Get<dlgDisclaimer>().btnNo->click(); });
    splash.btnRead->click();
    Flush();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

TEST(Disclaimer, TermsAndReportLinesWordForWord) {
    EXPECT_EQ(BuildDisclaimerText(),
              "The information, test data and results shown in this program are based on "
              "Orvenne, Inc. (HYX) experience and test work. They are believed to be accurate "
              "but the results that the buyer and/or user may actually obtain may be "
              "substantively different under actual field conditions. Because field conditions "
              "are not under our control, buyers and/or users should always carry out their own "
              "tests to determine the suitability of the product for their intended "
              "applications. Read and follow all label and MSDS directions and precautions "
              "before using the product.\r\n\r\n"
              "HYX offers no warranty, either expressed or implied, including warranties for "
              "mechantability or fitness for a particular purpose. \r\n\r\n"
              "Under no circumstances shall HYX be liable for incidental, consequential or other "
              "damages for claims arising out of the use or handling of the product or this "
              "program.\r\n\r\n"
              "The sole remedy of the buyer and the sole liability of HYX for any claims shall be "
              "limited to no more than the actual purchase price paid for the products.");
    // Disclaimer is emptied first, so the comparison below shows what InitDisclaimer fills in.
    // Entry 0 stays empty and entries 1 to 5 hold the five lines that DisclaimerLines counts.
    Disclaimer = {};
    InitDisclaimer();
    EXPECT_EQ(DisclaimerLines, 5);
    EXPECT_EQ(Disclaimer,
              (std::array<std::string, 6>{
                  "", "   Information contained in this program and the recommendations it pro-",
                  "   are based on the results of HYX experience, application and testing.",
                  "   The information is believed to be accurate but are provided without ",
                  "   acceptance of liability for reliance thereon. As with all chemicals",
                  "   use carefully and dispose of containers in accordance with all laws."}));
}

TEST_F(StartUp, AcceptingTheTermsOpensTheMainWindow) {
    wndSplash& splash = forms::Get<wndSplash>();
    splash.showForm();
    QTimer::singleShot(0, [&] { forms::Get<dlgDisclaimer>().btnOK->click(); });
    splash.btnRead->click();
    Flush();
    EXPECT_FALSE(forms::IsLoaded<wndSplash>());
    EXPECT_FALSE(forms::IsLoaded<dlgDisclaimer>());
    ASSERT_TRUE(forms::IsLoaded<wndMain>());
    EXPECT_TRUE(forms::Find<wndMain>()->isShown());
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_FALSE(ProgramEnded());
}

// A file that is no database, also one of no bytes (which SQLite would take for an empty
// database): the open fails, and the program ends before anything is written or shown.
TEST_F(StartUp, UnopenableDatabaseEndsWithoutSettingsOrMainWindow) {
    // The buffer of 4096 bytes is not a database, and the empty file is the case described above.
    // Both must fail in the same way.
    for (const std::string& bytes : {std::string(4096, 'x'), std::string()}) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(dir.file("HYX.MDB"), bytes);
        ResetProgramEnded();
        endCodes.clear();
        boxes.clear();
        // The one error box is answered OK, after which the program ends.
        boxes.answer(MsgResult::OK);
        wndSplash& splash = forms::Get<wndSplash>();
        splash.showForm();
        splash.Command1->click();
        Flush();
        ASSERT_EQ(boxes.shown().size(), 1u);
        // rfind with a start of 0 tests for a prefix, so any text after the fixed first line is
        // allowed.
        EXPECT_EQ(boxes.shown()[0].text.rfind("Error opening database. Err Number = 26 file is "
                                              "encrypted or is not a database\r\n",
                                              0),
                  0u)
            << boxes.shown()[0].text;
        EXPECT_TRUE(ProgramEnded());
        EXPECT_EQ(endCodes.size(), 1u);
        EXPECT_FALSE(forms::IsLoaded<wndMain>());
        EXPECT_EQ(ReadBytes(settingsFile()), iniBytes);
        // Destroying the forms and flushing makes the next pass's Get build a fresh start window.
        forms::DestroyAll();
        Flush();
    }
}

TEST_F(StartUp, SeriousDatabaseErrorEndsOnCancelAndGoesOnAfterOk) {
    // A database without products: the serious read error.
    for (MsgResult answer : {MsgResult::Cancel, MsgResult::OK}) {
        SCOPED_TRACE(answer == MsgResult::OK ? "OK" : "Cancel");
        // overwrite_existing is needed because the fixture, or the previous pass, already put a
        // database in the folder.
        std::filesystem::copy_file(std::string(HYX_TEST_BUILD) + "/products/no_products.db",
                                   dir.file("HYX.MDB"),
                                   std::filesystem::copy_options::overwrite_existing);
        ResetProgramEnded();
        boxes.clear();
        boxes.answer(answer);
        wndSplash& splash = forms::Get<wndSplash>();
        splash.showForm();
        splash.Command1->click();
        Flush();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text.rfind("A serious database error has occurred", 0), 0u);
        // Cancel ends the program at the box. OK goes on to the main window, and in both cases the
        // settings file stays untouched.
        const bool ends = answer == MsgResult::Cancel;
        EXPECT_EQ(ProgramEnded(), ends);
        EXPECT_EQ(forms::IsLoaded<wndMain>(), !ends);
        EXPECT_EQ(ReadBytes(settingsFile()), iniBytes);
        forms::DestroyAll();
        Flush();
    }
}

namespace {
// Runs one statement on a copy of a test database, as the maker's tool would change it.
void ChangeTestDatabase(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT in a void helper returns only from this helper; the calling test goes on and fails
    // later.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string key = HYX_TEST_DB_KEY;
    // The key has to be applied before any statement, or SQLCipher cannot read the encrypted
    // pages.
    EXPECT_EQ(sqlite3_key(db, key.data(), static_cast<int>(key.size())), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}
} // namespace

// Every product value the start-up takes is one a project file keeps: a value beyond that is
// refused with the database message naming its column, and the project with the list that
// was taken saves and opens again.
TEST_F(StartUp, ProductValuesBeyondWhatAProjectKeepsAreRefusedAtStartUp) {
    // Every change hits the row with DisplayOrder 3. The refused values lie beyond a magnitude of
    // 1e30, including one stored as text, while 1e30 and -1e30 themselves are taken.
    const struct {
        const char* change;
        const char* column; // "" when the database is taken whole
    } cases[] = {
        {"UPDATE ChemData SET MaxLSI = 1e31 WHERE DisplayOrder = 3", "MaxLSI"},
        {"UPDATE ChemData SET MaximumDose = '1e31' WHERE DisplayOrder = 3", "MaximumDose"},
        {"UPDATE ChemData SET CBa1 = 1.43e161 WHERE DisplayOrder = 3", "CBa1"},
        {"UPDATE ChemData SET MaxSDSI = -1.0000001e30 WHERE DisplayOrder = 3", "MaxSDSI"},
        {"UPDATE ChemData SET MaxFe = 1e30, CSr1 = -1e30 WHERE DisplayOrder = 3", ""},
    };
    InstallProjectCommands();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        std::filesystem::copy_file(std::string(HYX_TEST_BUILD) + "/products/current.db",
                                   dir.file("HYX.MDB"),
                                   std::filesystem::copy_options::overwrite_existing);
        ChangeTestDatabase(dir.file("HYX.MDB"), c.change);
        // A non-empty column name marks a case whose start-up must show exactly one serious error
        // box.
        const bool refused = *c.column != 0;
        boxes.clear();
        if (refused) boxes.answer(MsgResult::OK);
        wndMain& main = StartProgram();
        if (refused) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            const std::string& text = boxes.shown()[0].text;
            EXPECT_EQ(text.rfind("A serious database error has occurred", 0), 0u) << text;
            EXPECT_NE(text.find(std::string("column ") + c.column + " "), std::string::npos)
                << text;
        } else {
            EXPECT_TRUE(boxes.shown().empty());
        }
        // The rows before the refused one stay listed.
        EXPECT_EQ(ProductCount, refused ? 2 : 4);

        ScriptedFileDialogs files;
        const std::string path = dir.file("limits.hyx");
        // The scripted dialog answers the next file dialog with this path, here for Save As and
        // again for Open.
        files.choose(path);
        // Marking the project dirty means that a false value after Save As shows the save went
        // through.
        State.ProjectDirty = true;
        main.menuItem("menuFileSaveAs")->trigger();
        Flush();
        // Boxes shown before the save are not counted, so lastBox reports only a box raised by the
        // save or the open, and an empty string otherwise.
        const size_t startBoxes = boxes.shown().size();
        auto lastBox = [&] {
            return boxes.shown().size() > startBoxes ? boxes.shown().back().text : std::string();
        };
        EXPECT_FALSE(State.ProjectDirty) << lastBox();
        // The list is copied before Open replaces the state, so it can be compared with the
        // snapshot the reopened project carries.
        const std::vector<ProductWork> saved = ProductWorkList;
        files.choose(path);
        main.menuItem("menuFileOpen")->trigger();
        Flush();
        EXPECT_EQ(boxes.shown().size(), startBoxes) << lastBox();
        EXPECT_EQ(ProjectFile, path);
        // Entry 0 is not compared; entries from 1 on must match in name, maxima and coefficients.
        for (int i = 1; i < static_cast<int>(saved.size()); ++i) {
            EXPECT_EQ(Projects[0].ProductSnapshot[i].Name, saved[i].Name);
            EXPECT_EQ(Projects[0].ProductSnapshot[i].Max, saved[i].Max);
            EXPECT_EQ(Projects[0].ProductSnapshot[i].Coef, saved[i].Coef);
        }
        forms::DestroyAll();
        Flush();
    }
}

TEST_F(StartUp, AboutViewShowsTheDatabaseVersionAndDate) {
    wndMain& main = StartProgram();
    // The Help item reuses the start window as the About view, with OK in place of Continue and
    // the database details shown.
    main.menuItem("menuHelp")->trigger();
    EXPECT_TRUE(AboutMode);
    wndSplash* about = forms::Find<wndSplash>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isShown());
    EXPECT_EQ(about->Command1->text(), "OK");
    EXPECT_TRUE(about->btnRead->isHidden());
    EXPECT_FALSE(about->lblCheminfo->isHidden());
    EXPECT_EQ(about->lblCheminfo->text(), "Data File version 1.5\nLast Update on: 03-Jun-2003");
    EXPECT_EQ(about->lblVersion->text(), "HYX Tarnvel v. 3.4.1");
    // OK in the About view only closes it; the program keeps running.
    about->Command1->click();
    Flush();
    EXPECT_FALSE(forms::IsLoaded<wndSplash>());
    EXPECT_FALSE(ProgramEnded());
}

TEST_F(StartUp, PrefersTheNewDatabaseFile) {
    // With only the usual file present, it is the one chosen.
    EXPECT_EQ(ChooseDbFile(dir.path().string()), dir.file("HYX.MDB"));
    // The new file's contents do not matter: once it exists, it is chosen.
    WriteBytes(dir.file("HYX.N.MDB"), "x");
    EXPECT_EQ(ChooseDbFile(dir.path().string()), dir.file("HYX.N.MDB"));
}

TEST(Clock, FormatsDayMonthYearAndTwelveHourTime) {
    // This test has no fixture, so it sets the C locale itself and restores the system locale at
    // the end.
    QLocale::setDefault(QLocale::c());
    struct Case {
        QDateTime time;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2003, 6, 3), QTime(14, 5)), "3-Jun-03   2:05 PM"},
        {QDateTime(QDate(2010, 12, 23), QTime(9, 30)), "23-Dec-10   9:30 AM"},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 7)), "1-Jan-00   12:07 AM"},
        {QDateTime(QDate(2026, 2, 14), QTime(12, 0)), "14-Feb-26   12:00 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatClock(c.time), c.text);
    QLocale::setDefault(QLocale::system());
}

TEST_F(StartUp, ClockTimerRewritesTheLabelEveryTenSeconds) {
    wndMain& main = StartProgram();
    QTimer* timer = forms::Get<wndControls>().Timer;
    // The timer lives on the hidden controls window, which start-up loads, and fires every 10000
    // ms.
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_TRUE(timer->isActive());
    // A new fixed time is installed, so the label can only show 11:59 PM if the timer handler
    // reads the clock again.
    SetClockSource([] { return QDateTime(QDate(2003, 6, 3), QTime(23, 59)); });
    // Invoking the timeout signal directly runs the handler at once instead of waiting ten
    // seconds.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(main.txtDateTime->text(), "3-Jun-03   11:59 PM");
}

TEST_F(StartUp, ClosingTheStartWindowEndsLikeQuit) {
    wndSplash& splash = forms::Get<wndSplash>();
    splash.showForm();
    // Closing the start window ends the program just as Quit does: no main window, and the
    // settings bytes are left as they were.
    splash.close();
    Flush();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_FALSE(forms::IsLoaded<wndMain>());
    EXPECT_EQ(ReadBytes(settingsFile()), iniBytes);
}

TEST_F(StartUp, ClosingTheAboutViewOnlyClosesIt) {
    wndMain& main = StartProgram();
    main.menuItem("menuHelp")->trigger();
    ASSERT_TRUE(forms::IsLoaded<wndSplash>());
    // close returns true, which shows the About view accepted the close without ending the
    // program.
    EXPECT_TRUE(forms::Find<wndSplash>()->close());
    Flush();
    EXPECT_FALSE(forms::IsLoaded<wndSplash>());
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(forms::IsLoaded<wndMain>());
}

namespace {
struct PasswordCase {
    const char* what;
    // The bytes are written as given, so control characters test a damaged Password line.
    const char* settings; // the settings file's bytes; nullptr: no settings file
};
} // namespace

// The build's own database, under the build's password, replaces the fixture's test database. Each
// case lacks a usable password, and start-up must fall back without showing any box.
TEST_F(StartUp, SettingsWithoutAWorkingPasswordStartWithTheBuiltInOne) {
    // The database the build made, under the build's own password.
    std::filesystem::copy_file(std::string(HYX_PROGRAM_DIR) + "/HYX.MDB", dir.file("HYX.MDB"),
                               std::filesystem::copy_options::overwrite_existing);
    const PasswordCase cases[] = {
        {"no settings file", nullptr},
        {"no Password line", "[MAIN]\r\nState=0\r\n[UNITS]\r\nFLOW=6\r\n"},
        {"damaged Password line", "[MAIN]\r\nPassword=\x01\x02\x03\r\n"},
        {"wrong password", "[MAIN]\r\nPassword=abcdefghijk\r\n"},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed first so that the case with no settings file really has none.
        std::filesystem::remove(settingsFile());
        if (c.settings) WriteBytes(settingsFile(), c.settings);
        ResetProgramEnded();
        endCodes.clear();
        boxes.clear();
        wndMain& main = StartProgram();
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_FALSE(ProgramEnded());
        EXPECT_TRUE(main.isShown());
        // The contact record and a non-zero product count show that the database was actually
        // read.
        EXPECT_EQ(ContactRecord.Name, "Orvenne, Inc");
        EXPECT_GE(ProductCount, 1);
        forms::DestroyAll();
        Flush();
    }
}

TEST_F(StartUp, EnvironmentPasswordOverridesTheBuiltInOne) {
    WriteBytes(settingsFile(), "[MAIN]\r\nState=0\r\n");
    // The Password line is missing from the settings. The variable is cleared straight after
    // start-up, and TearDown restores any value saved in SetUp.
    ASSERT_EQ(setenv("HYX_DB_PASSWORD", HYX_TEST_DB_KEY, 1), 0);
    wndMain& main = StartProgram();
    unsetenv("HYX_DB_PASSWORD");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(main.isShown());
    EXPECT_EQ(DbVersion, "1.5");
}

// The fixture's test database is kept here, so neither the settings password nor the built-in one
// opens it.
TEST_F(StartUp, NoPasswordThatOpensTheDatabaseReportsWhy) {
    // The test database's key is neither in the settings nor built in.
    const PasswordCase cases[] = {
        {"no Password line", "[MAIN]\r\nState=0\r\n"},
        {"wrong password", "[MAIN]\r\nPassword=abcdefghijk\r\n"},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(settingsFile(), c.settings);
        ResetProgramEnded();
        boxes.clear();
        boxes.answer(MsgResult::OK);
        wndSplash& splash = forms::Get<wndSplash>();
        splash.showForm();
        splash.Command1->click();
        Flush();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  "Error opening database. Err Number = 26 file is encrypted or is not a "
                  "database\r\nPlease contact HYX with this error information. Program will "
                  "terminate now.");
        EXPECT_TRUE(ProgramEnded());
        // Ending on the open error must leave the settings file exactly as this case wrote it.
        EXPECT_EQ(ReadBytes(settingsFile()), c.settings);
        forms::DestroyAll();
        Flush();
    }
}

TEST_F(StartUp, StartAndExitCyclesKeepTheMainWindowToThePixel) {
    // The five keys are written in this order and read back in the same order for the comparison.
    const char* keys[] = {"State", "Height", "Width", "Top", "Left"};
    for (const char* state : {"0", "2"}) {
        SCOPED_TRACE(std::string("State=") + state);
        // In state 0 each stored value is fifteen times the pixel value checked below: Height 6000
        // gives 400, Width 9000 gives 600, Top 750 gives 50 and Left 1500 gives 100.
        const std::vector<std::string> placement{state, "6000", "9000", "750", "1500"};
        std::string ini = iniBytes;
        for (size_t k = 0; k < placement.size(); ++k)
            ini += std::string(keys[k]) + "=" + placement[k] + "\r\n";
        WriteBytes(settingsFile(), ini);
        QRect firstFrame;
        // Each later start reads the settings written by the previous Exit, so three cycles show
        // that placement does not drift.
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE("start " + std::to_string(cycle + 1));
            ResetProgramEnded();
            wndMain& main = StartProgram();
            Flush();
            EXPECT_EQ(main.windowStateCode(), std::stoi(state));
            const QRect frame = main.frameGeometry();
            // The frame must fit inside the screen's available area on every start.
            EXPECT_TRUE(main.screen()->availableGeometry().contains(frame));
            if (cycle == 0) firstFrame = frame;
            EXPECT_EQ(frame, firstFrame);
            if (std::string(state) == "0") {
                // The size is taken inside the frame, but the position is the frame's outer
                // corner.
                EXPECT_EQ(main.geometry().size(), QSize(600, 400)) << "the size inside the frame";
                EXPECT_EQ(frame.topLeft(), QPoint(100, 50)) << "the corner of the frame";
            }
            main.menuItem("menuFileExit")->trigger();
            ASSERT_TRUE(ProgramEnded());
            ProfileFile saved;
            ASSERT_TRUE(saved.load(settingsFile()));
            std::vector<std::string> values;
            for (const char* key : keys)
                values.push_back(saved.get("MAIN", key).value_or("<missing>"));
            EXPECT_EQ(values, placement);
            forms::DestroyAll();
            Flush();
        }
    }
}
