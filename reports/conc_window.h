#pragma once
// The concentrate window: the concentrate's analysis in the feed window's two-grid layout, the
// saturation panel with the verdict of the last calculation, and the save of the analysis as a
// water-analysis file that can be loaded later as a feed.
#include "core/water/ions.h"
#include "platform/qt/form.h"

#include <array>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Grid;
struct ConcVerdict;
struct FeedTotalTexts;

extern bool ConcLoaded;
extern bool ConcActive;

class dlgConc : public Form {
    Q_OBJECT
  public:
    dlgConc();

    // Fills the grids, totals, pH, temperature and name from the concentrate stream (when the
    // feed is applied).
    void LoadFormData();
    // Shows a verdict already computed.
    void ShowVerdict(const ConcVerdict& v);

    void btnOk_Click();
    // The window itself given the focus (a click on its empty area): the analysis again.
    void Form_GotFocus();
    // The mouse over the window's own area: the pointer back to the arrow, should a long step
    // have left the wait cursor up.
    void Form_MouseMove();
    void btnSave_Click();

    QLabel* Label1 = nullptr;
    QLineEdit* editConc = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnOk = nullptr;
    QLabel* Label6 = nullptr; // cation background
    QLabel* Label5 = nullptr; // anion background
    std::array<Grid*, 2> gridIons{};
    std::array<QLabel*, IonCount> txtIonName{};
    // Rows: 0 cation total, 1 anion total, 2 CO2, 3 CO3.
    std::array<QLabel*, 4> txtTDS{};
    std::array<QLabel*, 4> txtIons{};
    std::array<QLabel*, 4> txtCACO3{};
    std::array<QLabel*, 3> lblText{}; // pH, temperature, TDS
    QLabel* txtTempUnits = nullptr;

    QGroupBox* frSaturation = nullptr;
    QLabel* lblLSI = nullptr;
    QLabel* lblSDSI = nullptr;
    std::array<QLabel*, 2> txtBaSO4Sat{};
    std::array<QLabel*, 2> txtCaF2Sat{};
    std::array<QLabel*, 2> txtCaSO4Sat{};
    std::array<QLabel*, 2> txtSiO2Sat{};
    std::array<QLabel*, 2> txtSrSO4Sat{};
    std::array<QLabel*, 2> txtLSI{};
    std::array<QLabel*, 2> txtSDSI{};
    std::array<QLabel*, 2> txtFeSat{};
    std::array<QLabel*, 2> txtAlSat{};
    QLabel* lblRecov = nullptr;
    QLabel* lblChemHYX = nullptr;
    QLabel* lblConcPPM = nullptr;
    QLabel* lblIonstr = nullptr;
    QLabel* lblWarnings = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void formLoad() override;
    void formActivate() override;
    void formResize() override;

  private:
    void InitGrid(int g);
    void RefreshTotals();
    void ShowCarbonateRows(const FeedTotalTexts& texts);
    void CommitCell(int g, int row);
    void ShowCellText(int g, int column, int row, const std::string& text);
    void ShowTemperatureUnit();

    IonArray ionCopy_{};
    std::string cellText_;
    int editColumn_ = 0;
    double totalsPointSize_ = 9; // the totals' designed size, before any fitting
};

// Puts the window into the shell's hooks and the data windows that New and Open close.
void InstallConcWindow();
