// The main road's windows opened from the menu of the main window at its default 800 x 600:
// each opens whole inside the visible area with its buttons reachable, and stays usable when
// the main window is smaller.
#include "core/common/utilities.h"
#include "core/design/feed_analysis.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "dialogs/chemicals_window.h"
#include "dialogs/feed_window.h"
#include "dialogs/flows_window.h"
#include "dialogs/install_dialogs.h"
#include "platform/qt/grid.h"
#include "reports/install_reports.h"
#include "reports/results_window.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/locale_guard.h"
#include "tools/dose_calc_window.h"
#include "tools/graph_charts.h"
#include "tools/graph_window.h"
#include "tools/install_tools.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class WindowsFit : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Hooks().ShowFeed = nullptr;
        previousViews_ = SetDesignViews(&views_);
        InstallProjectCommands();
        InstallDialogs();
        InstallReports();
        InstallTools();
        main = &StartProgram();
        // A feed typed and applied, so that every window opens on a design.
        main->menuItem("menuSpecifyFeed")->trigger();
        Flush();
        dlgFeed* feed = forms::Find<dlgFeed>();
        ASSERT_NE(feed, nullptr);
        const QString d = QString::fromStdString(DecimalSeparator);
        TypeCell(feed->gridIons[0], 0, QString("40") + d + "08"); // Ca
        TypeCell(feed->gridIons[1], 1, QString("70") + d + "9");  // Cl
        feed->btnOk->click();
        Flush();
        ASSERT_TRUE(State.FeedApplied);
        boxes.clear();
    }
    void TearDown() override {
        ClearFeedBalance();
        ShellTest::TearDown();
        SetDesignViews(previousViews_);
    }

    // Types a value into the mg/l column of a grid row and ends the edit with Enter.
    static void TypeCell(Grid* grid, int row, const QString& text) {
        grid->setCurrentCell(row, 0);
        for (QChar ch : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(grid, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(grid, &enter);
    }

    // The window a menu command showed: the one shown now that was not before.
    Form* Open(const char* item) {
        std::vector<QWidget*> before = Shown();
        main->menuItem(item)->trigger();
        Flush();
        for (QWidget* w : Shown())
            if (std::find(before.begin(), before.end(), w) == before.end())
                return qobject_cast<Form*>(w);
        return nullptr;
    }
    std::vector<QWidget*> Shown() const {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<Form*>(w); f && f != main && f->isShown()) out.push_back(f);
        return out;
    }

    // Where the window may be seen, in global coordinates: the work area for a child of the
    // main window, the screen for a window of its own.
    QRect VisibleArea(Form* f) const {
        if (f->subWindow()) {
            QWidget* viewport = main->mdiArea()->viewport();
            return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        }
        return QGuiApplication::primaryScreen()->availableGeometry();
    }
    static QRect GlobalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

    // The window's frame and every shown button of it lie inside the visible area.
    void ExpectWhole(Form* f) {
        const QRect area = VisibleArea(f);
        const QRect frame = f->subWindow() ? GlobalRect(f->subWindow()) : f->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << "frame " << Str(frame) << " outside " << Str(area);
        const QRect inside = GlobalRect(f->centralWidget());
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(f) || b->objectName().isEmpty()) continue;
            const QRect r = GlobalRect(b);
            EXPECT_TRUE(area.contains(r) && inside.contains(r))
                << b->objectName().toStdString() << " at " << Str(r) << " outside " << Str(area);
        }
    }
    static std::string Str(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }

    wndMain* main = nullptr;

  private:
    ProgramViews views_;
    DesignViews* previousViews_ = nullptr;
};

const char* const MainRoad[] = {
    "menuSpecifyProject",     "menuOptionsUnits", "menuSpecifyFeed", "menuSpecifyFlowRates",
    "menuAnalyticalChemical", "menuView",         "menuResultsConc", "menuAnalyticalDose",
    "menuOptionsCustomize",   "menuSpecs",        "mnuContact",      "menuGraphs",
};
} // namespace

TEST_F(WindowsFit, EveryWindowOpensWholeInTheDefaultMainWindow) {
    ASSERT_NEAR(main->frameGeometry().width(), 800, 8);
    ASSERT_NEAR(main->frameGeometry().height(), 600, 8);
    for (const char* item : MainRoad) {
        SCOPED_TRACE(item);
        boxes.clear();
        Form* f = Open(item);
        ASSERT_NE(f, nullptr);
        ExpectWhole(f);
    }
}

namespace {
// The test platform's screen is larger than 800 x 600: a test that needs one runs itself again,
// alone, on a screen of that size. Returns false in that run, true where the caller is done.
bool RanOnASmallScreen(const char* test) {
    if (qEnvironmentVariableIsSet("HYX_SMALL_SCREEN")) return false;
    const std::string config = std::string(HYX_TEST_BUILD) + "/tmp/small_screen.json";
    WriteBytes(config, R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 800,
                           "height": 600, "logicalDpiX": 96, "logicalDpiY": 96}]})");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + config));
    env.insert("HYX_SMALL_SCREEN", "1");
    // Run under a sharding runner, the run would get a share of its one test, likely none.
    for (const char* shard : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(shard);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=WindowsFit.") + test});
    EXPECT_TRUE(run.waitForFinished(60000));
    const std::string output = run.readAll().toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return true;
}
} // namespace

// On an 800 x 600 screen, smaller than the main window of 800 x 600 with its frame, the main
// window fits the available area: the frame lies on the screen, the status strip with the file
// name and the clock with it, and the window takes the whole area.
TEST_F(WindowsFit, MainWindowFitsASmallScreenWithItsFrame) {
    if (RanOnASmallScreen("MainWindowFitsASmallScreenWithItsFrame")) return;
    const QRect area = main->screen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(800, 600));
    const QRect frame = main->frameGeometry();
    ASSERT_NE(frame, main->geometry()) << "the window has a frame";
    EXPECT_EQ(frame, area);
    for (QWidget* strip :
         {static_cast<QWidget*>(main->wndStatus), static_cast<QWidget*>(main->txtStatus),
          static_cast<QWidget*>(main->txtDateTime)})
        EXPECT_TRUE(area.contains(GlobalRect(strip)))
            << strip->objectName().toStdString() << " at " << Str(GlobalRect(strip));
}

// A window manager frames the window only after it is shown: on the first showing the window
// has no frame yet, and the title bar it gets then would push the status strip below the edge of
// the screen. The fit waits for the frame.
TEST_F(WindowsFit, MainWindowFramedAfterItIsShownFitsASmallScreen) {
    if (RanOnASmallScreen("MainWindowFramedAfterItIsShownFitsASmallScreen")) return;
    forms::DestroyAll(); // a fresh program, whose first showing comes before its frame
    Flush();
    wndMain& late = forms::Get<wndMain>();
    late.setWindowFlag(Qt::FramelessWindowHint, true);
    late.showForm();
    Flush();
    const QRect area = late.screen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(800, 600));
    ASSERT_EQ(late.frameGeometry(), late.geometry()) << "shown before its frame";
    // The frame arrives: the window system puts it around the window, moving the window into it.
    late.setWindowFlag(Qt::FramelessWindowHint, false);
    late.show();
    late.move(late.pos() + QPoint(1, 1));
    Flush();
    const QRect frame = late.frameGeometry();
    ASSERT_NE(frame, late.geometry()) << "the window has a frame";
    EXPECT_EQ(frame, area) << Str(frame);
    EXPECT_TRUE(area.contains(GlobalRect(late.wndStatus))) << Str(GlobalRect(late.wndStatus));
}

namespace {
// Every number a box or label of the window shows reads back in the locale: a text that
// starts like a number is one (a percentage up to its sign).
void ExpectNumbersReadInTheLocale(Form* f) {
    auto check = [&](const QString& shown, const QString& name) {
        const std::string text = shown.trimmed().toStdString();
        if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
            return;
        const std::string number = text.substr(0, text.find('%'));
        if (number.find_first_not_of("0123456789.,-E+") != std::string::npos) return; // words
        EXPECT_TRUE(ReadLocaleNumber(number).has_value())
            << name.toStdString() << " shows " << text;
    };
    for (QLineEdit* box : f->findChildren<QLineEdit*>())
        check(box->text(), box->objectName());
    for (QLabel* label : f->findChildren<QLabel*>())
        check(label->text(), label->objectName());
}
// The box shows the design's value: read in the locale, the text is the value to the digits it
// shows (a percentage up to its sign). A number written with the wrong decimal sign reads as
// another number: "2.370" is 2370 under a comma locale.
void ExpectShows(const QLineEdit* box, double value) {
    const std::string shown = box->text().toStdString();
    const std::string text = shown.substr(0, shown.find('%'));
    const std::optional<double> read = ReadLocaleNumber(text);
    ASSERT_TRUE(read.has_value()) << box->objectName().toStdString() << " shows " << shown;
    const size_t point = text.find(DecimalSeparator);
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    EXPECT_NEAR(*read, value, 0.5 * std::pow(10.0, -decimals) + 1e-9 * std::fabs(value))
        << box->objectName().toStdString() << " shows " << shown;
}
} // namespace

// The main road under a comma-decimal locale: the feed typed with commas, then the flows,
// the product selection, the concentrate, the dose calculator and the report; no window
// complains about a number it wrote itself, every number reads back, and the boxes read back
// as the design's values.
class CommaLocaleRoad : public WindowsFit {
  protected:
    void SetUp() override {
        comma_ = std::make_unique<LocaleGuard>(',', '.'); // as the program starts under it
        WindowsFit::SetUp();
    }
    void TearDown() override {
        WindowsFit::TearDown();
        comma_.reset();
    }

  private:
    std::unique_ptr<LocaleGuard> comma_;
};

TEST_F(CommaLocaleRoad, MainRoadUnderACommaLocale) {
    main->menuItem("menuSpecifyFeed")->trigger();
    Flush();
    dlgFeed* feed = forms::Find<dlgFeed>();
    ASSERT_NE(feed, nullptr);
    TypeCell(feed->gridIons[0], 0, "40,08"); // Ca
    TypeCell(feed->gridIons[1], 1, "70,9");  // Cl
    feed->editText[0]->setText("7,5");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(feed->editText[0], &out);
    ExpectNumbersReadInTheLocale(feed);
    feed->btnOk->click();
    Flush();
    ASSERT_TRUE(State.FeedApplied);
    EXPECT_DOUBLE_EQ(Streams[RawFeedStream].pH, 7.5);
    EXPECT_NEAR(Streams[RawFeedStream].IonConc[IonCa], 40.08, 1e-9);

    for (const char* item : {"menuSpecifyFlowRates", "menuAnalyticalChemical", "menuResultsConc",
                             "menuAnalyticalDose", "menuView"}) {
        SCOPED_TRACE(item);
        Form* f = Open(item);
        ASSERT_NE(f, nullptr);
        ExpectNumbersReadInTheLocale(f);
        ExpectWhole(f);
    }
    // The boxes show the design's values.
    const ProjectData& p = Projects[0];
    ExpectShows(feed->editText[0], 7.5);
    const dlgFlows& flows = forms::Get<dlgFlows>();
    ExpectShows(flows.txtFeed, FlowFromInternal(p.FeedFlow, FlowUnit));
    ExpectShows(flows.txtPerm, FlowFromInternal(p.PermFlow, FlowUnit));
    ExpectShows(flows.txtRecov, p.RORecoveryPct);
    ExpectShows(flows.EditRejection, 100 * p.NominalRejection);
    ExpectShows(flows.editFlux, FluxFromInternal(p.DesignFlux, FluxUnit));
    const dlgChemicals& chem = forms::Get<dlgChemicals>();
    ExpectShows(chem.TextFeedPH, p.TargetFeedPH);
    ExpectShows(chem.txtPH, p.TargetConcPH);
    ExpectShows(chem.txtLSI, p.TargetConcLSI);
    const frmDoseCalc& dose = forms::Get<frmDoseCalc>();
    ExpectShows(dose.editPPM, p.FeedDose);
    ExpectShows(dose.editConcPPM, p.ConcDose);
    ExpectShows(dose.EditFlow, FlowFromInternal(p.FeedFlow, FlowUnit));
    // The report writes its numbers in the locale too: the feed pH as 7,50.
    wndResults* results = forms::Find<wndResults>();
    ASSERT_NE(results, nullptr);
    const QString report = results->Text1->toPlainText();
    EXPECT_TRUE(report.contains("7,5")) << report.left(2000).toStdString();
    EXPECT_FALSE(report.contains("7.50"));
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// A main window made smaller: the work area scrolls to every part of a window that no longer
// fits in it.
TEST_F(WindowsFit, SmallerMainWindowScrollsToTheWholeWindow) {
    main->resize(560, 420);
    Flush();
    Form* f = Open("menuResultsConc"); // laid out for a fixed size larger than the area
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->subWindow(), nullptr);
    QMdiArea* area = main->mdiArea();
    const QRect frame = f->subWindow()->geometry();
    ASSERT_FALSE(area->viewport()->rect().contains(frame));
    EXPECT_EQ(frame.topLeft(), QPoint(0, 0)); // its caption and top left in sight
    EXPECT_GE(area->verticalScrollBar()->maximum(), frame.bottom() - area->viewport()->height());
    EXPECT_GE(area->horizontalScrollBar()->maximum(), frame.right() - area->viewport()->width());
}

namespace {
// The quick view's Y-axis title is drawn whole beside the plot, in lines within its height.
void ExpectQuickViewYTitleWhole() {
    QChart* chart = graph_charts::Chart(0);
    std::vector<QGraphicsTextItem*> vertical;
    for (QGraphicsItem* item : graph_charts::Scene(0)->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            if (text->isVisible() && text->rotation() != 0 && !text->toPlainText().isEmpty())
                vertical.push_back(text);
    ASSERT_EQ(vertical.size(), 1u);
    EXPECT_EQ(vertical[0]->toPlainText().simplified().toStdString(),
              "Percent Saturation in Concentrate at 75.00% recovery");
    const QRectF drawn = vertical[0]->sceneBoundingRect();
    const QRectF plot = chart->plotArea();
    EXPECT_GE(drawn.top(), plot.top() - 0.5);
    EXPECT_LE(drawn.bottom(), plot.bottom() + 0.5);
    EXPECT_GE(drawn.left(), chart->pos().x());
    EXPECT_LE(drawn.right(), plot.left());
}
} // namespace

// The quick view's Y-axis title names the recovery its bars belong to: it is drawn whole beside
// the plot, in the default main window (where the graph window is shorter than designed) and in
// a larger one.
TEST_F(WindowsFit, QuickViewAxisTitleIsDrawnWhole) {
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.height());
        main->resize(size);
        Flush();
        main->menuItem("menuGraphs")->trigger();
        Flush();
        ExpectQuickViewYTitleWhole();
    }
}

// Drawn in the maximized graph window, where the title fits in one line, and then made smaller
// (restored to its designed size): the title follows the smaller plot instead of being cut.
TEST_F(WindowsFit, QuickViewAxisTitleFollowsAGraphWindowMadeSmaller) {
    main->resize(1280, 1024);
    Flush();
    main->menuItem("menuGraphs")->trigger();
    Flush();
    dlgGraph* graphs = forms::Find<dlgGraph>();
    ASSERT_NE(graphs, nullptr);
    ASSERT_NE(graphs->subWindow(), nullptr);
    graphs->subWindow()->showMaximized();
    Flush();
    graphs->DisplayGraph(0);
    Flush();
    const double tall = graph_charts::Chart(0)->plotArea().height();
    ExpectQuickViewYTitleWhole();

    graphs->subWindow()->showNormal();
    Flush();
    ASSERT_LT(graph_charts::Chart(0)->plotArea().height(), tall * 0.8);
    ExpectQuickViewYTitleWhole();
}
