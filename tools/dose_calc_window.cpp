/*
 * A day-tank and dose calculator window with eight numeric boxes, one per Code, which also gives
 * each box's row. The boxes hold the doses, flows, tank size and active fractions. DoseValues
 * keeps these values in internal units, and shown_ remembers the exact value each box text was
 * written from. Typing marks a box pending; Enter, leaving the box, a spin, OK or Print commits
 * it. Every commit goes through RecalcFormData, which reads all boxes, passes the changed code to
 * UpdateDoseCalc and rewrites every box. Activation refills the window from the first project, the
 * unit buttons reshow values in the new units, and OK stores the day tank into the design.
 */
#include "tools/dose_calc_window.h"

#include "core/common/utilities.h"
#include "core/design/conc_results.h"
#include "core/design/day_tank.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/chemicals.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"
#include "platform/qt/change_handlers.h"
#include "platform/qt/spin_button.h"
#include "platform/qt/widget_text.h"
#include "reports/report_printer.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <string>

// Bound to the form by bindFlags. Active is set on each activation and cleared when OK or Cancel
// hides the window.
bool DoseCalcLoaded = false;
bool DoseCalcActive = false;

namespace {
// Position and size in twips, applied on every load.
constexpr int FormLeft = 200; // twips
constexpr int FormTop = 900;
constexpr int FormWidth = 9360;
constexpr int FormHeight = 7000;

constexpr double ProductGravity = 1.155; // a product without its own gravity
// 86,400, used only for the pump rate's lower bound in Spin.
constexpr double SecondsPerDay = 1440 * 60;
// A box's value is taken only when it differs from the stored one by more than this
// (relative): the fewer digits a box shows never disturb a value that was not edited.
constexpr double ChangeThreshold = 0.0001;

// Each code indexes boxes_, shown_ and pending_, sets the box's row, and orders the tab chain.
// Value maps each code to its field in DoseValues.
enum Code : int16_t {
    FeedPpm = 0,
    ConcPpm = 1,
    Flow = 2,
    Pump = 3,
    TankDays = 4,
    TankVolume = 5,
    DayActive = 6,
    Active = 7,
};

// True when the text reads as a number in the locale's format.
bool IsNumeric(const QString& text) {
    return ReadLocaleNumber(text.toStdString()).has_value();
}
std::string Percent(double fraction) {
    return FormatPattern(fraction, "percent");
}

// The stored value, or the read one when it differs by more than the threshold.
double Changed(double stored, double read) {
    const double sum = stored + read;
    if (sum == 0) return stored == read ? stored : read;
    return std::fabs(stored - read) / std::fabs(sum) > ChangeThreshold ? read : stored;
}

// Products sit at indices 1..count in ProductWorkList. The count is clamped to the list's last
// index and to at least 0, so the combo never offers a product the list lacks.
int ProductCount() {
    return std::max(0,
                    std::min<int>(ProductWorkCount, static_cast<int>(ProductWorkList.size()) - 1));
}
} // namespace

frmDoseCalc::frmDoseCalc() : Form(FormKind::TopLevel) {
    setWindowTitle("HYX-Dose and Calculator Utility");
    QWidget* c = centralWidget();

    // Each label is 300 twips high and centred vertically, whatever its horizontal alignment.
    auto label = [&](const char* name, const QString& text, int l, int t, int w,
                     Qt::Alignment align = Qt::AlignLeft) {
        auto* lbl = new QLabel(text, c);
        lbl->setObjectName(name);
        lbl->setAlignment(align | Qt::AlignVCenter);
        Place(lbl, l, t, w, 300);
        return lbl;
    };
    // textEdited fires only for the user's edits, not for setText, so only typing marks a box
    // pending. The installed filter commits it.
    auto box = [&](const char* name, const QString& text, int code, int top) {
        auto* b = new QLineEdit(text, c);
        b->setObjectName(name);
        Place(b, 3240, top, 1200, 330);
        b->installEventFilter(this);
        connect(b, &QLineEdit::textEdited, this, [this, code] { pending_[code] = true; });
        boxes_[code] = b;
        return b;
    };
    auto spin = [&](const char* name, int code, int top) {
        auto* s = new SpinButton(c);
        s->setObjectName(name);
        Place(s, 4440, top, 255, 330);
        connect(s, &SpinButton::spinUp, this, [this, code] { Spin(code, true); });
        connect(s, &SpinButton::spinDown, this, [this, code] { Spin(code, false); });
        return s;
    };

    cbScale = new QComboBox(c);
    cbScale->setObjectName("cbScale");
    Place(cbScale, 240, 240, 4455, 345);
    Label1 = label("Label1", "Label1", 4860, 262, 1200);

    // The inputs, one row each: caption, box, spin button.
    const int rowTop = 840, rowStep = 450;
    // Row tops step by 450 twips from 840, so TankVolume (code 5) sits at 3090.
    auto row = [&](int code) { return rowTop + rowStep * code; };
    lblFeedPpmCaption = label("Label7", "ppm in Feed", 240, row(FeedPpm) + 15, 2900);
    editPPM = box("editPPM", Q(FormatPattern(1.5, "0.0")), FeedPpm, row(FeedPpm));
    spinPPM = spin("spinPPM", FeedPpm, row(FeedPpm));
    lblConcPpmCaption = label("Label10", "ppm in Concentrate", 240, row(ConcPpm) + 15, 2900);
    editConcPPM = box("editConcPPM", "6", ConcPpm, row(ConcPpm));
    spinConc = spin("spinConc", ConcPpm, row(ConcPpm));
    lblFeedFlow = label("lblFeedFlow", "Feed Water Flow - ", 240, row(Flow) + 15, 2900);
    EditFlow = box("EditFlow", "100", Flow, row(Flow));
    spinFlow = spin("spinFlow", Flow, row(Flow));
    lblPumpRate = label("lblPumpRate", "Delivery Pump Pumping Rate", 240, row(Pump) + 15, 2900);
    EditPump = box("EditPump", Q(FormatPattern(1, "0.00")), Pump, row(Pump));
    spinPump = spin("spinPump", Pump, row(Pump));
    label("Label6", "Tank Vol in Days", 240, row(TankDays) + 15, 2900);
    editTankDays = box("editTankDays", "3", TankDays, row(TankDays));
    spinTankDays = spin("spinTankDays", TankDays, row(TankDays));
    label("Label2", "Day Tank Volume", 240, row(TankVolume) + 15, 2900);
    editTankVolume =
        box("editTankVolume", Q(FormatPattern(100.001, "0.000")), TankVolume, row(TankVolume));
    SpinVol = spin("SpinVol", TankVolume, row(TankVolume));
    lblVolume = label("lblVolume", "Vol Units", 4770, row(TankVolume) + 15, 1000);
    label("Label4", "Percent Active in Day Tank", 240, row(DayActive) + 15, 2900);
    EditDayActive = box("EditDayActive", "10%", DayActive, row(DayActive));
    spinDay = spin("spinDay", DayActive, row(DayActive));
    label("Label3", "Percent Active Material", 240, row(Active) + 15, 2900);
    editActive = box("editActive", "100%", Active, row(Active));
    spinActive = spin("spinActive", Active, row(Active));

    // The make-up of one tank.
    const int valueLeft = 5880, valueWidth = 1320, unitLeft = 7320, unitWidth = 1900;
    lblRawRate = label("lblRawRate", "2", valueLeft, 855, valueWidth, Qt::AlignRight);
    lblRawMassRate = label("lblRawMassRate", "Label1", unitLeft, 855, unitWidth);
    Label5 = label("Label5", "One (1) Full Day Tank Requires:", valueLeft, 1395, 3340);
    lblDayChemHYX = label("lblDayChemHYX", "1", valueLeft, 1755, valueWidth, Qt::AlignRight);
    lblUnitsDayChemHYX = label("lblUnitsDayChemHYX", "Mass", unitLeft, 1755, unitWidth);
    label("Label8", "or", valueLeft, 2055, valueWidth, Qt::AlignRight);
    lblDayChemHYXVolume =
        label("lblDayChemHYXVolume", "1", valueLeft, 2355, valueWidth, Qt::AlignRight);
    lblDayChemHYXVolUnits = label("lblDayChemHYXVolUnits", "Volume", unitLeft, 2355, unitWidth);
    lblWater = label("lblWater", "1", valueLeft, 2655, valueWidth, Qt::AlignRight);
    lblUnitsDayWater = label("lblUnitsDayWater", "Label11", unitLeft, 2655, unitWidth);
    label("lblSpecGravTxt", "Est Sp Gr.", valueLeft, 3195, valueWidth, Qt::AlignRight);
    lblSpGrAvg = label("lblSpGrAvg", "Label9", unitLeft, 3195, unitWidth);
    lblActiveWarning =
        label("lblActiveWarning", "Warning: The minimum recommended day tank concentration is 10%.",
              valueLeft, 3690, 3340);
    lblActiveWarning->setWordWrap(true);
    // Placed again with 600 twips of height so the wrapped warning fits on two lines. It stays
    // hidden until ShowDoseValues finds the day-tank fraction below 0.1.
    Place(lblActiveWarning, valueLeft, 3690, 3340, 600);
    lblActiveWarning->setStyleSheet("color: rgb(192, 0, 0);");
    lblActiveWarning->hide();

    // The units.
    Frame1 = new QGroupBox("Chemical Mass Units", c);
    Frame1->setObjectName("Frame1");
    Place(Frame1, 240, 4560, 2880, 1860);
    const char* massCaptions[4] = {"kg (kilograms)", "lb (pounds)", "MT (metric tons)", "ton (US)"};
    for (int i = 0; i < 4; ++i) {
        optMass[i] = new QRadioButton(massCaptions[i], Frame1);
        optMass[i]->setObjectName(QString("optMass%1").arg(i));
        Place(optMass[i], 180, 330 + 330 * i, 2600, 300);
        // Only the button that became checked acts. The one that lost its check does nothing.
        OnChange(optMass[i], [this, i] {
            if (optMass[i]->isChecked()) optMass_Click(i);
        });
    }
    Frame2 = new QGroupBox("Vol and Pumping Units", c);
    Frame2->setObjectName("Frame2");
    Place(Frame2, 3240, 4560, 2880, 1980);
    const char* volumeCaptions[5] = {"Liters, l/hr", "Gallons (US), gph", "Cubic meters, m^3/hr",
                                     "Barrels, bbl/hr", "ml, ml/min"};
    for (int i = 0; i < 5; ++i) {
        optVolume[i] = new QRadioButton(volumeCaptions[i], Frame2);
        optVolume[i]->setObjectName(QString("optVolume%1").arg(i));
        Place(optVolume[i], 180, 330 + 315 * i, 2600, 300);
        OnChange(optVolume[i], [this, i] {
            if (optVolume[i]->isChecked()) optVolume_Click(i);
        });
    }

    auto button = [&](const char* name, const QString& caption, int l, int t, int w) {
        auto* b = new QPushButton(caption, c);
        b->setObjectName(name);
        Place(b, l, t, w, 405);
        return b;
    };
    btnOK = button("btnOK", "OK", 6360, 4680, 1320);
    btnCancel = button("btnCancel", "Cancel", 7800, 4680, 1320);
    btnHelp = button("btnHelp", "Help", 6360, 5220, 1320);
    btnPrint = button("btnPrint", "Print Data", 7800, 5220, 1320);
    btnReset = button("btnReset", "Reset to current design", 6360, 5760, 2760);

    OnChange(cbScale, [this] { cbScale_Click(); });
    connect(btnOK, &QPushButton::clicked, this, &frmDoseCalc::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmDoseCalc::btnCancel_Click);
    connect(btnHelp, &QPushButton::clicked, this, &frmDoseCalc::btnHelp_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmDoseCalc::btnPrint_Click);
    connect(btnReset, &QPushButton::clicked, this, &frmDoseCalc::btnReset_Click);

    // The tab order runs from the combo through the boxes in code order to OK.
    setTabOrder(cbScale, editPPM);
    for (int code = 0; code < 7; ++code)
        setTabOrder(boxes_[code], boxes_[code + 1]);
    setTabOrder(editActive, btnOK);
    bindFlags(&DoseCalcLoaded, &DoseCalcActive);
}

// ---- window events -------------------------------------------------------------------------

void frmDoseCalc::formLoad() {
    // A new window shows its own first texts, none of them for a missing dose.
    NoDesignDose = false;
    resizeTwips(FormWidth, FormHeight);
    moveTwips(FormLeft, FormTop);
}

void frmDoseCalc::formActivate() {
    // Every activation refills the window from the design, so changes made elsewhere show up.
    LoadFormData();
    DoseCalcActive = true;
}

int frmDoseCalc::codeOf(const QObject* w) const {
    // Returns -1 for any watched object that is not a box; the filter passes those on.
    for (int code = 0; code < 8; ++code)
        if (boxes_[code] == w) return code;
    return -1;
}

bool frmDoseCalc::eventFilter(QObject* watched, QEvent* event) {
    const int code = codeOf(watched);
    if (code < 0) return Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys become character codes: 13 for Enter, 8 for Backspace, the character itself for
        // printable text typed without Ctrl or Alt, and 0 for anything else.
        int ascii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ascii = 13;
        else if (key->key() == Qt::Key_Backspace)
            ascii = 8;
        else if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32 &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            ascii = key->text().at(0).unicode();
        if (ascii == 0) break; // navigation, editing and shortcut keys pass
        // No minus sign: every value here is positive.
        if (FilterNumericKey(static_cast<int16_t>(ascii > 32767 ? 0 : ascii)) == 0) return true;
        // Enter commits the box and is consumed here.
        if (ascii == 13) {
            CommitBox(code);
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        // Losing the focus to a message box or another program is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            CommitBox(code);
        break;
    }
    default:
        break;
    }
    return Form::eventFilter(watched, event);
}

// ---- filling and reading the window --------------------------------------------------------

void frmDoseCalc::SelectEntry(int entry) {
    // Any index outside the combo selects the first entry.
    if (entry < 0 || entry >= cbScale->count()) entry = 0;
    cbScale->setCurrentIndex(entry);
}

void frmDoseCalc::ShowLabel1() {
    Label1->setText(cbScale->currentText().startsWith('F') ? "ChemHYX" : "Other");
}

void frmDoseCalc::ShowDoseCaptions(bool marked) {
    // The mark lets ReadFormData drop the red captions once a dose is typed.
    AcidDoseMarked = marked;
    lblFeedPpmCaption->setText(marked ? "ppm in Feed - NOT judged" : "ppm in Feed");
    lblConcPpmCaption->setText(marked ? "ppm in Conc. - NOT judged" : "ppm in Concentrate");
    const QString why =
        marked ? Q(std::string(AcidNotJudgedCaption) + " " + AcidNotJudgedSentence) : QString();
    for (QLabel* l : {lblFeedPpmCaption, lblConcPpmCaption}) {
        l->setToolTip(why);
        l->setStyleSheet(marked ? "color: rgb(192, 0, 0);" : "");
    }
}

void frmDoseCalc::SelectedEntryValues(bool onClick) {
    // The index is -1 while the combo is empty.
    const int e = cbScale->currentIndex();
    if (e < 0) return;
    ShowDoseCaptions(false);
    const ProjectData& p = Projects[0];
    const int n = ProductCount();
    // `stands`: d is a dose; a design the program cannot judge has none, and none is shown.
    auto showDoses = [&](double d, bool stands) {
        NoDesignDose = !stands;
        if (!stands) d = 0;
        ShowValue(FeedPpm, d);
        // The concentrate carries the feed dose concentrated by feed flow over concentrate flow: a
        // dose of 2 with flows 4 and 1 gives 8. With no concentrate flow, the feed value is shown.
        ShowValue(ConcPpm, p.ConcFlow != 0 ? d * p.FeedFlow / p.ConcFlow : d);
    };
    // Entries 0..n-1 are products at list index e+1. Doses are shown only for the design's own
    // product; for other products the dose boxes keep their text.
    if (e < n) {
        if (p.ProductIndex > 0 && e == p.ProductIndex - 1)
            showDoses(p.FeedDose, DesignDoseStands(p));
        ShowValue(Active, ProductWorkList[e + 1].ActiveFraction);
        return;
    }
    // With n = 3 products, entry 4 is chemical 2. Only an acid the design uses brings its dose,
    // and on a click a dose of 0 or less shows as 1.0.
    const int k = e - n + 1; // treatment chemical 1..6; 1 and 2 are the acids
    if ((k == 1 || k == 2) && p.AcidChoice[k]) {
        double d = p.ChemDose[k];
        if (onClick && d <= 0) d = 1.0;
        showDoses(d, true);
        // Called after the reset at the top, so the red captions appear only when the acid dose is
        // not judged.
        ShowDoseCaptions(AcidDoseNotJudged(p, LastJudgement));
    }
    // The Active box shows the chemical's strength, or for a product the product's fraction shown
    // above.
    ShowValue(Active, Chemicals[k].Strength);
}

void frmDoseCalc::ShowVolumeLabels() {
    const DoseValueSet& v = DoseValues;
    const std::string volume = GetUnitName(6, DoseVolumeUnit);
    lblWater->setText(Q(FormatNumber(VolumeFromInternal(v.WaterVolume, DoseVolumeUnit))));
    lblUnitsDayWater->setText(Q(volume + " Water"));
    lblDayChemHYXVolume->setText(Q(FormatNumber(VolumeFromInternal(v.ChemVolume, DoseVolumeUnit))));
    lblDayChemHYXVolUnits->setText(Q(volume));
}

void frmDoseCalc::LoadFormData() {
    // Blocks the combo and unit handlers while boxes and buttons are filled, since clearing and
    // selecting would fire them.
    UpdatingBoxes = true;
    const ProjectData& p = Projects[0];
    const int n = ProductCount();

    cbScale->clear();
    for (int i = 1; i <= n; ++i)
        cbScale->addItem(Q(Trim(ProductWorkList[i].Name)));
    for (int16_t k = 1; k <= 6; ++k)
        cbScale->addItem(Q(GetChemicalName(k)));
    SelectEntry(p.ProductIndex > 0 ? p.ProductIndex - 1 : 0);

    // A flow that shows as 0 in the program's unit is replaced by 100 of that unit.
    ShowValue(Flow, FlowFromInternal(p.FeedFlow, FlowUnit) != 0 ? p.FeedFlow
                                                                : FlowToInternal(100, FlowUnit));
    lblFeedFlow->setText(Q("Feed Water Flow - " + GetUnitName(3, FlowUnit)));

    SelectedEntryValues(false);
    const int e = cbScale->currentIndex();
    if (e < n) {
        // Uses the product's own gravity, or ProductGravity when it has none. cbScale_Click uses
        // ProductGravity for every product instead.
        DoseProductSG = ProductWorkList[e + 1].SpecificGravity;
        if (DoseProductSG <= 0) DoseProductSG = ProductGravity;
    } else {
        DoseProductSG = Chemicals[e - n + 1].SpecificGravity;
    }
    ShowLabel1();

    // The window's units follow the program's; a selection outside the tables takes the first.
    DoseMassUnit = MassUnit >= 0 && MassUnit < 4 ? MassUnit : 0;
    DoseVolumeUnit = VolumeUnit >= 0 && VolumeUnit < 5 ? VolumeUnit : 0;
    optMass[DoseMassUnit]->setChecked(true);
    optVolume[DoseVolumeUnit]->setChecked(true);
    lblVolume->setText(Q(GetUnitName(6, DoseVolumeUnit)));
    PumpFlowUnit = PumpUnitFor(DoseVolumeUnit);

    // Boxes that keep their text from the last use unless it is no number; the window's own
    // text for a missing dose is kept too, or a dose nobody worked out would take its place.
    auto keeps = [this](int code) {
        const std::string text = boxes_[code]->text().toStdString();
        return IsNumeric(boxes_[code]->text()) ||
               ShownExact(shown_[code], text, UnitOf(code)).has_value();
    };
    // Defaults written here are plain texts, so they are later read as typed values.
    if (!keeps(Pump)) EditPump->setText(Q(FormatPattern(1, "0.00")));
    if (!keeps(TankDays)) editTankDays->setText(Q(FormatPattern(3, "0.0")));
    if (!keeps(TankVolume)) editTankVolume->setText("72");
    // The raw-rate label is set to 1.00 only when it holds neither a number nor the missing-dose
    // text.
    if (!IsNumeric(lblRawRate->text()) && !RawRateMissing())
        lblRawRate->setText(Q(FormatPattern(1, "0.00")));
    if (!keeps(FeedPpm)) editPPM->setText(Q(FormatPattern(1, "0.00")));
    if (!keeps(ConcPpm)) editConcPPM->setText(Q(FormatPattern(4, "0.00")));
    lblPumpRate->setText(Q("Pumping rate - " + GetUnitName(3, PumpFlowUnit)));

    // The tank stored in the design.
    if (p.DayTanks[0].Volume > 0) {
        DoseValues.TankVolume = p.DayTanks[0].Volume;
        ShowValue(TankVolume, DoseValues.TankVolume);
    } else if (VolumeUnit == 4) {
        editTankVolume->setText(Q(FormatPattern(10000, "#,##0")));
    }
    if (p.DayTanks[0].ActiveFraction > 0) {
        DoseValues.DayTankFraction = p.DayTanks[0].ActiveFraction;
        ShowValue(DayActive, DoseValues.DayTankFraction);
    }
    lblRawMassRate->setText(Q(GetUnitName(5, DoseMassUnit) + " /day"));

    // Reads before the recalculation, so DoseValues holds the values just filled in.
    ReadFormData();
    RecalcFormData(FeedPpm);
    UpdatingBoxes = false;
}

void frmDoseCalc::ReadFormData() {
    DoseValueSet& v = DoseValues;
    DoseProductName = cbScale->currentText().toStdString();
    // The snapshot is taken before the boxes are read; RefuseZero goes back to it.
    LastDoseValues = v;
    for (int code = 0; code < 8; ++code) {
        const bool own =
            ShownExact(shown_[code], boxes_[code]->text().toStdString(), UnitOf(code)).has_value();
        // The window's own text is the exact value it was written from, and both fractions are
        // always taken; a typed value only when it differs by more than the digits a box shows.
        double& value = Value(code);
        // A refused text has already been reset by BoxValue and leaves its value untouched.
        if (const std::optional<double> x = BoxValue(code)) {
            value = own || code == Active || code == DayActive ? *x : Changed(value, *x);
            // A dose typed is the engineer's own, in place of the design's missing one.
            if (!own && (code == FeedPpm || code == ConcPpm)) {
                NoDesignDose = false;
                if (AcidDoseMarked) ShowDoseCaptions(false);
            }
        }
    }
    // Without a dose there is no product a day to read.
    if (!RawRateMissing())
        v.ProductPerDay =
            Changed(v.ProductPerDay,
                    MassToInternal(ParseNumber(lblRawRate->text().toStdString()), DoseMassUnit));
}

// Every change takes this path: all boxes are read, the changed code is passed on, and then every
// box is rewritten.
void frmDoseCalc::RecalcFormData(int16_t code) {
    ReadFormData();
    UpdateDoseCalc(code);
    ShowDoseValues();
}

// LastDoseValues, taken by ReadFormData before it read the zero, holds the earlier values, which
// are shown again.
void frmDoseCalc::RefuseZero() {
    ReadFormData();
    RestoreLastDoseValues();
    ShowDoseValues();
}

void frmDoseCalc::ShowDoseValues() {
    // Set so that rewriting the boxes fires no handler.
    UpdatingBoxes = true;
    const DoseValueSet& v = DoseValues;
    for (int code = 0; code < 8; ++code)
        ShowValue(code, Value(code));
    lblRawRate->setText(Q(NoDesignDose
                              ? std::string(NoDoseText)
                              : FormatNumber(MassFromInternal(v.ProductPerDay, DoseMassUnit))));
    const std::string mass = GetUnitName(5, DoseMassUnit);
    lblRawMassRate->setText(Q(mass + "/day"));
    lblDayChemHYX->setText(Q(FormatNumber(MassFromInternal(v.ChemMass, DoseMassUnit))));
    lblUnitsDayChemHYX->setText(Q(mass));
    ShowVolumeLabels();
    lblActiveWarning->setVisible(v.DayTankFraction < 0.1);
    lblSpGrAvg->setText(Q(FormatNumber(DayTankSGResult)));
    pending_.fill(false); // every box shows its value again
    UpdatingBoxes = false;
}

// ---- the boxes and the values behind them --------------------------------------------------

double& frmDoseCalc::Value(int code) {
    // Code 7 and any unknown code map to ActiveFraction.
    DoseValueSet& v = DoseValues;
    switch (code) {
    case FeedPpm:
        return v.FeedPpm;
    case ConcPpm:
        return v.ConcPpm;
    case Flow:
        return v.Flow;
    case Pump:
        return v.PumpRate;
    case TankDays:
        return v.TankDays;
    case TankVolume:
        return v.TankVolume;
    case DayActive:
        return v.DayTankFraction;
    default:
        return v.ActiveFraction;
    }
}

bool frmDoseCalc::RawRateMissing() const {
    // When there is no design dose, the label shows NoDoseText, and its text holds no rate to
    // read.
    return lblRawRate->text() == NoDoseText;
}

int16_t frmDoseCalc::UnitOf(int code) const {
    // Flow uses the program's flow unit; Pump uses the unit derived from the window's volume unit.
    switch (code) {
    case Flow:
        return FlowUnit;
    case Pump:
        return PumpFlowUnit;
    case TankVolume:
        return DoseVolumeUnit;
    default:
        return 0; // doses, days and fractions have one unit
    }
}

// Only flows and the tank volume are converted; doses, days and fractions are stored as shown.
double frmDoseCalc::ToInternal(int code, double shown) const {
    if (code == Flow || code == Pump) return FlowToInternal(shown, UnitOf(code));
    if (code == TankVolume) return VolumeToInternal(shown, DoseVolumeUnit);
    return shown;
}

double frmDoseCalc::FromInternal(int code, double internal) const {
    if (code == Flow || code == Pump) return FlowFromInternal(internal, UnitOf(code));
    if (code == TankVolume) return VolumeFromInternal(internal, DoseVolumeUnit);
    return internal;
}

std::string frmDoseCalc::TextOf(int code, double internal) const {
    // The doses and the rates that follow only from a dose.
    if (NoDesignDose && (code == FeedPpm || code == ConcPpm || code == Pump || code == TankDays))
        return NoDoseText;
    if (code == Active || code == DayActive) return Percent(internal);
    return FormatNumber(FromInternal(code, internal));
}

// RememberShown records the internal value together with the text written, so reading that same
// text back gives the exact value rather than its rounded digits.
void frmDoseCalc::ShowValue(int code, double internal) {
    boxes_[code]->setText(
        Q(RememberShown(shown_[code], internal, UnitOf(code), TextOf(code, internal))));
}

std::optional<double> frmDoseCalc::BoxValue(int code) {
    const std::string text = boxes_[code]->text().toStdString();
    // The window's own text returns its exact value. Otherwise TakeEntry reads the typed text,
    // given the stored value's text.
    if (const std::optional<double> own = ShownExact(shown_[code], text, UnitOf(code))) return own;
    // Refused, the entry leaves every value as it was: no floor takes its place.
    if (const std::optional<double> typed = TakeEntry(text, TextOf(code, Value(code))))
        return ToInternal(code, *typed);
    // A refused entry clears the pending mark and rewrites the box from the stored value.
    pending_[code] = false;
    ShowValue(code, Value(code));
    return std::nullopt;
}

// ---- the engineer's changes ----------------------------------------------------------------

void frmDoseCalc::CommitPending() {
    for (int code = 0; code < 8; ++code)
        if (pending_[code]) CommitBox(code);
}

void frmDoseCalc::CommitBox(int code) {
    // Cleared first, so neither a refused entry nor an early return leaves the box pending.
    pending_[code] = false;
    QLineEdit* box = boxes_[code];
    // The window's own text is no entry (a design dosing nothing shows a dose of 0).
    const bool own = ShownExact(shown_[code], box->text().toStdString(), UnitOf(code)).has_value();
    const std::optional<double> taken = BoxValue(code);
    if (!taken) return;
    double v = FromInternal(code, *taken);
    auto put = [&](const std::string& text) {
        box->setText(Q(text));
        v = ParseNumber(text);
    };
    // A negative value can only have been pasted: the calculation refuses it and puts every
    // value back, rather than a floor quietly taking its place.
    if (v < 0) return RecalcFormData(static_cast<int16_t>(code));
    // None of these may be zero either (a dose of 0.01 would stand for it, and a tank would
    // last for years): the zero is refused the same way.
    if (v == 0 && !own) return RefuseZero();
    switch (code) {
    case Active: // a typed 1 is all of it, a typed 50 is half
        // A typed 50 becomes 0.5 and stays. A typed 150 becomes 1.5 and then 100%, and a typed 1
        // becomes 100% directly.
        if (v > 1) put(DefaultNumberText(v / 100));
        if (v >= 1) put("100%");
        break;
    case DayActive: // a typed 1 is one percent
        // A text with "%" (the box's own 100.00%) already says its percentage.
        if (v >= 1 && !box->text().contains('%')) put(DefaultNumberText(v / 100));
        // A typed 10 becomes 0.1, and a typed 200 becomes 2 and then 100%.
        if (v >= 1) put("100%");
        break;
    default:
        break;
    }
    // RecalcFormData reads the rewritten text back as the new value.
    RecalcFormData(static_cast<int16_t>(code));
}

void frmDoseCalc::Spin(int code, bool up) {
    // A value still being typed counts first, with its rules (a typed 50 is 50 %), whichever
    // box it is in.
    CommitPending();
    QLineEdit* box = boxes_[code];
    const std::optional<double> taken = BoxValue(code);
    if (!taken) return; // a refused entry is no value to step from
    // Steps work on the shown value, in the box's own unit.
    const double v = FromInternal(code, *taken);
    const double sign = up ? 1 : -1;
    double r = v;
    std::string text;
    switch (code) {
    case FeedPpm:
    case ConcPpm:
        // The step is 5 above 50, 1 above 10 and 0.2 below that, so 10 goes up to 10.2 and then to
        // 11.2. A step down to 0 or less stops at 0.1 for the feed and 0.01 for the concentrate.
        r = v + sign * (v > 50 ? 5 : v > 10 ? 1 : 0.2);
        if (!up && r <= 0) r = code == FeedPpm ? 0.1 : 0.01;
        text = FormatNumber(r);
        break;
    case Flow:
        // Upward steps grow faster with the value than downward ones, so 600 goes up to 700 but
        // down to 595.
        if (up)
            r = v + (v > 1000 ? 500 : v > 500 ? 100 : v > 100 ? 50 : v > 50 ? 5 : v > 10 ? 1 : 0.2);
        else
            r = v - (v > 1000 ? 100 : v > 50 ? 5 : v > 10 ? 1 : 0.2);
        if (!up && r <= 0) r = 4.3808e-8;
        text = FormatNumber(r);
        break;
    case Pump:
        // At 10 or below the rate scales by 10 %, so 2 becomes 2.2 or 1.8.
        if (v > 50)
            r = v + sign * 5;
        else if (v > 10)
            r = v + sign * 1;
        else
            r = up ? v * 1.1 : v * 0.9;
        if (!up && r <= 0) r = 1 / (SecondsPerDay * 264.2);
        text = FormatNumber(r);
        break;
    case TankDays:
        r = v + sign * (v > 50 ? 5 : v > 10 ? 1 : 0.1);
        // The tank never lasts less than 0.1 day.
        if (!up && r < 0.1) r = 0.1;
        text = up ? FormatPattern(r, "###,##0.0#") : FormatNumber(r);
        break;
    case TankVolume:
        r = v + sign * (v > 50 ? 5 : v > 10 ? 1 : 0.2);
        // A step down to 0 or less stops at a fixed small volume.
        if (!up && r <= 0) r = 0.003785;
        text = FormatPattern(r, "###,##0.0#");
        break;
    case DayActive:
        // Moves one point at a time within 1 %..100 %, so 10 % becomes 11 %.
        r = v + sign * 0.01;
        if (!up && r < 0.01) r = 0.01;
        if (up && r > 1) r = 1;
        text = Percent(r);
        break;
    case Active:
        // 0.5 is not above 0.5, so it steps by 0.05 to 55 %.
        r = v + sign * (v > 0.5 ? 0.1 : v > 0.1 ? 0.05 : 0.01);
        if (!up && r < 0.01) r = 0.01;
        if (up && r > 1) r = 1;
        text = Percent(r);
        break;
    default:
        return;
    }
    // The text is written first; RecalcFormData then reads it like a typed entry.
    box->setText(Q(text));
    RecalcFormData(static_cast<int16_t>(code));
}

void frmDoseCalc::cbScale_Click() {
    // Ignored while LoadFormData fills the combo.
    if (UpdatingBoxes) return;
    SelectedEntryValues(true);
    ShowLabel1();
    const int e = cbScale->currentIndex();
    const int n = ProductCount();
    // Every product counts with the usual product gravity here; the product's own is taken on
    // activation.
    DoseProductSG = e < n ? ProductGravity : Chemicals[e - n + 1].SpecificGravity;
    const double active = BoxValue(Active).value_or(DoseValues.ActiveFraction);
    // A lower active fraction lowers the stored day-tank fraction, and the recalculation then
    // starts from Active.
    if (active < DoseValues.DayTankFraction) {
        DoseValues.DayTankFraction = active;
        RecalcFormData(Active);
    } else {
        RecalcFormData(FeedPpm);
    }
}

void frmDoseCalc::optMass_Click(int index) {
    if (UpdatingBoxes) return;
    const auto unit = static_cast<int16_t>(index);
    // The rate is converted from the old unit before DoseMassUnit changes, since ConvertMass needs
    // both units.
    if (!RawRateMissing())
        lblRawRate->setText(Q(FormatNumber(
            ConvertMass(ParseNumber(lblRawRate->text().toStdString()), DoseMassUnit, unit))));
    lblRawMassRate->setText(Q(GetUnitName(5, unit) + " /day"));
    DoseMassUnit = unit;
    lblDayChemHYX->setText(Q(FormatNumber(MassFromInternal(DoseValues.ChemMass, DoseMassUnit))));
    lblUnitsDayChemHYX->setText(Q(GetUnitName(5, DoseMassUnit)));
    ReadFormData();
}

void frmDoseCalc::optVolume_Click(int index) {
    if (UpdatingBoxes) return;
    // Set while the boxes are rewritten, so no handler reads them half done.
    UpdatingBoxes = true;
    DoseVolumeUnit = static_cast<int16_t>(index);
    // The program's volume unit follows, so the next activation selects the same button.
    VolumeUnit = DoseVolumeUnit;
    ShowValue(TankVolume, DoseValues.TankVolume);
    lblVolume->setText(Q(GetUnitName(6, DoseVolumeUnit)));
    // The pump unit follows the volume unit. Both boxes are reshown from internal values, which do
    // not change.
    PumpFlowUnit = PumpUnitFor(DoseVolumeUnit);
    ShowValue(Pump, DoseValues.PumpRate);
    lblPumpRate->setText(Q("Pumping rate - " + GetUnitName(3, PumpFlowUnit)));
    ShowVolumeLabels();
    UpdatingBoxes = false;
    ReadFormData();
}

void frmDoseCalc::resetData() {
    const ProjectData& p = Projects[0];
    // Refills the flow from the design as LoadFormData does, with 100 of the unit when it shows 0.
    ShowValue(Flow, FlowFromInternal(p.FeedFlow, FlowUnit) != 0 ? p.FeedFlow
                                                                : FlowToInternal(100, FlowUnit));
    RecalcFormData(Flow);
    lblFeedFlow->setText(Q("Feed Water Flow - " + GetUnitName(3, FlowUnit)));

    const int entry =
        p.ProductIndex > 0 && p.ProductIndex - 1 < cbScale->count() ? p.ProductIndex - 1 : 0;
    // The early return leaves the dose to cbScale_Click, which setting a different entry triggers.
    if (cbScale->currentIndex() != entry) {
        cbScale->setCurrentIndex(entry); // its click reloads the entry and recalculates
        return;
    }
    // A design the program cannot judge has no dose: none is made up for it.
    NoDesignDose = !DesignDoseStands(p);
    // A design that is not judged shows 0 as the missing-dose text, and a design dose of 0 becomes
    // 1.0.
    ShowValue(FeedPpm, NoDesignDose ? 0 : p.FeedDose != 0 ? p.FeedDose : 1.0);
    RecalcFormData(FeedPpm);
}

// ---- commands ------------------------------------------------------------------------------

void frmDoseCalc::btnOK_Click() {
    // Typed values are committed and read before the window hides, so what is stored is what the
    // boxes show.
    CommitPending();
    ReadFormData();
    hideForm();
    DoseCalcActive = false;
    // The boxes stand for these values now, not for their rounded texts.
    const DoseValueSet& v = DoseValues;
    DayTankInfo& tank = Projects[0].DayTanks[0];
    // Values of zero or less fall back: the volume to 1000/264.2 converted from the current volume
    // unit, and the fraction to 0.1.
    const double volume =
        v.TankVolume > 0 ? v.TankVolume : VolumeToInternal(1000 / 264.2, DoseVolumeUnit);
    const double fraction = v.DayTankFraction > 0 ? v.DayTankFraction : 0.1;
    // The tank is part of the project: a change must be saved like any other.
    if (tank.Volume != volume || tank.ActiveFraction != fraction) State.ProjectDirty = true;
    tank.Volume = volume;
    tank.ActiveFraction = fraction;
    // Set on every OK, whether or not the tank changed.
    State.DayTankValid = true;
}

void frmDoseCalc::btnCancel_Click() {
    // The day tank in the design is left as it was.
    hideForm();
    DoseCalcActive = false;
}

void frmDoseCalc::btnHelp_Click() {
    ShowHelpTopic(1, 115);
}

void frmDoseCalc::btnPrint_Click() {
    // Commits a value still being typed before printing.
    CommitPending();
    PrintReport(0, true);
}

void frmDoseCalc::btnReset_Click() {
    resetData();
}

void InstallDoseCalc() {
    // The shell opens the window through this hook. Registering it as a data form lets the program
    // unload it.
    Hooks().ShowDoseCalc = [] { forms::Get<frmDoseCalc>().showForm(); };
    RegisterDataForm(DataForm::DoseCalc, [] { forms::Unload<frmDoseCalc>(); });
}
