/*
 * Tests the main window's shell behaviour: menu captions, shortcuts, visibility and separators;
 * Print's enabled state following State.FeedApplied; the save prompt on Exit and on the close box;
 * the status strip layout; the product check before optimizing; and file shortcuts while a text
 * box or grid has focus. Each test starts the program through the ShellTest fixture and drives it
 * by triggering actions, emitting menu signals or sending keys. It then checks the recorded
 * message boxes, the counts of hook calls installed through Hooks(), and the settings file bytes.
 */
#include "core/design/project.h"
#include "platform/qt/grid.h"
#include "shell/project_commands.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using MainWindow = ShellTest;

TEST_F(MainWindow, MenuTreeCaptionsAndShortcuts) {
    wndMain& main = StartProgram();
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"menuFileNew", "&New", ""},
        {"menuFileOpen", "&Open...", "Ctrl+O"},
        {"menuFileSave", "&Save", "Ctrl+S"},
        {"menuFileSaveAs", "Save &As...", "Ctrl+A"},
        {"menuFilePrintPreview", "Print Pre&view", ""},
        {"menuFilePrint", "&Print...", "Ctrl+P"},
        {"menuFileExit", "E&xit", ""},
        {"menuSpecifyProject", "Project &Information", ""},
        {"menuOptionsUnits", "&Units - Flow/Pressure/Temperature/Mass...", "Ctrl+U"},
        {"menuSpecifyFeed", "&Feedwater", ""},
        {"menuSpecifyFlowRates", "Flow, Recovery, &Salt Passage", ""},
        {"menuAnalyticalChemical", "&HYX Product Selection", ""},
        {"menuAnalyticalOptimize", "&Optimize/Maximize Recovery", ""},
        {"menuView", "&View and Print", ""},
        {"menuGraphs", "&Graphical Displays", ""},
        {"menuResultsTreated", "&Treated Feed with Acid and Pretreatment", ""},
        {"menuResultsConc", "&Concentrate Analysis and Warnings", ""},
        {"menuAnalyticalDose", "&Dose Data Calculator", ""},
        {"menuOptionsCustomize", "&Customize", ""},
        {"menuOptionsWindows", "Cascade &Windows", ""},
        {"menuSpecs", "S&pecs", ""},
        {"menuHelp", "&About", ""},
        {"mnuContact", "&Contact Us", ""},
    };
    // Each named action must exist and match its caption; an empty shortcut string gives an empty
    // QKeySequence, so it checks that the item has no shortcut.
    for (const Item& item : items) {
        QAction* action = main.menuItem(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), item.caption) << item.name;
        EXPECT_EQ(action->shortcut(), QKeySequence(item.shortcut)) << item.name;
    }
    // Checks the top-level menu bar captions in their order from left to right.
    QStringList top;
    for (QAction* a : main.menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, QStringList({"&File", "&Input Info", "&Results/Reports", "S&pecs", "&About",
                                "&Contact Us"}));
    EXPECT_FALSE(main.menuItem("menuResultsTreated")->isVisible());
    EXPECT_FALSE(main.menuItem("menuOptionsWindows")->isEnabled());
    // isSeparator adds 0 or 1 for each action, so the total is the File menu's separator count.
    int separators = 0;
    for (QAction* a : main.menu("menuFile")->actions())
        separators += a->isSeparator();
    EXPECT_EQ(separators, 3);
}

TEST_F(MainWindow, PrintFollowsTheAppliedFeedWhenTheFileMenuOpens) {
    wndMain& main = StartProgram();
    QAction* print = main.menuItem("menuFilePrint");
    // No feed is applied at start, so Print starts disabled.
    EXPECT_FALSE(print->isEnabled());
    State.FeedApplied = true;
    // Print's state is worked out only when the File menu is about to show; the signal is emitted
    // here in place of opening the menu.
    emit main.menu("menuFile")->aboutToShow();
    EXPECT_TRUE(print->isEnabled());
    State.FeedApplied = false;
    emit main.menu("menuFile")->aboutToShow();
    EXPECT_FALSE(print->isEnabled());

    // File > New on an applied feed makes Print unavailable again.
    InstallProjectCommands();
    State.FeedApplied = true;
    EnablePrintMenu();
    // New clears FeedApplied and disables Print straight away, without the File menu being opened.
    main.menuItem("menuFileNew")->trigger();
    EXPECT_FALSE(State.FeedApplied);
    EXPECT_FALSE(print->isEnabled());
}

namespace {
struct ExitCase {
    const char* name;
    bool closeBox;    // the close box instead of File > Exit
    MsgResult answer; // to "Save Changes"
    int saveResult;   // -1 no save hook, 0 save fails or is cancelled, 1 saved
    bool ends;
};
} // namespace

TEST_F(MainWindow, ChangedProjectAsksBeforeExitAndCloseBox) {
    // The program ends on No, or on Yes when the save hook reports success. It keeps running on
    // Cancel, on a failed or cancelled save, and on Yes when no save hook is installed.
    const ExitCase cases[] = {
        {"Exit, No", false, MsgResult::No, -1, true},
        {"Exit, Cancel", false, MsgResult::Cancel, 1, false},
        {"Exit, Yes, saved", false, MsgResult::Yes, 1, true},
        {"Exit, Yes, save cancelled", false, MsgResult::Yes, 0, false},
        {"Exit, Yes, no save yet", false, MsgResult::Yes, -1, false},
        {"close box, No", true, MsgResult::No, -1, true},
        {"close box, Cancel", true, MsgResult::Cancel, 1, false},
        {"close box, Yes, saved", true, MsgResult::Yes, 1, true},
        {"close box, Yes, save failed", true, MsgResult::Yes, 0, false},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file is reset in each case, so the closing byte comparison shows whether
        // this case wrote it.
        WriteBytes(settingsFile(), iniBytes);
        endCodes.clear();
        ResetProgramEnded();
        wndMain& main = StartProgram();
        State.ProjectDirty = true;
        int saves = 0;
        // With -1 the hook stays unset, because the previous case clears it at its end.
        if (c.saveResult >= 0)
            Hooks().SaveProjectAs = [&saves, &c] {
                ++saves;
                return c.saveResult == 1;
            };
        boxes.clear();
        boxes.answer(c.answer);
        if (c.closeBox)
            main.close();
        else
            main.menuItem("menuFileExit")->trigger();
        Flush();

        // Each case shows the one prompt, whichever way the window was closed.
        ASSERT_EQ(boxes.shown().size(), 1u);
        const MessageRequest& box = boxes.shown()[0];
        EXPECT_EQ(box.title, "Save Changes");
        EXPECT_EQ(box.text, "Current work not yet saved. Save Current Work to a New File?");
        EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
        // The save hook runs once, and only when the answer is Yes and a hook is installed.
        EXPECT_EQ(saves, c.answer == MsgResult::Yes && c.saveResult >= 0 ? 1 : 0);
        EXPECT_EQ(ProgramEnded(), c.ends);
        EXPECT_EQ(forms::IsLoaded<wndMain>(), !c.ends);
        // Settings are written exactly when the program ends through its close path.
        EXPECT_EQ(ReadBytes(settingsFile()) != iniBytes, c.ends);

        // Destroys every form so that the next case starts the program from nothing.
        forms::DestroyAll();
        Flush();
        Hooks().SaveProjectAs = nullptr;
    }
}

TEST_F(MainWindow, CloseBoxOnUnchangedProjectAsksNothing) {
    wndMain& main = StartProgram();
    // With nothing changed, close succeeds without a prompt, ends the program and still writes the
    // settings.
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(ProgramEnded());
    EXPECT_NE(ReadBytes(settingsFile()), iniBytes);
}

TEST_F(MainWindow, StatusStripFollowsTheWidth) {
    wndMain& main = StartProgram();
    EXPECT_EQ(main.txtSlogan->text(), "HYX Water Pros");
    // At 9000 twips the status text gets 9000 - 240 - 1800 - 2400 = 4560 twips, and the clock
    // starts at 9000 - 120 - 2400 = 6480 twips.
    main.resizeTwips(9000, 6000);
    Flush();
    // 9000 - 240 - 1800 - 2400 twips for the status text; the clock 120 twips from the edge.
    EXPECT_EQ(main.txtStatus->width(), TwipsToPixels(9000 - 240 - 1800 - 2400));
    EXPECT_EQ(main.txtDateTime->x(), TwipsToPixels(9000 - 120 - 2400));
    // Narrower than the slogan and the clock: no room for the status text.
    main.setMinimumSize(0, 0);
    main.resizeTwips(4200, 3000);
    Flush();
    ASSERT_EQ(main.widthTwips(), 4200);
    // At 4200 twips the same sum is 4200 - 240 - 1800 - 2400 = -240, and the width is held at 0
    // rather than going negative.
    EXPECT_EQ(main.txtStatus->width(), 0);
}

TEST_F(MainWindow, StatusStripPiecesDoNotOverlap) {
    // A window that starts maximised keeps the strip's design layout: the separator must still
    // stand between the status text and the clock, clear of the slogan.
    for (const char* state : {"0", "2"}) {
        SCOPED_TRACE(std::string("State=") + state);
        // Each case appends a State key to the default settings; windowStateCode must read back
        // that number.
        WriteBytes(settingsFile(), iniBytes + "State=" + state + "\r\n");
        wndMain& main = StartProgram();
        Flush();
        EXPECT_EQ(main.windowStateCode(), std::atoi(state));
        const QRect slogan = main.txtSlogan->geometry();
        const QRect status = main.txtStatus->geometry();
        const QRect line = main.Line->geometry();
        const QRect clock = main.txtDateTime->geometry();
        // From left to right: slogan, status text, separator line and clock, all inside the
        // strip's width.
        EXPECT_LE(slogan.right(), status.left());
        EXPECT_LT(slogan.right(), line.left());
        EXPECT_LT(status.right(), line.left());
        EXPECT_LT(line.right(), clock.left());
        EXPECT_LE(clock.right(), main.wndStatus->width());
        forms::DestroyAll();
        Flush();
    }
}

TEST_F(MainWindow, OptimizeNeedsAProduct) {
    wndMain& main = StartProgram();
    int applied = 0, started = 0;
    Hooks().ApplyFeed = [&] { ++applied; };
    Hooks().StartOptimize = [&] { ++started; };

    // Index 0 named "None" counts as no product: one box is shown and the feed is left unapplied.
    Projects[0].ProductIndex = 0;
    Projects[0].ProductSnapshot[0].Name = "None";
    boxes.answer(MsgResult::OK);
    main.menuItem("menuAnalyticalOptimize")->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "You must select a HYX product first!");
    EXPECT_EQ(applied, 0) << "the feed is not applied";

    // Saved with an older product list: the prompt names the product the search will use.
    Projects[0].ProductIndex = 2;
    // The saved snapshot name differs from the current database entry, and the prompt shows the
    // database name at that index, not the snapshot's.
    Projects[0].ProductSnapshot[2].Name = "Product of an older list";
    for (MsgResult answer : {MsgResult::Cancel, MsgResult::OK}) {
        boxes.clear();
        boxes.answer(answer);
        // Marks each trigger as a separate user action, so the second trigger is not treated as
        // part of the first.
        NewUserAction(); // each command is the engineer's action
        main.menuItem("menuAnalyticalOptimize")->trigger();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  "HYX MORVA 20 is the currently selected or default HYX product.\r\n"
                  "Maximize Recovery based on current feedwater using selected HYX Product? "
                  "OK/Cancel");
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OKCancel);
    }
    // Cancel neither applies the feed nor starts the search; OK applies the feed once and then
    // starts the search.
    EXPECT_EQ(applied, 1) << "the feed not applied yet is applied once OK goes ahead";
    EXPECT_EQ(started, 1) << "only OK starts the search";
}

TEST_F(MainWindow, FeedwaterCommandRestoresAMinimisedFrame) {
    wndMain& main = StartProgram();
    // State 1 is minimised; the feedwater command brings the frame back to state 0 before it shows
    // the feed window.
    main.setWindowStateCode(1);
    main.menuItem("menuSpecifyFeed")->trigger();
    EXPECT_EQ(main.windowStateCode(), 0);
    EXPECT_EQ(feedShown, 2);
}

namespace {
// A work window holding a text box and a grid, as the input windows do.
class BoxesStandIn : public Form {
  public:
    // An MDI child holding a line edit and a 3 by 2 grid, used as focus targets for the shortcut
    // keys.
    BoxesStandIn() : Form(FormKind::MdiChild) {
        box = new QLineEdit("Plant 7", centralWidget());
        box->setGeometry(10, 10, 150, 24);
        grid = new Grid(3, 2, centralWidget());
        grid->move(10, 50);
    }
    QLineEdit* box;
    Grid* grid;
};
} // namespace

TEST_F(MainWindow, FileShortcutsWinOverTheFocusedBoxOrGrid) {
    wndMain& main = StartProgram();
    int saves = 0;
    int savesAs = 0;
    Hooks().SaveProject = [&] { ++saves; };
    Hooks().SaveProjectAs = [&] {
        ++savesAs;
        return false;
    };
    BoxesStandIn& work = forms::Get<BoxesStandIn>();
    work.showForm();
    // The main window is made active so that its menu shortcuts reach the child window's widgets.
    QApplication::setActiveWindow(&main);
    Flush();
    for (QWidget* target : {static_cast<QWidget*>(work.box), static_cast<QWidget*>(work.grid)}) {
        SCOPED_TRACE(target == work.box ? "text box" : "grid");
        saves = savesAs = 0;
        target->setFocus(Qt::MouseFocusReason);
        Flush();
        // Without real keyboard focus the key events would not reach the widget, so the test skips
        // instead of failing.
        if (!target->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
        // Selections are cleared first, so a select-all caused by Ctrl+A would show up in the
        // checks below.
        work.box->deselect();
        work.grid->clearSelection();
        // In a text box or grid Ctrl+A would select everything; here it must run only the Save As
        // hook.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        Flush();
        EXPECT_EQ(savesAs, 1) << "Ctrl+A is Save As";
        EXPECT_FALSE(work.box->hasSelectedText()) << "and selects nothing";
        EXPECT_TRUE(work.grid->selectedItems().isEmpty());
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        Flush();
        EXPECT_EQ(saves, 1) << "Ctrl+S is Save";
    }
}
