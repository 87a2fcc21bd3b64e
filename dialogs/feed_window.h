#pragma once
// The feed-water window: the analysis in two grids (cations, anions) in mg/l, meq/l and ppm as
// CaCO3, pH, temperature, TDS, name and seawater box, its totals, charge-balance indicator and
// saturation panel, water-analysis files, and the Apply that makes it the design's feed.
#include "core/water/ions.h"
#include "platform/qt/form.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class Grid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

extern bool FeedLoaded;
extern bool FeedActive;

class dlgFeed : public Form {
    Q_OBJECT
  public:
    dlgFeed();

    // Controls.
    std::array<Grid*, 2> gridIons{};
    std::array<QLabel*, IonCount> txtIonName{};
    std::array<QLabel*, 4> txtTDS{};      // mg/l: cation total, anion total, CO2, CO3
    std::array<QLabel*, 4> txtIons{};     // meq/l
    std::array<QLabel*, 4> txtCACO3{};    // ppm as CaCO3
    std::array<QLineEdit*, 3> editText{}; // pH, temperature, TDS
    QLabel* txtTempUnits = nullptr;
    QLineEdit* txtStreamName = nullptr;
    QPushButton* btnBalance = nullptr;
    QCheckBox* chkSeawater = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnApply = nullptr;  // never shown
    QPushButton* btnCancel = nullptr; // never shown
    QLabel* lblIonicStr = nullptr;
    QLabel* Label6 = nullptr; // cation half's background
    QLabel* Label5 = nullptr; // anion half's background
    QGroupBox* frSaturation = nullptr;
    QLabel *txtBaSO4Sat = nullptr, *txtCaF2Sat = nullptr, *txtCaSO4Sat = nullptr,
           *txtSiO2Sat = nullptr, *txtSrSO4Sat = nullptr, *txtFeSat = nullptr, *txtPO4Sat = nullptr;
    QLabel *lblRBaSO4 = nullptr, *lblRCaF2 = nullptr, *lblRCaSO4 = nullptr, *lblRSiO2 = nullptr,
           *lblRSrSO4 = nullptr, *lblRIron = nullptr, *lblRPO4 = nullptr;
    QLabel *txtLSI = nullptr, *txtSDSI = nullptr;

    // The working analysis (mg/l by ion) and the edit state of the grids.
    IonArray IonValues{};
    int EditColumn = 0;
    std::string CellText;
    bool EditPending = false;
    int EditRow = 0;
    int EditGrid = 0;
    std::string SavedCellText;
    bool BoxClicked = false;
    bool TdsBoxChanged = false;

    // Public operations.
    void LoadFormData();
    void SaveData();
    void btnApply_Click();
    // Apply for a window that may never have been shown: it first shows the applied feed, as
    // activation does, so Apply never stores an empty window over the design's feed.
    void ApplyFromOutside();

    // Grid and totals operations.
    void InitGrid(int grid);
    std::string GetCellText(int grid, int column, int row);
    void ShowCellText(int grid, int column, int row, const std::string& text);
    void CommitCell(int grid, int row);
    void UpdateCarbonate();
    void RefreshTotals();
    void ScaleToTDS();
    void EnableApply();
    void BalanceCharges();
    void ShowFeedSaturation();

    // Event handlers.
    void btnOk_Click();
    void btnBalance_Click();
    void btnCancel_Click();
    void btnLoad_Click();
    void btnSave_Click();
    void chkSeawater_Click();
    void gridIons_KeyPress(int index, int keyAscii);
    void gridIons_KeyDown(int index, int keyCode, int shift);
    void CommitGridEditA(int index);
    void CommitGridEditB(int index);
    void editText_Change(int index);
    void editText_GotFocus(int index);
    void editText_KeyPress(int index, int& keyAscii);
    void editText_LostFocus(int index);
    void editText_MouseDown(int index);

  protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    void formQueryUnload(UnloadMode mode, bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    // Takes the cell being typed into; false when its text is no number (told, cell kept).
    bool endPendingEdit();
    void cancelPendingEdit();
    void restoreEditedCell();
    void checkAndStore();
    void markApplied();
    void showAppliedFeed();
    int16_t boxUnit() const;
    std::optional<double> exactTemperature() const;
    double boxTemperature() const;
    double boxPH() const;
    double carbonatePH() const;
    double carbonateTemperature() const;
    void refreshCarbonate();
    void focusBack(QLineEdit* box);
    bool holdBoxInRange(int index);
    bool formDataLoaded_ = false;
    // The window shows the small balanced water of an empty analysis that nobody entered.
    bool placeholderShown_ = false;
    // The window holds an analysis the engineer changed since it showed or stored the applied
    // one: the windows that need the applied feed apply it first.
    bool analysisEdited_ = false;
    // A value was typed for the ion the last balancing added: storing the analysis ends the
    // balancing's claim, and showing the applied feed again keeps it.
    bool balancingTypedOver_ = false;
    // The design's flags and analysis file as the window last showed or applied the feed: the
    // close box puts them back over what the changes since wrote.
    bool designApplied_ = false;
    bool designSeawater_ = false;
    std::string designWaterFile_;
    // The balancing the applied feed holds: a balancing made since and dropped claims nothing.
    double designNaAdded_ = 0;
    double designClAdded_ = 0;
    bool designBalanced_ = false;
    void rememberDesignFlags();
    void putBackBalanceClaim();
    // What the shown analysis's carbonate split was made from (the ions besides CO3 and CO2, pH
    // and temperature): splitting the same water again would move CO3 and CO2 a little.
    struct CarbonateInputs {
        IonArray Ions{};
        double PH = 0;
        double T = 0;
        bool operator==(const CarbonateInputs&) const = default;
    };
    CarbonateInputs carbonateInputs() const;
    std::optional<CarbonateInputs> carbonateFrom_;
    // What the carbonate rows show was worked out from.
    CarbonateInputs carbonateShown_;

  public:
    bool analysisEdited() const { return analysisEdited_; }
    // The cell being typed into and the TDS, pH and temperature boxes taken as leaving them
    // takes them (the box shows the value it keeps).
    EntryTaken takeTypedEntry() override;
};

// Puts the feed window into the shell's hooks and the data windows UnloadDataForms closes.
void InstallFeedWindow();
