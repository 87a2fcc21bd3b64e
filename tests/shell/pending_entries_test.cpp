// Entries the engineer typed and did not apply, met by the commands that save, search or leave
// the project, and by a window that the window system hands back after an apply was refused.
#include "tests/shell/saved_design.h"
#include "tools/optimize_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>
#include <string>

namespace {
class PendingEntries : public SavedDesign {
  protected:
    // The window system makes the form the active window, as a click on it does.
    static void ActivateByWindowSystem(Form& form) {
        if (QMdiSubWindow* sub = form.subWindow()) {
            forms::Get<wndMain>().activateWindow();
            sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            form.activateWindow();
        }
        Flush();
    }
    // Typed over the box's text with keys, as the engineer types (the box keeps the focus).
    static void TypeOver(QLineEdit* box, const char* text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void Reopen(const std::string& file) {
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
        ScriptedFileDialogs files;
        files.choose(file);
        Menu("menuFileOpen");
        boxes.clear();
    }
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

DesignEntry Brackish(const char* name) {
    DesignEntry d;
    d.Name = name;
    d.Ions = BrackishIons();
    return d;
}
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

// A feed pH target of 15 typed and not left, refused by the apply that See Results runs: the
// engineer is told once, however often the window system hands the results window back.
TEST_F(PendingEntries, RefusedTargetIsToldOnce) {
    DesignEntry d = Brackish("acid");
    d.Acid = 1;
    d.PHMode = 1;
    d.Target = "6.50";
    EnterDesign(d);
    dlgChemicals& chem = Chemicals();
    TypeOver(chem.TextFeedPH, "15");
    boxes.answer(MsgResult::OK);
    Menu("menuView");
    ASSERT_EQ(boxes.shown().size(), 1u);
    wndResults* results = forms::Find<wndResults>();
    ASSERT_NE(results, nullptr);
    for (int i = 0; i < 3; ++i) {
        ActivateByWindowSystem(Feed());
        ActivateByWindowSystem(*results);
    }
    EXPECT_EQ(boxes.shown().size(), 1u) << boxes.shown().back().text;
    EXPECT_DOUBLE_EQ(Projects[0].TargetFeedPH, 6.5);
}
