// Entries the engineer typed and did not apply, met by the commands that save, search or leave
// the project, and by a window that the window system hands back after an apply was refused.
#include "core/common/app_paths.h"
#include "tests/shell/saved_design.h"
#include "tools/optimize_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>

namespace {
class PendingEntries : public SavedDesign {
  protected:
    // The design a project file holds.
    static ProjectData Saved(const std::string& file) {
        ProjectFileContents contents;
        EXPECT_EQ(DecodeProjectFile(ReadBytes(file), contents), "");
        return contents.Project;
    }
    // A system recovery of 50 % typed over the saved 75 % and left, never applied.
    dlgFlows& TypeRecovery() {
        dlgFlows& flows = FlowsWindow();
        TypeOver(flows.txtSysRecov, "50");
        Leave(flows.txtSysRecov);
        EXPECT_DOUBLE_EQ(Projects[0].SysRecoveryPct, 75);
        return flows;
    }
};

} // namespace

// The first Save, or Save As, straight after a recovery typed and not applied writes the file
// with that recovery, and leaves the project unmarked.
TEST_F(PendingEntries, FirstSaveWritesTheTypedEntry) {
    EnterDesign(Brackish("base"));
    const std::string base = dir.file("base.hyx"), work = dir.file("work.hyx"),
                      other = dir.file("other.hyx");
    for (const char* command : {"menuFileSave", "menuFileSaveAs"}) {
        SCOPED_TRACE(command);
        std::filesystem::copy_file(base, work, std::filesystem::copy_options::overwrite_existing);
        Reopen(work);
        TypeRecovery();
        ScriptedFileDialogs files;
        const bool saveAs = std::string(command) == "menuFileSaveAs";
        if (saveAs) files.choose(other);
        Menu(command);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        const ProjectData written = Saved(saveAs ? other : work);
        EXPECT_DOUBLE_EQ(written.SysRecoveryPct, 50);
        EXPECT_NEAR(written.PermFlow / written.FeedFlow, 0.5, 1e-12);
        EXPECT_FALSE(State.ProjectDirty);
    }
}

// The recovery search with a recovery of 50 % typed and not applied: the search window shows
// the 50 % as the recovery the engineer selected, and the search starts from that design.
TEST_F(PendingEntries, RecoverySearchStartsFromTheTypedRecovery) {
    EnterDesign(Brackish("base"));
    TypeRecovery();
    boxes.answer(MsgResult::OK); // "Maximize Recovery ... OK/Cancel"
    Menu("menuAnalyticalOptimize");
    ASSERT_EQ(boxes.shown().size(), 1u);
    dlgOptimize* search = forms::Find<dlgOptimize>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->lblCurrRecovery->text().toStdString(), "50.00%");
}

// A feed pH target of 15 typed and not left, refused by the apply that View and Print runs: the
// engineer is told once, the command stops, and however often the window system hands the
// results window back nothing is told again.
TEST_F(PendingEntries, RefusedTargetIsToldOnce) {
    EnterDesign(AcidDesign());
    Menu("menuView");
    wndResults* results = forms::Find<wndResults>();
    ASSERT_NE(results, nullptr);
    const std::string shown = results->Text1->toPlainText().toStdString();
    dlgChemicals& chem = Chemicals();
    TypeOver(chem.TextFeedPH, "15");
    boxes.answer(MsgResult::OK);
    Menu("menuView");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(results->Text1->toPlainText().toStdString(), shown);
    for (int i = 0; i < 3; ++i) {
        ActivateByWindowSystem(Feed());
        ActivateByWindowSystem(*results);
    }
    EXPECT_EQ(boxes.shown().size(), 1u) << boxes.shown().back().text;
    EXPECT_DOUBLE_EQ(Projects[0].TargetFeedPH, 6.5);
}

namespace {
struct RefusedEntry {
    const char* Name;
    std::function<Form&()> Type; // gives the window that holds the entry
    std::string Told;            // in the one box shown
};
} // namespace

// File > Exit, New, Open and the main window's close box apply the entries typed first. When that
// apply refuses one (a typo in a feed grid cell not yet entered, a recovery typed as no number, a
// feed pH target out of range), the command stops after that one box: nothing ends, nothing is
// replaced, "Save Changes" is not asked, and the window holding the entry is the active one. The
// recovery of 50 % typed beside the cell is still there to be applied.
TEST_F(PendingEntries, RefusedEntryStopsLeavingTheProject) {
    EnterDesign(AcidDesign());
    const std::string base = dir.file("acid.hyx");
    const RefusedEntry entries[] = {
        {"recovery 50, then 4x in the magnesium cell",
         [this]() -> Form& {
             TypeRecovery();
             dlgFeed& feed = OpenFeed();
             TypeInto(IonMg, 0, "4x");
             return feed;
         },
         "The cell keeps its previous value."},
        {"recovery 5..0 not left",
         [this]() -> Form& {
             dlgFlows& flows = FlowsWindow();
             TypeOver(flows.txtSysRecov, "5..0");
             return flows;
         },
         "The box keeps its value of 75."},
        {"feed pH target 15 not left",
         [this]() -> Form& {
             dlgChemicals& chem = Chemicals();
             TypeOver(chem.TextFeedPH, "15");
             FlowsWindow();
             return chem;
         },
         "Valid Feed pH range is 2 to 11, please respecify."},
        {"feed pH target 15 not left, magnesium 40 entered",
         [this]() -> Form& {
             dlgChemicals& chem = Chemicals();
             TypeOver(chem.TextFeedPH, "15");
             OpenFeed();
             TypeIon(IonMg, 0, "40");
             return chem;
         },
         "Valid Feed pH range is 2 to 11, please respecify."},
    };
    for (const RefusedEntry& e : entries) {
        for (const char* command : {"menuFileExit", "menuFileNew", "menuFileOpen", "close box"}) {
            SCOPED_TRACE(std::string(e.Name) + ", then " + command);
            UnloadDataForms(); // the last case's entries are discarded
            Reopen(base);
            const std::string record = Record();
            const QPointer<Form> holder(&e.Type());
            ScriptedFileDialogs files; // Open asks for no file
            boxes.answer(MsgResult::OK);
            if (std::string(command) == "close box") {
                NewUserAction();
                main->close();
                Flush();
            } else {
                Menu(command);
            }
            ASSERT_EQ(boxes.shown().size(), 1u)
                << (boxes.shown().empty() ? "" : boxes.shown().back().text);
            const std::string& told = boxes.shown()[0].text;
            EXPECT_NE(told.find(e.Told), std::string::npos) << told;
            ASSERT_TRUE(endCodes.empty() && forms::IsLoaded<wndMain>()) << "the program ended";
            EXPECT_EQ(ProjectFile, base);
            ASSERT_TRUE(holder) << "the window holding the entry was closed";
            EXPECT_TRUE(holder->isVisible());
            ASSERT_NE(holder->subWindow(), nullptr);
            EXPECT_EQ(holder->subWindow()->mdiArea()->activeSubWindow(), holder->subWindow());
            if (std::string(e.Name).rfind("recovery 50", 0) == 0) {
                EXPECT_TRUE(Record() == record);
                EXPECT_EQ(Cell(IonMg, 0), "30.00");
                EXPECT_EQ(Text(forms::Get<dlgFlows>().txtSysRecov), "50");
                // Asked again, "Save Changes" asks about the recovery still typed; its Cancel
                // leaves the recovery typed and the design as it was.
                boxes.clear();
                boxes.answer(MsgResult::Cancel);
                Menu("menuFileExit");
                ASSERT_EQ(boxes.shown().size(), 1u);
                EXPECT_EQ(boxes.shown()[0].title, "Save Changes");
                EXPECT_TRUE(Record() == record);
                EXPECT_EQ(Text(forms::Get<dlgFlows>().txtSysRecov), "50");
                EXPECT_TRUE(endCodes.empty());
            }
            boxes.clear();
        }
    }
}

namespace {
struct FocusedEntry {
    const char* Name;
    std::function<QWidget*()> Type; // the entry typed with the keys, in the box that has the focus
    std::string KeysThen;           // typed next; the box then shows them
};
} // namespace

// After the one box of a refused entry, the command stopped, the keys the engineer types next go
// to the box or cell that held the typo, in the active window, as they did before the command.
TEST_F(PendingEntries, KeysGoBackToTheRefusedEntry) {
    EnterDesign(AcidDesign());
    const std::string base = dir.file("acid.hyx");
    // Focused as a click on it does, with the main window the active window.
    auto focus = [this](Form& form, QWidget* box) {
        main->activateWindow();
        form.subWindow()->mdiArea()->setActiveSubWindow(form.subWindow());
        Flush();
        box->setFocus(Qt::MouseFocusReason);
        Flush();
        return box;
    };
    const FocusedEntry entries[] = {
        {"4x in the magnesium cell",
         [&]() -> QWidget* {
             dlgFeed& feed = OpenFeed();
             focus(feed, feed.gridIons[0]);
             TypeInto(IonMg, 0, "4x");
             return feed.gridIons[0];
         },
         "45"},
        {"recovery 5..0 not left",
         [&]() -> QWidget* {
             dlgFlows& flows = FlowsWindow();
             focus(flows, flows.txtSysRecov);
             TypeOver(flows.txtSysRecov, "5..0");
             return flows.txtSysRecov;
         },
         "45"},
        {"feed pH target 15 not left",
         [&]() -> QWidget* {
             dlgChemicals& chem = Chemicals();
             focus(chem, chem.TextFeedPH);
             TypeOver(chem.TextFeedPH, "15");
             return chem.TextFeedPH;
         },
         "45"},
    };
    for (const FocusedEntry& e : entries) {
        for (const char* command : {"menuFileExit", "menuFileNew", "menuFileOpen"}) {
            SCOPED_TRACE(std::string(e.Name) + ", then " + command);
            UnloadDataForms();
            Reopen(base);
            QWidget* box = e.Type();
            ASSERT_EQ(QApplication::focusWidget(), box);
            ScriptedFileDialogs files;
            boxes.answer(MsgResult::OK);
            Menu(command);
            ASSERT_EQ(boxes.shown().size(), 1u);
            ASSERT_TRUE(forms::IsLoaded<wndMain>());
            EXPECT_EQ(QApplication::activeWindow(), main);
            QWidget* focused = QApplication::focusWidget();
            EXPECT_EQ(focused, box) << (focused ? focused->metaObject()->className() : "none");
            if (focused == box) {
                auto* line = qobject_cast<QLineEdit*>(box);
                if (line) line->selectAll();
                QTest::keyClicks(focused, e.KeysThen.c_str());
                EXPECT_EQ(line ? Text(line) : Cell(IonMg, 0), e.KeysThen);
            }
            boxes.clear();
        }
    }
}

namespace {
struct TooLargeEntry {
    const char* Name;
    QLineEdit* dlgFlows::*Box;
    std::string Kept; // the box's text before the entry began
};
} // namespace

// A number typed into a flows box that works the flows out as it is typed, refused at the
// sixteenth nine as too large: the box, the flows worked out from it and the design keep the
// values they had before the engineer began the entry, not those of the fifteen nines.
TEST_F(PendingEntries, RefusedEntryKeepsTheValueBeforeIt) {
    EnterDesign(Brackish("base"));
    const std::string record = Record();
    const TooLargeEntry entries[] = {
        {"feed", &dlgFlows::txtFeed, "100.0"},
        {"concentrate", &dlgFlows::txtConc, "25.0"},
        {"rejection", &dlgFlows::EditRejection, "99.25%"},
    };
    for (const TooLargeEntry& e : entries) {
        SCOPED_TRACE(e.Name);
        UnloadDataForms();
        Reopen(dir.file("base.hyx"));
        dlgFlows& flows = FlowsWindow();
        QLineEdit* box = flows.*e.Box;
        ASSERT_EQ(Text(box), e.Kept);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &in);
        boxes.answer(MsgResult::OK);
        TypeOver(box, "9999999999999999");
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "The number 9999999999999999 is too large for any input "
                                         "of this program.  The box keeps its value of " +
                                             e.Kept + ".");
        EXPECT_EQ(Text(box), e.Kept);
        EXPECT_EQ(Text(flows.txtFeed), "100.0");
        EXPECT_EQ(Text(flows.txtPerm), "75.0");
        EXPECT_EQ(Text(flows.txtConc), "25.0");
        EXPECT_EQ(Text(flows.EditRejection), "99.25%");
        EXPECT_FALSE(flows.btnApply->isEnabled()) << "nothing is left to apply";
        Leave(box);
        flows.btnApply->click();
        Flush();
        EXPECT_TRUE(Record() == record);
        EXPECT_EQ(Text(flows.txtFeed), "100.0");
        boxes.clear();
    }
}
