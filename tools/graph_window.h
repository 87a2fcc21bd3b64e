#pragma once
// The graph window: the saturation quick view and the product dose against recovery and
// against feed pH on three tabs, the settings of the recovery sweep and the printing of the
// current chart. Every activation recalculates the design and draws all three graphs.
#include "platform/qt/form.h"

#include <array>
#include <cstdint>

class GraphSweepWindows;
class QGraphicsView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SpinButton;

extern bool GraphLoaded;
extern bool GraphActive;

class dlgGraph : public Form {
    Q_OBJECT
  public:
    dlgGraph();

    QTabWidget* SSTab1 = nullptr;
    std::array<QGraphicsView*, 3> Chart2D1{};
    std::array<QRadioButton*, 3> OptGraphType{};
    QPushButton* btnSettings = nullptr;
    QGroupBox* frRecovery = nullptr;
    std::array<QLabel*, 3> lblRecovery{};
    std::array<QLineEdit*, 3> editRecovery{};
    std::array<SpinButton*, 3> spinRecovery{};
    QPushButton* btnSettingsOK = nullptr;
    QPushButton* btnSettingsDefaults = nullptr;
    QPushButton* btnGraph = nullptr;
    QGroupBox* frPrint = nullptr;
    std::array<QRadioButton*, 3> OptPrinter{};
    QPushButton* btnPrint = nullptr;
    QPushButton* btnOK = nullptr;

    // Draws graph 0, 1 or 2 and exports all three charts.
    void DisplayGraph(int16_t graphType);

    void SSTab1_Click();
    void SSTab1_HideSettings();
    void btnSettings_Click();
    void editRecovery_LostFocus(int index);
    // Box `index` into its setting, held within the range its caption states.
    void TakeRecoverySetting(int index);
    // A settings box holding no number keeps its setting: refused with a message, and the box
    // shows the setting again. True when refused.
    bool RefuseSetting(int index);
    void spinRecovery_SpinDown(int index);
    void spinRecovery_SpinUp(int index);
    void btnSettingsOK_Click();
    void btnSettingsDefaults_Click();
    void btnGraph_Click();
    void OptPrinter_Click(int index);
    void btnPrint_Click();
    void btnOK_Click();

    // The dots per inch of a printer option (0, 1, 2 -> 300, 600, 1200).
    static int PrinterDpi(int16_t resolution);
    // Prints chart k on the printer: one inch from the top left, 6 by 5.1 inches, laid out in
    // device units of d dots per inch.
    static bool PrintChart(int k, QPrinter& printer, int d);

    // Where the sweeps set their values (the flows and product-selection windows unless a
    // test puts its own); null restores those.
    static void SetSweepWindows(GraphSweepWindows* windows);

  protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formQueryUnload(UnloadMode mode, bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void resizeToDesign();
    void setBatch(int k, bool on);
    void commonEnding(int k, bool chemApplied);
};

// Puts the graph window into the main window's hooks and the data windows that a project
// load closes.
void InstallGraphWindow();
