#pragma once
// The printout header: the company name and the special program name of the report.
#include "platform/qt/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class dlgCustomize : public Form {
    Q_OBJECT
  public:
    dlgCustomize();

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtProgramName = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnRestore = nullptr;

    void btnOK_Click();
    void btnCancel_Click();
    void btnRestore_Click();

  protected:
    void formLoad() override;
    void formResize() override;
};
