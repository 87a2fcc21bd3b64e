/*
 * Turns a line edit's key presses into the character codes FilterNumericKey expects, and drops the
 * keys it refuses. InstallNumericKeyFilter attaches a NumericKeyFilter that the box owns; the
 * filter passes each KeyPress to NumericKeyRefused, and true swallows the key.
 */
#include "platform/qt/numeric_key_filter.h"

#include "platform/core/number_text.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <optional>

namespace {
class NumericKeyFilter final : public QObject {
  public:
    NumericKeyFilter(QObject* parent, bool allowMinus) : QObject(parent), allowMinus_(allowMinus) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events that are not key presses get the default handling.
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        return NumericKeyRefused(*static_cast<QKeyEvent*>(event), allowMinus_);
    }

  private:
    bool allowMinus_;
};
} // namespace

bool NumericKeyRefused(const QKeyEvent& key, bool allowMinus) {
    int16_t code = 0;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        code = 13;
    else if (key.key() == Qt::Key_Backspace)
        code = 8;
    else if (key.text().size() == 1 && key.text()[0].isPrint() &&
             !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        code = key.text()[0].unicode() < 0x80 ? static_cast<int16_t>(key.text()[0].unicode())
                                              : int16_t(-1);
    else
        return false;
    // allowMinus is passed as true or as no value at all, never as false; a 0 from
    // FilterNumericKey refuses the key.
    const std::optional<bool> minus = allowMinus ? std::optional<bool>(true) : std::nullopt;
    return code < 0 || FilterNumericKey(code, minus) == 0;
}

void InstallNumericKeyFilter(QLineEdit* box, bool allowMinus) {
    // The filter is parented to the box, so Qt deletes it along with the box.
    box->installEventFilter(new NumericKeyFilter(box, allowMinus));
}
