#include "tools/graph_window.h"

#include "core/design/design_state.h"
#include "core/design/graph_calc.h"
#include "core/design/product_database.h"
#include "core/design/recalc.h"
#include "dialogs/chemicals_window.h"
#include "dialogs/flows_window.h"
#include "platform/qt/printer_service.h"
#include "platform/qt/spin_button.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/settings.h"
#include "shell/shell_hooks.h"
#include "shell/window_flags.h"
#include "tests/core/design/design_sweep_windows.h"
#include "tests/support/quick_view_pixels.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"
#include "tools/graph_charts.h"

#include <QChart>

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QImage>
#include <QLegend>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {
QString Today() {
    const QDate d = QDate::currentDate();
    return QString("%1-%2-%3")
        .arg(d.day(), 2, 10, QChar('0'))
        .arg(QLocale().monthName(d.month(), QLocale::ShortFormat))
        .arg(d.year() % 100, 2, 10, QChar('0'));
}

// Another window of the program, to take the activation away.
class OtherWindow final : public Form {
  public:
    OtherWindow() : Form(FormKind::TopLevel) {}
};

// The worked design with the program's views, the graph window installed, the sweeps run by
// the chemistry and the charts exported into a folder of the test's own.
class GraphWindow : public testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        WorkedSweepDesign();
        Projects[0].ProjectName = "  Plant 7 ";
        PrinterResolution = 0;
        Hooks() = ShellHooks{};
        InstallGraphWindow();
        Hooks().ApplyFeed = [this] { ++feedApplied; };
        previousViews_ = SetDesignViews(&views_);
        dlgGraph::SetSweepWindows(&windows);
        graph_charts::ResetCharts();
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(dir.file("")));
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
        dlgGraph::SetSweepWindows(nullptr);
        SetDesignViews(previousViews_);
        RegisterDataForm(DataForm::Graph, nullptr);
        Hooks() = ShellHooks{};
        QDir::setCurrent(previousDir_);
        graph_charts::ResetCharts();
        QLocale::setDefault(QLocale::system());
    }

    dlgGraph& Show() {
        if (forms::IsLoaded<dlgGraph>() && !forms::Get<dlgGraph>().isShown()) {
            forms::Get<OtherWindow>().showForm(); // the user worked elsewhere meanwhile
            Flush();
        }
        dlgGraph& w = forms::Get<dlgGraph>();
        w.showForm();
        Flush();
        return w;
    }

    QString ExportText(int k) {
        QFile f(QString::fromStdString(dir.file(graph_charts::ExportFileName(k))));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TempDir dir;
    DesignWindows windows;
    int feedApplied = 0;

  private:
    ProgramViews views_;
    DesignViews* previousViews_ = nullptr;
    QString previousDir_;
};
} // namespace

TEST_F(GraphWindow, ActivationDrawsAllThreeGraphsAndExportsThem) {
    State.ChemApplied = true;
    std::vector<bool> waitCursor;
    windows.duringPoint = [&] {
        waitCursor.push_back(QApplication::overrideCursor() &&
                             QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    };
    const ProjectData before = Projects[0];
    dlgGraph& w = Show();

    EXPECT_EQ(feedApplied, 0) << "an applied feed is never applied again by viewing";
    EXPECT_TRUE(GraphLoaded);
    EXPECT_TRUE(GraphActive);
    EXPECT_EQ(GraphDrawn, (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(State.ChemApplied);
    EXPECT_EQ(w.windowTitle(), "HYX Tarnvel");
    // 12 recovery points; the wait cursor throughout.
    EXPECT_EQ(waitCursor, std::vector<bool>(12, true));

    // The design is the one before the sweeps.
    EXPECT_EQ(Projects[0].SysRecoveryPct, before.SysRecoveryPct);
    EXPECT_DOUBLE_EQ(Projects[0].FeedDose, before.FeedDose);
    EXPECT_EQ(Projects[0].PHControlMode, before.PHControlMode);
    EXPECT_FALSE(State.GraphSweepActive);

    // Chart 0: the quick view of the design. Its concentrate, worked by hand through the mass
    // balance at 75 % (I = 0.0837, pH 8.353): LSI 2.3698, CaSO4 29.60 % and silica 45.39 % of
    // saturation; no barium, strontium, fluoride or iron. The product tolerates 100 times each,
    // so its bars are a hundredth; the LSI bar without it stops at 200.
    const double withBars[8] = {2.3697633, 0, 0.29600136, 0.45394842, 0, 0, 0, 0};
    const double withoutBars[8] = {200, 0, 29.600136, 45.394842, 0, 0, 0, 0};
    const std::vector<double> with = graph_charts::QuickViewHeights(1);
    const std::vector<double> without = graph_charts::QuickViewHeights(2);
    ASSERT_EQ(with.size(), 8u);
    ASSERT_EQ(without.size(), 8u);
    for (int b = 0; b < 8; ++b) {
        EXPECT_NEAR(with[b], withBars[b], 1e-5) << b;
        EXPECT_NEAR(without[b], withoutBars[b], 1e-4) << b;
    }
    EXPECT_EQ(graph_charts::SeriesName(0, 1), "Test at 2.95 ppm");
    EXPECT_EQ(graph_charts::SeriesName(0, 1, 2), "WITHOUT ANY HYX PRODUCTS");
    EXPECT_EQ(graph_charts::AxisTitle(0, "Y"),
              "Percent Saturation in Concentrate at 75.00% recovery");
    EXPECT_EQ(graph_charts::AxisMax(0, "Y2"), graph_charts::AxisMax(0, "Y"));

    // Chart 1: 12 points from 40 %, the marker at the design's 75 %.
    const auto dose = graph_charts::SeriesPoints(1, 1);
    ASSERT_EQ(dose.size(), 12u);
    EXPECT_EQ(dose.front().x(), 40);
    EXPECT_NEAR(dose.back().x(), 89.9955, 5e-5);
    EXPECT_EQ(graph_charts::SeriesName(1, 1), "With Test");
    EXPECT_TRUE(graph_charts::MarkerShown(1));
    EXPECT_EQ(graph_charts::MarkerX(1), 75);
    EXPECT_FALSE(graph_charts::LabelShown(1, 1));

    // Chart 2: 10 points from pH 4 up to the feed's 7.8; the acid series named.
    const auto pH = graph_charts::SeriesPoints(2, 1);
    ASSERT_EQ(pH.size(), 10u);
    EXPECT_EQ(pH.front().x(), 4.0);
    EXPECT_NEAR(pH.back().x(), 7.8, 1e-4);
    EXPECT_EQ(graph_charts::SeriesName(2, 2), "Sulfuric Acid");

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(graph_charts::LabelText(k, 2), "ID: Plant 7   Date = " + Today());
        EXPECT_FALSE(graph_charts::LabelShown(k, 4));
        // Each chart is exported as SVG under its own name, readable, with its texts.
        const std::string file = dir.file(graph_charts::ExportFileName(k));
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_TRUE(QSvgRenderer(QString::fromStdString(file)).isValid());
        EXPECT_TRUE(ExportText(k).contains("Plant 7"));
    }
    EXPECT_TRUE(ExportText(0).contains("QUICK VIEW"));
    EXPECT_TRUE(ExportText(1).contains("FEED DOSE vs RECOVERY"));
    EXPECT_TRUE(ExportText(2).contains("DOSE vs FEED pH"));
}

namespace {
// Pixels of the design-point marker's green in an image of a chart.
int MarkerPixels(const QImage& image) {
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (c.red() < 60 && c.blue() < 60 && c.green() > 90 && c.green() < 170) ++n;
        }
    return n;
}

// The design at a recovery and a feed pH, as the worked sweep design otherwise.
void DesignAt(double recoveryPct, double pH) {
    design_fixture::FreshDesign(design_fixture::BrackishWater(pH), pH);
    SetGraphDefaults();
    const double r = recoveryPct / 100;
    Flows = WorkingFlows{1.0, 1 - r, r, 0, recoveryPct, recoveryPct};
    ProjectData& p = Projects[0];
    p.FeedFlow = 1.0;
    p.PermFlow = r;
    p.ConcFlow = 1 - r;
    p.SysRecoveryPct = p.RORecoveryPct = recoveryPct;
    p.ProductIndex = 1;
    GraphSweepGuard = false;
    DesignWindows::Recalculate();
}
} // namespace

// The design point is marked on the dose charts even where the sweep ends just short of it
// (a recovery of 90 % against a last point of 89.9955, a feed pH against its sweep up to
// pH - 0.00003): on the screen, on the printed page and in the exported file.
TEST_F(GraphWindow, DesignPointMarkerIsDrawnOnScreenPaperAndFile) {
    struct Case {
        int chart;
        double recoveryPct, pH;
    };
    const Case cases[] = {{1, 90, 7.8}, {2, 75, 2.8}, {2, 75, 5}, {2, 75, 7}, {2, 75, 9}};
    QtPrinterService printers;
    PrinterService* previous = SetPrinterService(&printers);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chart " << c.chart << " at " << c.recoveryPct << " % and pH " << c.pH);
        forms::DestroyAll();
        Flush();
        DesignAt(c.recoveryPct, c.pH);
        dlgGraph& w = Show();
        w.resize(900, 700);
        w.SSTab1->setCurrentIndex(c.chart);
        Flush();
        ASSERT_TRUE(graph_charts::MarkerShown(c.chart));
        EXPECT_DOUBLE_EQ(graph_charts::MarkerX(c.chart), c.chart == 1 ? c.recoveryPct : c.pH);

        // The screen.
        EXPECT_GT(MarkerPixels(w.Chart2D1[c.chart]->grab().toImage()), 100);

        // The printed page, at 300 dpi, read back at 100 dpi.
        const std::string pdf = dir.file("marker.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        ASSERT_TRUE(dlgGraph::PrintChart(c.chart, printer, 300));
        QProcess raster;
        raster.start("pdftoppm", {"-r", "100", "-png", "-singlefile", QString::fromStdString(pdf),
                                  QString::fromStdString(dir.file("marker"))});
        ASSERT_TRUE(raster.waitForFinished(20000));
        EXPECT_GT(MarkerPixels(QImage(QString::fromStdString(dir.file("marker.png")))), 100);

        // The exported file.
        QSvgRenderer svg(QString::fromStdString(dir.file(graph_charts::ExportFileName(c.chart))));
        ASSERT_TRUE(svg.isValid());
        QImage image(svg.defaultSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        EXPECT_GT(MarkerPixels(image), 100);
    }
    SetPrinterService(previous);
}

namespace {
// A number the chart drew left of the plot (a label of the Y axis), with where it stands.
struct AxisLabel {
    double value;
    double centreY;
};
std::vector<AxisLabel> LeftAxisLabels(QChart* chart) {
    std::vector<AxisLabel> out;
    const QRectF plot = chart->plotArea();
    for (QGraphicsItem* item : chart->scene()->items()) {
        if (!item->isVisible() || item->rotation() != 0) continue;
        QString text;
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) text = t->toPlainText();
        if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) text = t->text();
        bool number = false;
        const double value = text.trimmed().toDouble(&number);
        const QRectF at = item->sceneBoundingRect();
        if (number && at.right() <= plot.left()) out.push_back({value, at.center().y()});
    }
    return out;
}

// The highest row of a bar of the quick view as drawn: the topmost pixel in the plot of either
// series' colour.
int BarTopRow(const QImage& image, const QRectF& plot) {
    const std::vector<QColor> colours = quick_view_pixels::BarColours();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = std::max(0, qFloor(plot.top()) - 3); y < qCeil(plot.bottom()); ++y)
        if (quick_view_pixels::BarPixelsInRow(rgb, y, qCeil(plot.left()), qFloor(plot.right()),
                                              colours) >= 3)
            return y;
    return -1;
}
} // namespace

// The quick view's Y axis reaches the highest bar drawn, with or without the product: a bar
// above 100 % never runs into the plot's top past the last labelled value (a bar of 128.8 %
// against an axis labelled up to 125). The bars stop at 200 %, and so does the axis.
TEST_F(GraphWindow, QuickViewAxisReachesTheHighestBar) {
    struct Case {
        const char* what;
        double barium;      // mg/l in the feed; the BaSO4 bar grows with it
        double bariumLimit; // of the product; below 1 its bar is the higher one
        double highest;     // the highest bar, in percent
        double axisTop;     // the highest value the axis labels
    };
    // Brackish feed at pH 6.5 and 50 %: the concentrate's BaSO4 saturation is 93.9826 % for
    // each 0.01 mg/l of barium in the feed.
    const Case cases[] = {
        {"below 100 %", 0.005, 100, 46.9913, 100},
        {"BaSO4 above the last tick", 0.0137, 100, 128.7562, 150},
        {"the product's bar the higher", 0.0075, 0.5, 140.9739, 150},
        {"the bars' cap", 0.03, 100, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::DestroyAll();
        Flush();
        DesignAt(50, 6.5);
        Streams[RawFeedStream].IonConc[IonBa] = c.barium;
        Projects[0].StreamCopy[RawFeedStream] = Streams[RawFeedStream];
        ProductWorkList[1].Max[ScaleBaSO4] = c.bariumLimit;
        Projects[0].ProductSnapshot[1] = ProductWorkList[1];
        DesignWindows::Recalculate();
        dlgGraph& w = Show();
        w.SSTab1->setCurrentIndex(0);
        Flush();

        std::vector<double> bars = graph_charts::QuickViewHeights(1);
        for (double h : graph_charts::QuickViewHeights(2))
            bars.push_back(h);
        const double highest = *std::max_element(bars.begin(), bars.end());
        EXPECT_NEAR(highest, c.highest, 0.05);

        // The labels the engineer reads beside the plot go up to the axis' top.
        QChart* chart = graph_charts::Chart(0);
        const std::vector<AxisLabel> labels = LeftAxisLabels(chart);
        ASSERT_FALSE(labels.empty());
        const AxisLabel top = *std::max_element(
            labels.begin(), labels.end(),
            [](const AxisLabel& a, const AxisLabel& b) { return a.value < b.value; });
        EXPECT_EQ(top.value, c.axisTop);
        EXPECT_EQ(graph_charts::AxisMax(0, "Y"), c.axisTop);
        EXPECT_EQ(graph_charts::AxisMax(0, "Y2"), c.axisTop);

        // On the screen the highest bar stands no higher than the top label, at its height
        // on the axis' scale.
        const QRectF plot = chart->plotArea();
        const int barTop = BarTopRow(w.Chart2D1[0]->grab().toImage(), plot);
        ASSERT_GE(barTop, 0);
        EXPECT_GE(barTop, top.centreY - 1.5);
        EXPECT_NEAR((plot.bottom() - barTop) / plot.height() * c.axisTop, c.highest,
                    0.02 * c.axisTop);
    }
}

namespace {
// The legend texts as drawn (a text that does not fit is cut and ends in "...").
QStringList LegendTexts(QGraphicsItem* item) {
    QStringList out;
    for (QGraphicsItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(child)) out << text->toPlainText();
        if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(child)) out << simple->text();
        out << LegendTexts(child);
    }
    return out;
}
// Where the legend's texts are drawn, in chart coordinates.
void TextRects(QGraphicsItem* item, std::vector<QRectF>& out) {
    for (QGraphicsItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (dynamic_cast<QGraphicsTextItem*>(child) ||
            dynamic_cast<QGraphicsSimpleTextItem*>(child))
            out.push_back(child->sceneBoundingRect());
        TextRects(child, out);
    }
}
} // namespace

// Every legend entry is shown whole in the designed window, long product names too.
TEST_F(GraphWindow, LegendShowsLongNamesWhole) {
    ProductWorkList[1].Name = "HYX 400 Iron and Manganese Control";
    Projects[0].ProductSnapshot[1].Name = ProductWorkList[1].Name;
    dlgGraph& w = Show();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        w.SSTab1->setCurrentIndex(k);
        Flush();
        const QStringList texts = LegendTexts(graph_charts::Chart(k)->legend());
        QStringList expected;
        if (k == 0)
            expected << graph_charts::SeriesName(0, 1) << "WITHOUT ANY HYX PRODUCTS"
                     << "Maximum Allowable with HYX Products";
        else
            expected << "With HYX 400 Iron and Manganese Control" << graph_charts::SeriesName(k, 2);
        for (const QString& e : expected)
            EXPECT_TRUE(texts.contains(e))
                << e.toStdString() << " in " << texts.join(" | ").toStdString();
        // One entry a row, each inside the chart.
        std::vector<QRectF> rects;
        TextRects(graph_charts::Chart(k)->legend(), rects);
        ASSERT_EQ(rects.size(), static_cast<size_t>(expected.size()));
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_LE(rects[i].right(), graph_charts::Chart(k)->size().width());
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j]));
            if (i > 0) {
                EXPECT_NEAR(rects[i].left(), rects[0].left(), 1);
            }
        }
        const QRectF legend = graph_charts::Chart(k)->legend()->geometry();
        EXPECT_GE(legend.left(), 0);
        EXPECT_LE(legend.right(), graph_charts::Chart(k)->size().width() + 0.5);
        EXPECT_LE(legend.bottom(), graph_charts::Chart(k)->size().height() + 0.5);
    }
}

TEST_F(GraphWindow, ExportFollowsEveryDrawingAndTheChartsOutliveTheWindow) {
    Show();
    const std::string file = dir.file("Chart2.svg");
    std::filesystem::remove(file);
    Projects[0].ProjectName = "Second name";
    forms::Get<dlgGraph>().DisplayGraph(0); // graph 0 alone rewrites all three files
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(ExportText(2).contains("Plant 7")); // chart 2 itself was not redrawn
    EXPECT_TRUE(ExportText(0).contains("Second name"));

    // Closed, the window's charts stay for the report's graph page.
    ASSERT_TRUE(forms::Unload<dlgGraph>());
    EXPECT_FALSE(GraphLoaded);
    EXPECT_FALSE(GraphActive);
    QImage page(600, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    ASSERT_TRUE(Hooks().PaintChart);
    EXPECT_TRUE(Hooks().PaintChart(1, painter, QRectF(20, 20, 560, 300)));
    EXPECT_FALSE(Hooks().PaintChart(3, painter, QRectF(20, 20, 560, 300)));
    painter.end();
    int dark = 0;
    for (int y = 20; y < 320; ++y)
        for (int x = 20; x < 580; ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500); // axes, texts and the dose line were painted
}

// A chart file that cannot be written whole (a file-size limit here, a full disk alike) keeps
// the good file it had; nothing is said, and the next export that can write replaces it.
TEST_F(GraphWindow, ExportKeepsTheOldFileWholeWhenItCannotWrite) {
    Show();
    const QString good = ExportText(0);
    ASSERT_GT(good.size(), 2000);
    ASSERT_TRUE(good.contains("Plant 7"));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not the end
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Projects[0].ProjectName = "Second name";
    forms::Get<dlgGraph>().DisplayGraph(0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ExportText(0), good);
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("")))
        EXPECT_EQ(entry.path().extension(), ".svg") << entry.path(); // no temporary left
    forms::Get<dlgGraph>().DisplayGraph(0);
    EXPECT_TRUE(ExportText(0).contains("Second name"));
}

// A calculation that leaves another design marks the charts out of date while the window is
// shown, and a drawing clears its own chart's mark.
TEST_F(GraphWindow, StaleLabelWhileShown) {
    Show();
    // Another recovery stored: the design the charts were drawn for is gone.
    Projects[0].SysRecoveryPct += 1;
    RecalcAll(RecalcCaller::Main);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(graph_charts::LabelShown(k, 4)) << k;
        EXPECT_FALSE(GraphDrawn[k]);
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(graph_charts::LabelText(k, 4),
                  "Out of date: the design has changed since this graph was drawn.")
            << k;
    forms::Get<dlgGraph>().DisplayGraph(0);
    EXPECT_FALSE(graph_charts::LabelShown(0, 4));
    EXPECT_TRUE(graph_charts::LabelShown(1, 4));
    EXPECT_TRUE(GraphDrawn[0]);

    // A sweep's own recalculations mark nothing.
    forms::Get<dlgGraph>().DisplayGraph(1);
    EXPECT_FALSE(graph_charts::LabelShown(1, 4));
    EXPECT_TRUE(GraphDrawn[0]);
    EXPECT_TRUE(GraphDrawn[1]);

    // OK with graph 2 still out of date: the graph page is not offered.
    forms::Get<dlgGraph>().btnOK->click();
    EXPECT_FALSE(GraphsAllDrawn);
    EXPECT_FALSE(GraphActive);
    EXPECT_TRUE(GraphLoaded);
    EXPECT_FALSE(forms::Get<dlgGraph>().isShown());

    // Hidden, the window is not marked; the flags still clear.
    graph_charts::SetLabelShown(0, 4, false);
    Projects[0].SysRecoveryPct += 1;
    RecalcAll(RecalcCaller::Main);
    EXPECT_FALSE(graph_charts::LabelShown(0, 4));
    EXPECT_FALSE(GraphDrawn[0]);
}

TEST_F(GraphWindow, OkAfterAllThreeDrawnOffersTheGraphPage) {
    Show().btnOK->click();
    EXPECT_TRUE(GraphsAllDrawn);
    // Shown again: every activation draws afresh.
    GraphDrawn = {false, false, false};
    Show();
    EXPECT_EQ(feedApplied, 0);
    EXPECT_EQ(GraphDrawn, (std::array<bool, 3>{true, true, true}));
}

// A flows Apply in the middle of a sweep asks for graph 0; it waits for the sweep's end.
TEST_F(GraphWindow, QuickViewRequestDuringSweepDrawsNothing) {
    dlgGraph& w = forms::Get<dlgGraph>();
    std::vector<bool> drawn;
    windows.duringPoint = [&] {
        GraphDrawn[0] = false;
        w.DisplayGraph(0);
        drawn.push_back(GraphDrawn[0]);
    };
    w.DisplayGraph(1);
    EXPECT_EQ(drawn, std::vector<bool>(12, false));
    windows.duringPoint = nullptr;
    w.DisplayGraph(0);
    EXPECT_TRUE(GraphDrawn[0]);
}

TEST_F(GraphWindow, DoseGraphsRefusedWithoutAppliedFeed) {
    State.FeedApplied = false;
    GraphDrawn = {false, false, false};
    ScriptedMessages messages;
    messages.answer(MsgResult::OK);
    messages.answer(MsgResult::OK);
    Show();
    ASSERT_EQ(messages.shown().size(), 2u);
    for (const MessageRequest& m : messages.shown()) {
        EXPECT_EQ(m.title, "HYX Tarnvel");
        EXPECT_EQ(m.text, "Please complete the feedwater entry. The graph has not been completed.");
    }
    EXPECT_EQ(GraphDrawn, (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(windows.calls.empty());
    EXPECT_TRUE(graph_charts::SeriesPoints(1, 1).empty());
}

TEST_F(GraphWindow, RecoverySettingsApplyAndLeave) {
    dlgGraph& w = forms::Get<dlgGraph>();
    EXPECT_EQ(w.editRecovery[0]->text(), "40.");
    EXPECT_EQ(w.editRecovery[1]->text(), "90.");
    EXPECT_EQ(w.editRecovery[2]->text(), "12");
    struct Case {
        const char *low, *high, *points;
        const char *shownLow, *shownHigh, *shownPoints;
        double lowValue, highValue;
        int pointsValue;
        std::vector<std::string> told; // the refusals, in order
    };
    const std::string lowRange = "The Recovery-Low must be between 1 and 94%\r\n\r\n";
    const std::string highRange = "The Recovery-High must be between 2 and 95%\r\n\r\n";
    const std::string pointsRange =
        "The number of points to display must be between 5 and 100\r\n\r\n";
    const Case cases[] = {
        {"0.5",
         "120",
         "2",
         "1.",
         "95.",
         "5",
         1,
         95,
         5,
         {lowRange + "1% will be assumed!", highRange + "95% will be assumed!",
          pointsRange + "5 will be assumed!"}},
        {"60", "50", "12", "60.", "61.", "12", 60, 61, 12, {}},
        {"95", "95", "12", "94.", "95.", "12", 94, 95, 12, {lowRange + "94% will be assumed!"}},
        {"200",
         "200",
         "30000",
         "94.",
         "95.",
         "100",
         94,
         95,
         100,
         {lowRange + "94% will be assumed!", highRange + "95% will be assumed!",
          pointsRange + "100 will be assumed!"}},
        {"42.5", "80", "7", "42.5", "80.", "7", 42.5, 80, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        GraphDrawn[1] = false;
        w.editRecovery[0]->setText(c.low);
        w.editRecovery[1]->setText(c.high);
        w.editRecovery[2]->setText(c.points);
        ScriptedMessages messages;
        for (size_t i = 0; i < c.told.size(); ++i)
            messages.answer(MsgResult::OK);
        w.btnSettingsOK->click();
        std::vector<std::string> told;
        for (const MessageRequest& m : messages.shown()) {
            told.push_back(m.text);
            EXPECT_EQ(m.title, "HYX Tarnvel");
        }
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(w.editRecovery[0]->text(), c.shownLow);
        EXPECT_EQ(w.editRecovery[1]->text(), c.shownHigh);
        EXPECT_EQ(w.editRecovery[2]->text(), c.shownPoints);
        EXPECT_EQ(GraphSettings.RecoveryLow, c.lowValue);
        EXPECT_EQ(GraphSettings.RecoveryHigh, c.highValue);
        EXPECT_EQ(GraphSettings.RecoveryPoints, c.pointsValue);
        EXPECT_TRUE(GraphDrawn[1]); // Apply draws graph 1
    }
    EXPECT_EQ(graph_charts::SeriesPoints(1, 1).size(), 7u);

    // A text that is no number is refused in one box that says the box keeps its value, however
    // it is taken (leaving the box, Apply, a spin button): no bound (1 %, 5 points) takes its
    // place, and the spin takes no step from it.
    enum class Way { Leave, Apply, SpinUp, SpinDown };
    const char* const kept[] = {"42.5", "80.", "7"};
    for (int index = 0; index < 3; ++index) {
        for (Way way : {Way::Leave, Way::Apply, Way::SpinUp, Way::SpinDown}) {
            SCOPED_TRACE(testing::Message() << "box " << index << " way " << static_cast<int>(way));
            ScriptedMessages messages;
            messages.answer(MsgResult::OK);
            w.editRecovery[index]->setText("abc");
            switch (way) {
            case Way::Leave:
                w.editRecovery_LostFocus(index);
                break;
            case Way::Apply:
                w.btnSettingsOK->click();
                break;
            case Way::SpinUp:
                emit w.spinRecovery[index]->spinUp();
                break;
            case Way::SpinDown:
                emit w.spinRecovery[index]->spinDown();
                break;
            }
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].title, "HYX Dose System Information");
            EXPECT_EQ(messages.shown()[0].text,
                      std::string("You have entered a non-numeric character in a numeric input "
                                  "field.  The box keeps its value of ") +
                          kept[index] + ".");
            EXPECT_EQ(w.editRecovery[index]->text().toStdString(), kept[index]);
            EXPECT_EQ(GraphSettings.RecoveryLow, 42.5);
            EXPECT_EQ(GraphSettings.RecoveryHigh, 80);
            EXPECT_EQ(GraphSettings.RecoveryPoints, 7);
        }
    }

    // Leaving a box holds it within its range too.
    {
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        w.editRecovery[2]->setText("30000");
        w.editRecovery_LostFocus(2);
        EXPECT_EQ(GraphSettings.RecoveryPoints, 100);
        EXPECT_EQ(w.editRecovery[2]->text(), "100");
    }

    // Leaving the low box at 70 while the high value is 65.
    GraphSettings.RecoveryLow = 40;
    GraphSettings.RecoveryHigh = 65;
    w.editRecovery[0]->setText("70");
    w.editRecovery_LostFocus(0);
    EXPECT_EQ(GraphSettings.RecoveryLow, 70);
    EXPECT_EQ(GraphSettings.RecoveryHigh, 71);
    EXPECT_EQ(w.editRecovery[1]->text(), "71.");
}

TEST_F(GraphWindow, SpinButtonsStepTheBoxes) {
    dlgGraph& w = forms::Get<dlgGraph>();
    struct Case {
        int index;
        bool up;
        const char* before;
        const char* after;
        int storedPoints; // RecoveryPoints afterwards (set to 12 before)
    };
    const Case cases[] = {
        {2, true, "100", "100", 12}, {2, false, "5", "5", 5},    {2, false, "12", "11", 11},
        {2, true, "12", "13", 12},   {0, true, "95", "95.", 12}, {1, false, "1", "1.", 12},
        {0, false, "40", "39.", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.up ? " up from " : " down from ") + c.before);
        GraphSettings.RecoveryPoints = 12;
        GraphSettings.RecoveryLow = 40;
        w.editRecovery[c.index]->setText(c.before);
        if (c.up)
            emit w.spinRecovery[c.index]->spinUp();
        else
            emit w.spinRecovery[c.index]->spinDown();
        EXPECT_EQ(w.editRecovery[c.index]->text(), c.after);
        EXPECT_EQ(GraphSettings.RecoveryPoints, c.storedPoints);
        EXPECT_EQ(GraphSettings.RecoveryLow, 40); // the recoveries wait for Apply
    }
}

TEST_F(GraphWindow, TabsChooseTheGraphAndTheSettingsFrame) {
    dlgGraph& w = Show();
    EXPECT_EQ(GraphSettings.GraphType, 0);
    EXPECT_TRUE(w.frRecovery->isHidden());
    EXPECT_FALSE(w.btnSettings->isEnabled());
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(GraphSettings.GraphType, 1);
    EXPECT_FALSE(w.frRecovery->isHidden());
    EXPECT_FALSE(w.btnSettings->isEnabled()); // only an activation enables it
    w.SSTab1_HideSettings();
    EXPECT_TRUE(w.frRecovery->isHidden());
    w.btnSettings_Click();
    EXPECT_FALSE(w.frRecovery->isHidden());
    w.SSTab1->setCurrentIndex(2);
    EXPECT_EQ(GraphSettings.GraphType, 2);
    EXPECT_TRUE(w.frRecovery->isHidden());

    // Activated with graph 1 current: Settings enabled and the frame shown.
    w.SSTab1->setCurrentIndex(1);
    w.btnOK->click();
    Show();
    EXPECT_TRUE(w.btnSettings->isEnabled());
    EXPECT_FALSE(w.frRecovery->isHidden());
    // The hidden controls stay hidden.
    EXPECT_TRUE(w.btnGraph->isHidden());
    EXPECT_TRUE(w.btnSettingsDefaults->isHidden());
}

TEST_F(GraphWindow, PrinterOptionAndPrintOfTheCurrentChart) {
    PrinterResolution = 2;
    dlgGraph& w = Show();
    EXPECT_TRUE(w.OptPrinter[2]->isChecked());
    w.OptPrinter[1]->setChecked(true);
    EXPECT_EQ(PrinterResolution, 1);

    struct Case {
        int16_t resolution;
        int dpi;
    };
    for (const Case& c : {Case{0, 300}, Case{1, 600}, Case{2, 1200}})
        EXPECT_EQ(dlgGraph::PrinterDpi(c.resolution), c.dpi);

    // Print: the current tab's chart on the program's current printer, at the chosen
    // resolution.
    const std::string pdf = dir.file("chart.pdf");
    QtPrinterService printers;
    PrinterService* previous = SetPrinterService(&printers);
    ASSERT_TRUE(printers.setCurrentPrinter(PdfPrinterName));
    printers.setPdfFileName(pdf);
    w.SSTab1->setCurrentIndex(1);
    w.OptPrinter[2]->setChecked(true);
    w.btnPrint->click();
    SetPrinterService(previous);
    EXPECT_EQ(PrinterResolution, 2);
    QProcess text;
    text.start("pdftotext", {QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("FEED DOSE vs RECOVERY")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("QUICK VIEW"));

    // At d dots per inch: one inch in, 6 by 5.1 inches.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("direct.pdf")));
    ASSERT_TRUE(dlgGraph::PrintChart(0, printer, 600));
    EXPECT_EQ(printer.resolution(), 600);
}

namespace {
// The program's printers with an office printer that has since been taken away: it is still
// in the list the print dialog chose from, but the platform no longer knows it.
class GonePrinter : public QtPrinterService {
  public:
    std::vector<std::string> printerNames() override { return {"Office Laser", PdfPrinterName}; }
};
} // namespace

// A print that cannot complete says so: a PDF file that cannot be written, a printer that
// disappeared. Cancelling the PDF file's name is no failure.
TEST_F(GraphWindow, PrintThatCannotCompleteSaysSo) {
    dlgGraph& w = Show();
    GonePrinter printers;
    PrinterService* previous = SetPrinterService(&printers);
    struct Case {
        const char* printer;
        std::string pdf;     // "": the file's name is asked for, and the dialog cancelled
        std::string message; // "": none
    };
    const Case cases[] = {
        {PdfPrinterName, dir.file("no-such-folder/chart.pdf"),
         "The chart could not be printed on PDF file " + dir.file("no-such-folder/chart.pdf") +
             ": No such file or directory."},
        {"Office Laser", "",
         "The chart could not be printed on Office Laser: the printer is no longer installed."},
        {PdfPrinterName, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        ASSERT_TRUE(printers.setCurrentPrinter(c.printer));
        printers.setPdfFileName(c.pdf);
        ScriptedMessages boxes;
        ScriptedFileDialogs dialogs;
        if (!c.message.empty()) boxes.answer(MsgResult::OK);
        if (c.pdf.empty() && std::string(c.printer) == PdfPrinterName) dialogs.cancel();
        w.btnPrint->click();
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.shown().empty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "HYX Tarnvel");
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OK);
    }
    SetPrinterService(previous);
}

TEST_F(GraphWindow, CloseAndUnloadClearTheFlags) {
    Show();
    RunHook(Hooks().SetGraphDefaults);
    EXPECT_TRUE(Hooks().GraphLoaded());
    EXPECT_TRUE(Hooks().GraphActive());
    UnloadDataForms();
    EXPECT_FALSE(forms::IsLoaded<dlgGraph>());
    EXPECT_FALSE(GraphLoaded);
    EXPECT_FALSE(GraphActive);

    // A fresh load starts with the quick view and the graph page not offered.
    GraphsAllDrawn = true;
    GraphSettings.GraphType = 2;
    forms::Get<dlgGraph>();
    EXPECT_EQ(GraphSettings.GraphType, 0);
    EXPECT_FALSE(GraphsAllDrawn);
    EXPECT_TRUE(GraphLoaded);
    EXPECT_TRUE(forms::Get<dlgGraph>().close());
    Flush();
    EXPECT_FALSE(GraphLoaded);
}

namespace {
// The sweeps through the real flows and product-selection windows.
class GraphSweepThroughWindows : public GraphWindow {
  protected:
    void SetUp() override {
        GraphWindow::SetUp();
        dlgGraph::SetSweepWindows(nullptr);
        Products.assign(2, ProductInfo{});
        Products[1].ChemName = "Test";
        ProductCount = 1;
        for (int i = 0; i <= 1; ++i)
            Projects[0].ProductSnapshot[i] = ProductWorkList[i];
        FlowUnit = LastFlowUnit = 13;
        FlowsLoaded = FlowsActive = false;
        ChemicalsLoaded = ChemicalsActive = false;
        FlowsViews() = FlowsWindowViews{};
        InstallFlowsWindow();
        InstallChemicalsWindow();
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
        FlowsViews() = FlowsWindowViews{};
        RegisterDataForm(DataForm::Flows, nullptr);
        RegisterDataForm(DataForm::Chemicals, nullptr);
        GraphWindow::TearDown();
    }
};
} // namespace

TEST_F(GraphSweepThroughWindows, DoseAgainstRecoveryAndFeedPHThenTheDesignAgain) {
    dlgGraph& w = forms::Get<dlgGraph>();
    const ProjectData before = Projects[0];
    w.DisplayGraph(1);
    const auto dose = graph_charts::SeriesPoints(1, 1);
    ASSERT_EQ(dose.size(), 12u);
    for (const QPointF& p : dose) {
        const double R = p.x() / 100;
        const double C = R > 0.5 ? 3469.5 * std::pow(R, 4) - 9313.0 * std::pow(R, 3) +
                                       9303.8 * R * R - 4065.0 * R + 658.31
                                 : -17405.0 * std::pow(R, 6) + 33237.0 * std::pow(R, 5) -
                                       25589.0 * std::pow(R, 4) + 10198.0 * std::pow(R, 3) -
                                       2216.5 * R * R + 253.73 * R - 10.5;
        EXPECT_NEAR(p.y(), (1 - R) * C, 1e-6 * C) << "recovery " << p.x();
    }
    // The design recovery is back in the flows window and the record.
    dlgFlows& flows = forms::Get<dlgFlows>();
    EXPECT_EQ(flows.txtSysRecov->text(), "75");
    EXPECT_EQ(Projects[0].SysRecoveryPct, 75);
    EXPECT_NEAR(Projects[0].FeedDose, 2.949, 5e-4);
    EXPECT_TRUE(GraphDrawn[1]);

    // Feed pH: the product-selection window is switched to "Set Feed pH" for the sweep and
    // put back afterwards. A tight LSI limit makes the upper points warn and dose more.
    dlgChemicals& chem = forms::Get<dlgChemicals>();
    ProductWorkList[1].Max[ScaleLSI] = 0.5;
    Projects[0].ProductSnapshot[1] = ProductWorkList[1];
    chem.btnApply_Click();
    const ProjectData design = Projects[0];
    const bool modeBefore = chem.rbPH[0]->isChecked();
    const bool acidBefore = chem.rbAcid[0]->isChecked();
    const QString feedPHBefore = chem.TextFeedPH->text();
    w.DisplayGraph(2);
    const auto pH = graph_charts::SeriesPoints(2, 1);
    ASSERT_EQ(pH.size(), 10u);
    EXPECT_EQ(pH.front().x(), 4.0);
    EXPECT_NEAR(pH.back().x(), 7.8, 1e-4);
    EXPECT_NEAR(pH.front().y(), 0.25 * 11.797, 5e-3); // nothing scales at pH 4
    EXPECT_GT(pH.back().y(), pH.front().y() + 0.1);
    EXPECT_TRUE(graph_charts::LabelShown(2, 3));
    EXPECT_EQ(graph_charts::SeriesName(2, 2), "Sulfuric Acid");
    EXPECT_EQ(chem.rbPH[0]->isChecked(), modeBefore);
    EXPECT_EQ(chem.rbAcid[0]->isChecked(), acidBefore);
    // The box shows the record's target again, never a rounded form of it.
    EXPECT_EQ(chem.TextFeedPH->text(), feedPHBefore);
    EXPECT_EQ(Projects[0].AcidChoice, design.AcidChoice);
    EXPECT_EQ(Projects[0].PHControlMode, design.PHControlMode);
    EXPECT_NEAR(Projects[0].FeedDose, design.FeedDose, 1e-9);
    EXPECT_EQ(Projects[0].ConcIons, design.ConcIons);
    EXPECT_TRUE(GraphDrawn[2]);
    EXPECT_FALSE(State.GraphSweepActive);
}

// The flows window's Apply redraws the quick view while the graph window is shown; the
// sweeps' own Apply calls do not (the sweep itself checks every point in the test above).
TEST_F(GraphSweepThroughWindows, FlowsApplyRedrawsTheQuickViewWhileShown) {
    Show();
    ASSERT_TRUE(GraphActive);
    ASSERT_EQ(GraphDrawn, (std::array<bool, 3>{true, true, true}));
    // Another recovery applied: the design changes.
    auto applyRecovery = [](const char* recovery) {
        dlgFlows& flows = forms::Get<dlgFlows>();
        flows.txtSysRecov->setText(recovery);
        flows.CalcFlows(FlowField::SysRecovery);
        flows.btnApply_Click();
    };
    applyRecovery("60");
    EXPECT_EQ(GraphDrawn, (std::array<bool, 3>{true, false, false}));
    EXPECT_FALSE(graph_charts::LabelShown(0, 4));
    EXPECT_TRUE(graph_charts::LabelShown(1, 4));
    EXPECT_TRUE(graph_charts::LabelShown(2, 4));

    // Hidden by OK: the same Apply leaves the graphs alone.
    forms::Get<dlgGraph>().btnOK->click();
    applyRecovery("65");
    EXPECT_EQ(GraphDrawn, (std::array<bool, 3>{false, false, false}));
}
