/*
 * Shows the recovery-search window and the texts it reads from the design. Three functions format
 * the first project's recovery, selected product and feed dose. The constructor lays out a fixed
 * grid of labels on coloured bands. Each activation fills the current column, keeps or clears the
 * maximum column, and then runs the search unless AtMaxRecovery is set. A search unloads the graph
 * window, runs OptimizeRecovery and fills the maximum column from the same design texts.
 * InstallOptimizeWindow links the window to the shell, report and search hooks.
 */
#include "tools/optimize_window.h"

#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "platform/core/fixed_text.h"
#include "core/design/project.h"
#include "core/design/recovery_search.h"
#include "core/common/utilities.h"
#include "reports/report_context.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "platform/qt/widget_text.h"

#include <QLabel>
#include <QPushButton>

namespace {
// These are twips for moveTwips and resizeTwips; formResize moves the window back to WindowLeft
// and WindowTop after every resize.
constexpr int WindowLeft = 200; // twips
constexpr int WindowTop = 1200; // twips
constexpr int DesignWidth = 7700;
constexpr int DesignHeight = 2700;

// formActivate writes this into all three maximum labels when the earlier result no longer matches
// the design.
const char* const NotCalculated = "Not Calculated";

} // namespace

std::string OptimizeRecoveryText() {
    // The pattern takes a fraction, so 75 becomes 0.75 before formatting.
    return FormatPattern(Projects[0].SysRecoveryPct / 100, "percent");
}

std::string OptimizeProductText() {
    const int16_t i = Projects[0].ProductIndex;
    // A negative or too-large ProductIndex, such as when no product is chosen, gives an empty name
    // instead of reading outside the list.
    if (i < 0 || i >= static_cast<int>(ProductWorkList.size())) return std::string();
    return Trim(ProductWorkList[i].Name);
}

std::string OptimizeDoseText() {
    // A design the program cannot judge has no dose: its 0 is none, not a dose of 0.00 ppm.
    if (!CannotJudgeSentence(LastJudgement).empty()) return NoDoseText;
    // Two decimals with thousands separators, so 1234.5 shows as 1,234.50.
    return FormatPattern(Projects[0].FeedDose, "#,##0.00");
}

dlgOptimize::dlgOptimize() : Form(FormKind::MdiChild) {
    setWindowTitle("Maximize Recovery");
    QWidget* c = centralWidget();
    auto label = [c](const QString& text, int x, int y, int w, int h = 20) {
        auto* l = new QLabel(text, c);
        l->setGeometry(x, y, w, h);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    // Pixel grid: the name, current and maximum columns start at x 8, 132 and 318. Rows start at y
    // 36 and are 24 apart.
    constexpr int NameX = 8, CurrX = 132, MaxX = 318, Width = 492;
    constexpr int HeadY = 8, RowY = 36, RowH = 24;

    // Bands behind the headings and the three rows.
    const std::array<QColor, 4> bands{QColor(192, 192, 192), QColor(255, 255, 224),
                                      QColor(224, 255, 224), QColor(255, 255, 224)};
    for (int i = 0; i < 4; ++i) {
        // Band 0 sits behind the headings at y 6. Band i sits behind row i-1 at 36 + (i-1)*24 - 2,
        // so band 2 is at y 58.
        Label1[i] = label("", 4, i == 0 ? HeadY - 2 : RowY + (i - 1) * RowH - 2, Width, RowH);
        Label1[i]->setObjectName(QString("Label1_%1").arg(i));
        Label1[i]->setAutoFillBackground(true);
        Label1[i]->setPalette(QPalette(bands[i]));
    }
    Label2 = label("You Selected  Recovery ", CurrX, HeadY, MaxX - CurrX - 4);
    Label3 = label("ESTIMATED Max Recovery", MaxX, HeadY, Width - MaxX);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label3->setFont(bold);
    Label4 = label("Recovery", NameX, RowY, CurrX - NameX - 4);
    Label5 = label("HYX Product", NameX, RowY + RowH, CurrX - NameX - 4);
    Label6 = label("HYX Feed ppm", NameX, RowY + 2 * RowH, CurrX - NameX - 4);
    lblCurrRecovery = label("Current Recovery", CurrX, RowY, MaxX - CurrX - 4);
    lblCurrChemHYX = label("Current Product", CurrX, RowY + RowH, MaxX - CurrX - 4);
    lblCurrDose = label("Current Dose", CurrX, RowY + 2 * RowH, MaxX - CurrX - 4);
    lblMaxRecov = label("Not calculated", MaxX, RowY, Width - MaxX);
    lblMaxChemHYX = label("Not calculated", MaxX, RowY + RowH, Width - MaxX);
    lblMaxDose = label("Not calculated", MaxX, RowY + 2 * RowH, Width - MaxX);
    // Raising the text labels keeps them drawn above the coloured bands that share their area.
    for (QLabel* l : {Label2, Label3, Label4, Label5, Label6, lblCurrRecovery, lblCurrChemHYX,
                      lblCurrDose, lblMaxRecov, lblMaxChemHYX, lblMaxDose})
        l->raise();
    lblCurrRecovery->setObjectName("lblCurrRecovery");
    lblCurrChemHYX->setObjectName("lblCurrChemHYX");
    lblCurrDose->setObjectName("lblCurrDose");
    lblMaxRecov->setObjectName("lblMaxRecov");
    lblMaxChemHYX->setObjectName("lblMaxChemHYX");
    lblMaxDose->setObjectName("lblMaxDose");

    // The buttons sit 10 pixels below the third row: 36 + 3*24 + 10 = 118.
    const int buttonY = RowY + 3 * RowH + 10;
    btnOptimize = new QPushButton("Go For It!", c);
    btnOptimize->setObjectName("btnOptimize");
    btnOptimize->setGeometry(NameX, buttonY, 116, 28);
    btnOK = new QPushButton("OK/Close", c);
    btnOK->setObjectName("btnOK");
    btnOK->setGeometry(CurrX, buttonY, 116, 28);
    btnCancel = new QPushButton("Cancel/Exit/Revert to Old Recovery", c);
    btnCancel->setObjectName("btnCancel");
    // The hidden Cancel button spans from x 274 with width 222, to the right edge of the bands.
    btnCancel->setGeometry(MaxX - 44, buttonY, Width - MaxX + 48, 28);
    btnCancel->setVisible(false);
    connect(btnOptimize, &QPushButton::clicked, this, &dlgOptimize::btnOptimize_Click);
    connect(btnOK, &QPushButton::clicked, this, &dlgOptimize::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgOptimize::btnCancel_Click);
}

void dlgOptimize::formLoad() {
    resizeTwips(DesignWidth, DesignHeight);
}

void dlgOptimize::ShowDesign(QLabel* recovery, QLabel* product, QLabel* dose) {
    recovery->setText(Q(OptimizeRecoveryText()));
    product->setText(Q(OptimizeProductText()));
    dose->setText(Q(OptimizeDoseText()));
}

void dlgOptimize::formActivate() {
    moveTwips(WindowLeft, WindowTop);
    ShowDesign(lblCurrRecovery, lblCurrChemHYX, lblCurrDose);
    // The result stands while the design has not changed since it was found (or saved).
    if (!State.ProjectDirty && lblMaxRecov->text() == lblCurrRecovery->text() &&
        lblMaxChemHYX->text() == lblCurrChemHYX->text()) {
        ShowDesign(lblMaxRecov, lblMaxChemHYX, lblMaxDose);
    } else {
        for (QLabel* l : {lblMaxRecov, lblMaxChemHYX, lblMaxDose})
            l->setText(NotCalculated);
    }
    // Every activation starts with OK disabled, so it becomes enabled only after a search in this
    // activation has finished.
    RecoveryMaximized = false;
    StopOptimize = false;
    btnOptimize->setEnabled(true);
    btnOK->setEnabled(false);
    // Showing the window runs the search at once. StartOptimize clears AtMaxRecovery first, so the
    // main window's command always searches.
    if (!AtMaxRecovery) btnOptimize_Click();
}

void dlgOptimize::formResize() {
    moveTwips(WindowLeft, WindowTop);
}

void dlgOptimize::btnOptimize_Click() {
    // Clearing the stop request keeps an earlier request from ending this search.
    StopOptimize = false;
    // The graphs would be redrawn at every step; they are drawn afresh when opened again.
    UnloadDataForm(DataForm::Graph);
    double max = 0;
    {
        // The wait cursor lasts only while the search runs.
        WaitCursor wait;
        max = OptimizeRecovery(OptimizeSearch);
    }
    // If the maximum found is no higher than the design's recovery after the search, the next
    // activation skips the automatic search.
    AtMaxRecovery = max <= Projects[0].SysRecoveryPct;
    // Nothing was searched (no applied feed): the result stays "not calculated" and the
    // report does not claim a maximised recovery.
    if (max > 0) {
        // A maximum of 5 or less, for example 4.2, shows "Less than 5%" instead of a figure.
        lblMaxRecov->setText(max <= 5 ? "Less than 5%" : Q(OptimizeRecoveryText()));
        lblMaxChemHYX->setText(Q(OptimizeProductText()));
        lblMaxDose->setText(Q(OptimizeDoseText()));
        MarkRecoveryMaximized();
    }
    // Only one search runs per activation; Go stays disabled until the window is activated again.
    btnOptimize->setEnabled(false);
    btnOK->setEnabled(true);
}

void dlgOptimize::btnOK_Click() {
    unloadForm();
}

void dlgOptimize::btnCancel_Click() {
    // Only a search marked as maximised is undone with OptimizeRestore. The results window is
    // refreshed only when its hook reports it active.
    if (RecoveryMaximized) {
        {
            WaitCursor wait;
            OptimizeRecovery(OptimizeRestore);
        }
        RecoveryMaximized = false;
        if (Hooks().ResultsActive && Hooks().ResultsActive()) RunHook(Hooks().RefreshResults);
    }
    unloadForm();
}

void InstallOptimizeWindow() {
    // Clearing AtMaxRecovery here makes formActivate start a search.
    Hooks().StartOptimize = [] {
        AtMaxRecovery = false;
        forms::Get<dlgOptimize>().showForm();
    };
    ReportSourceHooks().RecoveryMaximized = [] { return MaximizedRecoveryInUse(); };
    RecoverySearchHooks().UnloadFlows = [] { UnloadDataForm(DataForm::Flows); };
    // A new or opened project has not had its recovery maximised.
    auto previous = Hooks().NewProjectSetup;
    Hooks().NewProjectSetup = [previous] {
        RunHook(previous);
        RecoveryMaximized = false;
    };
}
