#include "dialogs/flows_window.h"

#include "core/common/utilities.h"
#include "core/design/design_views.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/files/project_file.h"
#include "core/water/ions.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"
#include "platform/qt/change_handlers.h"
#include "platform/qt/spin_button.h"
#include "platform/qt/widget_text.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cmath>

bool FlowsLoaded = false;
bool FlowsActive = false;

namespace {
constexpr int LoadWidth = 8500;
constexpr int LoadHeight = 4800;
constexpr int ActiveWidth = 8430;
constexpr int ActiveHeight = 4065;
constexpr int ResizedHeight = 4165;
constexpr double NoFeed = 0.0000001; // a stored feed at or below this takes the defaults

std::string S(const QLineEdit* box) {
    return box->text().toStdString();
}

// The general number form as the program shows recoveries: at most 15 significant digits,
// so that 7 % read and written back shows 7, not 7.000000000000001.
std::string RecoveryText(double pct) {
    return DefaultNumberText(pct);
}

// A refresh recomputes flows that are already consistent: a value it moves only by rounding
// keeps the value it had, so showing the window never moves the design (nor loses the exact
// flow a working flow stands for).
void KeepWithinRounding(WorkingFlows& computed, const WorkingFlows& before) {
    constexpr double Rounding = 1e-12;
    const double flowScale = std::max(std::abs(before.FeedFlow), std::abs(computed.FeedFlow));
    auto keep = [](double& value, double was, double scale) {
        if (std::abs(value - was) <= Rounding * scale) value = was;
    };
    keep(computed.FeedFlow, before.FeedFlow, flowScale);
    keep(computed.PermFlow, before.PermFlow, flowScale);
    keep(computed.ConcFlow, before.ConcFlow, flowScale);
    keep(computed.RecycleFlow, before.RecycleFlow, flowScale);
    keep(computed.SysRecoveryPct, before.SysRecoveryPct, 100);
    keep(computed.RORecoveryPct, before.RORecoveryPct, 100);
}

std::string PercentText(double fraction) {
    return FormatPattern(fraction, "percent");
}

double NaClRejection() {
    return (Ions[IonCl].Rejection + Ions[IonNa].Rejection) / 2;
}
} // namespace

dlgFlows::dlgFlows() : Form(FormKind::MdiChild) {
    setWindowTitle("Orvenne, Inc");
    QWidget* c = centralWidget();
    // Laid out for a narrow 8-point face, as the other input windows.
    QFont small("Liberation Sans");
    small.setPixelSize(11);
    c->setFont(small);

    auto label = [&](const char* name, const QString& text, int l, int t, int w,
                     Qt::Alignment align = Qt::AlignLeft) {
        auto* lbl = new QLabel(text, c);
        lbl->setObjectName(name);
        lbl->setAlignment(align | Qt::AlignVCenter);
        Place(lbl, l, t, w, 255);
        return lbl;
    };
    auto box = [&](const char* name, int l, int t, int w) {
        auto* b = new QLineEdit(c);
        b->setObjectName(name);
        Place(b, l, t, w, 330);
        b->installEventFilter(this);
        return b;
    };
    auto spin = [&](const char* name, int l, int t, int h) {
        auto* s = new SpinButton(c);
        s->setObjectName(name);
        Place(s, l, t, 255, h);
        return s;
    };

    lblFeedTDS[0] = label("lblFeedTDS0", "Feed TDS ppm", 120, 120, 1300);
    lblFeedTDS[1] = label("lblFeedTDS1", "", 1440, 120, 1500);
    lblPermTDS[0] = label("lblPermTDS0", "Est Perm TDS ppm", 4560, 120, 2100, Qt::AlignRight);
    lblPermTDS[1] = label("lblPermTDS1", "", 6720, 120, 1500);

    txtFeed = box("txtFeed", 120, 480, 1215);
    label("Label6", "Feed", 120, 840, 1215);
    txtPerm = box("txtPerm", 6480, 480, 1215);
    label("Label5", "Permeate", 6480, 840, 1215);

    txtSysRecov = box("txtSysRecov", 6960, 1440, 720);
    SpinSysRecov = spin("SpinSysRecov", 7680, 1440, 330);
    label("Label7", "System Recovery - %", 5700, 1800, 2235, Qt::AlignRight);

    txtRecycle = box("txtRecycle", 1440, 2280, 1215);
    label("Label4_1", "Recycle", 1440, 2640, 1215);
    txtConc = box("txtConc", 6600, 2325, 1215);
    label("Label4_0", "Concentrate", 6600, 2685, 1215);

    lblConcTDS[0] = label("lblConcTDS0", "Est Conc TDS ppm", 2880, 2880, 2100, Qt::AlignRight);
    lblConcTDS[1] = label("lblConcTDS1", "", 5040, 2880, 1400);
    lblUnits = label("lblUnits", "Units", 120, 2900, 2700);

    lblRejection = label("lblRejection", "Nominal NaCl Rejection - percent", 120, 3285, 2700);
    lblRejection->setToolTip("Use 99.5% for seawater, 99% for TFC, 95% for CA, 90% for NF");
    EditRejection = box("EditRejection", 2865, 3285, 1215);
    SpinRejection = spin("SpinRejection", 4095, 3240, 375);
    btnApply = new QPushButton("Apply", c);
    btnApply->setObjectName("btnApply");
    Place(btnApply, 5400, 3240, 975, 375);
    btnApply->setEnabled(false);
    btnOk = new QPushButton("&Ok/Close", c);
    btnOk->setObjectName("btnOk");
    Place(btnOk, 6480, 3240, 1215, 375);

    // Controls the window keeps hidden.
    txtRecov = box("txtRecov", 120, 1440, 720);
    spinRecov = spin("spinRecov", 840, 1440, 330);
    QLabel* label1 = label("Label1", "RO Recovery (%)", 120, 1800, 1500);
    btnUnits = new QPushButton("Units", c);
    btnUnits->setObjectName("btnUnits");
    Frame2 = new QFrame(c);
    Frame2->setObjectName("Frame2");
    cbMembraneType = new QComboBox(Frame2);
    cbMembraneType->setObjectName("cbMembraneType");
    editFlux = new QLineEdit(Frame2);
    editFlux->setObjectName("editFlux");
    editFlux->installEventFilter(this);
    lblFluxUnits = new QLabel("Typical Design Flux - ", Frame2);
    lblFluxUnits->setObjectName("lblFluxUnits");
    frDefineMembrane = new QFrame(c);
    frDefineMembrane->setObjectName("frDefineMembrane");
    new QLabel("Define a New Membrane Type ", frDefineMembrane);
    editMembType = new QLineEdit("User Defined Membrane Type", frDefineMembrane);
    editMembType->setObjectName("editMembType");
    for (QWidget* w : {static_cast<QWidget*>(txtRecov), static_cast<QWidget*>(spinRecov),
                       static_cast<QWidget*>(label1), static_cast<QWidget*>(btnUnits),
                       static_cast<QWidget*>(Frame2), static_cast<QWidget*>(frDefineMembrane)})
        w->hide();

    // Tab order as the boxes read on the window.
    setTabOrder(txtFeed, txtPerm);
    setTabOrder(txtPerm, txtSysRecov);
    setTabOrder(txtSysRecov, txtRecycle);
    setTabOrder(txtRecycle, txtConc);
    setTabOrder(txtConc, EditRejection);
    setTabOrder(EditRejection, btnApply);
    setTabOrder(btnApply, btnOk);

    auto flowChange = [this](QLineEdit* box, FlowField which) {
        return [this, box, which] {
            if (!State.FlowUnitsConverting && !RefuseEntry(box)) CalcFlows(which);
        };
    };
    // What the engineer types waits in the boxes until a store takes it; Apply takes it.
    for (QLineEdit* b :
         {txtFeed, txtPerm, txtConc, txtRecycle, txtSysRecov, txtRecov, EditRejection, editFlux})
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            entriesPending_ = true;
            typedBox_ = b;
            EnableApply();
        });
    OnChange(txtFeed, flowChange(txtFeed, FlowField::Feed));
    OnChange(txtPerm, flowChange(txtPerm, FlowField::Perm));
    OnChange(txtConc, flowChange(txtConc, FlowField::Conc));
    OnChange(txtRecycle, flowChange(txtRecycle, FlowField::Recycle));
    OnChange(EditRejection, [this] { RejectionChanged(); });
    OnChange(cbMembraneType, [this] { cbMembraneType_Click(); });
    connect(btnApply, &QPushButton::clicked, this, &dlgFlows::btnApply_Click);
    connect(btnOk, &QPushButton::clicked, this, &dlgFlows::btnOK_Click);
    connect(btnUnits, &QPushButton::clicked, this, &dlgFlows::btnUnits_Click);
    connect(SpinSysRecov, &SpinButton::spinDown, this, &dlgFlows::SpinSysRecov_SpinDown);
    connect(SpinSysRecov, &SpinButton::spinUp, this, &dlgFlows::SpinSysRecov_SpinUp);
    connect(spinRecov, &SpinButton::spinDown, this, &dlgFlows::spinRecov_SpinDown);
    connect(spinRecov, &SpinButton::spinUp, this, &dlgFlows::spinRecov_SpinUp);
    connect(SpinRejection, &SpinButton::spinDown, this, &dlgFlows::SpinRejection_SpinDown);
    connect(SpinRejection, &SpinButton::spinUp, this, &dlgFlows::SpinRejection_SpinUp);
    bindFlags(&FlowsLoaded, &FlowsActive);
}

// ---- window events -------------------------------------------------------------------------

void dlgFlows::formLoad() {
    resizeTwips(LoadWidth, LoadHeight);
    moveTwips(1, 1);
    const QString caption = Q("Units = " + GetUnitName(3, FlowUnit));
    lblUnits->setText(caption);
    btnUnits->setText(caption);
    LastFlowUnit = FlowUnit;
    InitializeForm();
    FlowsLoaded = true;
}

void dlgFlows::formActivate() {
    if (windowStateCode() == 0) {
        moveTwips(50, 300);
        resizeTwips(ActiveWidth, ActiveHeight);
    } else {
        if (subWindow())
            subWindow()->raise();
        else
            raise();
    }
    QPointer<dlgFlows> self(this);
    UpdateForm();
    if (!self) return;
    // Shown with the design as stored, the window has nothing to apply until an entry.
    if (!entriesPending_) btnApply->setEnabled(false);
    if (!FlowsActive) hideForm();
}

void dlgFlows::formResize() {
    if (windowStateCode() == 0) resizeTwips(ActiveWidth, ResizedHeight);
}

void dlgFlows::formQueryUnload(UnloadMode mode, bool&) {
    FlowsActive = false;
    FlowsLoaded = false;
    hideForm();
    // The close box discards what was typed and not applied, and with it what the typing wrote
    // for the estimate: the next result is the record's design.
    if (mode == UnloadMode::CloseBox && entriesPending_) {
        entriesPending_ = false;
        typedBox_ = nullptr;
        DiscardFlowsEntries(Projects[0], LastFlowUnit);
    }
    UnloadDataForm(DataForm::Graph);
}

bool dlgFlows::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!entryStart_ && IsEntryBox(box)) BeginEntry();
        auto* key = static_cast<QKeyEvent*>(event);
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32 &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            code = key->text().at(0).unicode();
        if (code == 0) break; // navigation, editing and shortcut keys pass
        if (FilterNumericKey(static_cast<int16_t>(code > 32767 ? 0 : code)) == 0) return true;
        // Typing in the rejection box overwrites the character after the caret.
        if (box == EditRejection && code != 13 && code != 8 && !box->hasSelectedText())
            box->setSelection(box->cursorPosition(), 1);
        break;
    }
    case QEvent::FocusIn:
        // The focus coming back from a menu's popup, a message box or another program finds the
        // entry typed in this box still going on: it keeps its start (what a refusal puts back).
        if (IsEntryBox(box) && !(entryStart_ && typedBox_ == box)) BeginEntry();
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus()) box->selectAll();
        });
        box->selectAll();
        break;
    case QEvent::FocusOut: {
        // Losing the focus to a message box, another program or the window's own frame (its close
        // box discards the entry) is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !focusLeftForFrame(reason))
            BoxLostFocus(box);
        break;
    }
    default:
        break;
    }
    return Form::eventFilter(watched, event);
}

double dlgFlows::WorkingValue(const QLineEdit* box) const {
    const WorkingFlows& w = Flows;
    if (box == txtFeed) return w.FeedFlow;
    if (box == txtPerm) return w.PermFlow;
    if (box == txtConc) return w.ConcFlow;
    if (box == txtRecycle) return w.RecycleFlow;
    if (box == txtRecov) return w.RORecoveryPct;
    if (box == EditRejection) return NaClRejection();
    return w.SysRecoveryPct;
}

std::string dlgFlows::WorkingText(const QLineEdit* box) const {
    if (box == EditRejection) return PercentText(WorkingValue(box));
    if (box == txtSysRecov) return RecoveryText(WorkingValue(box));
    return FormatNumber(WorkingValue(box));
}

// A box that still shows the text the window wrote from a working value stands for that value
// itself: reading it back from its rounded text would move the design a little each time the
// window refreshes (a recycle of 20 became 19.9). Anything else is the entry as typed; one that
// is no number, beyond any quantity or below zero (no flow, recovery or rejection is) is refused
// with a message, and the values from before the entry are put back.
std::optional<double> dlgFlows::BoxValue(QLineEdit* box) {
    const std::string text = S(box);
    if (text == WorkingText(box)) return WorkingValue(box);
    if (const std::optional<double> v = TakeEntry(text, KeptText(box), EntrySign::NotNegative))
        return v;
    RestoreEntryStart();
    return std::nullopt;
}

// The six flow and recovery boxes as values; after a refused entry, the values from before it.
WorkingFlows dlgFlows::ReadFlowBoxes() {
    const std::pair<QLineEdit*, double WorkingFlows::*> boxes[] = {
        {txtFeed, &WorkingFlows::FeedFlow},       {txtPerm, &WorkingFlows::PermFlow},
        {txtConc, &WorkingFlows::ConcFlow},       {txtRecycle, &WorkingFlows::RecycleFlow},
        {txtRecov, &WorkingFlows::RORecoveryPct}, {txtSysRecov, &WorkingFlows::SysRecoveryPct}};
    WorkingFlows v;
    for (const auto& [box, field] : boxes) {
        const std::optional<double> taken = BoxValue(box);
        if (!taken) return Flows;
        v.*field = *taken;
    }
    return v;
}

bool dlgFlows::IsEntryBox(const QLineEdit* box) const {
    return box == txtFeed || box == txtPerm || box == txtConc || box == txtRecycle ||
           box == txtSysRecov || box == txtRecov || box == EditRejection;
}

void dlgFlows::BeginEntry() {
    EntryStart start;
    start.Flows = Flows;
    for (int i = 0; i < IonCount; ++i)
        start.Rejections[i] = Ions[i].Rejection;
    start.BaseNominalRejection = BaseNominalRejection;
    start.Pending = entriesPending_;
    entryStart_ = start;
}

std::string dlgFlows::KeptText(const QLineEdit* box) const {
    if (!entryStart_) return WorkingText(box);
    const EntryStart& start = *entryStart_;
    const WorkingFlows& f = start.Flows;
    if (box == EditRejection)
        return PercentText((start.Rejections[IonCl] + start.Rejections[IonNa]) / 2);
    if (box == txtSysRecov) return RecoveryText(f.SysRecoveryPct);
    if (box == txtFeed) return FormatNumber(f.FeedFlow);
    if (box == txtPerm) return FormatNumber(f.PermFlow);
    if (box == txtConc) return FormatNumber(f.ConcFlow);
    if (box == txtRecycle) return FormatNumber(f.RecycleFlow);
    return FormatNumber(f.RORecoveryPct);
}

void dlgFlows::RestoreEntryStart() {
    if (entryStart_) {
        Flows = entryStart_->Flows;
        for (int i = 0; i < IonCount; ++i)
            Ions[i].Rejection = entryStart_->Rejections[i];
        BaseNominalRejection = entryStart_->BaseNominalRejection;
        entriesPending_ = entryStart_->Pending;
        typedBox_ = nullptr;
        entryStart_.reset();
    }
    const bool converting = State.FlowUnitsConverting;
    State.FlowUnitsConverting = true; // the values in force need no recalculation
    WriteFlowBoxes();
    EditRejection->setText(Q(PercentText(NaClRejection())));
    State.FlowUnitsConverting = converting;
    EstimateProductAndReject();
    // Apply offers only what is still typed.
    btnApply->setEnabled(entriesPending_);
}

// Reading such a text as 0 would let the boxes' own rules (a flow left at 0 becomes 1) put a
// design in place that nobody typed: the value in force stays, and one message says so.
bool dlgFlows::RefuseEntry(QLineEdit* box) {
    return !BoxValue(box);
}

bool dlgFlows::BoxLostFocus(QLineEdit* box) {
    if (box == typedBox_) typedBox_ = nullptr;
    const bool entry = IsEntryBox(box);
    if (entry && RefuseEntry(box)) return false;
    if ((box == txtSysRecov || box == txtRecov) && ZeroRecoveryRefused(box)) return false;
    entryStart_.reset(); // the entry is taken: the next one begins from here
    if (box == txtFeed || box == txtPerm || box == txtConc) {
        if (ParseNumber(S(box)) <= 0) box->setText("1");
    } else if (box == txtSysRecov) {
        CalcFlows(FlowField::SysRecovery);
    } else if (box == txtRecov) {
        CalcFlows(FlowField::RORecovery);
    } else if (box == EditRejection) {
        RejectionLostFocus();
    }
    return true;
}

// A recovery of 0 (or blank) gives the plant no permeate and no flows to work out: left or taken
// by a command, it is refused and the recovery in force stays, never stored beside its flows.
bool dlgFlows::ZeroRecoveryRefused(QLineEdit* box) {
    if (S(box) == WorkingText(box)) return false;
    const std::optional<double> v = BoxValue(box);
    if (!v) return true;
    if (*v != 0) return false;
    ShowEntryRefused("A recovery of 0 % leaves the plant no permeate.",
                     BoxKeepsItsValue(KeptText(box)));
    RestoreEntryStart();
    return true;
}

Form::EntryTaken dlgFlows::takeTypedEntry() {
    QLineEdit* box = typedBox_;
    if (!box) return EntryTaken::Taken;
    typedBox_ = nullptr;
    return BoxLostFocus(box) ? EntryTaken::Taken : EntryTaken::Refused;
}

// ---- the calculation layer -----------------------------------------------------------------

void dlgFlows::CalcFlows(FlowField which) {
    const WorkingFlows shown = ReadFlowBoxes();
    FlowCalcResult r = ::CalcFlows(which, shown);
    if (which == FlowField::Init) KeepWithinRounding(r.Values, shown);
    Flows = r.Values;
    if (!r.Computed) return;

    State.FlowUnitsConverting = true;
    const WorkingFlows& v = Flows;
    auto flow = [](QLineEdit* b, double q) { b->setText(Q(FormatNumber(q))); };
    auto feed = [&] { flow(txtFeed, v.FeedFlow); };
    auto perm = [&] { flow(txtPerm, v.PermFlow); };
    auto conc = [&] { flow(txtConc, v.ConcFlow); };
    auto recycle = [&] { flow(txtRecycle, v.RecycleFlow); };
    auto recov = [&] { txtRecov->setText(Q(FormatNumber(v.RORecoveryPct))); };
    auto sys = [&] { txtSysRecov->setText(Q(RecoveryText(v.SysRecoveryPct))); };
    switch (which) {
    case FlowField::Perm:
        feed(), recov(), sys(), conc(), recycle();
        break;
    case FlowField::Conc:
        feed(), recov(), perm(), sys(), recycle();
        break;
    case FlowField::Feed:
        recov(), perm(), sys(), conc(), recycle();
        break;
    case FlowField::Recycle:
        feed(), recov(), perm(), sys(), conc();
        break;
    default:
        feed(), recov(), perm(), sys(), conc(), recycle();
        break;
    }
    State.FlowUnitsConverting = false;
    EstimateProductAndReject();
    EnableApply();
}

void dlgFlows::EstimateProductAndReject() {
    const FlowEstimate e = ::EstimateProductAndReject();
    lblFeedTDS[1]->setText(Q(e.FeedTDS));
    lblPermTDS[1]->setText(Q(e.PermTDS));
    lblConcTDS[1]->setText(Q(e.ConcTDS));
    if (e.Valid) EnableApply();
}

void dlgFlows::EnableApply() {
    btnApply->setEnabled(true);
}

void dlgFlows::WriteFlowBoxes() {
    txtFeed->setText(Q(FormatNumber(Flows.FeedFlow)));
    txtRecov->setText(Q(FormatNumber(Flows.RORecoveryPct)));
    txtPerm->setText(Q(FormatNumber(Flows.PermFlow)));
    txtSysRecov->setText(Q(RecoveryText(Flows.SysRecoveryPct)));
    txtConc->setText(Q(FormatNumber(Flows.ConcFlow)));
    txtRecycle->setText(Q(FormatNumber(Flows.RecycleFlow)));
}

void dlgFlows::SaveFormData() {
    FlowsEntry entry;
    entry.Shown = ReadFlowBoxes();
    entry.ShownFlowUnit = LastFlowUnit;
    entry.DesignFlux = ReadFlux();
    entry.NominalRejection = TakeRejection();
    SaveFlowsData(entry);
    entriesPending_ = false;
    typedBox_ = nullptr;
    entryStart_.reset();
}

void dlgFlows::InitializeForm() {
    ProjectData& p = Projects[0];
    State.FlowUnitsConverting = true;
    cbMembraneType->clear();
    cbMembraneType->addItem(Q(TrimRight(Membranes[0].Name)));
    cbMembraneType->setCurrentIndex(0);

    if (p.NominalRejection > 0 && p.NominalRejection < 1) {
        for (int i = 0; i < IonCount; ++i)
            Ions[i].Rejection = p.IonRejection[i];
    } else {
        SetDefaultRejections(0);
    }
    BaseNominalRejection = NaClRejection();
    if (p.Membrane.Type != 0) editMembType->setText(Q(TrimRight(p.Membrane.Name)));
    EditRejection->setText(Q(PercentText(BaseNominalRejection)));

    if (FlowFromInternal(p.FeedFlow, FlowUnit) <= NoFeed) {
        p.FeedFlow = 1.0;
        p.PermFlow = 0.75;
        p.ConcFlow = 0.25;
        p.RecycleFlow = 0;
        p.RORecoveryPct = 75;
        p.SysRecoveryPct = 75;
        SetWorkingFlowsFrom(p);
    } else {
        WorkingFlowsFromRecord(p, FlowUnit);
    }
    WriteFlowBoxes();
    CalcFlows(FlowField::Init);

    const int li = std::max(0, cbMembraneType->currentIndex());
    WriteFlux(p.DesignFlux > 0 ? p.DesignFlux : Membranes[li].DesignFlux);
    EnableApply();
    // A zero recovery stops CalcFlows before it clears the flag: the boxes must not stay dead.
    State.FlowUnitsConverting = false;
    entriesPending_ = false;
    typedBox_ = nullptr;
    entryStart_.reset();
}

void dlgFlows::UpdateForm() {
    ProjectData& p = Projects[0];
    State.FlowUnitsConverting = true;
    if (FlowUnit != LastFlowUnit) {
        // The boxes were written in another unit: they keep the flows they stand for (the
        // record is not written here).
        const WorkingFlows shown = ReadFlowBoxes();
        Flows = shown;
        Flows.FeedFlow =
            ConvertWorkingFlow(shown.FeedFlow, FlowAnchors.Feed, LastFlowUnit, FlowUnit);
        Flows.PermFlow =
            ConvertWorkingFlow(shown.PermFlow, FlowAnchors.Perm, LastFlowUnit, FlowUnit);
        Flows.ConcFlow =
            ConvertWorkingFlow(shown.ConcFlow, FlowAnchors.Conc, LastFlowUnit, FlowUnit);
        Flows.RecycleFlow =
            ConvertWorkingFlow(shown.RecycleFlow, FlowAnchors.Recycle, LastFlowUnit, FlowUnit);
        WriteFlowBoxes();
        State.FlowUnitsConverting = false;
        const QString caption = Q("Units = " + GetUnitName(3, FlowUnit));
        btnUnits->setText(caption);
        lblUnits->setText(caption);
    }
    lblFluxUnits->setText(Q("Design Flux " + GetUnitName(4, FluxUnit)));
    LastFlowUnit = FlowUnit;
    if (entriesPending_) {
        // The engineer's entries stay as typed, and the refresh stores none of them: they reach
        // the design only together, when they are applied.
        State.FlowUnitsConverting = false;
        return;
    }

    if (p.IonRejection[IonNa] > 0) {
        for (int i = 0; i < IonCount; ++i)
            Ions[i].Rejection = p.IonRejection[i];
        BaseNominalRejection = NaClRejection();
        State.FlowUnitsConverting = false;
        EditRejection->setText(Q(PercentText(BaseNominalRejection)));
        State.FlowUnitsConverting = true;
    }
    if (p.Membrane.Type >= 0 && p.Membrane.Type < cbMembraneType->count())
        cbMembraneType->setCurrentIndex(p.Membrane.Type);

    const int li = std::max(0, cbMembraneType->currentIndex());
    WriteFlux(p.DesignFlux > 0 ? p.DesignFlux : Membranes[li].DesignFlux);
    State.FlowUnitsConverting = false;
    CalcFlows(FlowField::Init);
    SaveFormData();
}

// ---- the hidden design-flux box ------------------------------------------------------------

void dlgFlows::WriteFlux(double internal) {
    editFlux->setText(Q(RememberShown(shownFlux_, internal, FluxUnit,
                                      FormatNumber(FluxFromInternal(internal, FluxUnit)))));
}

// Any text but the box's own is read in the unit the box was written in, which need not be the
// unit in force.
double dlgFlows::ReadFlux() const {
    return ShownToInternal(shownFlux_, S(editFlux), shownFlux_.Unit, FluxToInternal);
}

void dlgFlows::ConvertFluxBox() {
    if (shownFlux_.Unit != FluxUnit) WriteFlux(ReadFlux());
    lblFluxUnits->setText(Q("Design Flux " + GetUnitName(4, FluxUnit)));
}

void dlgFlows::ShowRecord() {
    WorkingFlowsFromRecord(Projects[0], FlowUnit);
    State.FlowUnitsConverting = true;
    WriteFlowBoxes();
    State.FlowUnitsConverting = false;
    EstimateProductAndReject();
    entriesPending_ = false;
    typedBox_ = nullptr;
    entryStart_.reset();
}

// ---- Apply, OK and the hidden units button -------------------------------------------------

// What Apply and OK share: a box still being typed into is taken as leaving it takes it, whoever
// runs them; then the flows are stored and the design recalculated. False when an entry was
// refused.
bool dlgFlows::StoreAndRecalc() {
    if (takeTypedEntry() == EntryTaken::Refused) return false;
    const ChangeMarkGuard mark;
    SaveFormData();
    State.FlowsDefined = true;
    State.ProjectDirty = true;
    RecalcAll(RecalcCaller::Flows);
    return true;
}

void dlgFlows::btnApply_Click() {
    QPointer<dlgFlows> self(this);
    if (!StoreAndRecalc() || !self) return;
    btnApply->setEnabled(false);
    if (Views().IsActive(DesignWindow::Graph)) RunHook(Hooks().DisplayGraph, 0);
}

void dlgFlows::btnOK_Click() {
    QPointer<dlgFlows> self(this);
    if (!StoreAndRecalc()) return;
    FlowsActive = false;
    FlowsLoaded = false;
    if (self) hideForm();
}

void dlgFlows::btnUnits_Click() {
    State.FlowUnitsConverting = true;
    RunHook(Hooks().ShowUnits);
}

// ---- rejection box and membrane list -------------------------------------------------------

void dlgFlows::RejectionChanged() {
    if (State.FlowUnitsConverting) return;
    const std::optional<double> taken = BoxValue(EditRejection);
    if (!taken) return;
    double v = *taken;
    if (v <= 0) return;
    if (v > 1) v /= 100;
    if (BaseNominalRejection <= 0) return;
    const int li = std::max(0, cbMembraneType->currentIndex());
    BaseNominalRejection = ScaleRejections(v, static_cast<int16_t>(li));
    EstimateProductAndReject();
}

void dlgFlows::RejectionLostFocus() {
    TakeRejection();
}

// The rejection box as leaving it takes it: a number above 1 is a percent. Every store and the
// spin button read the box through here, since a spin button takes no focus and the box may
// still hold what was typed (99.5 must never be stored as a fraction of 99.5).
double dlgFlows::TakeRejection() {
    const double v = NormalizeNominalRejection(BoxValue(EditRejection).value_or(NaClRejection()));
    const QString text = Q(PercentText(v));
    if (EditRejection->text() != text) EditRejection->setText(text);
    return v;
}

void dlgFlows::cbMembraneType_Click() {
    if (State.FlowUnitsConverting) return;
    const ProjectData& p = Projects[0];
    const int li = cbMembraneType->currentIndex();
    if (li < 0) return;
    if (li == p.Membrane.Type || li == 6) {
        for (int i = 0; i < IonCount; ++i)
            Ions[i].Rejection = p.IonRejection[i];
    } else {
        SetDefaultRejections(static_cast<int16_t>(li));
    }
    BaseNominalRejection = NaClRejection();
    State.FlowUnitsConverting = true;
    EditRejection->setText(Q(PercentText(BaseNominalRejection)));
    State.FlowUnitsConverting = false;
    const int row = li < static_cast<int>(Membranes.size()) ? li : 0;
    WriteFlux(Membranes[row].DesignFlux);
    EstimateProductAndReject();
    EditRejection->setFocus();
}

// ---- spin buttons --------------------------------------------------------------------------

bool dlgFlows::StepRecovery(QLineEdit* box, bool up, FlowField which) {
    const std::optional<double> taken = BoxValue(box);
    if (!taken) return false; // a refused entry is no value to step from
    double v = *taken;
    if (up)
        v = v < 1 ? 1 : v + 1;
    else
        v = v <= 1 ? 1 : v - 1;
    if (v > 99) v = 99;
    box->setText(Q(FormatPattern(v, "0.0")));
    if (box == typedBox_) typedBox_ = nullptr; // the step took the entry
    CalcFlows(which);
    entryStart_.reset();
    return true;
}

void dlgFlows::SpinSysRecov_SpinDown() {
    if (StepRecovery(txtSysRecov, false, FlowField::SysRecovery)) btnApply_Click();
}
void dlgFlows::SpinSysRecov_SpinUp() {
    if (StepRecovery(txtSysRecov, true, FlowField::SysRecovery)) btnApply_Click();
}
void dlgFlows::spinRecov_SpinDown() {
    entriesPending_ = true;
    StepRecovery(txtRecov, false, FlowField::RORecovery);
}
void dlgFlows::spinRecov_SpinUp() {
    entriesPending_ = true;
    StepRecovery(txtRecov, true, FlowField::RORecovery);
}

void dlgFlows::StepRejection(bool up) {
    // One step is a tenth of a percentage point. The percent text read back is off by a
    // rounding error (99.90% gives 999.0000000000001), which must not count as above 100 %.
    double x = std::round(1000 * TakeRejection() * 1e6) / 1e6;
    if (up)
        x = x < 10 ? 10 : x + 1;
    else
        x = x <= 10 ? 10 : x - 1;
    if (x > 1000) x = 999.9;
    EditRejection->setText(Q(PercentText(x / 1000)));
    if (typedBox_ == EditRejection) typedBox_ = nullptr;
    entryStart_.reset();
}

void dlgFlows::SpinRejection_SpinDown() {
    entriesPending_ = true;
    StepRejection(false);
}
void dlgFlows::SpinRejection_SpinUp() {
    entriesPending_ = true;
    StepRejection(true);
}

// ---- installation --------------------------------------------------------------------------

void InstallFlowsWindow() {
    Hooks().ShowFlows = [] {
        dlgFlows& w = forms::Get<dlgFlows>();
        // The window hides itself when activated unrequested, and showing it activates it:
        // the request comes first.
        FlowsActive = true;
        w.showForm();
    };
    Hooks().ApplyFlows = [] { forms::Get<dlgFlows>().btnApply_Click(); };
    Hooks().FlowsPending = [] {
        const dlgFlows* w = forms::Find<dlgFlows>();
        return w && w->entriesPending();
    };
    // OK leaves the window loaded but its flag cleared: unload it whenever it exists, so that
    // a new or opened project is never shown (and stored) with the old project's boxes.
    RegisterDataForm(DataForm::Flows, [] {
        forms::Unload<dlgFlows>();
        FlowsLoaded = false;
        FlowsActive = false;
    });

    FlowsWindowViews& v = FlowsViews();
    // OK clears the loaded flag while the window stays loaded with its boxes: a change of units
    // must still convert them, since the next store reads them.
    v.Loaded = [] { return forms::Find<dlgFlows>() != nullptr; };
    v.Active = [] { return FlowsActive; };
    v.Hide = [] {
        if (dlgFlows* w = forms::Find<dlgFlows>()) w->hideForm();
    };
    auto boxOf = [](dlgFlows& w, FlowBox box) {
        switch (box) {
        case FlowBox::Conc:
            return w.txtConc;
        case FlowBox::Feed:
            return w.txtFeed;
        case FlowBox::Perm:
            return w.txtPerm;
        case FlowBox::Recycle:
            break;
        }
        return w.txtRecycle;
    };
    v.BoxText = [boxOf](FlowBox box) { return S(boxOf(forms::Get<dlgFlows>(), box)); };
    v.SetBoxText = [boxOf](FlowBox box, const std::string& text) {
        boxOf(forms::Get<dlgFlows>(), box)->setText(Q(text));
    };
    v.SetUnitsButtonCaption = [](const std::string& text) {
        forms::Get<dlgFlows>().btnUnits->setText(Q(text));
    };
    v.SetUnitsLabel = [](const std::string& text) {
        forms::Get<dlgFlows>().lblUnits->setText(Q(text));
    };
    v.ConvertFluxBox = [] {
        if (dlgFlows* w = forms::Find<dlgFlows>()) w->ConvertFluxBox();
    };
    v.SetTDSLabels = [](const std::string& feed, const std::string& perm, const std::string& conc) {
        dlgFlows& w = forms::Get<dlgFlows>();
        w.lblFeedTDS[1]->setText(Q(feed));
        w.lblPermTDS[1]->setText(Q(perm));
        w.lblConcTDS[1]->setText(Q(conc));
    };
}
