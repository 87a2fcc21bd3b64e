#pragma once
// The keys of a dialog: Enter is its OK button and Esc its Cancel button.
#include <QAbstractButton>
#include <QKeyEvent>

// For a dialog's keyPressEvent. Keys reach a dialog only when the control with the focus leaves
// them: a focused button takes Enter itself (its auto-default), an open list takes Enter and
// Esc. True when the key was one of the two and its button clicked.
inline bool PressDialogButton(const QKeyEvent& key, QAbstractButton* ok, QAbstractButton* cancel) {
    if (key.modifiers() & ~Qt::KeypadModifier) return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ok->click();
        return true;
    case Qt::Key_Escape:
        cancel->click();
        return true;
    default:
        return false;
    }
}
