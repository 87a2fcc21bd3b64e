#pragma once
// The hidden companion of the main window: the clock timer. (The common file dialog is the
// program's file-dialog service.) Never shown.
#include "platform/qt/form.h"

class QTimer;

class wndControls : public Form {
    Q_OBJECT
  public:
    wndControls();
    QTimer* Timer = nullptr; // 10 s, runs the clock

  protected:
    void formLoad() override;
};
