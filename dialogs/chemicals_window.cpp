#include "dialogs/chemicals_window.h"

#include "core/common/app_paths.h"
#include "core/common/utilities.h"
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/files/project_file.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"
#include "platform/qt/change_handlers.h"
#include "platform/qt/desktop_service.h"
#include "platform/qt/numeric_key_filter.h"
#include "platform/qt/spin_button.h"
#include "platform/qt/widget_text.h"
#include "shell/program.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "shell/window_flags.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {
constexpr int DesignWidth = 8625;
constexpr int DesignHeight = 7275;

// Labels break lines at LF; the status texts are built with CR LF.
QString LabelText(const std::string& text) {
    QString s = Q(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

class SettingControls {
  public:
    explicit SettingControls(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~SettingControls() { flag_ = saved_; }
    SettingControls(const SettingControls&) = delete;
    SettingControls& operator=(const SettingControls&) = delete;

  private:
    bool& flag_;
    bool saved_;
};

constexpr TargetBox TargetBoxes[] = {TargetBox::FeedPH, TargetBox::ConcPH, TargetBox::ConcLSI};
} // namespace

dlgChemicals::dlgChemicals() : Form(FormKind::MdiChild) {
    setWindowTitle("Chemical Selection - HYX Tarnvel");
    bindFlags(&ChemicalsLoaded, &ChemicalsActive);
    buildControls();
}

void dlgChemicals::buildControls() {
    QWidget* c = centralWidget();
    // The captions were laid out for a narrow 8-point face: an Arial-metric face at that
    // size keeps the long pretreatment captions inside their frame.
    QFont small("Liberation Sans");
    small.setPixelSize(11);
    c->setFont(small);

    auto frame = [&](const char* name, const char* caption, int l, int t, int w, int h) {
        auto* g = new QGroupBox(caption, c);
        g->setObjectName(name);
        Place(g, l, t, w, h);
        return g;
    };
    auto label = [](QWidget* parent, const char* name, const char* caption) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(name);
        return l;
    };
    auto box = [](QWidget* parent, const char* name, const char* text) {
        auto* b = new QLineEdit(text, parent);
        b->setObjectName(name);
        return b;
    };
    auto spin = [](QWidget* parent, const char* name) {
        auto* s = new SpinButton(parent);
        s->setObjectName(name);
        return s;
    };

    // Left: the product list, then the pretreatment.
    Frame4 = frame("Frame4", "Chemical Selection", 120, 120, 5400, 2520);
    Label1 =
        label(Frame4, "Label1", "Click/highlight to select HYX product. Right Click for specs.");
    Place(Label1, 120, 270, 5160, 210);
    lstChem = new QListWidget(Frame4);
    lstChem->setObjectName("lstChem");
    Place(lstChem, 240, 480, 4920, 1920);

    Frame1 = frame("Frame1", "Pretreatment Selection", 120, 2760, 5400, 2280);
    const char* pretreat[4] = {"Lime (CaO) Softening  to Lower Ca and HCO3",
                               "Lime / Soda Softening - Ca, Mg, HCO3 Reduction with added Na",
                               "Ion Exchange/Na  Zeolite - Ca, Mg, Ba, and Sr exchanged for Na",
                               "Green Sand Filtration (removes Iron only)"};
    const int pretreatTop[4] = {360, 720, 1035, 1350};
    for (int i = 0; i < 4; ++i) {
        chkPretreat[i] = new QCheckBox(pretreat[i], Frame1);
        chkPretreat[i]->setObjectName(QString("chkPretreat_%1").arg(i));
        Place(chkPretreat[i], 120, pretreatTop[i], 5220, 300);
    }
    spinHardness = spin(Frame1, "spinHardness");
    Place(spinHardness, 120, 1755, 300, 375);
    TextHardness = box(Frame1, "TextHardness", "5");
    Place(TextHardness, 480, 1800, 735, 300);
    Label2 = label(Frame1, "Label2", "Select residual TH for IX Softening (as ppm CaCO3)");
    Place(Label2, 1320, 1860, 3960, 240);

    // Right: pH control, acid, product name, acid usage.
    Frame5 = frame("Frame5", "Control pH as follows:", 5640, 240, 2760, 1785);
    const char* modes[4] = {"Program selects pH", "Set Feed pH", "Set Conc pH", "Set Conc LSI"};
    const int modeTop[4] = {270, 630, 1035, 1440};
    for (int i = 0; i < 4; ++i) {
        rbPH[i] = new QRadioButton(modes[i], Frame5);
        rbPH[i]->setObjectName(QString("rbPH_%1").arg(i));
        Place(rbPH[i], 120, modeTop[i], i == 0 ? 2520 : 1320, 300);
    }
    rbPH[0]->setChecked(true);
    TextFeedPH = box(Frame5, "TextFeedPH", "7");
    SpinFeedPh = spin(Frame5, "SpinFeedPh");
    txtPH = box(Frame5, "txtPH", "7");
    spinPH = spin(Frame5, "spinPH");
    txtLSI = box(Frame5, "txtLSI", "2");
    SpinLSI = spin(Frame5, "SpinLSI");
    for (int i = 1; i <= 3; ++i) {
        Place(targetBox(TargetBoxes[i - 1]), 1440, modeTop[i], 780, 300);
        Place(targetSpin(TargetBoxes[i - 1]), 2280, modeTop[i] - 30, 300, 360);
    }

    Frame3 = frame("Frame3", "Use Acid? Type Acid", 5640, 2040, 2760, 1260);
    const char* acids[3] = {"I don't want any acid added!", "Sulfuric acid", "Hydrochloric acid"};
    const int acidTop[3] = {960, 600, 240};
    for (int i = 0; i < 3; ++i) {
        rbAcid[i] = new QRadioButton(acids[i], Frame3);
        rbAcid[i]->setObjectName(QString("rbAcid_%1").arg(i));
        Place(rbAcid[i], 120, acidTop[i], 2580, 300);
    }
    rbAcid[0]->setChecked(true);

    Frame2 = frame("Frame2", "HYX Product Selection", 5640, 3360, 2760, 660);
    lblProdName = label(Frame2, "lblProdName", "");
    Place(lblProdName, 120, 270, 2520, 300);

    Frame7 = frame("Frame7", "Acid Usage Details", 5640, 4080, 2760, 1000);
    lblAcidUsage = label(Frame7, "lblAcidUsage", "Acid in ppm to feed");
    lblAcidUsage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(lblAcidUsage, 120, 300, 2580, 660);

    // Buttons, and the recommendation across the bottom.
    auto button = [&](const char* name, const char* caption, int left, int width) {
        auto* b = new QPushButton(caption, c);
        b->setObjectName(name);
        b->setAutoDefault(true);
        Place(b, left, 5145, width, 345);
        return b;
    };
    btnResults = button("btnResults", "See Results", 120, 1320);
    btnWarnings = button("btnWarnings", "See Warnings", 1560, 1320);
    btnCancel = button("btnCancel", "Cancel", 3000, 1320);
    btnApply = button("btnApply", "Apply", 5640, 1320);
    btnOk = button("btnOk", "OK/Close", 7440, 960);
    btnWarnings->setVisible(false);
    btnCancel->setVisible(false);
    btnApply->setVisible(false);

    // Down to the window's bottom edge: the status takes five lines when it adds the
    // concentrate's warnings or an acid target not reached.
    Frame6 = frame("Frame6", "Recommendations and usage", 120, 5520, 8280, 1335);
    lblStatus = label(Frame6, "lblStatus", "Tarnvel recommends - ......");
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(lblStatus, 120, 300, 8040, 1005);

    // Handlers: code writes run them as the user's changes do, except while the window
    // itself sets its controls.
    connect(btnOk, &QPushButton::clicked, this, &dlgChemicals::btnOk_Click);
    connect(btnApply, &QPushButton::clicked, this, &dlgChemicals::btnApply_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgChemicals::btnCancel_Click);
    connect(btnResults, &QPushButton::clicked, this, &dlgChemicals::btnResults_Click);
    connect(btnWarnings, &QPushButton::clicked, this, &dlgChemicals::btnWarnings_Click);
    connect(lstChem, &QListWidget::currentRowChanged, this, [this] {
        if (!settingControls_) lstChem_Click();
    });
    lstChem->viewport()->installEventFilter(this);
    for (int i = 0; i < 4; ++i)
        OnChange(chkPretreat[i], [this, i] {
            if (!settingControls_) chkPretreat_Click(i);
        });
    for (int i = 0; i < 3; ++i)
        OnChange(rbAcid[i], [this, i](bool on) {
            if (on && !settingControls_) rbAcid_Click(i);
        });
    for (int i = 0; i < 4; ++i)
        OnChange(rbPH[i], [this, i](bool on) {
            if (on && !settingControls_) rbPH_Click(i);
        });
    // What the engineer types waits in its box until a store takes it.
    for (QLineEdit* b : {TextFeedPH, txtPH, txtLSI, TextHardness})
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            entriesPending_ = true;
            if (b != TextHardness) typedBox_ = b; // the hardness has no leaving step
        });
    for (TargetBox t : TargetBoxes) {
        QLineEdit* b = targetBox(t);
        OnChange(b, [this] {
            if (!settingControls_) ToggleBoolNoChange();
        });
        InstallNumericKeyFilter(b, t == TargetBox::ConcLSI);
        b->installEventFilter(this);
        connect(targetSpin(t), &SpinButton::spinDown, this, [this, t] { Target_Spin(t, false); });
        connect(targetSpin(t), &SpinButton::spinUp, this, [this, t] { Target_Spin(t, true); });
    }
    connect(spinHardness, &SpinButton::spinDown, this, &dlgChemicals::spinHardness_SpinDown);
    connect(spinHardness, &SpinButton::spinUp, this, &dlgChemicals::spinHardness_SpinUp);
}

QLineEdit* dlgChemicals::targetBox(TargetBox box) const {
    switch (box) {
    case TargetBox::FeedPH:
        return TextFeedPH;
    case TargetBox::ConcPH:
        return txtPH;
    case TargetBox::ConcLSI:
        break;
    }
    return txtLSI;
}

SpinButton* dlgChemicals::targetSpin(TargetBox box) const {
    switch (box) {
    case TargetBox::FeedPH:
        return SpinFeedPh;
    case TargetBox::ConcPH:
        return spinPH;
    case TargetBox::ConcLSI:
        break;
    }
    return SpinLSI;
}

bool dlgChemicals::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstChem->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The selected product's sheet, whatever item the mouse is over: the press must not
        // move the selection.
        lstChem_RightMouseDown();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window taking the focus (a message box, another program) is not leaving, nor
        // is the window's own refresh disabling the box: the choices are then half shown. Nor
        // is a press on the window's frame: its close box discards the entry.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !inHandler_ && !settingControls_ && !focusLeftForFrame(reason))
            for (TargetBox t : TargetBoxes)
                if (watched == targetBox(t)) Target_LostFocus(t);
    }
    return Form::eventFilter(watched, event);
}

// --- Loading, refreshing, storing ---------------------------------------------------------

void dlgChemicals::ToggleBoolNoChange() {
    if (!NoChange) return;
    NoChange = false;
    btnApply->setEnabled(true);
    State.ChemApplied = false;
}

int dlgChemicals::selectedPHMode() const {
    for (int m = 0; m < 4; ++m)
        if (rbPH[m]->isChecked()) return m;
    return 0;
}

void dlgChemicals::enableModeBoxes(int mode) {
    for (int m = 1; m <= 3; ++m) {
        targetBox(TargetBoxes[m - 1])->setEnabled(m == mode);
        targetSpin(TargetBoxes[m - 1])->setEnabled(m == mode);
    }
}

void dlgChemicals::enableForAcid(int acid) {
    if (acid == 0) {
        for (QRadioButton* rb : rbPH)
            rb->setEnabled(false);
        enableModeBoxes(-1);
        return;
    }
    for (QRadioButton* rb : rbPH)
        rb->setEnabled(true);
    enableModeBoxes(selectedPHMode());
}

void dlgChemicals::enableHardness() {
    const bool on = chkPretreat[2]->isChecked();
    TextHardness->setEnabled(on);
    spinHardness->setEnabled(on);
}

void dlgChemicals::LoadFormData() {
    NoChange = true;
    ValidationFailed = false;
    ProjectData& p = Projects[0];
    {
        SettingControls guard(settingControls_);
        lstChem->clear();
        const int count = std::min<int>(ProductCount, static_cast<int>(Products.size()) - 1);
        for (int i = 1; i <= count; ++i)
            lstChem->addItem(Q(Products[i].ChemName));
        if (lstChem->count() > 0) {
            if (p.ProductIndex == 0) {
                // The first product is the selection, stored once there is a design to store.
                lstChem->setCurrentRow(0);
                if (State.FeedApplied) p.ProductIndex = 1;
            } else if (p.ProductIndex >= 1 && p.ProductIndex <= lstChem->count()) {
                lstChem->setCurrentRow(p.ProductIndex - 1);
            }
        }
        // The product the calculation uses: today's list, not the name saved with the project.
        if (p.ProductIndex >= 0 && p.ProductIndex < static_cast<int>(ProductWorkList.size()))
            lblProdName->setText(Q(TrimRight(ProductWorkList[p.ProductIndex].Name)));
        showChoices();
        for (int k = 0; k < 4; ++k)
            chkPretreat[k]->setChecked(p.PretreatFlags[k]);
        // The project's own residual hardness, so that the apply below keeps it.
        TextHardness->setText(Q(DefaultNumberText(p.ResidualHardness)));
        enableHardness();
    }
    storeShownChoices();
    NoChange = true;
    btnApply->setEnabled(false);
}

// Without an applied feed there is no design to store the choices in: the window shows the
// record and says what is missing; the engineer's own changes still apply.
void dlgChemicals::storeShownChoices() {
    if (State.FeedApplied)
        CheckandAssignData();
    else
        DisplayStatusValues();
}

void dlgChemicals::showChoices() {
    NoChange = true;
    const ProjectData& p = Projects[0];
    SettingControls guard(settingControls_);
    int mode = 0;
    for (int m = 0; m < 4; ++m)
        if (p.PHControlMode[m]) {
            mode = m;
            break;
        }
    rbPH[mode]->setChecked(true);
    // The target of the mode in force, typed and not yet stored, stays: the store that follows
    // takes it. The others show the record's (the calculation may have moved them).
    const double targets[3] = {p.TargetFeedPH, p.TargetConcPH, p.TargetConcLSI};
    for (int m = 1; m <= 3; ++m)
        if (!entriesPending_ || m != mode)
            targetBox(TargetBoxes[m - 1])->setText(Q(DefaultNumberText(targets[m - 1])));
    enableModeBoxes(mode);
    int acid = 1;
    for (int k = 0; k < 3; ++k)
        if (p.AcidChoice[k]) {
            acid = k;
            break;
        }
    rbAcid[acid]->setChecked(true);
    enableForAcid(acid);
}

void dlgChemicals::UpdateFormData() {
    showChoices();
    {
        SettingControls refresh(refreshing_);
        storeShownChoices();
    }
    NoChange = true;
    btnApply->setEnabled(false);
}

void dlgChemicals::CheckandAssignData() {
    SettingControls busy(inHandler_);
    DoEvents();
    ValidationFailed = false;
    auto refuse = [this](TargetBox box, QWidget* focus) {
        ShowBox(TargetMessageTitle, TargetRangeMessage(box), MsgButtons::OKCancel, MsgIcon::None);
        ValidationFailed = true;
        if (focus) focus->setFocus();
    };
    // Only the target of the mode in force is the engineer's to correct. The others wait
    // in their disabled boxes: a feed pH the calculation reached (above 11 for a water of
    // pH 12) must not refuse every later change, and no box the engineer cannot edit may
    // hold the window.
    const int active = rbAcid[0]->isChecked() ? 0 : selectedPHMode();
    for (TargetBox t : TargetBoxes)
        TakeBox(targetBox(t));
    const double f = ParseNumber(TextFeedPH->text().toStdString());
    const double c = ParseNumber(txtPH->text().toStdString());
    const double l = ParseNumber(txtLSI->text().toStdString());
    const bool activeAccepted = (active != 1 || TargetAccepted(TargetBox::FeedPH, f)) &&
                                (active != 2 || TargetAccepted(TargetBox::ConcPH, c)) &&
                                (active != 3 || TargetAccepted(TargetBox::ConcLSI, l));
    // A refresh that another window's recalculation runs is not the engineer's apply: a target
    // typed out of range is left out (the record keeps its own, the box keeps the text) until
    // the engineer applies it and is told.
    if (!activeAccepted && !refreshing_) {
        if (active == 1) return refuse(TargetBox::FeedPH, TextFeedPH);
        if (active == 2) return refuse(TargetBox::ConcPH, txtPH);
        return refuse(TargetBox::ConcLSI, txtLSI);
    }

    ProjectData& p = Projects[0];
    // An idle target out of range is not stored: the record keeps its own.
    if (TargetAccepted(TargetBox::FeedPH, f)) p.TargetFeedPH = f;
    if (TargetAccepted(TargetBox::ConcPH, c)) p.TargetConcPH = c;
    if (TargetAccepted(TargetBox::ConcLSI, l)) p.TargetConcLSI = l;
    p.ChemSelectionPending = false;
    for (int k = 0; k < 3; ++k)
        p.AcidChoice[k] = rbAcid[k]->isChecked();
    for (int m = 0; m < 4; ++m)
        p.PHControlMode[m] = rbPH[m]->isChecked();
    for (int k = 0; k < 4; ++k)
        p.PretreatFlags[k] = chkPretreat[k]->isChecked();
    // A hardness below zero would leave negative calcium and magnesium in the softened water:
    // 0 is stored, and the box shows it (as for a blank box). A refused entry keeps the hardness
    // stored.
    const std::string hardnessText = TextHardness->text().toStdString();
    if (const std::optional<double> typed = TakeBox(TextHardness)) {
        const double hardness = std::max(*typed, 0.0);
        if (hardness == 0 && ReadLocaleNumber(hardnessText) != 0.0) TextHardness->setText("0");
        p.ResidualHardness = hardness;
    }
    p.ProductIndex = static_cast<int16_t>(lstChem->currentRow() + 1);
    entriesPending_ = entriesPending_ && !activeAccepted;
    CalcStreams();
    EvaluateProduct(p.ProductIndex);
    DisplayStatusValues();
}

bool dlgChemicals::checkAndRecalc() {
    // A target still being typed into is taken as leaving it takes it, whoever runs the apply.
    if (takeTypedEntry() == EntryTaken::Refused) {
        ValidationFailed = true;
        return false;
    }
    const ChangeMarkGuard mark;
    CheckandAssignData();
    if (ValidationFailed) return false;
    // The record holds a new choice: Exit and Open must offer to save it.
    State.ProjectDirty = true;
    {
        SettingControls busy(inHandler_);
        RecalcAll(RecalcCaller::Chemicals);
    }
    NoChange = true;
    btnApply->setEnabled(false);
    return true;
}

void dlgChemicals::btnApply_Click() {
    if (checkAndRecalc()) State.ChemApplied = true;
}

void dlgChemicals::setStatusLabel(QLabel* label, const std::string& text) {
    label->setText(LabelText(text));
}

void dlgChemicals::DisplayStatusValues() {
    const ProjectData& p = Projects[0];
    ProductStatusInput in;
    in.Project = &p;
    if (p.ProductIndex >= 0 && p.ProductIndex < static_cast<int>(ProductWorkList.size()))
        in.ProductName = ProductWorkList[p.ProductIndex].Name;
    in.ProductOK = ProductOK;
    in.Judgement = LastJudgement;
    in.WarningCount = WarningCount;
    in.MassUnit = MassUnit;
    in.FlowUnit = FlowUnit;
    if (AcidTargetMissed(LastAcidControl)) in.AcidNote = AcidTargetMissedStatus(LastAcidControl);
    in.HasFeed = DesignHasFeed();
    const ProductStatus s = ComputeProductStatus(in);
    setStatusLabel(lblAcidUsage, s.AcidUsage);
    btnWarnings->setVisible(WarningCount != 0);
    DoEvents();
    if (!s.StatusChanged) return;
    setStatusLabel(lblStatus, s.Status);
    btnWarnings->setVisible(s.WarningsVisible);
}

// --- Buttons ------------------------------------------------------------------------------

void dlgChemicals::btnOk_Click() {
    if (!checkAndRecalc()) return;
    hideForm();
    State.ChemApplied = true;
    ChemicalsActive = false;
}

void dlgChemicals::btnCancel_Click() {
    hideForm();
}

void dlgChemicals::btnResults_Click() {
    RunHook(Hooks().ShowResults);
}

void dlgChemicals::btnWarnings_Click() {
    // The concentrate window's command sets its active flag before it shows the window.
    RunHook(Hooks().ShowConc);
}

// --- Product list -------------------------------------------------------------------------

void dlgChemicals::lstChem_Click() {
    const int item = lstChem->currentRow();
    if (item < 0 || item + 1 == Projects[0].ProductIndex) return;
    // The apply stores the selection only once the targets pass their checks: a refused click
    // must not pair this product with the dose of the one still in force.
    btnApply_Click();
    if (!ValidationFailed) lblProdName->setText(lstChem->item(item)->text());
}

void dlgChemicals::lstChem_RightMouseDown() {
    const int product = lstChem->currentRow() + 1;
    if (product < 1 || product >= static_cast<int>(Products.size())) return;
    // The stored name brings its own leading separator, in the Windows form.
    std::string name = Products[product].SpecSheetName;
    std::replace(name.begin(), name.end(), '\\', '/');
    name.erase(0, name.find_first_not_of('/'));
    OpenDocument(AppPath + "/pdf", name, ProgramTitle);
}

// --- Pretreatment, acid, pH mode ----------------------------------------------------------

void dlgChemicals::chkPretreat_Click(int index) {
    if (index < 3 && chkPretreat[index]->isChecked()) {
        // Lime, lime-soda and ion exchange exclude one another; greensand goes with any.
        SettingControls guard(settingControls_);
        for (int k = 0; k < 3; ++k)
            if (k != index) chkPretreat[k]->setChecked(false);
    }
    enableHardness();
    btnApply_Click();
    ToggleBoolNoChange();
}

void dlgChemicals::rbAcid_Click(int index) {
    NoChange = true;
    enableForAcid(index);
    ToggleBoolNoChange();
    btnApply_Click();
}

void dlgChemicals::rbPH_Click(int index) {
    enableModeBoxes(index);
    ToggleBoolNoChange();
    btnApply_Click();
}

// --- Target boxes and spin buttons --------------------------------------------------------

std::optional<double> dlgChemicals::TakeBox(QLineEdit* box) {
    const ProjectData& p = Projects[0];
    const double stored = box == TextFeedPH ? p.TargetFeedPH
                          : box == txtPH    ? p.TargetConcPH
                          : box == txtLSI   ? p.TargetConcLSI
                                            : p.ResidualHardness;
    const std::string kept = DefaultNumberText(stored);
    // A target's range rule takes every number; a hardness has no rule for a number beyond any
    // water.
    const double limit = box == TextHardness ? MaxEntryMagnitude : AnyNumber;
    if (const std::optional<double> v =
            TakeEntry(box->text().toStdString(), kept, EntrySign::Any, limit))
        return v;
    SettingControls guard(settingControls_); // the record's value is no change
    box->setText(Q(kept));
    return std::nullopt;
}

Form::EntryTaken dlgChemicals::takeTypedEntry() {
    QLineEdit* b = typedBox_;
    if (!b) return EntryTaken::Taken;
    typedBox_ = nullptr;
    SettingControls busy(inHandler_);
    const std::string typed = b->text().toStdString();
    if (!TakeBox(b)) {
        b->setFocus();
        return EntryTaken::Refused;
    }
    TargetBox box = TargetBox::FeedPH;
    for (TargetBox t : TargetBoxes)
        if (targetBox(t) == b) box = t;
    // A number the apply refuses is told as the apply tells it, once: the command stops, and the
    // box shows the target in force again, which is what it keeps (a refresh stores what the
    // typed box of the mode in force shows).
    const int active = rbAcid[0]->isChecked() ? 0 : selectedPHMode();
    if (active == static_cast<int>(box) + 1 && !TargetAccepted(box, ParseNumber(typed))) {
        ShowBox(TargetMessageTitle, TargetRangeMessage(box), MsgButtons::OKCancel, MsgIcon::None);
        const ProjectData& p = Projects[0];
        const double kept = box == TargetBox::FeedPH   ? p.TargetFeedPH
                            : box == TargetBox::ConcPH ? p.TargetConcPH
                                                       : p.TargetConcLSI;
        {
            SettingControls guard(settingControls_); // the value in force is no change
            b->setText(Q(DefaultNumberText(kept)));
        }
        b->setFocus();
        return EntryTaken::Refused;
    }
    b->setText(Q(TargetTextOnLeave(box, typed)));
    return EntryTaken::Taken;
}

void dlgChemicals::Target_LostFocus(TargetBox box) {
    SettingControls busy(inHandler_);
    QLineEdit* b = targetBox(box);
    if (typedBox_ == b) typedBox_ = nullptr;
    if (!TakeBox(b)) return;
    b->setText(Q(TargetTextOnLeave(box, b->text().toStdString())));
    btnApply_Click();
}

void dlgChemicals::Target_Spin(TargetBox box, bool up) {
    SettingControls busy(inHandler_);
    QLineEdit* b = targetBox(box);
    if (!TakeBox(b)) return; // a refused entry is no value to step from
    b->setText(Q(TargetTextOnSpin(box, b->text().toStdString(), up)));
    btnApply_Click();
}

void dlgChemicals::spinHardness_SpinDown() {
    if (!TakeBox(TextHardness)) return;
    TextHardness->setText(Q(HardnessTextOnSpin(TextHardness->text().toStdString(), false)));
    entriesPending_ = true;
}

void dlgChemicals::spinHardness_SpinUp() {
    if (!TakeBox(TextHardness)) return;
    TextHardness->setText(Q(HardnessTextOnSpin(TextHardness->text().toStdString(), true)));
    entriesPending_ = true;
}

// --- Window events ------------------------------------------------------------------------

void dlgChemicals::formLoad() {
    resizeTwips(DesignWidth, DesignHeight);
    moveTwips(200, 600);
    NoChange = true;
    LoadFormData();
}

void dlgChemicals::formActivate() {
    // Shown only when asked for: the menu command sets the flag before it shows the window.
    if (!activeFlag()) hideForm();
    NoChange = true;
    {
        SettingControls guard(settingControls_);
        for (int k = 0; k < 4; ++k)
            chkPretreat[k]->setChecked(Projects[0].PretreatFlags[k]);
        enableHardness();
    }
    NoChange = false;
    // What the input windows hold and have not applied is applied first, so that the status
    // shows the design.
    ApplyDesign();
    UpdateFormData();
}

void dlgChemicals::formResize() {
    if (windowStateCode() == 0) resizeTwips(DesignWidth, DesignHeight);
}

void dlgChemicals::formQueryUnload(UnloadMode mode, bool&) {
    ChemicalsLoaded = false;
    ChemicalsActive = false;
    // The close box discards a target typed or a hardness stepped and not applied.
    if (mode == UnloadMode::CloseBox) {
        entriesPending_ = false;
        typedBox_ = nullptr;
    }
}

// --- Installation -------------------------------------------------------------------------

void InstallChemicalsWindow() {
    ShellHooks& h = Hooks();
    h.ShowChemicals = [] {
        ChemicalsActive = true;
        forms::Get<dlgChemicals>().showForm();
    };
    h.LoadChemicals = [] { forms::Get<dlgChemicals>(); };
    h.ChemicalsPending = [] {
        const auto* w = forms::Find<dlgChemicals>();
        return w && w->entriesPending();
    };
    h.ApplyChemicals = [] {
        if (auto* w = forms::Find<dlgChemicals>()) w->btnApply_Click();
    };
    h.UpdateChemicals = [] {
        if (auto* w = forms::Find<dlgChemicals>()) w->UpdateFormData();
    };
    h.ChemicalsStatus = [] {
        if (auto* w = forms::Find<dlgChemicals>()) w->DisplayStatusValues();
    };
    h.HideChemicals = [] {
        if (auto* w = forms::Find<dlgChemicals>()) w->hideForm();
    };
    RegisterDataForm(DataForm::Chemicals, [] { forms::Unload<dlgChemicals>(); });
}
