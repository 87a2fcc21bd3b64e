#pragma once
// A spin button: two small arrow buttons that emit up and down (held down, they repeat).
#include <QWidget>

class QToolButton;

class SpinButton : public QWidget {
    Q_OBJECT
  public:
    explicit SpinButton(QWidget* parent = nullptr);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  signals:
    void spinUp();
    void spinDown();

  private:
    QToolButton* up_;
    QToolButton* down_;
};
