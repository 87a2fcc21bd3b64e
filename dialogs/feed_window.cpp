#include "dialogs/feed_window.h"

#include "core/common/app_paths.h"
#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "core/design/feed_analysis.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/files/project_file.h"
#include "core/files/water_file.h"
#include "core/water/carbonate.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"
#include "platform/qt/change_handlers.h"
#include "platform/qt/grid.h"
#include "platform/qt/widget_text.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

bool FeedLoaded = false;
bool FeedActive = false;

namespace {
constexpr int DesignWidth = 9100;
constexpr int DesignHeight = 6400;
constexpr int ColumnTwips = 1030;
constexpr int RowPixels = 16;

QColor Colour(const Rgb& c) {
    return QColor(c.R, c.G, c.B);
}

void SetBack(QWidget* w, const QColor& colour, QPalette::ColorRole role) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

void SetTextColour(QLabel* label, const QColor& colour) {
    SetBack(label, colour, QPalette::WindowText);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    return l;
}

// A box's number for the carbonate rows and the panel: none when the text is not a number.
std::optional<double> BoxNumber(const QLineEdit* box) {
    return ReadLocaleNumber(S(box->text()));
}
} // namespace

dlgFeed::dlgFeed() : Form(FormKind::MdiChild) {
    setWindowTitle("Supply/Feed Water");
    bindFlags(&FeedLoaded, &FeedActive);
    buildControls();
}

void dlgFeed::buildControls() {
    QWidget* area = centralWidget();
    QFont font = area->font();
    font.setPointSize(8);
    area->setFont(font);

    const int colPx = TwipsToPixels(ColumnTwips);
    const int half = 300;

    Label6 = new QLabel(area);
    Label6->setObjectName("Label6");
    Label6->setGeometry(0, 0, half, 184);
    Label6->setAutoFillBackground(true);
    SetBack(Label6, QColor(224, 224, 224), QPalette::Window);
    Label5 = new QLabel(area);
    Label5->setObjectName("Label5");
    Label5->setGeometry(half, 0, half, 184);
    Label5->setAutoFillBackground(true);
    SetBack(Label5, QColor(192, 255, 255), QPalette::Window);

    const int gridTop = 18;
    const std::array<int, 2> rows{9, 7};
    const std::array<QColor, 2> backs{QColor(224, 224, 224), QColor(192, 255, 255)};
    for (int g = 0; g < 2; ++g) {
        const int x0 = g * half;
        const int gridLeft = x0 + 84;
        const char* heads[3] = {"mg/l", "meq/l", "ppm CaCO3"};
        for (int c = 0; c < 3; ++c)
            MakeLabel(area, heads[c], gridLeft + c * colPx, 2, colPx, 14, Qt::AlignCenter);
        Grid* grid = new Grid(rows[g], 3, area);
        grid->setObjectName(QString("gridIons%1").arg(g));
        grid->SetRowHeight(RowPixels);
        grid->SetBackColor(backs[g]);
        grid->move(gridLeft, gridTop);
        gridIons[g] = grid;
        connect(grid, &Grid::KeyPress, this, [this, g](int key) { gridIons_KeyPress(g, key); });
        connect(grid, &Grid::KeyDown, this,
                [this, g](int code, int shift) { gridIons_KeyDown(g, code, shift); });
        connect(grid, &Grid::RowColChange, this, [this, g] { CommitGridEditA(g); });
        // A press on the window's frame is no leaving of the cell: its close box discards the edit.
        connect(grid, &Grid::LostFocus, this, [this, g](Qt::FocusReason reason) {
            if (!focusLeftForFrame(reason)) CommitGridEditB(g);
        });
        for (int r = 0; r < rows[g]; ++r) {
            const int ion = g == 0 ? r : r + 9;
            txtIonName[ion] =
                MakeLabel(area, "", x0 + 4, gridTop + 1 + r * RowPixels, 78, RowPixels);
        }
    }
    // Under the anion grid: the CO3 and CO2 rows; under each grid its total.
    const int totalsLeft0 = 84;
    const int totalsLeft1 = half + 84;
    const int anionBottom = gridTop + gridIons[1]->height();
    const int cationBottom = gridTop + gridIons[0]->height();
    auto totalsRow = [&](int k, int left, int y) {
        txtTDS[k] =
            MakeLabel(area, "", left, y, colPx - 4, RowPixels, Qt::AlignRight | Qt::AlignVCenter);
        txtIons[k] = MakeLabel(area, "", left + colPx, y, colPx - 4, RowPixels,
                               Qt::AlignRight | Qt::AlignVCenter);
        txtCACO3[k] = MakeLabel(area, "", left + 2 * colPx, y, colPx - 4, RowPixels,
                                Qt::AlignRight | Qt::AlignVCenter);
    };
    txtIonName[IonCO3] = MakeLabel(area, "", half + 4, anionBottom + 1, 78, RowPixels);
    totalsRow(3, totalsLeft1, anionBottom + 1);
    txtIonName[IonCO2] = MakeLabel(area, "", half + 4, anionBottom + 1 + RowPixels, 78, RowPixels);
    totalsRow(2, totalsLeft1, anionBottom + 1 + RowPixels);
    const int totalY = std::max(cationBottom, anionBottom + 2 * RowPixels) + 2;
    QLabel* cTotal = MakeLabel(area, "Cation Total", 4, totalY, 78, RowPixels);
    QLabel* aTotal = MakeLabel(area, "Anion Total", half + 4, totalY, 78, RowPixels);
    for (QLabel* l : {cTotal, aTotal}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    totalsRow(0, totalsLeft0, totalY);
    totalsRow(1, totalsLeft1, totalY);
    for (int k = 0; k < 4; ++k) {
        txtTDS[k]->setObjectName(QString("txtTDS%1").arg(k));
        txtIons[k]->setObjectName(QString("txtIons%1").arg(k));
        txtCACO3[k]->setObjectName(QString("txtCACO3%1").arg(k));
    }
    const int halvesHeight = totalY + RowPixels + 2;
    Label6->setGeometry(0, 0, half, halvesHeight);
    Label5->setGeometry(half, 0, half, halvesHeight);
    Label6->lower();
    Label5->lower();

    // Boxes, the balance button and the commands, under the cation half.
    int y = halvesHeight + 4;
    MakeLabel(area, "pH", 4, y, 20, 20);
    for (int i = 0; i < 3; ++i) {
        editText[i] = new QLineEdit(area);
        editText[i]->setObjectName(QString("editText%1").arg(i));
        editText[i]->setAlignment(Qt::AlignRight);
        editText[i]->installEventFilter(this);
        OnChange(editText[i], [this, i] { editText_Change(i); });
    }
    editText[0]->setToolTip("pH of the Feed Water BEFORE acid");
    editText[0]->setGeometry(26, y, 46, 20);
    MakeLabel(area, "Temp.", 80, y, 36, 20);
    editText[1]->setGeometry(116, y, 46, 20);
    txtTempUnits = MakeLabel(area, "", 166, y, 40, 20);
    txtTempUnits->setObjectName("txtTempUnits");
    MakeLabel(area, "TDS", 208, y, 24, 20);
    editText[2]->setToolTip("Enter a TDS to scale all of the ions to this new TDS");
    editText[2]->setGeometry(232, y, 62, 20);
    y += 24;
    MakeLabel(area, "Analysis Name", 4, y, 88, 20);
    txtStreamName = new QLineEdit("User Defined", area);
    txtStreamName->setObjectName("txtStreamName");
    txtStreamName->setToolTip("Optional - Name your analysis");
    txtStreamName->setGeometry(94, y, 200, 20);
    y += 26;
    btnBalance = new QPushButton("Balance Anions (Cl) to Cations (Na)", area);
    btnBalance->setObjectName("btnBalance");
    btnBalance->setToolTip(
        "PRESS THIS BUTTON TO BALANCE CHARGES. IT WILL BE GREEN IF BALANCED OK.");
    btnBalance->setGeometry(4, y, 290, 26);
    btnBalance->setAutoFillBackground(true);
    SetBack(btnBalance, Colour(BalancedColour), QPalette::Button);
    y += 30;
    chkSeawater = new QCheckBox("This is seawater", area);
    chkSeawater->setObjectName("chkSeawater");
    chkSeawater->setGeometry(4, y, 150, 20);
    y += 22;
    auto* frFiles = new QGroupBox("Load/Save Water Analyses", area);
    frFiles->setGeometry(4, y, 170, 48);
    btnLoad = new QPushButton("&Load..", frFiles);
    btnLoad->setObjectName("btnLoad");
    btnLoad->setGeometry(8, 18, 74, 24);
    btnSave = new QPushButton("&Save...", frFiles);
    btnSave->setObjectName("btnSave");
    btnSave->setGeometry(88, 18, 74, 24);
    btnOk = new QPushButton("&Ok/Use/Close", area);
    btnOk->setObjectName("btnOk");
    btnOk->setGeometry(184, y + 12, 110, 32);
    btnApply = new QPushButton("NO Apply/Use", area);
    btnApply->setObjectName("btnApply");
    btnApply->hide();
    btnCancel = new QPushButton("NO Close w/o saving", area);
    btnCancel->setObjectName("btnCancel");
    btnCancel->hide();

    connect(btnBalance, &QPushButton::clicked, this, &dlgFeed::btnBalance_Click);
    connect(btnLoad, &QPushButton::clicked, this, &dlgFeed::btnLoad_Click);
    connect(btnSave, &QPushButton::clicked, this, &dlgFeed::btnSave_Click);
    connect(btnOk, &QPushButton::clicked, this, &dlgFeed::btnOk_Click);
    connect(btnApply, &QPushButton::clicked, this, &dlgFeed::btnApply_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgFeed::btnCancel_Click);
    // A click on the box, not the box ticked by the window's own loading.
    connect(chkSeawater, &QCheckBox::clicked, this, &dlgFeed::chkSeawater_Click);
    // Typing in a box (not the window's own writes) changes the analysis.
    for (QLineEdit* box : {editText[0], editText[1], editText[2], txtStreamName})
        connect(box, &QLineEdit::textEdited, this, [this] { analysisEdited_ = true; });

    // The saturation panel under the anion half.
    frSaturation = new QGroupBox("Current Feedwater Information", area);
    frSaturation->setObjectName("frSaturation");
    frSaturation->setGeometry(half + 2, halvesHeight + 2, half - 4, 212);
    const int capW = 150, valW = 62, recW = 66;
    const int valX = 6 + capW, recX = valX + valW + 4;
    MakeLabel(frSaturation, "Saturation est. at:", recX - 60, 16, recW + 60, 15,
              Qt::AlignRight | Qt::AlignVCenter);
    int row = 0;
    auto panelRow = [&](const char* caption, QLabel** sat, QLabel** rec, const char* design,
                        const char* satName, const char* recName) {
        const int ry = 32 + row * 17;
        MakeLabel(frSaturation, caption, 6, ry, capW, 16);
        *sat = MakeLabel(frSaturation, "", valX, ry, valW, 16, Qt::AlignRight | Qt::AlignVCenter);
        (*sat)->setObjectName(satName);
        if (rec) {
            *rec = MakeLabel(frSaturation, design, recX, ry, recW, 16,
                             Qt::AlignRight | Qt::AlignVCenter);
            (*rec)->setObjectName(recName);
        }
        ++row;
    };
    panelRow("BaSO4-Barium Sulfate", &txtBaSO4Sat, &lblRBaSO4, "BaSO4 Recov", "txtBaSO4Sat",
             "lblRBaSO4");
    panelRow("CaF2-Calcium Fluoride", &txtCaF2Sat, &lblRCaF2, "CaF2 Recov", "txtCaF2Sat",
             "lblRCaF2");
    panelRow("CaSO4-Gypsum", &txtCaSO4Sat, &lblRCaSO4, "CaSO4 Recov", "txtCaSO4Sat", "lblRCaSO4");
    panelRow("SiO2-Silica", &txtSiO2Sat, &lblRSiO2, "SiO2 Recov", "txtSiO2Sat", "lblRSiO2");
    panelRow("SrSO4-Strontium Sulfate", &txtSrSO4Sat, &lblRSrSO4, "SrSO4 Recov", "txtSrSO4Sat",
             "lblRSrSO4");
    panelRow("Langelier Index-LSI", &txtLSI, nullptr, "", "txtLSI", "");
    panelRow("Stiff Davis-SDSI I.S.>0.3", &txtSDSI, nullptr, "", "txtSDSI", "");
    panelRow("Iron / Ferric / Fe3+", &txtFeSat, &lblRIron, "Fe Recov", "txtFeSat", "lblRIron");
    panelRow("Ionic Strength", &lblIonicStr, nullptr, "", "lblIonicStr", "");
    panelRow("Ca hydroxy apatite - PO4", &txtPO4Sat, &lblRPO4, "PO4 Recov", "txtPO4Sat", "lblRPO4");
}

// ---- window events -------------------------------------------------------------------------

void dlgFeed::formLoad() {
    moveTwips(1, 1);
    resizeTwips(DesignWidth, DesignHeight);
    Streams[AppliedFeedStream] = Projects[0].StreamCopy[0];
    InitGrid(0);
    InitGrid(1);
    btnApply->setEnabled(false);
    // A new window's pH and temperature boxes have been written with nothing yet.
    FeedTemperatureShown = {};
    FeedPHShown = {};
}

void dlgFeed::showAppliedFeed() {
    // A cell edit still open is dropped: the applied feed is shown again.
    if (EditPending || analysisEdited_) putBackBalanceClaim();
    EditPending = false;
    Streams[AppliedFeedStream] = Projects[0].StreamCopy[0];
    CopyStream(AppliedFeedStream, WorkingFeedStream);
    SetStreamName(WorkingFeedStream, GetStreamName(AppliedFeedStream));
    LoadFormData();
    txtTempUnits->setText(Q(GetUnitName(2, TemperatureUnit)));
    analysisEdited_ = false;
    balancingTypedOver_ = false;
    rememberDesignFlags();
}

void dlgFeed::rememberDesignFlags() {
    designApplied_ = State.FeedApplied;
    designSeawater_ = State.SeawaterFlag;
    designWaterFile_ = WaterFile;
    designNaAdded_ = NaAdded;
    designClAdded_ = ClAdded;
    designBalanced_ = FeedBalanced;
}

void dlgFeed::putBackBalanceClaim() {
    NaAdded = designNaAdded_;
    ClAdded = designClAdded_;
    FeedBalanced = designBalanced_;
}

void dlgFeed::formActivate() {
    showAppliedFeed();
    FeedActive = true;
    btnApply->setEnabled(true);
}

void dlgFeed::formResize() {
    if (windowStateCode() == 0) resizeTwips(DesignWidth, DesignHeight);
}

void dlgFeed::formQueryUnload(UnloadMode mode, bool&) {
    FeedActive = false;
    FeedLoaded = false;
    // The close box discards what was typed and not applied, with what the typing wrote: the
    // feed stays applied as it was, and the working stream is the applied feed again.
    if (mode == UnloadMode::CloseBox && (EditPending || analysisEdited_)) {
        EditPending = false;
        analysisEdited_ = false;
        State.FeedApplied = designApplied_;
        State.SeawaterFlag = designSeawater_;
        WaterFile = designWaterFile_;
        putBackBalanceClaim();
        Streams[AppliedFeedStream] = Projects[0].StreamCopy[0];
        CopyStream(AppliedFeedStream, WorkingFeedStream);
        SetStreamName(WorkingFeedStream, GetStreamName(AppliedFeedStream));
    }
}

// ---- grid operations -----------------------------------------------------------------------

void dlgFeed::InitGrid(int grid) {
    Grid* g = gridIons[grid];
    for (int c = 0; c < 3; ++c) {
        g->SetColWidth(c, ColumnTwips);
        g->SetColAlignment(c, 1);
    }
    const int first = grid == 0 ? 0 : 9;
    const int last = grid == 0 ? 8 : 17;
    for (int i = first; i <= last; ++i)
        txtIonName[i]->setText(Q(GetIonName(i)));
    g->setCurrentCell(0, 0);
}

std::string dlgFeed::GetCellText(int grid, int column, int row) {
    Grid* g = gridIons[grid];
    const int r0 = g->Row(), c0 = g->Col();
    g->setCurrentCell(row, column);
    const std::string text = S(g->Text());
    g->setCurrentCell(r0, c0);
    return text;
}

void dlgFeed::ShowCellText(int grid, int column, int row, const std::string& text) {
    Grid* g = gridIons[grid];
    g->setCurrentCell(row, column);
    g->SetText(Q(text));
}

void dlgFeed::CommitCell(int grid, int row) {
    Grid* g = gridIons[grid];
    const int r0 = g->Row(), c0 = g->Col();
    const int n = grid == 0 ? row : row + 9;
    const CellCommit c = CommitIonText(n, EditColumn, CellText);
    if (c.Taken) {
        IonValues[n] = c.Mg;
        for (int col = 0; col < 3; ++col) {
            g->setCurrentCell(row, col);
            g->SetText(Q(c.Texts[col]));
        }
    }
    g->setCurrentCell(r0, c0);
}

dlgFeed::CarbonateInputs dlgFeed::carbonateInputs() const {
    CarbonateInputs in;
    in.Ions = IonValues;
    in.Ions[IonCO3] = in.Ions[IonCO2] = 0;
    in.PH = carbonatePH();
    in.T = carbonateTemperature();
    return in;
}

void dlgFeed::UpdateCarbonate() {
    // The analysis as shown or stored keeps its split until the engineer changes the water.
    const CarbonateInputs in = carbonateInputs();
    if (carbonateFrom_ != in) {
        UpdateFeedCarbonate(IonValues, in.PH, in.T);
        carbonateFrom_.reset();
    }
    carbonateShown_ = in;
    const FeedTotalTexts x = FormatFeedTotals(SumFeedTotals(IonValues), IonValues);
    for (int k : {2, 3}) {
        txtTDS[k]->setText(Q(x.Mg[k]));
        txtIons[k]->setText(Q(x.Meq[k]));
        txtCACO3[k]->setText(Q(x.CaCO3[k]));
    }
}

void dlgFeed::RefreshTotals() {
    UpdateCarbonate();
    const FeedTotals t = SumFeedTotals(IonValues);
    const FeedTotalTexts x = FormatFeedTotals(t, IonValues);
    for (int k : {0, 1}) {
        txtTDS[k]->setText(Q(x.Mg[k]));
        txtIons[k]->setText(Q(x.Meq[k]));
        txtCACO3[k]->setText(Q(x.CaCO3[k]));
    }
    editText[2]->setText(Q(x.TdsBox));
    // The box now agrees with the analysis: only a TDS the user types rescales it.
    TdsBoxChanged = false;
    ShowFeedSaturation();
    const BalanceIndicator b = JudgeBalance(t.MeqA, t.MeqC);
    btnBalance->setText(Q(b.Caption));
    SetBack(btnBalance, Colour(b.Colour), QPalette::Button);
    if (b.OutOfBalance) EnableApply();
}

void dlgFeed::ScaleToTDS() {
    const std::string text = S(editText[2]->text());
    const std::optional<double> typed = ReadTypedNumber(text);
    // A negative TDS gets past the key filter only pasted; it would turn the analysis over.
    if (!typed || *typed < 0) {
        RefreshTotals(); // the box shows the analysis's TDS again
        ShowEntryRefused(typed ? NegativeProblem(text) : NonNumericProblem(),
                         BoxKeepsItsValue(S(editText[2]->text())));
        return;
    }
    const double newTds = *typed;
    if (std::string why = TdsEntryRefusal(newTds); !why.empty()) {
        ShowBox(ProgramTitle, why, MsgButtons::OK, MsgIcon::Exclamation);
        RefreshTotals(); // the box shows the analysis's TDS again
        return;
    }
    const double oldTds = ParseNumber(S(txtTDS[1]->text())) + ParseNumber(S(txtTDS[0]->text()));
    if (!ScaleIonsToTDS(IonValues, newTds, oldTds)) return;
    for (int i = 0; i < IonCount; ++i)
        SetStreamIon(WorkingFeedStream, i, IonValues[i]);
    TdsBoxChanged = false;
    SetStreamPH(WorkingFeedStream, boxPH());
    SetStreamTemp(WorkingFeedStream, boxTemperature());
    // A seawater tick not yet applied survives the rescale.
    const bool seawater = chkSeawater->isChecked();
    LoadFormData();
    chkSeawater->setChecked(seawater);
}

void dlgFeed::LoadFormData() {
    for (int i = 0; i < IonCount; ++i)
        IonValues[i] = GetStreamIon(WorkingFeedStream, i);
    placeholderShown_ = GetStreamTDS(WorkingFeedStream) <= 0.01;
    if (placeholderShown_) {
        // An empty analysis: start from a small balanced water. It is only shown: nobody
        // entered it, so only the engineer's own OK applies it.
        IonValues[IonNa] = 1.0;
        IonValues[IonCl] = 1.54;
        IonValues[IonHCO3] = 0.01;
    }
    EditColumn = ColumnMg;
    // The cells show the values rounded; the analysis keeps them exact, so that applying a
    // shown analysis again stores the same water.
    const IonArray exact = IonValues;
    for (int grid = 0; grid < 2; ++grid) {
        Grid* g = gridIons[grid];
        const int r0 = g->Row(), c0 = g->Col();
        for (int row = 0; row < g->Rows(); ++row) {
            const int n = grid == 0 ? row : row + 9;
            CellText = IonLoadText(n, IonValues[n]);
            CommitCell(grid, row);
        }
        g->setCurrentCell(r0, c0);
    }
    IonValues = exact;
    const std::string name = GetStreamName(WorkingFeedStream);
    txtStreamName->setText(Trim(name).empty() ? QString("User Defined Analayis")
                                              : Q(TrimRight(name)));
    editText[0]->setText(Q(WriteFeedPHBox(GetStreamPH(WorkingFeedStream))));
    editText[1]->setText(
        Q(WriteFeedTemperatureBox(GetStreamTemp(WorkingFeedStream), TemperatureUnit)));
    txtTempUnits->setText(Q(GetUnitName(2, TemperatureUnit)));
    lblIonicStr->setText(Q(FormatNumber(CalcIonicStrength(IonValues, 17))));
    // A shown analysis keeps its own CO3 and CO2; the placeholder water gets its split.
    if (placeholderShown_)
        carbonateFrom_.reset();
    else
        carbonateFrom_ = carbonateInputs();
    RefreshTotals();
    // The box shows the flag that the next apply stores.
    chkSeawater->setChecked(State.SeawaterFlag);
    formDataLoaded_ = true;
}

void dlgFeed::SaveData() {
    for (int i = 0; i < IonCount; ++i)
        SetStreamIon(AppliedFeedStream, i, IonValues[i]);
    SetStreamPH(AppliedFeedStream, boxPH());
    const double T = boxTemperature();
    // Every stream of the plant runs at the feed's temperature.
    for (int s : {AppliedFeedStream, ConcentrateStream, SoftenedFeedStream, TreatedFeedStream,
                  NetROFeedStream, RecycleStream, ProductStream, RawFeedStream})
        SetStreamTemp(s, T);
    FeedTemperature = T;
    SetStreamSS(AppliedFeedStream, 0.0);
    const std::string name = PadFixed(StoredAnalysisName(S(txtStreamName->text())), 30);
    SetStreamName(AppliedFeedStream, name);
    Projects[0].StreamCopy[0].Name = name;
    if (GetStreamTDS(AppliedFeedStream) > 0) State.FeedEntered = true;
    CopyStream(AppliedFeedStream, RawFeedStream);
    Projects[0].StreamCopy[0] = Streams[AppliedFeedStream];
    Projects[0].FeedAnalysisName = name;
    placeholderShown_ = false; // what the window shows is now the applied feed
    if (balancingTypedOver_) ClearFeedBalance();
    balancingTypedOver_ = false;
}

// The temperature box is read in the unit it was written in, the one its label shows. Its own
// text stands for the exact temperature it was written from.
int16_t dlgFeed::boxUnit() const {
    return FeedTemperatureShown.Set ? FeedTemperatureShown.Unit : TemperatureUnit;
}

std::optional<double> dlgFeed::exactTemperature() const {
    return ShownExact(FeedTemperatureShown, S(editText[1]->text()), boxUnit());
}

double dlgFeed::boxTemperature() const {
    return ReadFeedTemperatureBox(S(editText[1]->text()), boxUnit());
}

// The pH box's own text stands for the exact pH it was written from; a typed pH is read as
// typed.
double dlgFeed::boxPH() const {
    return ReadFeedPHBox(S(editText[0]->text()));
}

double dlgFeed::carbonatePH() const {
    const std::optional<double> exact = ExactFeedPH(S(editText[0]->text()));
    return exact ? *exact : CarbonatePH(BoxNumber(editText[0]));
}

double dlgFeed::carbonateTemperature() const {
    const std::optional<double> exact = exactTemperature();
    return exact ? *exact : CarbonateTemperature(BoxNumber(editText[1]), boxUnit());
}

// The carbonate rows and totals for the pH and temperature the boxes show now: what leaving
// either box does.
void dlgFeed::refreshCarbonate() {
    UpdateCarbonate();
    RefreshTotals();
}

void dlgFeed::EnableApply() {
    btnApply->setEnabled(true);
}

void dlgFeed::BalanceCharges() {
    const double na0 = ParseNumber(GetCellText(0, ColumnMeq, 2));
    const double cl0 = ParseNumber(GetCellText(1, ColumnMeq, 1));
    NaAdded = 0;
    ClAdded = 0;
    bool sodium = false;
    for (int pass = 1; pass <= 3; ++pass) {
        EditColumn = ColumnMeq;
        const double a = ParseNumber(S(txtIons[1]->text()));
        const double c = ParseNumber(S(txtIons[0]->text()));
        const double d = c - a;
        if (pass == 1) sodium = d < 0;
        if (d < 0) {
            CellText = BalanceCellText(d, ParseNumber(GetCellText(0, ColumnMeq, 2)));
            CommitCell(0, 2);
        } else if (d > 0) {
            CellText = BalanceCellText(d, ParseNumber(GetCellText(1, ColumnMeq, 1)));
            CommitCell(1, 1);
        }
        RefreshTotals();
    }
    const double na1 = ParseNumber(GetCellText(0, ColumnMeq, 2));
    const double cl1 = ParseNumber(GetCellText(1, ColumnMeq, 1));
    RecordFeedBalance(sodium, na0, na1, cl0, cl1);
    balancingTypedOver_ = false; // a claim of its own
}

void dlgFeed::ShowFeedSaturation() {
    const double R = FeedRejection(Projects[0].Membrane.Type);
    const std::optional<double> exact = exactTemperature();
    const double T = exact ? *exact : PanelTemperature(BoxNumber(editText[1]), boxUnit());
    const FeedSaturationPanel p = ComputeFeedSaturation(IonValues, carbonatePH(), T, R);
    const std::array<std::pair<QLabel*, QLabel*>, FeedSatRowCount> labels{{
        {txtBaSO4Sat, lblRBaSO4},
        {txtCaF2Sat, lblRCaF2},
        {txtCaSO4Sat, lblRCaSO4},
        {txtSiO2Sat, lblRSiO2},
        {txtSrSO4Sat, lblRSrSO4},
        {txtFeSat, lblRIron},
        {txtPO4Sat, lblRPO4},
    }};
    for (int row = 0; row < FeedSatRowCount; ++row) {
        const FeedSatLine& line = p.Rows[row];
        labels[row].first->setText(Q(line.SatText));
        labels[row].second->setText(Q(line.RecoveryText));
        SetTextColour(labels[row].second, line.Saturated ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
    txtLSI->setText(Q(p.LSIText));
    txtSDSI->setText(Q(p.SDSIText));
    lblIonicStr->setText(Q(p.IonicStrengthText));
    EnableApply();
}

// ---- commands ------------------------------------------------------------------------------

bool dlgFeed::endPendingEdit() {
    EditPending = false;
    const std::optional<double> typed = ReadTypedNumber(CellText);
    if (!typed || *typed < 0) {
        // A typo must not delete the value, and no water holds a negative amount: the engineer
        // is told so and the cell keeps its value.
        ShowEntryRefused(typed ? NegativeProblem(CellText) : NonNumericProblem(),
                         "The cell keeps its previous value.");
        restoreEditedCell();
        return false;
    }
    const int ion = EditGrid == 0 ? EditRow : EditRow + 9;
    if (std::string why = IonEntryRefusal(ion, EditColumn, CellText); !why.empty()) {
        ShowBox(ProgramTitle, why, MsgButtons::OK, MsgIcon::Exclamation);
        restoreEditedCell();
        return false;
    }
    CommitCell(EditGrid, EditRow);
    if (ion == BalancedIon()) balancingTypedOver_ = true;
    placeholderShown_ = false;
    RefreshTotals();
    return true;
}

void dlgFeed::cancelPendingEdit() {
    EditPending = false;
    restoreEditedCell();
}

// The edited cell shows its text from before the edit again; the value never changed.
void dlgFeed::restoreEditedCell() {
    Grid* g = gridIons[EditGrid];
    const int r0 = g->Row(), c0 = g->Col();
    ShowCellText(EditGrid, EditColumn, EditRow, SavedCellText);
    g->setCurrentCell(r0, c0);
}

// What Apply and OK share before they recalculate: the carbonate warning, the charge test with
// its balancing, and the analysis stored as the applied feed.
void dlgFeed::checkAndStore() {
    // A TDS, pH or temperature typed and stored before its box was left is taken as leaving
    // the box takes it. The TDS goes first: the carbonate refresh rewrites its box.
    if (TdsBoxChanged) ScaleToTDS();
    holdBoxInRange(0);
    holdBoxInRange(1);
    if (carbonateShown_ != carbonateInputs()) refreshCarbonate();
    const double pH = boxPH();
    // Every window that needs the design applies the feed again: one warning per user action.
    if (IonValues[IonHCO3] > 1.0 && (pH < 4.5 || pH > 10.3)) ShowMessageOncePerAction(5);
    EditColumn = ColumnMeq;
    const double a = ParseNumber(S(txtIons[1]->text()));
    const double c = ParseNumber(S(txtIons[0]->text()));
    if (!FeedHoldsCharges(a, c)) {
        State.FeedEntered = false;
    } else {
        if (ChargeErrorAbove5Pct(a, c)) {
            ShowMessage(11);
            BalanceCharges();
        }
        State.FeedEntered = true;
    }
    SaveData();
}

Form::EntryTaken dlgFeed::takeTypedEntry() {
    if (!EditPending && !analysisEdited_) return EntryTaken::Taken;
    if (EditPending && !endPendingEdit()) return EntryTaken::Refused;
    // The TDS goes first: the carbonate refresh rewrites its box.
    if (TdsBoxChanged) ScaleToTDS();
    for (int index : {0, 1}) {
        const bool number = ReadTypedNumber(S(editText[index]->text())).has_value();
        if (holdBoxInRange(index)) continue;
        // Told as leaving the box tells it; the box shows the value it keeps.
        refreshCarbonate();
        return number ? EntryTaken::Replaced : EntryTaken::Refused;
    }
    if (carbonateShown_ != carbonateInputs()) refreshCarbonate();
    return EntryTaken::Taken;
}

// The design may be calculated only with a feed that holds ions; printing follows.
void dlgFeed::markApplied() {
    State.FeedApplied = State.FeedEntered;
    if (State.FeedApplied)
        EnablePrintMenu();
    else
        DisablePrintMenu();
    State.ProjectDirty = true;
}

void dlgFeed::btnApply_Click() {
    const ChangeMarkGuard mark;
    // A cell still being typed into is taken and applied with the analysis, as OK takes it: the
    // window that needs the feed must not drop it. A typo is told and nothing is applied.
    if (EditPending && !endPendingEdit()) return;
    if (placeholderShown_) {
        // Nobody entered the water the window shows: nothing is stored or applied, and the
        // flows window's Apply below sends the engineer here.
    } else {
        checkAndStore();
        analysisEdited_ = false;
        markApplied();
        if (!State.LoadingProject) {
            RecalcAll(RecalcCaller::Feed);
            RunHook(Hooks().RefreshResults);
        }
    }
    State.SeawaterFlag = chkSeawater->isChecked();
    rememberDesignFlags();
    btnApply->setEnabled(false);
    RunHook(Hooks().ApplyFlows);
}

void dlgFeed::ApplyFromOutside() {
    if (!formDataLoaded_) showAppliedFeed();
    btnApply_Click();
}

void dlgFeed::btnOk_Click() {
    const ChangeMarkGuard mark;
    // A cell still being typed into is taken first, then the analysis is applied with it; a
    // cell refused as no number keeps the window open.
    if (EditPending && !endPendingEdit()) return;
    checkAndStore();
    analysisEdited_ = false;
    hideForm();
    markApplied();
    if (!State.LoadingProject) RecalcAll(RecalcCaller::Feed);
    // OK takes the seawater box as Apply does: the box never shows a flag that is not the
    // design's.
    State.SeawaterFlag = chkSeawater->isChecked();
    rememberDesignFlags();
    FeedActive = false;
    btnApply->setEnabled(false);
    RunHook(Hooks().ApplyFlows);
}

void dlgFeed::btnBalance_Click() {
    if (EditPending) endPendingEdit();
    BalanceCharges();
    placeholderShown_ = false;
    // The window now holds another analysis than the applied one: the commands that apply the
    // feed when it is not applied must take the balanced water.
    analysisEdited_ = true;
    State.FeedApplied = false;
    EnableApply();
}

void dlgFeed::btnCancel_Click() {
    if (EditPending) {
        cancelPendingEdit();
    } else {
        hideForm();
    }
}

void dlgFeed::btnLoad_Click() {
    // The project's analysis file name (printed in the report header) changes only when a
    // file was actually read.
    const std::string path = ShowOpenFileDialog(2, "Load Water Analysis");
    if (path.empty()) return;
    std::string refusal;
    if (!ReadStreamFile(WorkingFeedStream, path, &refusal)) {
        ShowWaterFileFailure(ProgramTitle, refusal, "ReadStreamFile Error");
        return;
    }
    WaterFile = path;
    State.SeawaterFlag = GetStreamWaterType(WorkingFeedStream) == 1;
    LoadFormData();
    ClearFeedBalance();
    analysisEdited_ = true;
}

void dlgFeed::btnSave_Click() {
    SetStreamName(WorkingFeedStream, StoredAnalysisName(S(txtStreamName->text())));
    SetStreamPH(WorkingFeedStream, boxPH());
    SetStreamTemp(WorkingFeedStream, boxTemperature());
    SetStreamPressure(WorkingFeedStream, 0.0);
    SetStreamWaterType(WorkingFeedStream, chkSeawater->isChecked() ? 1 : 0);
    for (int i = 0; i < IonCount; ++i)
        SetStreamIon(WorkingFeedStream, i, IonValues[i]);
    const std::string path = ShowSaveFileDialog(2, true, "Save Water Analysis");
    if (path.empty()) return;
    std::string refusal;
    if (!WriteStreamFile(WorkingFeedStream, path, &refusal)) {
        ShowWaterFileFailure(ProgramTitle, refusal, "WriteStreamFile Error");
        return;
    }
    WaterFile = path;
}

void dlgFeed::chkSeawater_Click() {
    analysisEdited_ = true;
    btnApply->setEnabled(true);
    State.FeedApplied = false;
}

// ---- grid events ---------------------------------------------------------------------------

void dlgFeed::gridIons_KeyPress(int index, int keyAscii) {
    if (keyAscii == 13) {
        // Enter ends the edit and takes the value.
        CommitGridEditA(index);
        return;
    }
    const std::string typed =
        keyAscii == 8 ? std::string() : S(QString(QChar(static_cast<char16_t>(keyAscii))));
    if (EditPending) {
        if (keyAscii == 8) {
            if (!CellText.empty()) {
                // Drop the last character, not the last byte of one.
                QString t = Q(CellText);
                t.chop(1);
                CellText = S(t);
            }
        } else {
            CellText += typed;
        }
    } else {
        Grid* g = gridIons[index];
        SavedCellText = S(g->Text());
        EditRow = g->Row();
        EditColumn = g->Col();
        EditGrid = index;
        // A first Backspace clears the cell, which commits as 0.
        CellText = typed;
        EditPending = true;
    }
    ShowCellText(EditGrid, EditColumn, EditRow, CellText);
    analysisEdited_ = true;
    State.FeedApplied = false;
}

void dlgFeed::gridIons_KeyDown(int index, int keyCode, int) {
    Grid* g = gridIons[index];
    const int row = g->Row();
    const int col = g->Col();
    if (keyCode == 27) {
        if (EditPending) cancelPendingEdit();
    } else if (keyCode == 40 && index == 0 && row == 8) {
        if (EditPending) endPendingEdit();
        EditGrid = 1;
        gridIons[1]->setFocus();
        gridIons[1]->setCurrentCell(0, col);
        EditRow = 0;
        EditColumn = col;
    } else if (keyCode == 38 && index == 1 && row == 0) {
        if (EditPending) endPendingEdit();
        EditGrid = 0;
        gridIons[0]->setFocus();
        gridIons[0]->setCurrentCell(8, col);
        EditRow = 8;
        EditColumn = col;
    }
}

void dlgFeed::CommitGridEditA(int) {
    if (EditPending) endPendingEdit();
}

void dlgFeed::CommitGridEditB(int) {
    if (EditPending) endPendingEdit();
}

// ---- text boxes ----------------------------------------------------------------------------

void dlgFeed::editText_Change(int index) {
    if (index == 2) TdsBoxChanged = true;
}

void dlgFeed::editText_GotFocus(int index) {
    if (!BoxClicked) {
        editText[index]->selectAll();
    } else {
        BoxClicked = false;
    }
}

void dlgFeed::editText_KeyPress(int, int& keyAscii) {
    keyAscii = FilterNumericKey(static_cast<int16_t>(keyAscii));
}

void dlgFeed::editText_MouseDown(int) {
    BoxClicked = true;
}

void dlgFeed::editText_LostFocus(int index) {
    if (index == 2 && TdsBoxChanged) ScaleToTDS();
    if (index == 0 || index == 1) {
        const bool held = !holdBoxInRange(index);
        refreshCarbonate();
        if (held) focusBack(editText[index]);
    }
}

// A box whose entry was replaced gets the focus back once the message is closed.
void dlgFeed::focusBack(QLineEdit* box) {
    QPointer<QLineEdit> guarded(box);
    QTimer::singleShot(0, this, [guarded] {
        if (guarded) guarded->setFocus();
    });
}

// The pH (index 0) or temperature (1) box holds a value the box takes, or it is replaced with a
// message: what leaving the box does, and what Apply and OK do before they store. The pH is
// judged by the box's text as the engineer sees it. False when the value was replaced or, for a
// text that is no number, kept.
bool dlgFeed::holdBoxInRange(int index) {
    QLineEdit* box = editText[index];
    if (!ReadTypedNumber(S(box->text()))) {
        // A typo keeps the pH or temperature in force: the one the carbonate rows are worked out
        // with.
        const std::string kept = index == 0 ? WriteFeedPHBox(carbonateShown_.PH)
                                            : WriteFeedTemperatureBox(carbonateShown_.T, boxUnit());
        box->setText(Q(kept));
        ShowEntryRefused(NonNumericProblem(), BoxKeepsItsValue(kept));
        return false;
    }
    const std::string why = index == 0 ? FeedPHRefusal(ParseNumber(S(editText[0]->text())))
                                       : FeedTemperatureRefusal(boxTemperature(), boxUnit());
    if (why.empty()) return true;
    ShowBox(ProgramTitle, why, MsgButtons::OK, MsgIcon::None);
    box->setText(Q(index == 0 ? FormatPattern(AssumedFeedPH, "0.0")
                              : WriteFeedTemperatureBox(AssumedFeedTemperature, boxUnit())));
    return false;
}

bool dlgFeed::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 3; ++i) {
        if (watched != editText[i]) continue;
        switch (event->type()) {
        case QEvent::FocusIn: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason) editText_MouseDown(i);
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            editText[i]->event(event); // let the box take the focus first
            editText_GotFocus(i);
            return true;
        }
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                focusLeftForFrame(reason))
                return false;
            editText[i]->event(event);
            editText_LostFocus(i);
            return true;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (text.size() != 1 || !text[0].isPrint()) return false; // no character typed
            int code = text[0].unicode() < 0x80 ? text[0].unicode() : 0;
            editText_KeyPress(i, code);
            return code == 0;
        }
        default:
            return false;
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- installation --------------------------------------------------------------------------

void InstallFeedWindow() {
    ShellHooks& hooks = Hooks();
    hooks.ShowFeed = [] {
        dlgFeed& feed = forms::Get<dlgFeed>();
        feed.showForm();
        // The focus goes back to the window's control that had it (the cell with a typo the
        // engineer is sent back to), so the keys typed next reach it.
        QWidget* last = feed.focusWidget();
        if (last && feed.isAncestorOf(last))
            last->setFocus();
        else
            feed.setFocus();
    };
    hooks.ApplyFeed = [] { forms::Get<dlgFeed>().ApplyFromOutside(); };
    hooks.FeedEdited = [] {
        const dlgFeed* feed = forms::Find<dlgFeed>();
        return feed && feed->analysisEdited();
    };
    hooks.FeedLoaded = [] { return FeedLoaded; };
    hooks.FeedActive = [] { return FeedActive; };
    hooks.HideFeed = [] {
        if (dlgFeed* feed = forms::Find<dlgFeed>()) feed->hideForm();
    };
    hooks.FeedTemperatureText = [] { return S(forms::Get<dlgFeed>().editText[1]->text()); };
    hooks.SetFeedTemperatureText = [](const std::string& text) {
        forms::Get<dlgFeed>().editText[1]->setText(Q(text));
    };
    hooks.FeedTemperatureUnitLabel = [] { return S(forms::Get<dlgFeed>().txtTempUnits->text()); };
    hooks.SetFeedTemperatureUnitLabel = [](const std::string& text) {
        forms::Get<dlgFeed>().txtTempUnits->setText(Q(text));
    };
    auto previousReset = hooks.ResetWindowFlags;
    hooks.ResetWindowFlags = [previousReset] {
        RunHook(previousReset);
        ClearFeedBalance();
    };
    auto previousNew = hooks.NewProjectSetup;
    hooks.NewProjectSetup = [previousNew] {
        RunHook(previousNew);
        // A window loaded later starts with the box clear.
        if (dlgFeed* feed = forms::Find<dlgFeed>()) feed->chkSeawater->setChecked(false);
        State.SeawaterFlag = false;
    };
    RegisterDataForm(DataForm::Feed, [] { forms::Unload<dlgFeed>(); });
}
