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
    // A click in the form where nothing takes the focus, after the window system has activated it.
    static void ClickIn(Form& form) {
        ActivateByWindowSystem(form);
        QTest::mouseClick(form.centralWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        Flush();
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
    EnterDesign(AcidDesign());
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
        TypeOver(flows.txtSysRecov, "75"); // the recovery the design has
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
// save them with the design, as Save would save them. Cancel leaves them typed and the design as
// it was; Yes saves them.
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
        EXPECT_DOUBLE_EQ(Projects[0].SysRecoveryPct, 75);
        EXPECT_EQ(Text(flows.txtSysRecov), "50");
        EXPECT_FALSE(State.ProjectDirty);
        EXPECT_TRUE(endCodes.empty());
        boxes.clear();
    }
    // Yes on the way out saves the typed recovery with its flows.
    const std::string saved = dir.file("saved.hyx");
    {
        ScriptedFileDialogs files;
        files.choose(saved);
        boxes.answer(MsgResult::Yes);
        Menu("menuFileExit");
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(endCodes.empty());
    ProjectFileContents contents;
    ASSERT_EQ(DecodeProjectFile(ReadBytes(saved), contents), "");
    EXPECT_DOUBLE_EQ(contents.Project.SysRecoveryPct, 50);
    EXPECT_NEAR(contents.Project.PermFlow / contents.Project.FeedFlow, 0.5, 1e-12);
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

// What you see is what you save. Each pending entry (typed or stepped in an open input window,
// never applied by the engineer) is left in its window or discarded with the window's close box,
// then followed by a way of looking at the design. The report shown or printed then must be the
// one the same program shows for the file saved next, once opened again; and the project is
// marked changed exactly when that saved record differs from the one saved before, which a
// discarded entry never makes it.
namespace {
class SeenIsSaved;
struct Pending {
    const char* Name;
    std::function<void(SeenIsSaved&)> Enter;
    std::function<Form*()> Window; // the window the entry was made in
};
struct Viewing {
    const char* Name;
    // The report lines the step shows or prints; none when it shows no report.
    std::function<std::vector<std::string>(SeenIsSaved&)> Look;
};

class SeenIsSaved : public OneDesign, public testing::WithParamInterface<size_t> {
  protected:
    std::vector<std::string> ResultsShown() {
        const wndResults* w = forms::Find<wndResults>();
        return w ? Lines(w->resultsText()) : std::vector<std::string>{};
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // File > Print with the full report to the PDF file, when the menu offers it.
    std::vector<std::string> Printed() {
        emit main->menu("menuFile")->aboutToShow();
        if (!main->menuItem("menuFilePrint")->isEnabled()) return {};
        const std::string pdf = printers.pdfFileName();
        std::filesystem::remove(pdf);
        // The command may let timers run while it applies the entries: the answer waits for the
        // dialog to be shown.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            dlgPrint* print = forms::Find<dlgPrint>();
            if (!print || !print->isShown()) return;
            answer.stop();
            print->chkPrintOption[0]->setChecked(true);
            print->btnOk->click();
        });
        answer.start(0);
        Menu("menuFilePrint");
        std::string text;
        for (const std::string& page : PdfPageTexts(pdf))
            text += page;
        EXPECT_FALSE(text.empty()) << "nothing printed";
        return Lines(text);
    }
    static std::vector<Pending> Entries();
    static std::vector<Viewing> Steps();
};

std::vector<Pending> SeenIsSaved::Entries() {
    const auto flows = []() -> Form* { return forms::Find<dlgFlows>(); };
    const auto feed = []() -> Form* { return forms::Find<dlgFeed>(); };
    const auto chemicals = []() -> Form* { return forms::Find<dlgChemicals>(); };
    return {
        {"recovery typed",
         [](SeenIsSaved& t) {
             dlgFlows& f = t.FlowsWindow();
             TypeOver(f.txtSysRecov, "60");
             Leave(f.txtSysRecov);
         },
         flows},
        {"feed flow typed", [](SeenIsSaved& t) { TypeOver(t.FlowsWindow().txtFeed, "130"); },
         flows},
        {"recycle typed", [](SeenIsSaved& t) { TypeOver(t.FlowsWindow().txtRecycle, "15"); },
         flows},
        {"rejection typed", [](SeenIsSaved& t) { TypeOver(t.FlowsWindow().EditRejection, "90"); },
         flows},
        {"grid cell typed",
         [](SeenIsSaved& t) {
             ActivateByWindowSystem(t.OpenFeed());
             t.TypeInto(IonSiO2, 0, "25"); // no charge: the balance stays as it was
         },
         feed},
        {"hardness spun",
         [](SeenIsSaved& t) {
             dlgChemicals& c = t.Chemicals();
             c.spinHardness->spinUp();
             c.spinHardness->spinUp();
         },
         chemicals},
        {"feed pH target typed", [](SeenIsSaved& t) { TypeOver(t.Chemicals().TextFeedPH, "6.8"); },
         chemicals},
    };
}

std::vector<Viewing> SeenIsSaved::Steps() {
    return {
        {"Product Selection opened and clicked",
         [](SeenIsSaved& t) {
             t.Menu("menuAnalyticalChemical");
             ClickIn(forms::Get<dlgChemicals>());
             return std::vector<std::string>{};
         }},
        {"See Results",
         [](SeenIsSaved& t) {
             t.Menu("menuAnalyticalChemical");
             forms::Get<dlgChemicals>().btnResults->click();
             Flush();
             return t.ResultsShown();
         }},
        {"View and Print",
         [](SeenIsSaved& t) {
             t.Menu("menuView");
             return t.ResultsShown();
         }},
        {"Concentrate",
         [](SeenIsSaved& t) {
             t.Menu("menuResultsConc");
             return std::vector<std::string>{};
         }},
        {"Graphs",
         [](SeenIsSaved& t) {
             t.Menu("menuGraphs");
             return std::vector<std::string>{};
         }},
        {"File > Print to PDF", [](SeenIsSaved& t) { return t.Printed(); }},
    };
}

// Every design lets every entry be made: ion exchange (the hardness) and an acid in the set
// feed pH mode (the target).
DesignEntry TableDesign(size_t k) {
    DesignEntry d;
    d.Ions = BrackishIons();
    d.Pretreatment = 2;
    d.Acid = 1;
    d.PHMode = 1;
    d.Target = "6.50";
    switch (k) {
    case 0:
        d.Name = "brackish";
        break;
    case 1:
        d.Name = "recycle";
        d.Recycle = "25";
        d.SysRecovery = "70";
        d.Acid = 2;
        d.Target = "7.00";
        break;
    default:
        d.Name = "seawater";
        d.Ions = SeawaterIons();
        d.Seawater = true;
        d.FeedPH = "8.10";
        d.SysRecovery = "40";
        d.Target = "7.00";
        break;
    }
    return d;
}
} // namespace

TEST_P(SeenIsSaved, ReportShownIsTheReportSaved) {
    const DesignEntry design = TableDesign(GetParam());
    EnterDesign(design);
    const std::string base = dir.file(design.Name + ".hyx"), work = dir.file("work.hyx");
    const std::vector<Pending> entries = Entries();
    const std::vector<Viewing> steps = Steps();
    // Each entry, left in its window or closed with it, meets every step once over the designs.
    for (size_t k = 0; k < 2 * entries.size(); ++k) {
        const size_t e = k % entries.size();
        const bool closed = k >= entries.size();
        for (size_t v = 0; v < steps.size(); ++v) {
            if ((e + v) % 3 != GetParam()) continue;
            SCOPED_TRACE(std::string(entries[e].Name) + (closed ? ", window closed" : "") +
                         ", then " + steps[v].Name);
            std::filesystem::copy_file(base, work,
                                       std::filesystem::copy_options::overwrite_existing);
            Reopen(work);
            const std::string saved = Record();

            entries[e].Enter(*this);
            if (closed) {
                Form* window = entries[e].Window();
                ASSERT_NE(window, nullptr);
                if (QMdiSubWindow* sub = window->subWindow())
                    sub->close();
                else
                    window->close();
                Flush();
            }
            std::vector<std::string> shown = steps[v].Look(*this);
            EXPECT_EQ(State.ProjectDirty, Record() != saved) << "after the step";
            if (closed) {
                EXPECT_TRUE(Record() == saved) << "a discarded entry reached the record";
            }
            // A step that printed is compared with the print of the saved file.
            const bool printed = !shown.empty() && v + 1 == steps.size();
            if (shown.empty()) shown = ReportLines();
            EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
            const bool marked = State.ProjectDirty;
            Menu("menuFileSave");
            EXPECT_EQ(marked, Record() != saved) << "marked " << marked;
            EXPECT_FALSE(State.ProjectDirty);

            Menu("menuFileNew");
            Reopen(work);
            std::vector<std::string> again = ReportLines();
            if (printed) again = Printed();
            ExpectSameReport(shown, again);
            boxes.clear();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, SeenIsSaved, testing::Range<size_t>(0, 3),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return TableDesign(info.param).Name;
                         });
