#pragma once
// The print dialog: which report sections to print and on which printer. Shown modally by
// File > Print and by the results window; OK prints through the report entry.
#include "platform/qt/form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dlgPrint : public Form {
    Q_OBJECT
  public:
    dlgPrint();

    void chkPrintOption_Click(int index);
    void btnOk_Click();
    void btnCancel_Click();
    void btnSetup_Click();
    void btnPreview_Click();
    void rbPrinter_Click();
    void rbClipboard_Click();
    void rbFile_Click();

    // Section k cannot be chosen now (its data are missing).
    bool sectionUnavailable(int k) const { return unavailable_[k]; }

    QGroupBox* frOptions = nullptr;
    std::array<QCheckBox*, 4> chkPrintOption{};
    QGroupBox* frDestination = nullptr;
    QRadioButton* rbPrinter = nullptr;
    QComboBox* cbPrinters = nullptr;
    QPushButton* btnSetup = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    // Part of the window but hidden: printing always goes to the printer.
    QRadioButton* rbClipboard = nullptr;
    QRadioButton* rbFile = nullptr;
    QLineEdit* editFileName = nullptr;
    QPushButton* btnPreview = nullptr;

  protected:
    void formLoad() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The printer and the sections chosen become the current ones.
    void ReadPrintOptions();

    std::array<bool, 4> unavailable_{};
};

// Puts the dialog into the shell's hooks.
void InstallPrintDialog();
