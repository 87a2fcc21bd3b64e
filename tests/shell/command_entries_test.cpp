// What a command does with the entries the engineer typed and did not apply: a box typed and not
// left is taken as leaving it takes it, and only by a command that goes ahead; a command the
// engineer cancels leaves the design, the typed entries and the changed mark as they were.
#include "core/common/app_paths.h"
#include "reports/conc_window.h"
#include "reports/print_dialog.h"
#include "tests/shell/saved_design.h"
#include "tests/support/pdf_text.h"
#include "tools/graph_window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
class CommandEntries : public SavedDesign {
  protected:
    // The design a project file holds, as Record() gives the one in memory.
    static std::string SavedRecord(const std::string& file) {
        ProjectFileContents contents;
        EXPECT_EQ(DecodeProjectFile(ReadBytes(file), contents), "");
        return EncodeProjectFile(ProjectFileHeader{}, contents.Project, contents.SeawaterFlag);
    }
    // A fresh copy of a saved design, opened.
    void OpenCopy(const std::string& from, const std::string& to) {
        UnloadDataForms();
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        Reopen(to);
    }
    // The system recovery typed over with the keys; the box is not left.
    dlgFlows& TypeRecovery(const char* text) {
        dlgFlows& flows = FlowsWindow();
        TypeOver(flows.txtSysRecov, text);
        return flows;
    }
    // Answers the print dialog once it is shown (a recalculation before it lets timers run).
    static void WhenPrintDialogShows(std::function<void(dlgPrint&)> answer) {
        auto* timer = new QTimer;
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [timer, answer] {
            dlgPrint* print = forms::Find<dlgPrint>();
            if (!print || !print->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            answer(*print);
        });
        timer->start();
    }
    // File > Print, OK, with the full report to the PDF file: its text.
    std::string PrintFullReport() {
        const std::string pdf = printers.pdfFileName();
        std::filesystem::remove(pdf);
        WhenPrintDialogShows([](dlgPrint& print) {
            print.chkPrintOption[0]->setChecked(true);
            print.btnOk->click();
        });
        Menu("menuFilePrint");
        std::string text;
        for (const std::string& page : PdfPageTexts(pdf))
            text += page;
        return text;
    }
    std::string ReportText() {
        std::string text;
        for (const std::string& line : ReportLines())
            text += line + "\n";
        return text;
    }
    // What the design shows the engineer: the record, the report and its printout.
    struct Outcome {
        std::string Record, Report, Printed;
    };
};

struct RecoveryCommand {
    const char* Name;
    // Runs the command on the design; what it left in the project file, or empty.
    std::function<std::string(const std::string& file)> Run;
};
} // namespace

// A system recovery typed and not left, then a command that applies the entries: the design is
// the one leaving the box and applying it gives (the flows worked out for the recovery, 100 capped
// to 99), in the record, the report, the printout and the saved file.
TEST_F(CommandEntries, TypedRecoveryIsTakenAsLeavingTheBoxTakesIt) {
    EnterDesign(Brackish("base"));
    const std::string base = dir.file("base.hyx"), work = dir.file("work.hyx");
    const RecoveryCommand commands[] = {
        {"Results > View and Print",
         [this](const std::string&) {
             Menu("menuView");
             return std::string();
         }},
        {"File > Save (Ctrl+S)",
         [this](const std::string& file) {
             Menu("menuFileSave");
             return SavedRecord(file);
         }},
        {"File > Print",
         [this](const std::string&) {
             PrintFullReport();
             return std::string();
         }},
    };
    for (const char* typed : {"50", "100"}) {
        // What leaving the box, then Apply, make of the entry.
        OpenCopy(base, work);
        dlgFlows& flows = TypeRecovery(typed);
        Leave(flows.txtSysRecov);
        flows.btnApply->click();
        Flush();
        const std::string record = Record();
        const double recovery = std::string(typed) == "50" ? 50 : 99;
        ASSERT_DOUBLE_EQ(Projects[0].SysRecoveryPct, recovery);
        ASSERT_NEAR(Projects[0].PermFlow / Projects[0].FeedFlow, recovery / 100, 1e-12);
        const std::string report = ReportText();
        const std::string printed = PrintFullReport();
        ASSERT_FALSE(printed.empty());

        for (const RecoveryCommand& c : commands) {
            SCOPED_TRACE(std::string(typed) + " typed, then " + c.Name);
            OpenCopy(base, work);
            TypeRecovery(typed);
            const std::string saved = c.Run(work);
            EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
            EXPECT_DOUBLE_EQ(Projects[0].SysRecoveryPct, recovery);
            EXPECT_NEAR(Projects[0].PermFlow / Projects[0].FeedFlow, recovery / 100, 1e-12);
            EXPECT_TRUE(Record() == record) << Difference(Projects[0], [&] {
                ProjectFileContents r;
                DecodeProjectFile(record, r);
                return r.Project;
            }());
            if (!saved.empty()) {
                EXPECT_TRUE(saved == record);
            }
            EXPECT_EQ(ReportText(), report);
            EXPECT_EQ(PrintFullReport(), printed);
            boxes.clear();
        }
    }
}

// A recovery of 0 typed and not left is refused as leaving the box refuses it: the command stops
// after one box, and the design keeps its 75 %.
TEST_F(CommandEntries, TypedRecoveryLeavingRefusesStopsTheCommand) {
    EnterDesign(Brackish("base"));
    const std::string base = dir.file("base.hyx"), work = dir.file("work.hyx");
    OpenCopy(base, work);
    const std::string record = Record();
    for (const char* command : {"menuView", "menuResultsConc", "menuGraphs", "menuFileSave"}) {
        SCOPED_TRACE(command);
        dlgFlows& flows = TypeRecovery("0");
        // The menu bar's popup takes the focus from the box and gives it back, as a window
        // system does when the command is chosen with the mouse or Alt.
        QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(flows.txtSysRecov, &toMenu);
        QFocusEvent fromMenu(QEvent::FocusIn, Qt::PopupFocusReason);
        QApplication::sendEvent(flows.txtSysRecov, &fromMenu);
        boxes.answer(MsgResult::OK);
        Menu(command);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(Record() == record);
        EXPECT_TRUE(SavedRecord(work) == record);
        EXPECT_DOUBLE_EQ(Projects[0].SysRecoveryPct, 75);
        // The command stopped: no window of it came up over the refusal, and nothing is left
        // typed for the next command to ask about.
        const wndResults* results = forms::Find<wndResults>();
        EXPECT_FALSE(results && results->isVisible());
        const dlgConc* conc = forms::Find<dlgConc>();
        EXPECT_FALSE(conc && conc->isVisible());
        const dlgGraph* graphs = forms::Find<dlgGraph>();
        EXPECT_FALSE(graphs && graphs->isVisible());
        EXPECT_EQ(Text(flows.txtSysRecov), "75");
        EXPECT_FALSE(flows.entriesPending());
        EXPECT_FALSE(flows.btnApply->isEnabled());
        boxes.clear();
        if (wndResults* shown = forms::Find<wndResults>()) shown->btnOK->click();
        forms::Unload<dlgConc>();
        forms::Unload<dlgGraph>();
        Flush();
    }
}

namespace {
struct CancelledCommand {
    const char* Name;
    bool Unsaved; // the design was never saved (File > Save asks for a name)
    std::function<void()> Run;
    std::vector<std::string> Titles; // of the message boxes shown
};
} // namespace

// A feed pH typed and left with Tab, not applied, then a command that shows a dialog before it
// acts, cancelled: the design, the typed pH and the changed mark stay as they were, and the feed
// window's close box then discards the pH whole.
TEST_F(CommandEntries, CancelledCommandChangesNothing) {
    DesignEntry sea;
    sea.Name = "sea";
    sea.Ions = SeawaterIons();
    sea.Seawater = true;
    EnterDesign(sea);
    const std::string file = dir.file("sea.hyx");
    const CancelledCommand commands[] = {
        {"File > Save As, Cancel",
         false,
         [this]() {
             ScriptedFileDialogs files;
             files.cancel();
             Menu("menuFileSaveAs");
         },
         {}},
        {"Ctrl+A in the pH box, Cancel",
         false,
         [this]() {
             ScriptedFileDialogs files;
             files.cancel();
             main->activateWindow();
             Flush();
             NewUserAction();
             QTest::keyClick(Feed().editText[0], Qt::Key_A, Qt::ControlModifier);
             Flush();
         },
         {}},
        {"File > Save of a design never saved, Cancel",
         true,
         [this]() {
             ScriptedFileDialogs files;
             files.cancel();
             Menu("menuFileSave");
         },
         {}},
        {"File > Print, Cancel",
         false,
         [this]() {
             WhenPrintDialogShows([](dlgPrint& print) { print.btnCancel->click(); });
             Menu("menuFilePrint");
         },
         {}},
        {"File > Open, Cancel on Save Changes",
         false,
         [this]() {
             boxes.answer(MsgResult::Cancel);
             Menu("menuFileOpen");
         },
         {"Save Changes"}},
        {"File > Open, No, no file chosen",
         false,
         [this]() {
             ScriptedFileDialogs files;
             files.cancel();
             boxes.answer(MsgResult::No);
             Menu("menuFileOpen");
         },
         {"Save Changes"}},
        {"File > New, Cancel on Save Changes",
         false,
         [this]() {
             boxes.answer(MsgResult::Cancel);
             Menu("menuFileNew");
         },
         {"Save Changes"}},
        {"File > Exit, Cancel on Save Changes",
         false,
         [this]() {
             boxes.answer(MsgResult::Cancel);
             Menu("menuFileExit");
         },
         {"Save Changes"}},
        {"Optimize/Maximize Recovery, Cancel",
         false,
         [this]() {
             boxes.answer(MsgResult::Cancel);
             Menu("menuAnalyticalOptimize");
         },
         {ProgramTitle}},
    };
    for (const CancelledCommand& c : commands) {
        SCOPED_TRACE(c.Name);
        UnloadDataForms();
        if (c.Unsaved) {
            boxes.answer(MsgResult::No);
            Menu("menuFileNew");
            boxes.clear();
            DesignEntry unsaved = sea;
            unsaved.Save = false;
            EnterDesign(unsaved);
        } else {
            Reopen(file);
        }
        const std::string record = Record();
        const bool dirty = State.ProjectDirty;
        const std::string project = ProjectFile;
        const std::string report = ReportText();
        dlgFeed& feed = OpenFeed();
        TypeOver(feed.editText[0], "7.0");
        Leave(feed.editText[0]);
        ASSERT_TRUE(boxes.shown().empty());

        c.Run();
        ASSERT_EQ(boxes.shown().size(), c.Titles.size());
        for (size_t i = 0; i < c.Titles.size(); ++i)
            EXPECT_EQ(boxes.shown()[i].title, c.Titles[i]);
        ASSERT_TRUE(endCodes.empty() && forms::IsLoaded<wndMain>()) << "the program ended";
        EXPECT_TRUE(Record() == record);
        EXPECT_EQ(State.ProjectDirty, dirty);
        EXPECT_EQ(ProjectFile, project);
        ASSERT_TRUE(forms::IsLoaded<dlgFeed>());
        EXPECT_EQ(Text(feed.editText[0]), "7.0") << "the typed pH is still there";
        EXPECT_TRUE(feed.analysisEdited());

        // The close box discards the typed pH: the report is the design's.
        feed.unloadForm(UnloadMode::CloseBox);
        Flush();
        EXPECT_EQ(ReportText(), report);
        EXPECT_TRUE(Record() == record);
        EXPECT_EQ(State.ProjectDirty, dirty);
        boxes.clear();
    }
}

namespace {
struct WayOutTypo {
    const char* Name;
    std::function<QLineEdit*()> Type; // the box that holds it
    std::string Told;                 // in the one box shown
    std::string Kept;                 // the box's text after it
};
} // namespace

// On the way out a typo taken as leaving its box takes it gives one box; the command stops there
// with the box showing the value it keeps, and the next attempt asks "Save Changes".
TEST_F(CommandEntries, WayOutTypoStopsWithTheValueKeptShown) {
    EnterDesign(AcidDesign());
    const std::string base = dir.file("acid.hyx");
    const WayOutTypo typos[] = {
        {"feed pH 15 not left",
         [this]() {
             dlgFeed& feed = OpenFeed();
             TypeOver(feed.editText[0], "15");
             return feed.editText[0];
         },
         "pH 7.0 will be assumed!", "7.0"},
        {"feed pH target 15 not left",
         [this]() {
             dlgChemicals& chem = Chemicals();
             TypeOver(chem.TextFeedPH, "15");
             return chem.TextFeedPH;
         },
         "Valid Feed pH range is 2 to 11, please respecify.", "6.5"},
    };
    for (const WayOutTypo& typo : typos) {
        for (const char* command : {"menuFileExit", "menuFileNew", "menuFileOpen"}) {
            SCOPED_TRACE(std::string(typo.Name) + ", then " + command);
            UnloadDataForms();
            Reopen(base);
            const std::string record = Record();
            QLineEdit* box = typo.Type();
            ScriptedFileDialogs files; // Open asks for no file
            boxes.answer(MsgResult::OK);
            Menu(command);
            ASSERT_EQ(boxes.shown().size(), 1u) << boxes.shown().back().text;
            EXPECT_NE(boxes.shown()[0].text.find(typo.Told), std::string::npos)
                << boxes.shown()[0].text;
            ASSERT_TRUE(endCodes.empty() && forms::IsLoaded<wndMain>()) << "the program ended";
            EXPECT_EQ(ProjectFile, base);
            EXPECT_TRUE(Record() == record);
            EXPECT_EQ(Text(box), typo.Kept);

            boxes.clear();
            boxes.answer(MsgResult::Cancel);
            Menu(command);
            ASSERT_EQ(boxes.shown().size(), 1u) << boxes.shown().back().text;
            EXPECT_EQ(boxes.shown()[0].title, "Save Changes");
            EXPECT_TRUE(endCodes.empty());
            EXPECT_EQ(Text(box), typo.Kept);
            boxes.clear();
        }
    }
}
