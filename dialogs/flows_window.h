#pragma once
// The flows window: feed, permeate, concentrate and recycle flows, the system recovery and the
// nominal NaCl rejection, with the TDS estimate shown while the user types.
#include "core/design/flow_calc.h"
#include "core/water/ions.h"
#include "core/water/units.h"
#include "platform/qt/form.h"

#include <QString>

#include <array>
#include <optional>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinButton;

// The window is loaded / was requested by the menu (its Apply and OK follow the Parts' rules
// for them: OK clears both and keeps the window hidden).
extern bool FlowsLoaded;
extern bool FlowsActive;

class dlgFlows : public Form {
    Q_OBJECT
  public:
    dlgFlows();

    QLabel* lblFeedTDS[2] = {};
    QLabel* lblPermTDS[2] = {};
    QLabel* lblConcTDS[2] = {};
    QLineEdit* txtFeed = nullptr;
    QLineEdit* txtPerm = nullptr;
    QLineEdit* txtConc = nullptr;
    QLineEdit* txtRecycle = nullptr;
    QLineEdit* txtSysRecov = nullptr;
    SpinButton* SpinSysRecov = nullptr;
    QLineEdit* txtRecov = nullptr;   // hidden
    SpinButton* spinRecov = nullptr; // hidden
    QLabel* lblUnits = nullptr;
    QLabel* lblRejection = nullptr;
    QLineEdit* EditRejection = nullptr;
    SpinButton* SpinRejection = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnUnits = nullptr; // hidden
    QFrame* Frame2 = nullptr;        // hidden: membrane type, design flux
    QComboBox* cbMembraneType = nullptr;
    QLineEdit* editFlux = nullptr;
    QLabel* lblFluxUnits = nullptr;
    QFrame* frDefineMembrane = nullptr; // hidden: a user-defined membrane type
    QLineEdit* editMembType = nullptr;

    // The calculation layer.
    void SaveFormData();
    void CalcFlows(FlowField which);
    void InitializeForm();
    void UpdateForm();
    // Shows the project record's flows and recoveries, storing nothing.
    void ShowRecord();
    // Apply and OK.
    void btnApply_Click();
    void btnOK_Click();

    // Handlers of the window's own controls.
    void btnUnits_Click();
    void cbMembraneType_Click();
    void SpinSysRecov_SpinDown();
    void SpinSysRecov_SpinUp();
    void spinRecov_SpinDown();
    void spinRecov_SpinUp();
    void SpinRejection_SpinDown();
    void SpinRejection_SpinUp();

    // The mean of the sodium and chloride rejections the rejection box scales from.
    double BaseNominalRejection = 0;

    // The hidden design-flux box brought to the flux unit in force.
    void ConvertFluxBox();

    // The boxes hold an entry the engineer typed or stepped that no store has taken yet.
    bool entriesPending() const { return entriesPending_; }
    // The box typed into and not left, taken as leaving it takes it.
    EntryTaken takeTypedEntry() override;

  protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formQueryUnload(UnloadMode mode, bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void EstimateProductAndReject();
    void EnableApply();
    void WriteFlowBoxes();
    void RejectionChanged();
    void RejectionLostFocus();
    double TakeRejection();
    // Leaving a box; false when its entry was refused (told, the values before it put back).
    bool BoxLostFocus(QLineEdit* box);
    // The working value behind a flow, recovery or rejection box, and the text the box shows
    // for it.
    double WorkingValue(const QLineEdit* box) const;
    std::string WorkingText(const QLineEdit* box) const;
    // The value such a box holds: the working value behind its own text, else the entry as
    // typed. An entry that is no number or beyond any quantity is refused with a message, and
    // the working values and boxes are those from before the entry again: nullopt.
    std::optional<double> BoxValue(QLineEdit* box);
    // True when the box's entry is refused (as BoxValue).
    bool RefuseEntry(QLineEdit* box);
    bool ZeroRecoveryRefused(QLineEdit* box);
    bool StoreAndRecalc();
    // The six flow and recovery boxes as values (BoxValue of each).
    WorkingFlows ReadFlowBoxes();
    bool IsEntryBox(const QLineEdit* box) const;
    // One spin step of a recovery box; false when its entry was refused and nothing stepped.
    bool StepRecovery(QLineEdit* box, bool up, FlowField which);
    void StepRejection(bool up);
    void WriteFlux(double internal);
    double ReadFlux() const;

    // An entry begins when a box gets the focus, or at its first key after a store or a
    // refusal: the working values then are what a refused entry puts back, since the flow and
    // rejection boxes write them as they are typed.
    void BeginEntry();
    void RestoreEntryStart();
    // The text a box showed when the entry began: what the refusal says the box keeps.
    std::string KeptText(const QLineEdit* box) const;

    // What the design-flux box was last written with (flux in m3/m2/s).
    ShownValue shownFlux_;
    bool entriesPending_ = false;
    // The box the engineer typed into and has not left yet.
    QLineEdit* typedBox_ = nullptr;
    struct EntryStart {
        WorkingFlows Flows;
        std::array<double, IonCount> Rejections{};
        double BaseNominalRejection = 0;
        bool Pending = false;
    };
    std::optional<EntryStart> entryStart_;
};

// Puts the flows window into the shell: the menu command, the feed window's hook, the data-form
// registry and the calculation's views.
void InstallFlowsWindow();
