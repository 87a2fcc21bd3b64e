#pragma once
// Small conversions every window makes: texts between the program's UTF-8 strings and Qt's,
// and placing a control by twips.
#include "platform/qt/form.h"

#include <QString>
#include <QWidget>

#include <string>

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string S(const QString& text) {
    return text.toStdString();
}

inline void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                   TwipsToPixels(height));
}
