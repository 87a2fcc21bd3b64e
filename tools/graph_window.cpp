/*
 * Shows the three charts that graph_charts keeps for the whole run, one tab each, and draws them
 * on request. The quick view (chart 0) is computed in one step. The two dose sweeps drive the
 * input windows through a GraphSweepWindows, which is the program's windows unless a test has set
 * another. Every finished drawing records the design it was made for, stamps the identification
 * label and exports all three charts. formActivate applies the design first and then draws all
 * three graphs. The settings boxes hold the recovery sweep's range and its number of points, and
 * the Print button prints the chart of the current tab at the chosen printer resolution.
 */
#include "tools/graph_window.h"

#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "core/design/graph_calc.h"
#include "core/design/project.h"
#include "core/files/project_file.h"
#include "platform/core/message_service.h"
#include "platform/qt/numeric_key_filter.h"
#include "platform/qt/printer_service.h"
#include "platform/qt/spin_button.h"
#include "platform/qt/widget_text.h"
#include "reports/print_failure.h"
#include "shell/program.h"
#include "shell/project_commands.h"
#include "shell/settings.h"
#include "shell/shell_hooks.h"
#include "tools/graph_charts.h"
#include "tools/graph_sweep_windows.h"

#include <QChart>
#include <QDate>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

// Bound to the form through bindFlags; unloading clears both, and the shell hooks read them.
bool GraphLoaded = false;
bool GraphActive = false;

namespace {
// Size in twips; resizeToDesign shrinks it to the work area but never below half of it.
constexpr int DesignWidth = 9100;
constexpr int DesignHeight = 8750;

// Set through SetSweepWindows; while it is null, sweeps drive ProgramSweepWindows().
GraphSweepWindows* SweepOverride = nullptr;

// The design each chart was last drawn for, kept as the charts are (also after the window
// closed).
std::array<std::optional<RecordFields>, 3>& DrawnFor() {
    // One entry per chart, empty until commonEnding has drawn that chart; ChartShowsTheDesign
    // compares it with the current record.
    static std::array<std::optional<RecordFields>, 3> drawn;
    return drawn;
}

// A view of one of the charts kept for the whole run: the chart follows the view's size.
class ChartView final : public QGraphicsView {
  public:
    // The view only shows the shared scene, so a chart outlives the view. Scroll bars are off
    // because the scene is kept exactly the viewport's size.
    ChartView(int k, QWidget* parent) : QGraphicsView(graph_charts::Scene(k), parent), k_(k) {
        setRenderHint(QPainter::Antialiasing);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setMinimumSize(200, 150);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QGraphicsView::resizeEvent(event);
        const QSize size = viewport()->size();
        // The chart and the scene rectangle both take the viewport size, so the chart fills the
        // tab with nothing to scroll.
        graph_charts::Chart(k_)->resize(size);
        setSceneRect(0, 0, size.width(), size.height());
    }

  private:
    int k_;
};

// "dd-mmm-yy" with the locale's month name (13-Dec-26).
QString MediumDate(const QDate& d) {
    // The day and the year are padded to two digits: 5 March 2026 gives "05-Mar-26" in an English
    // locale.
    return QString("%1-%2-%3")
        .arg(d.day(), 2, 10, QChar('0'))
        .arg(QLocale().monthName(d.month(), QLocale::ShortFormat))
        .arg(d.year() % 100, 2, 10, QChar('0'));
}
} // namespace

dlgGraph::dlgGraph() : Form(FormKind::MdiChild) {
    setWindowTitle("HYX Tarnvel");
    bindFlags(&GraphLoaded, &GraphActive);
    QWidget* area = centralWidget();
    QFont small = font();
    // Caps the window's font at 8 points and keeps a smaller system font as it is.
    small.setPointSizeF(std::min(small.pointSizeF(), 8.0));
    area->setFont(small);

    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    SSTab1 = new QTabWidget(area);
    SSTab1->setObjectName("SSTab1");
    const char* tabs[3] = {"Quick View Graph", "HYX Dose vs Recovery", "HYX Dose vs Feed pH"};
    for (int k = 0; k < 3; ++k) {
        // Tab k shows chart k, so a tab's index, its chart and GraphSettings.GraphType all use the
        // same number.
        Chart2D1[k] = new ChartView(k, SSTab1);
        Chart2D1[k]->setObjectName(QString("Chart2D1_%1").arg(k));
        SSTab1->addTab(Chart2D1[k], tabs[k]);
    }
    column->addWidget(SSTab1, 1);

    auto* types = new QHBoxLayout;
    const char* typeCaptions[3] = {"Saturation at design conditions.",
                                   "HYX and Acid Dose versus Recovery", "HYX Dose vs Feed pH"};
    for (int i = 0; i < 3; ++i) {
        OptGraphType[i] = new QRadioButton(typeCaptions[i], area);
        OptGraphType[i]->setObjectName(QString("OptGraphType_%1").arg(i));
        types->addWidget(OptGraphType[i]);
    }
    types->addStretch(1);
    column->addLayout(types);

    auto* bottom = new QHBoxLayout;
    column->addLayout(bottom);

    frRecovery = new QGroupBox("Settings", area);
    frRecovery->setObjectName("frRecovery");
    auto* grid = new QGridLayout(frRecovery);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    const char* recoveryCaptions[3] = {"Recovery-Low >=1%", "Recovery-High <=95%",
                                       "# of points to display (>=5)"};
    for (int i = 0; i < 3; ++i) {
        lblRecovery[i] = new QLabel(recoveryCaptions[i], frRecovery);
        editRecovery[i] = new QLineEdit(frRecovery);
        editRecovery[i]->setObjectName(QString("editRecovery_%1").arg(i));
        editRecovery[i]->setFixedWidth(50);
        editRecovery[i]->setAlignment(Qt::AlignRight);
        editRecovery[i]->installEventFilter(this);
        // Each spin button passes its row index, so one handler serves all three rows.
        spinRecovery[i] = new SpinButton(frRecovery);
        spinRecovery[i]->setObjectName(QString("spinRecovery_%1").arg(i));
        spinRecovery[i]->setFixedSize(16, editRecovery[i]->sizeHint().height());
        grid->addWidget(lblRecovery[i], i, 0);
        grid->addWidget(editRecovery[i], i, 1);
        grid->addWidget(spinRecovery[i], i, 2);
        connect(spinRecovery[i], &SpinButton::spinUp, this, [this, i] { spinRecovery_SpinUp(i); });
        connect(spinRecovery[i], &SpinButton::spinDown, this,
                [this, i] { spinRecovery_SpinDown(i); });
    }
    btnSettingsOK = new QPushButton("Apply", frRecovery);
    btnSettingsOK->setObjectName("btnSettingsOK");
    btnSettingsDefaults = new QPushButton("Defaults", frRecovery);
    btnSettingsDefaults->setObjectName("btnSettingsDefaults");
    btnSettingsDefaults->hide();
    grid->addWidget(btnSettingsOK, 3, 0, 1, 3, Qt::AlignRight);
    // Hidden until the recovery tab becomes current or Settings is clicked.
    frRecovery->hide();
    bottom->addWidget(frRecovery);
    bottom->addStretch(1);

    frPrint = new QGroupBox("Select Your Printer Info", area);
    frPrint->setObjectName("frPrint");
    auto* printBox = new QGridLayout(frPrint);
    printBox->setContentsMargins(6, 4, 6, 4);
    printBox->setVerticalSpacing(2);
    const char* printerCaptions[3] = {"300/360 dpi Printer", "600/720 dpi Printer",
                                      "1200/1440 dpi Printer"};
    for (int i = 0; i < 3; ++i) {
        OptPrinter[i] = new QRadioButton(printerCaptions[i], frPrint);
        OptPrinter[i]->setObjectName(QString("OptPrinter_%1").arg(i));
        printBox->addWidget(OptPrinter[i], i, 0);
        // toggled fires for the button that turns off as well, so only the one turning on stores
        // its resolution.
        connect(OptPrinter[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) OptPrinter_Click(i);
        });
    }
    btnPrint = new QPushButton("Print", frPrint);
    btnPrint->setObjectName("btnPrint");
    printBox->addWidget(btnPrint, 3, 0, Qt::AlignRight);
    bottom->addWidget(frPrint);

    auto* buttons = new QVBoxLayout;
    btnSettings = new QPushButton("Settings", area);
    btnSettings->setObjectName("btnSettings");
    // formActivate enables it only when the recovery graph (type 1) is selected.
    btnSettings->setEnabled(false);
    btnGraph = new QPushButton("Draw Current Graph", area);
    btnGraph->setObjectName("btnGraph");
    btnGraph->hide();
    btnOK = new QPushButton("OK", area);
    btnOK->setObjectName("btnOK");
    buttons->addWidget(btnSettings);
    buttons->addWidget(btnGraph);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    bottom->addLayout(buttons);

    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    // A click on the tab that is already current closes the settings frame.
    connect(SSTab1, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index == SSTab1->currentIndex()) SSTab1_HideSettings();
    });
    connect(btnSettings, &QPushButton::clicked, this, &dlgGraph::btnSettings_Click);
    connect(btnSettingsOK, &QPushButton::clicked, this, &dlgGraph::btnSettingsOK_Click);
    connect(btnSettingsDefaults, &QPushButton::clicked, this, &dlgGraph::btnSettingsDefaults_Click);
    connect(btnGraph, &QPushButton::clicked, this, &dlgGraph::btnGraph_Click);
    connect(btnPrint, &QPushButton::clicked, this, &dlgGraph::btnPrint_Click);
    connect(btnOK, &QPushButton::clicked, this, &dlgGraph::btnOK_Click);
}

namespace {
// The text a settings box shows for its setting in force.
std::string SettingText(int index) {
    const GraphSettingsInfo& s = GraphSettings;
    if (index == 0) return FormatPattern(s.RecoveryLow, "##.#");
    if (index == 1) return FormatPattern(s.RecoveryHigh, "##.#");
    return FormatPattern(s.RecoveryPoints, "###");
}

// Rewrites all three boxes from GraphSettings, which drops any typing that was not yet taken.
void ShowRecoveryBoxes(dlgGraph& w) {
    for (int i = 0; i < 3; ++i)
        w.editRecovery[i]->setText(Q(SettingText(i)));
}
} // namespace

// The designed size, within the main window's work area when that is smaller, so that the
// buttons at the bottom stay reachable.
void dlgGraph::resizeToDesign() {
    // Example: a work area 6000 twips wide with the window 500 twips from its left edge gives
    // 5500. An area of 4000 gives 3500, which is then raised to 4550, half the designed width.
    int width = DesignWidth, height = DesignHeight;
    if (QMdiArea* area = mdiHost(); area && subWindow()) {
        width = std::min(width, PixelsToTwips(area->viewport()->width()) - leftTwips());
        height = std::min(height, PixelsToTwips(area->viewport()->height()) - topTwips());
        width = std::max(width, DesignWidth / 2);
        height = std::max(height, DesignHeight / 2);
    }
    resizeTwips(width, height);
}

void dlgGraph::formLoad() {
    // Each load starts with the quick view selected and with no claim that all graphs are drawn.
    GraphsAllDrawn = false;
    GraphSettings.GraphType = 0;
    setTopTwips(240);
    resizeToDesign();
    ShowRecoveryBoxes(*this);
}

void dlgGraph::formActivate() {
    // ApplyDesign can close the window, so the guard stops activation once the window is gone.
    QPointer<dlgGraph> self(this);
    ApplyDesign();
    if (!self) return;
    GraphActive = true;
    const bool recovery = GraphSettings.GraphType == 1;
    btnSettings->setEnabled(recovery);
    frRecovery->setVisible(recovery);
    // A resolution edited by hand outside 0..2 selects the first option.
    const int16_t resolution =
        PrinterResolution >= 0 && PrinterResolution <= 2 ? PrinterResolution : 0;
    OptPrinter[resolution]->setChecked(true);
    // The wait cursor covers all three drawings, and the loop stops as soon as a drawing has
    // closed the window.
    WaitCursor wait;
    for (int16_t g = 0; g < 3 && self; ++g)
        DisplayGraph(g);
}

void dlgGraph::formResize() {
    // Only when the window state code is 0 does a resize snap back to the designed size.
    if (windowStateCode() == 0) resizeToDesign();
}

// Only clears the flags and never cancels the unload.
void dlgGraph::formQueryUnload(UnloadMode, bool&) {
    GraphActive = false;
    GraphLoaded = false;
}

// Watches only the three recovery boxes. Losing focus takes the typed setting, a refused key is
// swallowed by returning true, and every other event goes on to Form.
bool dlgGraph::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 3; ++i) {
        if (watched != editRecovery[i]) continue;
        if (event->type() == QEvent::FocusOut) {
            editRecovery_LostFocus(i);
        } else if (event->type() == QEvent::KeyPress) {
            // No minus sign in a recovery.
            if (NumericKeyRefused(*static_cast<QKeyEvent*>(event), false)) return true;
        }
        break;
    }
    return Form::eventFilter(watched, event);
}

void dlgGraph::SetSweepWindows(GraphSweepWindows* windows) {
    SweepOverride = windows;
}

// Holds back the view's repaints while its chart is rebuilt; ending the batch repaints once.
void dlgGraph::setBatch(int k, bool on) {
    Chart2D1[k]->setUpdatesEnabled(!on);
    if (!on) Chart2D1[k]->viewport()->update();
}

// Marks chart k drawn and remembers the design it shows. It hides the out-of-date notice (label
// 4), sets the identification line (label 2) to the project name and today's date, and exports all
// three charts. ChemApplied is set back to its value from before the drawing, because the sweeps
// apply chemicals through the windows.
void dlgGraph::commonEnding(int k, bool chemApplied) {
    GraphDrawn[k] = true;
    DrawnFor()[k] = CurrentRecordFields();
    graph_charts::SetLabelShown(k, 4, false);
    graph_charts::SetLabelText(
        k, 2, Q(GraphIdText(Projects[0].ProjectName, S(MediumDate(QDate::currentDate())))));
    graph_charts::SetLabelShown(k, 2, true);
    setBatch(k, false);
    graph_charts::ExportCharts();
    State.ChemApplied = chemApplied;
}

void dlgGraph::DisplayGraph(int16_t graphType) {
    if (graphType < 0 || graphType > 2) return;
    // Read before any drawing, so commonEnding and the too-low case can set it back.
    const bool chemApplied = State.ChemApplied;
    for (QGraphicsView* view : Chart2D1)
        view->setVisible(true);
    if (graphType == 0) {
        // While GraphSweepGuard is set, the quick view is not drawn.
        if (GraphSweepGuard) return;
        setBatch(0, true);
        graph_charts::ShowQuickView(ComputeQuickView(Projects[0].ProductIndex));
        commonEnding(0, chemApplied);
        return;
    }

    // A sweep runs many full calculations: the wait cursor shows, user input waits.
    QPointer<dlgGraph> self(this);
    WaitCursor wait;
    GraphSweepWindows& windows = SweepOverride ? *SweepOverride : ProgramSweepWindows();
    if (State.FeedApplied) setBatch(graphType, true);
    const DoseSweepResult r = graphType == 1 ? RunRecoverySweep(windows) : RunFeedPHSweep(windows);
    // The sweep runs the other windows' events, which may have closed this window.
    if (!self) return;
    switch (r.Outcome) {
    case SweepOutcome::FeedNotApplied:
        break;
    // The chart keeps its old contents; only ChemApplied is set back and repainting resumes.
    case SweepOutcome::FeedPHTooLow:
        State.ChemApplied = chemApplied;
        setBatch(graphType, false);
        break;
    case SweepOutcome::Drawn:
        graph_charts::ShowDoseSweep(graphType, r);
        commonEnding(graphType, chemApplied);
        break;
    }
}

void dlgGraph::SSTab1_Click() {
    // The tab index is taken as the graph type as it stands: 0 quick view, 1 recovery, 2 feed pH.
    GraphSettings.GraphType = static_cast<int16_t>(SSTab1->currentIndex());
    frRecovery->setVisible(SSTab1->currentIndex() == 1);
}

void dlgGraph::SSTab1_HideSettings() {
    frRecovery->hide();
}

void dlgGraph::btnSettings_Click() {
    frRecovery->show();
}

namespace {
// The ranges the boxes' captions state. The low recovery leaves room for a high one above it
// within 95 %; the points stop where the spin button does, since every point is a full design
// calculation.
constexpr double LowestRecovery = 1, HighestRecovery = 95;
constexpr int FewestPoints = 5, MostPoints = 100;

// A typed value outside its range is replaced by the nearest bound, and the engineer told.
double HeldInRange(double v, double lo, double hi, const std::string& what,
                   const std::string& unit) {
    // Example: a low recovery typed as 0.5 is held at 1, and the message reads "between 1 and
    // 94%", then "1% will be assumed!".
    const double held = std::clamp(v, lo, hi);
    if (held != v)
        ShowBox(ProgramTitle,
                "The " + what + " must be between " + FormatPattern(lo, "0") + " and " +
                    FormatPattern(hi, "0") + unit + "\r\n\r\n" + FormatPattern(held, "0") + unit +
                    " will be assumed!",
                MsgButtons::OK, MsgIcon::None);
    return held;
}
} // namespace

bool dlgGraph::RefuseSetting(int index) {
    // A number in the box lets the caller go on. Otherwise the box gets back the setting in force,
    // the engineer is told, and true means refused.
    if (ReadTypedNumber(S(editRecovery[index]->text()))) return false;
    const std::string kept = SettingText(index);
    editRecovery[index]->setText(Q(kept));
    ShowEntryRefused(NonNumericProblem(), BoxKeepsItsValue(kept));
    return true;
}

void dlgGraph::TakeRecoverySetting(int index) {
    if (RefuseSetting(index)) return;
    GraphSettingsInfo& s = GraphSettings;
    if (index == 0) {
        // The upper bound is 94 so that a high value one step above still fits under 95.
        s.RecoveryLow = HeldInRange(ParseNumber(S(editRecovery[0]->text())), LowestRecovery,
                                    HighestRecovery - 1, "Recovery-Low", "%");
    } else if (index == 1) {
        // Below the low value it is raised above it (next step), as the window always did.
        const double high = ParseNumber(S(editRecovery[1]->text()));
        // Only values above 95 are held (at 95). Example: with the low value at 30, a typed 20 is
        // kept here and then raised to 31 by the caller's ordering check.
        s.RecoveryHigh = high > HighestRecovery ? HeldInRange(high, LowestRecovery + 1,
                                                              HighestRecovery, "Recovery-High", "%")
                                                : high;
    } else if (index == 2) {
        // The integer read is held between 5 and 100 before it is stored as int16_t.
        s.RecoveryPoints =
            static_cast<int16_t>(HeldInRange(ParseInteger(S(editRecovery[2]->text())), FewestPoints,
                                             MostPoints, "number of points to display", ""));
    }
}

void dlgGraph::editRecovery_LostFocus(int index) {
    GraphSettingsInfo& s = GraphSettings;
    TakeRecoverySetting(index);
    // Keeps high above low: low 40 with high 40 gives high 41.
    if (s.RecoveryLow >= s.RecoveryHigh) s.RecoveryHigh = s.RecoveryLow + 1;
    ShowRecoveryBoxes(*this);
}

void dlgGraph::spinRecovery_SpinDown(int index) {
    if (RefuseSetting(index)) return; // a refused entry is no value to step from
    if (index == 2) {
        // Points step down to no fewer than 5 and are stored at once. The recovery rows below step
        // down to no less than 1 and only change the box text.
        const int16_t n = std::max<int16_t>(ParseInteger(S(editRecovery[2]->text())) - 1, 5);
        editRecovery[2]->setText(Q(FormatPattern(n, "###")));
        GraphSettings.RecoveryPoints = n;
        return;
    }
    const double x = std::max(ParseNumber(S(editRecovery[index]->text())) - 1, 1.0);
    editRecovery[index]->setText(Q(FormatPattern(x, "##.#")));
}

void dlgGraph::spinRecovery_SpinUp(int index) {
    if (RefuseSetting(index)) return;
    if (index == 2) {
        const int n = std::min(ParseInteger(S(editRecovery[2]->text())) + 1, 100);
        editRecovery[2]->setText(Q(FormatPattern(n, "###")));
        return;
    }
    // Both recovery rows step up to at most 95 in the box. The low value is held at 94 only when
    // TakeRecoverySetting takes it.
    const double x = std::min(ParseNumber(S(editRecovery[index]->text())) + 1, 95.0);
    editRecovery[index]->setText(Q(FormatPattern(x, "##.#")));
}

void dlgGraph::btnSettingsOK_Click() {
    GraphSettingsInfo& s = GraphSettings;
    // Takes the low, the high and the points in that order, so the ordering check below sees all
    // three new values.
    for (int i = 0; i < 3; ++i)
        TakeRecoverySetting(i);
    if (s.RecoveryLow >= s.RecoveryHigh) s.RecoveryHigh = s.RecoveryLow + 1;
    ShowRecoveryBoxes(*this);
    WaitCursor wait;
    // Apply always redraws the recovery sweep, whichever tab is current.
    DisplayGraph(1);
}

void dlgGraph::btnSettingsDefaults_Click() {
    SetGraphDefaults(true);
    ShowRecoveryBoxes(*this);
}

void dlgGraph::btnGraph_Click() {
    WaitCursor wait;
    DisplayGraph(GraphSettings.GraphType);
}

void dlgGraph::OptPrinter_Click(int index) {
    PrinterResolution = static_cast<int16_t>(index);
}

int dlgGraph::PrinterDpi(int16_t resolution) {
    // 0, or any other value, gives 300 dpi.
    return resolution == 1 ? 600 : resolution == 2 ? 1200 : 300;
}

bool dlgGraph::PrintChart(int k, QPrinter& printer, int d) {
    printer.setResolution(d);
    // With the full page the origin is the paper's corner. At 600 dpi the target starts at 600,600
    // dots and is 3600 by 3060 dots: one inch in, 6 by 5.1 inches.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's device units are the printer's dots at d per inch.
    const QRectF target(d, d, 6 * d, 5.1 * d);
    const bool painted = graph_charts::PaintChart(k, painter, target);
    const bool ended = painter.end();
    // Counts as printed only when the chart was painted, the painter ended and the printer reports
    // no error.
    return painted && ended && printer.printerState() != QPrinter::Error;
}

void dlgGraph::btnPrint_Click() {
    // Reads the checked option again, so the resolution matches what the window shows.
    for (int16_t i = 0; i < 3; ++i) {
        if (OptPrinter[i]->isChecked()) {
            PrinterResolution = i;
            break;
        }
    }
    const int d = PrinterDpi(PrinterResolution);
    // The current printer of the program (the print dialog chooses it).
    std::unique_ptr<QPrinter> printer = NewPrintDocument("chart");
    // When no printer comes back nothing is printed and no failure is shown; otherwise the chart
    // of the current graph type is printed.
    if (printer && !PrintChart(GraphSettings.GraphType, *printer, d)) ShowPrintFailure("chart");
}

void dlgGraph::btnOK_Click() {
    // True only when each of the three charts has been drawn through commonEnding.
    GraphsAllDrawn = GraphDrawn[0] && GraphDrawn[1] && GraphDrawn[2];
    // Hides the window without unloading it, so GraphLoaded stays set; only GraphActive is
    // cleared.
    hideForm();
    GraphActive = false;
}

void InstallGraphWindow() {
    Hooks().ShowGraphs = [] { forms::Get<dlgGraph>().showForm(); };
    Hooks().DisplayGraph = [](int graph) {
        // Draws only in a window that is already loaded and never opens one.
        if (dlgGraph* w = forms::Find<dlgGraph>()) w->DisplayGraph(static_cast<int16_t>(graph));
    };
    Hooks().SetGraphDefaults = [] { SetGraphDefaults(); };
    Hooks().GraphLoaded = [] { return GraphLoaded; };
    Hooks().GraphActive = [] { return GraphActive; };
    // Other parts of the program mark a chart out of date; the next drawing of that chart hides
    // the notice again.
    Hooks().ShowChartStale = [](int chart) { graph_charts::SetLabelShown(chart, 4, true); };
    Hooks().ChartShowsTheDesign = [](int chart) {
        // The chart number is held in 0..2. The result is true only when that chart was drawn and
        // its design matches the current record.
        const auto& drawn = DrawnFor()[std::clamp(chart, 0, 2)];
        return drawn && SameRecord(*drawn, CurrentRecordFields());
    };
    Hooks().PaintChart = [](int chart, QPainter& painter, const QRectF& target) {
        return graph_charts::PaintChart(chart, painter, target);
    };
    // Unloading the data forms also closes this window and clears both flags.
    RegisterDataForm(DataForm::Graph, [] {
        forms::Unload<dlgGraph>();
        GraphLoaded = false;
        GraphActive = false;
    });
}
