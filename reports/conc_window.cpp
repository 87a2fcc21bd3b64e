/*
 * Shows the concentrate stream's ion analysis in an MDI child window. Two grids show cations and
 * anions in mg/l, meq/l and ppm CaCO3 and are never edited; beside them are carbonate and total
 * rows, pH, temperature and TDS, and a saturation panel whose verdict comes from the last
 * calculation. The constructor lays out every control in pixels; formLoad sizes the window and
 * prepares the grids, and LoadFormData copies the stream's ions into ionCopy_ and writes each row
 * through CommitCell, which converts cellText_ according to editColumn_. InstallConcWindow exposes
 * ConcLoaded, ConcActive and the window's actions through shell hooks, and btnSave_Click writes
 * the stream to a water file under the typed name.
 */
#include "reports/conc_window.h"

#include "core/common/app_paths.h"
#include "core/design/conc_results.h"
#include "core/design/design_state.h"
#include "core/design/feed_analysis.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"
#include "core/design/project.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "core/common/utilities.h"
#include "core/files/water_file.h"
#include "platform/qt/fit_text.h"
#include "platform/qt/grid.h"
#include "platform/qt/widget_text.h"
#include "shell/program.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Read by the shell through the ConcLoaded and ConcActive hooks installed at the end of this file.
bool ConcLoaded = false;
bool ConcActive = false;

namespace {
// The design size in twips; formResize restores it whenever the window is resized in its normal
// state.
constexpr int DesignWidth = 9200;
constexpr int DesignHeight = 6900;
constexpr int ColumnTwips = 1030;
constexpr int RowPx = 16;
constexpr int PanelRow = 15;  // rows of the saturation panel
constexpr int NameWidth = 74; // the ion names beside a grid
// Ion index i below CationRows is cation row i; any other index is anion row i - CationRows.
constexpr int CationRows = 9;
constexpr int AnionRows = 7;
// Subtracted from both sides of a column's width to give the room a fitted value may take.
constexpr int CellMarginPx = 3; // between a grid cell's edge and its text

QColor ToQColor(const Rgb& rgb) {
    return QColor(rgb.R, rgb.G, rgb.B);
}

// The halves' colours are the feed window's grid colours.
const QColor CationBack = ToQColor(CationColour);
const QColor AnionBack = ToQColor(AnionColour);

// Every colour but ButtonFace comes from ColourRgb.
QColor ColourOf(VerdictColour c) {
    // The button face is the window system's own colour.
    if (c == VerdictColour::ButtonFace)
        return QApplication::palette("QPushButton").button().color();
    return ToQColor(ColourRgb(c));
}

void Paint(QLabel* label, const QColor& fore, const QColor& back) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Window, back);
    label->setPalette(p);
    // Without auto fill, the Window colour would not be painted behind the label.
    label->setAutoFillBackground(true);
}

void Show(QLabel* label, const VerdictLabel& v) {
    label->setText(QString::fromStdString(v.Caption));
    Paint(label, ColourOf(v.Fore), ColourOf(v.Back));
}

void SetBold(QLabel* label, bool bold) {
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

} // namespace

dlgConc::dlgConc() : Form(FormKind::MdiChild) {
    setWindowTitle("Concentrate Data");
    bindFlags(&ConcLoaded, &ConcActive);
    QWidget* c = centralWidget();
    // The window's own area: mouse moves over it, and the focus when it is clicked.
    c->setMouseTracking(true);
    c->setFocusPolicy(Qt::ClickFocus);
    c->installEventFilter(this);
    auto label = [c](const QString& text, int x, int y, int w, int h = RowPx,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(text, c);
        l->setGeometry(x, y, w, h);
        l->setAlignment(align);
        return l;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const int colPx = TwipsToPixels(ColumnTwips);
    // The window font's size, kept as the size FitTextToWidth is given for every total on each
    // refresh.
    totalsPointSize_ = font().pointSizeF();

    Label1 = label("Analysis Name", 6, 4, 96, 22);
    editConc = new QLineEdit("Concentrate", c);
    editConc->setObjectName("editConc");
    editConc->setGeometry(104, 4, 176, 22);
    editConc->setToolTip("You can save this analysis to use later as a Feedwater");
    btnSave = new QPushButton("&SAVE ANALYSIS TO FILE...", c);
    btnSave->setObjectName("btnSave");
    btnSave->setGeometry(290, 2, 190, 26);
    btnOk = new QPushButton("&Ok/Close", c);
    btnOk->setObjectName("btnOk");
    btnOk->setGeometry(490, 2, 100, 26);
    connect(btnSave, &QPushButton::clicked, this, &dlgConc::btnSave_Click);
    connect(btnOk, &QPushButton::clicked, this, &dlgConc::btnOk_Click);

    // The two halves: names, column heads, grid, carbonate rows and totals.
    const int top = 30;
    const int halfWidth = 296;
    // Coloured panels behind the two halves, created before the grids and names so that those
    // later siblings stack above them.
    Label6 = label("", 4, top, halfWidth, 196);
    Label5 = label("", 4 + halfWidth + 2, top, halfWidth, 196);
    Label6->setAutoFillBackground(true);
    Label5->setAutoFillBackground(true);
    Label6->setPalette(QPalette(CationBack));
    Label5->setPalette(QPalette(AnionBack));
    const std::array<int, 2> rows{CationRows, AnionRows};
    for (int g = 0; g < 2; ++g) {
        // The anion half starts 2 pixels past the cation half: 8 + 296 + 2 = 306.
        const int x0 = g == 0 ? 8 : 8 + halfWidth + 2;
        const int gridX = x0 + NameWidth;
        const char* heads[] = {"mg/l", "meq/l", "ppm CaCO3"};
        for (int col = 0; col < 3; ++col) // the last head may run past its column
            label(heads[col], gridX + col * colPx, top + 2, col == 2 ? colPx + 10 : colPx, RowPx,
                  centre);
        auto* grid = new Grid(rows[g], 3, c);
        grid->setObjectName(g == 0 ? "gridIons0" : "gridIons1");
        // Shown, never edited.
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        grid->setFocusPolicy(Qt::NoFocus);
        grid->setFrameShape(QFrame::NoFrame);
        // RowPx is also the pitch of the ion-name labels, so each name lines up with its grid row.
        grid->SetRowHeight(RowPx);
        grid->SetBackColor(g == 0 ? CationBack : AnionBack);
        // One row below the column heads.
        grid->move(gridX, top + 2 + RowPx);
        gridIons[g] = grid;
    }
    for (int i = 0; i < IonCount; ++i) {
        const bool cation = i < CationRows;
        const int x0 = cation ? 8 : 8 + halfWidth + 2;
        const int row = cation ? i : i - CationRows;
        // Ion 11, for example, is anion row 2, placed at 30 + 2 + 16 * 3 = 80, level with that
        // grid row.
        txtIonName[i] = label("", x0, top + 2 + RowPx * (row + 1), NameWidth - 2);
    }
    // CO3 and CO2 stand under the anion grid, then the totals of each half.
    const int anionX = 8 + halfWidth + 2 + NameWidth;
    const int cationX = 8 + NameWidth;
    auto totalsRow = [&](int k, int x, int y) {
        txtTDS[k] = label("", x, y, colPx, RowPx, right);
        txtIons[k] = label("", x + colPx, y, colPx, RowPx, right);
        txtCACO3[k] = label("", x + 2 * colPx, y, colPx, RowPx, right);
    };
    // One head row plus the seven anion rows puts CO3 (index 3) right under the anion grid, with
    // CO2 (index 2) one row lower.
    const int co3Y = top + 2 + RowPx * (AnionRows + 1);
    totalsRow(3, anionX, co3Y);
    totalsRow(2, anionX, co3Y + RowPx);
    // The CO2 row starts as formatted zeros until RefreshTotals fills it.
    txtTDS[2]->setText(Q(FormatPattern(0, "0.00")));
    txtIons[2]->setText(Q(FormatPattern(0, "0.0000")));
    txtCACO3[2]->setText(Q(FormatPattern(0, "0.00")));
    // Both totals rows sit below the taller cation grid: 30 + 2 + 16 * 10 + 4 = 196.
    const int totalY = top + 2 + RowPx * (CationRows + 1) + 4;
    label("Cation Total", 8, totalY, NameWidth - 2);
    totalsRow(0, cationX, totalY);
    label("Anion Total", 8 + halfWidth + 2, totalY, NameWidth - 2);
    totalsRow(1, anionX, totalY);
    // Only the two totals rows are bold, not the CO3 and CO2 rows.
    for (int k = 0; k < 2; ++k)
        for (QLabel* l : {txtTDS[k], txtIons[k], txtCACO3[k]})
            SetBold(l, true);

    // pH, temperature and TDS.
    const int lineY = totalY + RowPx + 4;
    label("pH", 12, lineY, 24);
    lblText[0] = label("", 36, lineY, 50);
    label("Temperature", 100, lineY, 80);
    lblText[1] = label("", 180, lineY, 44, RowPx, right);
    txtTempUnits = label("deg F", 228, lineY, 50);
    label("TDS", 320, lineY, 30);
    lblText[2] = label("", 350, lineY, 80, RowPx, right);
    label("PPM TDS", 436, lineY, 80);

    // The saturation panel.
    frSaturation = new QGroupBox("Concentrate SATURATION DATA", c);
    frSaturation->setGeometry(4, lineY + RowPx + 4, 592, 172);
    QWidget* f = frSaturation;

    auto flabel = [f](const QString& text, int x, int y, int w, int h = PanelRow - 1,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(text, f);
        l->setGeometry(x, y, w, h);
        l->setAlignment(align);
        return l;
    };
    const int headY = 16;
    flabel("Ion / Compound", 6, headY, 190);
    flabel("No Treatment", 204, headY, 80, PanelRow - 1, centre);
    flabel("With HYX", 286, headY, 80, PanelRow - 1, centre);
    struct Row {
        const char* caption;
        std::array<QLabel*, 2>* pair;
        QLabel** name;
    };
    // Each row gives a caption, the label pair for no treatment and with HYX, and, for LSI and
    // SDSI only, where to keep the caption label that ShowVerdict makes bold.
    const Row satRows[] = {
        {"BaSO4-Barium Sulfate", &txtBaSO4Sat, nullptr},
        {"CaF2-Calcium Fluoride", &txtCaF2Sat, nullptr},
        {"CaSO4-Gypsum", &txtCaSO4Sat, nullptr},
        {"SiO2-Silica", &txtSiO2Sat, nullptr},
        {"SrSO4-Strontium Sulfate", &txtSrSO4Sat, nullptr},
        {"Langelier Index - LSI", &txtLSI, &lblLSI},
        {"Stiff Davis-SDSI I.S.>0.3", &txtSDSI, &lblSDSI},
        {"Iron / Ferric / Fe+3", &txtFeSat, nullptr},
        {"Ca Hydroxy Apatite Ca5OH(PO4)3", &txtAlSat, nullptr},
    };
    // Rows start under the heads at 16 + 15 = 31 and are 15 pixels apart.
    int y = headY + PanelRow;
    for (const Row& r : satRows) {
        QLabel* name = flabel(r.caption, 6, y, 202);
        if (r.name) *r.name = name;
        for (int e = 0; e < 2; ++e) {
            // Blue on white "No Data" until a verdict is shown.
            QLabel* l = flabel("No Data", 208 + e * 82, y, 78, PanelRow - 1, centre);
            Paint(l, ColourOf(VerdictColour::Blue), ColourOf(VerdictColour::White));
            (*r.pair)[e] = l;
        }
        y += PanelRow;
    }
    // The information column starts right of the value pairs, which end at 208 + 82 + 78 = 368.
    const int infoX = 376;
    const int infoWidth = 210;
    flabel("Recovery", infoX, headY, 56);
    lblRecov = flabel("No Data", infoX + 58, headY, infoWidth - 58);
    lblChemHYX = flabel("No data", infoX, headY + 18, infoWidth, 2 * PanelRow);
    lblChemHYX->setWordWrap(true);
    lblConcPPM = flabel("Conc ppm", infoX, headY + 50, 60, PanelRow - 1, right);
    flabel("Conc ppm", infoX + 66, headY + 50, 80);
    lblIonstr = flabel("Ionic Strength", infoX, headY + 68, infoWidth);
    lblWarnings = flabel("Please Complete the Data Entry to See Warnings", infoX, headY + 90,
                         infoWidth, 56, Qt::AlignCenter);
    lblWarnings->setWordWrap(true);
    SetBold(lblWarnings, true);
    lblRecov->setObjectName("lblRecov");
    lblChemHYX->setObjectName("lblChemHYX");
    lblConcPPM->setObjectName("lblConcPPM");
    lblIonstr->setObjectName("lblIonstr");
    lblWarnings->setObjectName("lblWarnings");
}

void dlgConc::formLoad() {
    moveTwips(1, 1);
    resizeTwips(DesignWidth, DesignHeight);
    // The grids' column widths must be set before any data is loaded, because CommitCell fits each
    // value to its column's width.
    InitGrid(0);
    InitGrid(1);
    // Before a feed is applied, the grids stay empty and the panel keeps "No Data".
    if (State.FeedApplied) {
        LoadFormData();
        // The verdict of the last calculation, never a second one of its own.
        ShowVerdict(LastConcVerdict);
    }
}

void dlgConc::formActivate() {
    if (ConcActive) {
        showForm();
    } else {
        hideForm();
    }
    // The window is refreshed from the stream each time it is activated, shown or hidden.
    ApplyDesign();
    LoadFormData();
    ShowTemperatureUnit();
}

void dlgConc::formResize() {
    // Any size other than the design size is undone while the state code is 0; other states are
    // left as they are.
    if (windowStateCode() == 0 && (widthTwips() != DesignWidth || heightTwips() != DesignHeight))
        resizeTwips(DesignWidth, DesignHeight);
}

void dlgConc::InitGrid(int g) {
    Grid* grid = gridIons[g];
    for (int col = 0; col < 3; ++col) {
        grid->SetColWidth(col, ColumnTwips);
        // Code 1, right-aligned, for all three columns.
        grid->SetColAlignment(col, 1);
    }
    const int first = g == 0 ? 0 : CationRows;
    const int last = g == 0 ? CationRows - 1 : IonCount - 1;
    for (int i = first; i <= last; ++i)
        txtIonName[i]->setText(Q(GetIonName(i)));
    grid->SetRow(0);
    grid->SetCol(0);
    grid->clearSelection(); // the current cell is not marked: nothing here is edited
}

void dlgConc::ShowTemperatureUnit() {
    txtTempUnits->setText(Q(GetUnitName(2, TemperatureUnit)));
}

void dlgConc::LoadFormData() {
    // Before a feed is applied, nothing is loaded and the window keeps what it shows.
    if (!State.FeedApplied) return;
    for (int i = 0; i < IonCount; ++i)
        ionCopy_[i] = GetStreamIon(ConcentrateStream, i);
    // Column 0 tells CommitCell that cellText_ is in mg/l.
    editColumn_ = 0;
    for (int g = 0; g < 2; ++g) {
        Grid* grid = gridIons[g];
        // Saved because each CommitCell moves the current cell while it writes.
        const int row0 = grid->Row();
        const int col0 = grid->Col();
        for (int r = 0; r < grid->Rows(); ++r) {
            // Each value goes through two-decimal text, so ionCopy_ ends up holding the value
            // rounded to two decimals, and the totals are summed from those rounded values.
            cellText_ = FormatPattern(ionCopy_[g == 0 ? r : r + CationRows], "0.00");
            CommitCell(g, r);
        }
        grid->SetRow(row0);
        grid->SetCol(col0);
    }
    const std::string name = GetStreamName(ConcentrateStream);
    // A blank stream name leaves the edit's text as it was.
    if (!IsBlank(name)) editConc->setText(Q(TrimRight(name)));
    lblText[0]->setText(Q(FormatPattern(GetStreamPH(ConcentrateStream), "0.00")));
    lblText[1]->setText(Q(FormatPattern(
        TemperatureFromInternal(GetStreamTemp(ConcentrateStream), TemperatureUnit), "0.0")));
    // The unit follows the value it labels (a unit change reloads the window).
    ShowTemperatureUnit();
    RefreshTotals();
}

void dlgConc::CommitCell(int g, int row) {
    Grid* grid = gridIons[g];
    const int row0 = grid->Row();
    const int col0 = grid->Col();
    const int n = g == 0 ? row : row + CationRows;
    // Text that does not parse counts as 0 and clears the row.
    const double v = ReadLocaleNumber(cellText_).value_or(0);
    const double e = GetIonEquivWeight(n);
    // A zero clears all three cells instead of showing 0.00.
    if (v == 0) {
        ionCopy_[n] = 0;
        for (int col = 0; col < 3; ++col)
            ShowCellText(g, col, row, "");
    } else if (editColumn_ >= 0 && editColumn_ <= 2) {
        double mg = v;
        // meq/l times the equivalent weight gives mg/l: 2 meq/l of an ion with weight 20 gives 40
        // mg/l.
        if (editColumn_ == 1) mg = v * e;
        if (editColumn_ == 2) mg = v / CaCO3EquivWeight * e;
        ionCopy_[n] = mg;
        // A strong concentrate's values are wider than the columns the window is laid out
        // with: each is fitted to its cell, never cut.
        auto fit = [&](double value, const char* pattern, int col) {
            const double room = grid->columnWidth(col) - 2.0 * CellMarginPx;
            return FitNumberToPixels(value, pattern, grid->font(), room).toStdString();
        };
        ShowCellText(g, 0, row, fit(mg, "####0.00", 0));
        // With a zero equivalent weight, the two divided columns are skipped and only mg/l is
        // written.
        if (e != 0) {
            ShowCellText(g, 1, row, fit(mg / e, "##0.0000", 1));
            ShowCellText(g, 2, row, fit(mg * CaCO3EquivWeight / e, "####0.00", 2));
        }
    }
    // Restores the current cell that ShowCellText moved.
    grid->SetRow(row0);
    grid->SetCol(col0);
}

void dlgConc::ShowCellText(int g, int column, int row, const std::string& text) {
    Grid* grid = gridIons[g];
    // SetText writes only to the current cell, so the cell is moved there first; each move may
    // emit RowColChange.
    grid->SetCol(column);
    grid->SetRow(row);
    grid->SetText(Q(text));
}

void dlgConc::ShowCarbonateRows(const FeedTotalTexts& texts) {
    // Index 3 is the CO3 row and 2 the CO2 row, as placed in the constructor.
    for (int k : {2, 3}) {
        txtTDS[k]->setText(Q(texts.Mg[k]));
        txtIons[k]->setText(Q(texts.Meq[k]));
        txtCACO3[k]->setText(Q(texts.CaCO3[k]));
    }
}

// The feed window's sums: CO3 counts in the anions, CO2 in neither, silica in mg/l only.
void dlgConc::RefreshTotals() {
    // Summed from ionCopy_, the values just shown in the grids, not from the stream itself.
    const FeedTotalTexts texts = FormatFeedTotals(SumFeedTotals(ionCopy_), ionCopy_);
    ShowCarbonateRows(texts);
    for (int k : {0, 1}) {
        txtTDS[k]->setText(Q(texts.Mg[k]));
        txtIons[k]->setText(Q(texts.Meq[k]));
        txtCACO3[k]->setText(Q(texts.CaCO3[k]));
    }
    lblText[2]->setText(Q(texts.TdsBox));
    // A seawater concentrate's totals (23343.48, 1098.0144) are wider than the columns the
    // window is laid out with.
    for (int k = 0; k < 4; ++k)
        for (QLabel* l : {txtTDS[k], txtIons[k], txtCACO3[k]})
            FitTextToWidth(l, totalsPointSize_);
    // Each label is shrunk from the same base size, so a narrower value gets its full size back on
    // the next refresh.
    FitTextToWidth(lblText[2], totalsPointSize_);
}

void dlgConc::ShowVerdict(const ConcVerdict& v) {
    lblRecov->setText(Q(v.RecoveryCaption));
    lblChemHYX->setText(Q(v.ProductCaption));
    lblConcPPM->setText(Q(v.DoseCaption));
    lblIonstr->setText(Q(v.IonicStrengthCaption));
    // The apatite row (txtAlSat) is not in this list, so a verdict leaves it as it was.
    const std::array<std::pair<int, std::array<QLabel*, 2>*>, 8> pairs{{
        {ScaleBaSO4, &txtBaSO4Sat},
        {ScaleCaF2, &txtCaF2Sat},
        {ScaleCaSO4, &txtCaSO4Sat},
        {ScaleSiO2, &txtSiO2Sat},
        {ScaleSrSO4, &txtSrSO4Sat},
        {ScaleLSI, &txtLSI},
        {ScaleSDSI, &txtSDSI},
        {ScaleFe, &txtFeSat},
    }};
    for (const auto& [k, labels] : pairs)
        for (int e = 0; e < 2; ++e)
            Show((*labels)[e], v.Species[k][e]);
    // SDSIJudged makes exactly one of the LSI and SDSI rows bold, caption and both values.
    for (QLabel* l : {lblSDSI, txtSDSI[0], txtSDSI[1]})
        SetBold(l, v.SDSIJudged);
    for (QLabel* l : {lblLSI, txtLSI[0], txtLSI[1]})
        SetBold(l, !v.SDSIJudged);
    Show(lblWarnings, v.Warnings);
}

bool dlgConc::eventFilter(QObject* watched, QEvent* event) {
    // Only the window's own area is watched here; every event still passes to Form.
    if (watched == centralWidget()) {
        if (event->type() == QEvent::MouseMove) Form_MouseMove();
        if (event->type() == QEvent::FocusIn) Form_GotFocus();
    }
    return Form::eventFilter(watched, event);
}

// Gaining the focus reloads the stream, so edits made elsewhere show up.
void dlgConc::Form_GotFocus() {
    LoadFormData();
    ShowTemperatureUnit();
}

void dlgConc::Form_MouseMove() {
    // Override cursors stack, and each restore removes only one, so the loop clears them all.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void dlgConc::btnOk_Click() {
    // Clearing ConcActive makes the next formActivate keep the window hidden.
    hideForm();
    ConcActive = false;
}

void dlgConc::btnSave_Click() {
    const std::string path = ShowSaveFileDialog(2, true, "Save Water Analysis");
    if (path.empty()) return; // cancelled: nothing changes
    // The file carries the typed name; the stream keeps it only once the file is written.
    const std::string previousName = GetStreamName(ConcentrateStream);
    // Set before writing because WriteStreamFile saves the stream as it stands, name included.
    SetStreamName(ConcentrateStream, StoredAnalysisName(editConc->text().toStdString()));
    std::string refusal;
    if (!WriteStreamFile(ConcentrateStream, path, &refusal)) {
        // On failure the stream gets its old name back, so nothing changes.
        SetStreamName(ConcentrateStream, previousName);
        ShowWaterFileFailure(ProgramTitle, refusal, "WriteStreamFile Error");
    }
    // The project's analysis file stays the feed's: the report header names where the feed
    // came from, not where its concentrate went.
}

void InstallConcWindow() {
    ShellHooks& h = Hooks();
    // The flag is set before the window is shown, so formActivate keeps it visible.
    h.ShowConc = [] {
        ConcActive = true;
        forms::Get<dlgConc>().showForm();
    };
    h.ConcLoaded = [] { return ConcLoaded; };
    h.ConcActive = [] { return ConcActive; };
    h.ShowConcVerdict = [](const ConcVerdict& v) { forms::Get<dlgConc>().ShowVerdict(v); };
    h.ReloadConcWindow = [] {
        // Reloads only a window that already exists; with none, nothing happens.
        if (dlgConc* w = forms::Find<dlgConc>()) w->LoadFormData();
    };
    // Unloading the data forms unloads this window as well.
    RegisterDataForm(DataForm::Conc, [] { forms::Unload<dlgConc>(); });
}
