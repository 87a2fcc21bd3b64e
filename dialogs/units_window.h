#pragma once
// The display units of pressure, temperature, flow, membrane flux and mass; the volume unit
// follows the mass unit. The preset buttons take effect at once, the combos only on OK. The close
// box is not Cancel: what a preset applied stays in force (as does a volume unit chosen meanwhile
// in the dose calculator); only the combos' choices, never applied, go with the window.
#include "core/design/design_state.h"
#include "core/water/units.h"
#include "platform/qt/form.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QPushButton;

// The volume unit that goes with a mass unit: lb and ton (US) Gal, MT m^3, kg liter.
int16_t VolumeUnitForMass(int16_t massUnit);

class dlgUnits : public Form {
    Q_OBJECT
  public:
    dlgUnits();

    QComboBox* cbPresUnits = nullptr;
    QComboBox* cbTempUnits = nullptr;
    QComboBox* cbFlowUnits = nullptr;
    QComboBox* cbFluxUnits = nullptr;
    QComboBox* cbMassUnits = nullptr;
    QPushButton* btnUS = nullptr;
    QPushButton* btnMetric = nullptr;
    QPushButton* btnCGS = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // The six selections as they were when the window was loaded.
    struct Units {
        int16_t Pressure = 0;
        int16_t Flow = 0;
        int16_t Temperature = 0;
        int16_t Flux = 0;
        int16_t Mass = 0;
        int16_t Volume = 0;
    };
    Units SavedUnits;

    void btnUS_Click();
    void btnMetric_Click();
    void btnCGS_Click();
    void btnOk_Click();
    void btnCancel_Click();

    // What the feed window's temperature box and the flows window's flow boxes show.
    struct ShownBoxes {
        bool feed = false;
        std::string temperature, temperatureLabel;
        ShownValue temperatureShown; // what the temperature box was written with
        bool flows = false;
        std::array<std::string, 4> flowBoxes;
        int16_t lastFlowUnit = 0;
        WorkingFlows working; // the flows the boxes stand for, in lastFlowUnit
        WorkingFlowAnchors anchors;
        bool operator==(const ShownBoxes&) const = default;
    };

  protected:
    void formLoad() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The boxes as they were in the opening units, and as this window last left them.
    std::optional<ShownBoxes> openingBoxes_;
    ShownBoxes leftBoxes_;
    void followUnits(int16_t temperatureBefore, int16_t flowBefore, int16_t fluxBefore);

    void applyPreset(const Units& units);
    // The selections found at opening, and the boxes of the feed and flows windows in them.
    void putBackUnits();
    void selectCurrentUnits();
};

// Puts the Units command into the main window's hooks.
void InstallUnitsWindow();
