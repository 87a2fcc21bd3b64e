// One design behind every result: what an input window holds and has not applied either reaches
// the record (marked as a change) before a window shows, prints or saves a result, or reaches no
// result at all. Driven through the whole program as the engineer meets it.
#include "dialogs/units_window.h"
#include "platform/qt/spin_button.h"
#include "reports/print_dialog.h"
#include "reports/results_window.h"
#include "tests/shell/saved_design.h"
#include "tests/support/pdf_text.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {
class OneDesign : public SavedDesign {
  protected:
    // The window system makes the form the active window, as a click on it does.
    static void ActivateByWindowSystem(Form& form) {
        if (QMdiSubWindow* sub = form.subWindow()) {
            wndMain& frame = forms::Get<wndMain>();
            frame.activateWindow();
            sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            form.activateWindow();
        }
        Flush();
    }
    // A click in the form where nothing takes the focus, after the window system has activated it.
    static void ClickIn(Form& form) {
        ActivateByWindowSystem(form);
        QTest::mouseClick(form.centralWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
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
    // The lines in which two reports differ, for a failure message; empty when they are the same.
    static std::string ReportDifference(const std::vector<std::string>& a,
                                        const std::vector<std::string>& b) {
        std::string out;
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string x = i < a.size() ? a[i] : "(none)",
                              y = i < b.size() ? b[i] : "(none)";
            if (x != y) out += "\n  " + x + "\n  " + y;
        }
        return out;
    }
    static void ExpectSameReport(const std::vector<std::string>& shown,
                                 const std::vector<std::string>& reference) {
        const std::string diff = ReportDifference(shown, reference);
        EXPECT_TRUE(diff.empty()) << "lines shown, then as they should read:" << diff;
    }
    // A report number: the first value after the label on the line that starts with it.
    static double ReportValue(const std::vector<std::string>& lines, const std::string& start,
                              size_t column = 0) {
        const std::string line = LineStarting(lines, start);
        std::istringstream in(line.substr(std::min(line.size(), start.size())));
        double v = std::nan("");
        for (size_t i = 0; i <= column; ++i) {
            std::string word;
            in >> word;
            word.erase(std::remove(word.begin(), word.end(), ','), word.end());
            v = word.empty() ? std::nan("") : std::atof(word.c_str());
        }
        return v;
    }
};

DesignEntry Brackish(const char* name) {
    DesignEntry d;
    d.Name = name;
    d.Ions = BrackishIons();
    return d;
}

struct FlowsEntryCase {
    const char* Name;
    std::function<void(dlgFlows&)> Type; // typed as the engineer does, never applied
    const char* Then;                    // the menu command that follows
};
} // namespace

// Flows typed and not applied, then a command that calculates or saves: the typed flows are
// applied first, so the status, the concentrate and the report all belong to the recovery the
// report states, the project is marked changed and Save writes that one design. The reference
// is the same entry applied with the flows window's Apply.
TEST_F(OneDesign, TypedFlowsReachEveryResultOrNone) {
    EnterDesign(Brackish("base"));
    const std::string base = dir.file("base.hyx"), work = dir.file("work.hyx");
    const std::vector<std::string> before = ReportLines();
    auto recovery = [](dlgFlows& f) {
        TypeOver(f.txtSysRecov, "50");
        Leave(f.txtSysRecov);
    };
    auto recycle = [](dlgFlows& f) { TypeOver(f.txtRecycle, "30"); };
    const FlowsEntryCase cases[] = {
        {"recovery typed and left", recovery, "menuAnalyticalChemical"},
        {"feed flow typed", [](dlgFlows& f) { TypeOver(f.txtFeed, "120"); },
         "menuAnalyticalChemical"},
        {"recycle typed", recycle, "menuAnalyticalChemical"},
        {"recovery typed and left", recovery, "menuOptionsUnits"},
        {"recycle typed", recycle, "menuFileSave"},
    };
    for (const FlowsEntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ", then " + c.Then);
        auto restart = [&] {
            std::filesystem::copy_file(base, work,
                                       std::filesystem::copy_options::overwrite_existing);
            Reopen(work);
        };
        restart();
        dlgFlows& applied = FlowsWindow();
        c.Type(applied);
        applied.btnApply->click();
        Flush();
        const std::vector<std::string> reference = ReportLines();
        ASSERT_NE(ReportDifference(reference, before), "") << "the entry changes no result";

        restart();
        c.Type(FlowsWindow());
        Menu(c.Then);
        if (dlgUnits* units = forms::Find<dlgUnits>()) units->btnOk->click();
        Flush();
        EXPECT_NE(State.ProjectDirty, std::string(c.Then) == "menuFileSave");
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        ExpectSameReport(ReportLines(), reference);
        Menu("menuFileSave");
        Reopen(work);
        ExpectSameReport(ReportLines(), reference);
    }
}

// A flows window left with typed flows and shown again keeps them typed and stores nothing:
// the record still holds the saved design, unmarked.
TEST_F(OneDesign, ReturningToTypedFlowsStoresNothing) {
    EnterDesign(Brackish("base"));
    const ProjectData saved = Projects[0];
    const std::string record = Record();
    dlgFlows& flows = FlowsWindow();
    TypeOver(flows.txtSysRecov, "50");
    Leave(flows.txtSysRecov);
    OpenFeed();
    ActivateByWindowSystem(flows);
    EXPECT_TRUE(Record() == record) << "changed:" << Difference(saved, Projects[0]);
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_EQ(Text(flows.txtSysRecov), "50");
}

// The feed pH target typed and not left, then the flows window applied: the recalculation takes
// the target with the flows (one store), or, typed out of range, leaves it out without a word
// until the engineer applies it. Never half: the dose always belongs to the stored target.
TEST_F(OneDesign, TypedTargetGoesWithTheNextStoreOrWaitsWhole) {
    DesignEntry d = Brackish("acid");
    d.Acid = 1;
    d.PHMode = 1;
    d.Target = "6.50";
    EnterDesign(d);
    const std::string base = dir.file("acid.hyx");
    struct Case {
        const char* Typed;
        double Stored;
        int Boxes; // shown once the engineer's own apply meets it
    };
    for (const Case& c : {Case{"6.8", 6.8, 0}, Case{"15", 6.5, 1}}) {
        SCOPED_TRACE(c.Typed);
        Reopen(base);
        dlgChemicals& chem = Chemicals();
        TypeOver(chem.TextFeedPH, c.Typed);
        dlgFlows& flows = FlowsWindow();
        ActivateByWindowSystem(flows);
        flows.btnApply->click();
        Flush();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_DOUBLE_EQ(Projects[0].TargetFeedPH, c.Stored);
        EXPECT_EQ(Text(chem.TextFeedPH), c.Typed);
        EXPECT_EQ(State.ProjectDirty, c.Stored != 6.5);
        for (int i = 0; i < c.Boxes; ++i)
            boxes.answer(MsgResult::OK);
        const std::vector<std::string> lines = ReportLines();
        EXPECT_NEAR(ReportValue(lines, "pH Control Method:", 6), c.Stored, 1e-9);
        EXPECT_EQ(boxes.shown().size(), static_cast<size_t>(c.Boxes));
        EXPECT_DOUBLE_EQ(Projects[0].TargetFeedPH, c.Stored);
        boxes.clear();
    }
}

// Entries typed and not applied when the engineer leaves the project: Exit, New and Open ask to
// save them with the design, as Save would save them.
TEST_F(OneDesign, LeavingTheProjectAsksForTypedEntries) {
    EnterDesign(Brackish("base"));
    const char* commands[] = {"menuFileExit", "menuFileNew", "menuFileOpen"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        Reopen(dir.file("base.hyx"));
        dlgFlows& flows = FlowsWindow();
        TypeOver(flows.txtSysRecov, "50");
        Leave(flows.txtSysRecov);
        ASSERT_FALSE(State.ProjectDirty);
        boxes.answer(MsgResult::Cancel); // "Save Changes"
        Menu(command);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "Save Changes");
        EXPECT_DOUBLE_EQ(Projects[0].SysRecoveryPct, 50);
        EXPECT_TRUE(endCodes.empty());
        boxes.clear();
    }
}

// Residual hardness of the ion exchange stepped from 5 to 10 with the spin button: See Results
// shows the softened water of 10 ppm as CaCO3 (Ca / 0.4 + Mg / 0.243), and the project is
// marked changed, so Exit asks to save it.
TEST_F(OneDesign, SpunHardnessIsSeenAndMarked) {
    DesignEntry d = Brackish("softened");
    d.Pretreatment = 2;
    EnterDesign(d);
    dlgChemicals& chem = Chemicals();
    ASSERT_EQ(Text(chem.TextHardness), "5");
    for (int i = 0; i < 10; ++i)
        chem.spinHardness->spinUp();
    ASSERT_EQ(Text(chem.TextHardness), "10.00");
    chem.btnResults->click();
    Flush();
    wndResults& results = forms::Get<wndResults>();
    std::vector<std::string> lines;
    {
        std::istringstream in(results.resultsText());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    const double ca = ReportValue(lines, "Calcium", 1), mg = ReportValue(lines, "Magnesium", 1);
    EXPECT_NEAR(ca / 0.4 + mg / 0.243, 10, 0.04) << "Ca " << ca << ", Mg " << mg;
    EXPECT_TRUE(State.ProjectDirty);
    EXPECT_DOUBLE_EQ(Projects[0].ResidualHardness, 10);

    boxes.answer(MsgResult::Cancel); // "Save Changes"
    Menu("menuFileExit");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Save Changes");
}

// A value typed over Mg 30 in the feed grid and not yet entered, then a click in the results
// window: the value is taken and applied, as OK takes it, and nothing asks for the feed.
TEST_F(OneDesign, TypedCellIsTakenWhenTheResultsAreClicked) {
    EnterDesign(Brackish("base"));
    Menu("menuView");
    wndResults& results = forms::Get<wndResults>();
    ASSERT_NEAR(ReportValue(ReportLines(), "Magnesium"), 30, 1e-9);
    ActivateByWindowSystem(OpenFeed());
    TypeInto(IonMg, 0, "40");
    ClickIn(results);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_EQ(Cell(IonMg, 0), "40.00");
    std::vector<std::string> lines;
    {
        std::istringstream in(results.resultsText());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    EXPECT_NEAR(ReportValue(lines, "Magnesium"), 40, 1e-9);
    EXPECT_TRUE(State.FeedApplied);
    EXPECT_TRUE(State.ProjectDirty);
}

// The results window viewed before any feed: the engineer is told once. The window system giving
// the results window back after each box never applies again (it once did, for ever); a click in
// it tells once more at most; the next thing the engineer does lets the next activation try once
// more.
TEST_F(OneDesign, RefusedApplyRunsAgainOnlyAfterTheEngineerActs) {
    boxes.answer(MsgResult::OK);
    Menu("menuView");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Please enter Feedwater!");
    wndResults& results = forms::Get<wndResults>();
    ASSERT_TRUE(results.isShown());
    auto givenBack = [&] {
        for (int i = 0; i < 3; ++i) {
            ActivateByWindowSystem(Feed());
            ActivateByWindowSystem(results);
        }
    };
    givenBack();
    EXPECT_EQ(boxes.shown().size(), 1u);

    // A click that activates the results window: the press reaches the window first.
    ActivateByWindowSystem(Feed());
    boxes.answer(MsgResult::OK);
    results.activateWindow();
    const QPoint inText = results.Text1->mapTo(&results, results.Text1->rect().center());
    QTest::mouseClick(results.windowHandle(), Qt::LeftButton, {}, inText);
    Flush();
    const size_t afterClick = boxes.shown().size();
    EXPECT_LE(afterClick, 2u);
    givenBack();
    EXPECT_EQ(boxes.shown().size(), afterClick);

    // A key typed in the feed window is the engineer doing something else.
    ActivateByWindowSystem(Feed());
    QTest::keyClick(Feed().gridIons[0], Qt::Key_Right);
    Flush();
    boxes.clear();
    boxes.answer(MsgResult::OK);
    ActivateByWindowSystem(results);
    EXPECT_EQ(boxes.shown().size(), 1u);
    givenBack();
    EXPECT_EQ(boxes.shown().size(), 1u);
}

