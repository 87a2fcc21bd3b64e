#pragma once
// The products for which spec sheets and safety data sheets exist; a double-click tells the
// user to ask the maker for the document.
#include "platform/qt/form.h"

class QLabel;
class QListWidget;
class QPushButton;

class frmSpecs : public Form {
    Q_OBJECT
  public:
    frmSpecs();

    QLabel* Label1 = nullptr;
    QListWidget* lstChem = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstMSDS = nullptr;
    QPushButton* btnOK = nullptr;

    void lstChem_DblClick();
    void lstMSDS_DblClick();
    void btnOK_Click();

  protected:
    void formLoad() override;
};
