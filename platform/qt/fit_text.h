#pragma once
// Numbers in places of fixed width that the window is laid out for.
#include "platform/core/number_text.h"

#include <QFontMetricsF>
#include <QLabel>

#include <string_view>

// A label keeps its size and its font shrinks, in half points, until the whole text fits with
// a little room on each side, so that neighbouring values never run together.
inline void FitTextToWidth(QLabel* label, double baseSize, double room = 4) {
    QFont f = label->font();
    f.setPointSizeF(baseSize);
    const double minimum = 5;
    while (f.pointSizeF() > minimum &&
           QFontMetricsF(f).horizontalAdvance(label->text()) + room > label->width())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
}

// The text of a number for a cell `room` pixels wide in `font`: the shared fitted form with the
// most characters that fits (the pattern's own text when it does).
inline QString FitNumberToPixels(double value, std::string_view pattern, const QFont& font,
                                 double room) {
    const QFontMetricsF metrics(font);
    QString text;
    for (size_t n = FormatPattern(value, pattern).size(); n > 0; --n) {
        text = QString::fromStdString(FitPattern(value, pattern, n));
        if (metrics.horizontalAdvance(text) <= room) break;
    }
    return text;
}
