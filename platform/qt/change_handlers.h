#pragma once
// A control's change handler runs on every change of its value, also when code writes it,
// as the program's windows expect. Connect handlers through these, never to the user-only
// signals (textEdited, clicked).
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <utility>

template <class F> void OnChange(QLineEdit* box, F&& handler) {
    QObject::connect(box, &QLineEdit::textChanged, box, std::forward<F>(handler));
}
template <class F> void OnChange(QPlainTextEdit* box, F&& handler) {
    QObject::connect(box, &QPlainTextEdit::textChanged, box, std::forward<F>(handler));
}
// Check boxes and option buttons: runs on every change of the checked state.
template <class F> void OnChange(QAbstractButton* button, F&& handler) {
    QObject::connect(button, &QAbstractButton::toggled, button, std::forward<F>(handler));
}
template <class F> void OnChange(QComboBox* box, F&& handler) {
    QObject::connect(box, &QComboBox::currentIndexChanged, box, std::forward<F>(handler));
}
