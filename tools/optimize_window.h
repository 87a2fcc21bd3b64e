#pragma once
// The recovery-search window: the design's recovery, product and feed dose beside the highest
// recovery the search found without a warning. Activated after the main window's command, it
// runs the search at once.
#include "platform/qt/form.h"

#include <array>
#include <string>

class QLabel;
class QPushButton;

class dlgOptimize : public Form {
    Q_OBJECT
  public:
    dlgOptimize();

    void btnOptimize_Click();
    void btnOK_Click();
    void btnCancel_Click();

    QPushButton* btnOptimize = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr; // not visible
    QLabel* lblCurrRecovery = nullptr;
    QLabel* lblCurrChemHYX = nullptr;
    QLabel* lblCurrDose = nullptr;
    QLabel* lblMaxRecov = nullptr;
    QLabel* lblMaxChemHYX = nullptr;
    QLabel* lblMaxDose = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    std::array<QLabel*, 4> Label1{}; // background bands

  protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;

  private:
    void ShowDesign(QLabel* recovery, QLabel* product, QLabel* dose);
};

// The design's texts as the window shows them: the system recovery as a percentage, the
// selected product's trimmed name and the feed dose ("No data" for a design it cannot judge).
std::string OptimizeRecoveryText();
std::string OptimizeProductText();
std::string OptimizeDoseText();

// Puts the window into the main window's command and the report's "maximised" mark.
void InstallOptimizeWindow();
