#pragma once
// What a window test does to real widgets: lets queued work run, reads boxes and captions,
// and sends the keys and focus changes a user would.
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <string>

// Runs queued events and deletes closed windows; a few rounds, since one round's work can
// queue more.
inline void Flush() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline std::string Text(const QLineEdit* box) {
    return box->text().toStdString();
}
inline std::string Text(const QLabel* label) {
    return label->text().toStdString();
}

// The user leaves the box (tabs to the next one).
inline void Leave(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

inline void Key(QLineEdit* box, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &press);
}

// One character typed, as a key press that carries only its text.
inline void Type(QLineEdit* box, QChar c) {
    Key(box, 0, QString(c));
}
