#pragma once
// The start window: the program's title and version, "Continue" and the terms. Shown again
// later by the About command as the About view.
#include "platform/qt/form.h"

class QLabel;
class QPushButton;

class wndSplash : public Form {
    Q_OBJECT
  public:
    wndSplash();

    QLabel* Image2 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCheminfo = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* btnRead = nullptr;

    void Command1_Click();
    void btnRead_Click();

  protected:
    void formLoad() override;
    void formActivate() override;
    void formQueryUnload(UnloadMode mode, bool& cancel) override;
};

// The terms dialog, shown modal from the start window.
class QPlainTextEdit;
class dlgDisclaimer : public Form {
    Q_OBJECT
  public:
    dlgDisclaimer();

    QPlainTextEdit* lblDisclaimer = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnNo = nullptr;

    void btnOK_Click();
    void btnNo_Click();

  protected:
    void formLoad() override;
};
