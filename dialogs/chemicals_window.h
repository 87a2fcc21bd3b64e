#pragma once
// The product-selection window: the antiscale product, the acid with its pH-control mode and
// target, and the pretreatment. Every change the user makes is applied at once.
#include "core/design/product_selection.h"
#include "platform/qt/form.h"

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class SpinButton;

class dlgChemicals : public Form {
    Q_OBJECT
  public:
    dlgChemicals();

    // Public operations.
    void ToggleBoolNoChange();
    void LoadFormData();
    void UpdateFormData();
    void CheckandAssignData();
    void btnApply_Click();
    void DisplayStatusValues();

    // True after a load, refresh or apply until the first change.
    bool NoChange = true;
    // Set by CheckandAssignData when a target is out of range.
    bool ValidationFailed = false;

    QGroupBox* Frame1 = nullptr; // pretreatment
    QGroupBox* Frame2 = nullptr; // product name
    QGroupBox* Frame3 = nullptr; // acid
    QGroupBox* Frame4 = nullptr; // product list
    QGroupBox* Frame5 = nullptr; // pH control
    QGroupBox* Frame6 = nullptr; // recommendations
    QGroupBox* Frame7 = nullptr; // acid usage

    QListWidget* lstChem = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblProdName = nullptr;
    std::array<QCheckBox*, 4> chkPretreat{};
    QLineEdit* TextHardness = nullptr;
    SpinButton* spinHardness = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QRadioButton*, 4> rbPH{};
    QLineEdit* TextFeedPH = nullptr;
    SpinButton* SpinFeedPh = nullptr;
    QLineEdit* txtPH = nullptr;
    SpinButton* spinPH = nullptr;
    QLineEdit* txtLSI = nullptr;
    SpinButton* SpinLSI = nullptr;
    std::array<QRadioButton*, 3> rbAcid{};
    QLabel* lblAcidUsage = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnResults = nullptr;
    QPushButton* btnWarnings = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

    // Event handlers.
    void btnOk_Click();
    void btnCancel_Click();
    void btnResults_Click();
    void btnWarnings_Click();
    void lstChem_Click();
    void lstChem_RightMouseDown(); // opens the selected product's data sheet
    void chkPretreat_Click(int index);
    void rbAcid_Click(int index);
    void rbPH_Click(int index);
    void Target_LostFocus(TargetBox box);
    void Target_Spin(TargetBox box, bool up);
    void spinHardness_SpinDown();
    void spinHardness_SpinUp();

    QLineEdit* targetBox(TargetBox box) const;
    SpinButton* targetSpin(TargetBox box) const;

    // A target or the residual hardness was typed or stepped and no store has taken it yet.
    bool entriesPending() const { return entriesPending_; }
    // The target box typed into and not left, taken as leaving it takes it (its text in the
    // form and range leaving gives); false when it was no number, or a number the apply refuses
    // (told, the box then shows what it keeps).
    EntryTaken takeTypedEntry() override;

  protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formQueryUnload(UnloadMode mode, bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    // The value of a target or the residual-hardness box. A text that is no number (for the
    // hardness also a number beyond any water) is refused with a message, and the box shows
    // the record's value again: nullopt.
    std::optional<double> TakeBox(QLineEdit* box);
    // Apply's work without its flag: check and store, then the recalculation; false when a
    // target was refused.
    bool checkAndRecalc();
    // Steps 1 to 5 of the refresh: pH mode, targets, acid and the enabled states they give.
    void showChoices();
    // The load's and refresh's store of what they show.
    void storeShownChoices();
    // Sets the box and spin button of each mode enabled exactly for `mode`.
    void enableModeBoxes(int mode);
    // The enabled states the acid choice gives (no acid: every pH option and box disabled).
    void enableForAcid(int acid);
    void enableHardness();
    int selectedPHMode() const;
    void setStatusLabel(QLabel* label, const std::string& text);

    // While code sets the controls, their own change and click handling does not run.
    bool settingControls_ = false;
    // A leave or apply already running: focus moves it causes are not a user leaving a box.
    bool inHandler_ = false;
    bool entriesPending_ = false;
    // The target box the engineer typed into and has not left yet.
    QLineEdit* typedBox_ = nullptr;
    // The store runs as the refresh of a recalculation, not as the engineer's apply.
    bool refreshing_ = false;
};

// Puts the window into the shell's hooks and registers it as a data window.
void InstallChemicalsWindow();
