#include "dialogs/units_window.h"

#include "core/design/design_state.h"
#include "core/design/design_views.h"
#include "core/design/feed_analysis.h"
#include "core/design/recalc.h"
#include "core/files/project_file.h"
#include "core/water/units.h"
#include "platform/qt/dialog_keys.h"
#include "shell/shell_hooks.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int DesignWidth = 3975;
constexpr int DesignHeight = 3135;

// Presets in the order of dlgUnits::Units: pressure, flow, temperature, flux, mass, volume.
constexpr dlgUnits::Units USUnits{0, 4, 0, 0, 1, 1};
constexpr dlgUnits::Units MetricUnits{8, 14, 1, 2, 0, 2};
constexpr dlgUnits::Units CGSUnits{7, 13, 1, 1, 0, 0};

void Fill(QComboBox* box, int kind, int16_t lastRow) {
    for (int16_t row = 0; row <= lastRow; ++row)
        box->addItem(QString::fromStdString(GetUnitName(kind, row)));
}

// A selection the combo does not offer (-1 when none is selected) leaves the unit as it is.
void Take(const QComboBox* box, int16_t& unit) {
    if (box->currentIndex() >= 0) unit = static_cast<int16_t>(box->currentIndex());
}

dlgUnits::Units CurrentUnits() {
    return {PressureUnit, FlowUnit, TemperatureUnit, FluxUnit, MassUnit, VolumeUnit};
}

void SetCurrentUnits(const dlgUnits::Units& units) {
    PressureUnit = units.Pressure;
    FlowUnit = units.Flow;
    TemperatureUnit = units.Temperature;
    FluxUnit = units.Flux;
    MassUnit = units.Mass;
    VolumeUnit = units.Volume;
}

void Select(QComboBox* box, int16_t row) {
    box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1);
}

constexpr std::array<FlowBox, 4> Boxes{FlowBox::Conc, FlowBox::Feed, FlowBox::Perm,
                                       FlowBox::Recycle};

dlgUnits::ShownBoxes ReadShownBoxes() {
    DesignViews& v = Views();
    dlgUnits::ShownBoxes b;
    b.feed = v.IsLoaded(DesignWindow::Feed);
    if (b.feed) {
        b.temperature = v.FeedTemperatureText();
        b.temperatureLabel = v.FeedTemperatureUnitLabel();
        b.temperatureShown = FeedTemperatureShown;
    }
    b.flows = v.IsLoaded(DesignWindow::Flows);
    if (b.flows)
        for (size_t i = 0; i < Boxes.size(); ++i)
            b.flowBoxes[i] = v.FlowBoxText(Boxes[i]);
    b.lastFlowUnit = LastFlowUnit;
    if (b.flows) {
        b.working = Flows;
        b.anchors = FlowAnchors;
    }
    return b;
}

void WriteShownBoxes(const dlgUnits::ShownBoxes& b) {
    DesignViews& v = Views();
    if (b.feed) {
        v.SetFeedTemperatureText(b.temperature);
        v.SetFeedTemperatureUnitLabel(b.temperatureLabel);
        FeedTemperatureShown = b.temperatureShown;
    }
    if (b.flows) {
        State.FlowUnitsConverting = true;
        for (size_t i = 0; i < Boxes.size(); ++i)
            v.SetFlowBoxText(Boxes[i], b.flowBoxes[i]);
        const std::string caption = "Units = " + GetUnitName(3, FlowUnit);
        v.SetFlowUnitsButtonCaption(caption);
        v.SetFlowUnitsLabel(caption);
        State.FlowUnitsConverting = false;
        Flows = b.working;
        FlowAnchors = b.anchors;
        v.ConvertFlowFluxBox();
    }
    LastFlowUnit = b.lastFlowUnit;
}
} // namespace

int16_t VolumeUnitForMass(int16_t massUnit) {
    switch (massUnit) {
    case 1:       // lb
    case 3:       // ton (US)
        return 1; // Gal
    case 2:       // MT
        return 2; // m^3
    default:
        return 0; // liter
    }
}

dlgUnits::dlgUnits() : Form(FormKind::MdiChild) {
    setWindowTitle("HYX Tarnvel - Units");
    QWidget* area = centralWidget();
    // The narrow 8-point face of the other input windows.
    QFont face("Liberation Sans");
    face.setPixelSize(11);
    area->setFont(face);
    // The design size is small: the five combos fill the width, the buttons go in two rows
    // below them.
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    auto combo = [&](const char* name, const char* caption, int row) {
        auto* box = new QComboBox(area);
        box->setObjectName(name);
        auto* label = new QLabel(caption, area);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    cbPresUnits = combo("cbPresUnits", "Pressure", 0);
    cbTempUnits = combo("cbTempUnits", "Temperature", 1);
    cbFlowUnits = combo("cbFlowUnits", "Volume/Flow", 2);
    cbFluxUnits = combo("cbFluxUnits", "Membrane Flux", 3);
    cbMassUnits = combo("cbMassUnits", "Mass Units", 4);
    grid->setColumnStretch(1, 1);

    auto* presets = new QHBoxLayout;
    auto* closing = new QHBoxLayout;
    presets->setSpacing(4);
    closing->setSpacing(4);
    auto button = [&](const char* name, const char* caption, const char* tip, QHBoxLayout* row) {
        auto* b = new QPushButton(caption, area);
        b->setObjectName(name);
        if (tip) b->setToolTip(tip);
        b->setAutoDefault(true);
        row->addWidget(b);
        return b;
    };
    btnUS = button("btnUS", "U.S. Units", "Deg F, gpm, psi", presets);
    btnMetric = button("btnMetric", "Metric Units", "Deg C, m^3/day, bar", presets);
    btnCGS = button("btnCGS", "CGS Units", "Deg C, m^3/hr, kg/cm^2", presets);
    closing->addStretch();
    btnOk = button("btnOk", "&Ok", nullptr, closing);
    btnCancel = button("btnCancel", "&Cancel", nullptr, closing);
    closing->addStretch();
    grid->addLayout(presets, 5, 0, 1, 2);
    grid->addLayout(closing, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);

    connect(btnUS, &QPushButton::clicked, this, &dlgUnits::btnUS_Click);
    connect(btnMetric, &QPushButton::clicked, this, &dlgUnits::btnMetric_Click);
    connect(btnCGS, &QPushButton::clicked, this, &dlgUnits::btnCGS_Click);
    connect(btnOk, &QPushButton::clicked, this, &dlgUnits::btnOk_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgUnits::btnCancel_Click);
}

void dlgUnits::keyPressEvent(QKeyEvent* event) {
    if (!PressDialogButton(*event, btnOk, btnCancel)) Form::keyPressEvent(event);
}

void dlgUnits::formLoad() {
    moveTwips(1, 1);
    resizeTwips(DesignWidth, DesignHeight);
    Fill(cbPresUnits, 1, 11);
    Fill(cbTempUnits, 2, 1); // deg R and deg K are not offered
    Fill(cbFlowUnits, 3, 15);
    Fill(cbFluxUnits, 4, 3);
    Fill(cbMassUnits, 5, 3);
    selectCurrentUnits();
    SavedUnits = CurrentUnits();
}

void dlgUnits::selectCurrentUnits() {
    Select(cbPresUnits, PressureUnit);
    Select(cbTempUnits, TemperatureUnit);
    Select(cbFlowUnits, FlowUnit);
    Select(cbFluxUnits, FluxUnit);
    Select(cbMassUnits, MassUnit);
}

// A preset holds from this moment: Cancel undoes it, the close box keeps it. The feed and flow
// boxes follow at once, since the input windows read them in the units now in force.
void dlgUnits::applyPreset(const Units& units) {
    const int16_t temperature = TemperatureUnit;
    const int16_t flow = FlowUnit;
    const int16_t flux = FluxUnit;
    SetCurrentUnits(units);
    selectCurrentUnits();
    followUnits(temperature, flow, flux);
}

// The feed and flows windows read their boxes back in the units in force, so the boxes follow
// every change of the temperature or flow unit made here at once. A return to the opening units
// puts back the texts the boxes had, when nobody has changed them since: converting the rounded
// texts there and back would shift the values.
void dlgUnits::followUnits(int16_t temperatureBefore, int16_t flowBefore, int16_t fluxBefore) {
    if (TemperatureUnit == temperatureBefore && FlowUnit == flowBefore) {
        if (FluxUnit != fluxBefore && Views().IsLoaded(DesignWindow::Flows))
            Views().ConvertFlowFluxBox();
        return;
    }
    if (temperatureBefore == SavedUnits.Temperature && flowBefore == SavedUnits.Flow)
        openingBoxes_ = ReadShownBoxes();
    const bool backToOpening =
        TemperatureUnit == SavedUnits.Temperature && FlowUnit == SavedUnits.Flow;
    if (backToOpening && openingBoxes_ && ReadShownBoxes() == leftBoxes_)
        WriteShownBoxes(*openingBoxes_);
    else
        ConvertShownUnits();
    leftBoxes_ = ReadShownBoxes();
}

void dlgUnits::btnUS_Click() {
    applyPreset(USUnits);
}
void dlgUnits::btnMetric_Click() {
    applyPreset(MetricUnits);
}
void dlgUnits::btnCGS_Click() {
    applyPreset(CGSUnits);
}

void dlgUnits::btnOk_Click() {
    const ChangeMarkGuard mark;
    // The recalculation below must not take entries the flows window holds unapplied: they are
    // applied first, in the units they were typed in. Without an applied feed nothing is
    // calculated, and the engineer is sent to the feed window.
    if (State.FeedApplied) ApplyPendingEntries();
    const int16_t mass = MassUnit;
    Take(cbPresUnits, PressureUnit);
    Take(cbTempUnits, TemperatureUnit);
    Take(cbFlowUnits, FlowUnit);
    Take(cbFluxUnits, FluxUnit);
    Take(cbMassUnits, MassUnit);
    // The volume follows a mass chosen here. A mass left as it was keeps its volume, so OK
    // without a change keeps every unit (the metric preset's kg with m^3 included).
    if (MassUnit != mass) VolumeUnit = VolumeUnitForMass(MassUnit);
    UnitsChanged = true;
    unloadForm();
    RecalcAll(RecalcCaller::Units);
    // The recalculation may have brought the window back (it hides a caller when the feed is
    // not applied yet).
    forms::Unload<dlgUnits>();
}

void dlgUnits::putBackUnits() {
    const int16_t temperature = TemperatureUnit;
    const int16_t flow = FlowUnit;
    const int16_t flux = FluxUnit;
    SetCurrentUnits(SavedUnits);
    followUnits(temperature, flow, flux);
}

void dlgUnits::btnCancel_Click() {
    putBackUnits();
    unloadForm();
}

void InstallUnitsWindow() {
    Hooks().ShowUnits = [] { forms::Get<dlgUnits>().showForm(); };
}
