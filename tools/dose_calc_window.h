#pragma once
// The day-tank and dosing-pump calculator: starts from the design's flow, product and doses,
// lets the engineer change any of them, the pump rate, the tank and the active fractions, and
// shows what one full day tank needs. OK stores the tank into the design; Print Data prints
// the day-tank page alone.
#include "core/water/units.h"
#include "platform/qt/form.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SpinButton;

extern bool DoseCalcLoaded;
extern bool DoseCalcActive;

class frmDoseCalc : public Form {
    Q_OBJECT
  public:
    frmDoseCalc();

    // The Reset command: the design's flow, product and dose again.
    void resetData();
    // Fills the window from the design (every activation).
    void LoadFormData();
    // The boxes into the calculator's values (the previous ones kept for a refused entry).
    void ReadFormData();
    // Reads the boxes, recalculates after a change of input `code` and shows every value.
    void RecalcFormData(int16_t code);

    void cbScale_Click();
    void optMass_Click(int index);
    void optVolume_Click(int index);
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void btnPrint_Click();
    void btnReset_Click();

    // True while the window rewrites its own boxes and options.
    bool UpdatingBoxes = false;
    // The dose captions mark an acid dose the program cannot judge.
    bool AcidDoseMarked = false;

    QComboBox* cbScale = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblFeedPpmCaption = nullptr;
    QLabel* lblConcPpmCaption = nullptr;
    QLineEdit* editPPM = nullptr;
    SpinButton* spinPPM = nullptr;
    QLineEdit* editConcPPM = nullptr;
    SpinButton* spinConc = nullptr;
    QLabel* lblFeedFlow = nullptr;
    QLineEdit* EditFlow = nullptr;
    SpinButton* spinFlow = nullptr;
    QLabel* lblPumpRate = nullptr;
    QLineEdit* EditPump = nullptr;
    SpinButton* spinPump = nullptr;
    QLineEdit* editTankDays = nullptr;
    SpinButton* spinTankDays = nullptr;
    QLineEdit* editTankVolume = nullptr;
    SpinButton* SpinVol = nullptr;
    QLabel* lblVolume = nullptr;
    QLineEdit* EditDayActive = nullptr;
    SpinButton* spinDay = nullptr;
    QLineEdit* editActive = nullptr;
    SpinButton* spinActive = nullptr;
    QLabel* lblRawRate = nullptr;
    QLabel* lblRawMassRate = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblDayChemHYX = nullptr;
    QLabel* lblUnitsDayChemHYX = nullptr;
    QLabel* lblDayChemHYXVolume = nullptr;
    QLabel* lblDayChemHYXVolUnits = nullptr;
    QLabel* lblWater = nullptr;
    QLabel* lblUnitsDayWater = nullptr;
    QLabel* lblSpGrAvg = nullptr;
    QLabel* lblActiveWarning = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 4> optMass{};
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 5> optVolume{};
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnReset = nullptr;

  protected:
    void formLoad() override;
    void formActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The input code of a box (its place in boxes_), -1 for any other control.
    int codeOf(const QObject* w) const;
    // The one way a typed value is taken, whether by Enter, by leaving the box, or by another
    // control acting first: a zero or negative refused, the percent rules, then the recalculation.
    void CommitBox(int code);
    // A zero typed where none may stand: the calculation's message, every value as before.
    void RefuseZero();
    // The values of the calculation in the boxes and labels.
    void ShowDoseValues();
    // Commits every box holding text the engineer typed and nobody took yet.
    void CommitPending();
    // The calculator's value behind a box (internal unit), the unit the box shows it in, and the
    // box's text for a value.
    double& Value(int code);
    int16_t UnitOf(int code) const;
    double ToInternal(int code, double shown) const;
    double FromInternal(int code, double internal) const;
    std::string TextOf(int code, double internal) const;
    // Writes a value into its box; the box's text then stands for that exact value.
    void ShowValue(int code, double internal);
    // The value a box holds (internal unit): the exact one behind the window's own text, else
    // the entry as typed. An entry that is no number or beyond any quantity is refused with a
    // message and the box shows its value again: nullopt.
    std::optional<double> BoxValue(int code);
    void Spin(int code, bool up);
    // The product-a-day label says there is no dose (and holds no number to read).
    bool RawRateMissing() const;
    // Doses and active fraction of the selected entry; onClick: a click, not an activation.
    void SelectedEntryValues(bool onClick);
    void ShowLabel1();
    // The dose boxes' captions; marked: they show an acid dose set by a concentrate the program
    // cannot judge.
    void ShowDoseCaptions(bool marked);
    void ShowVolumeLabels();
    void SelectEntry(int entry);

    // The eight boxes by input code: feed dose, concentrate dose, flow, pump rate, tank days,
    // tank volume, day-tank fraction, active fraction.
    std::array<QLineEdit*, 8> boxes_{};
    // Typed text not yet committed, by input code.
    std::array<bool, 8> pending_{};
    // What each box was last written with by the window.
    std::array<ShownValue, 8> shown_{};
};

// Puts the calculator into the shell's hooks and the data windows that New and Open close.
void InstallDoseCalc();
