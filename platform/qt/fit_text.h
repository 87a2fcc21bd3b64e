#pragma once
// A number in a label of fixed width: the label keeps its size (the window is laid out for
// it) and its font shrinks, in half points, until the whole text fits with a little room on
// each side, so that neighbouring values never run together.
#include <QFontMetricsF>
#include <QLabel>

inline void FitTextToWidth(QLabel* label, double baseSize, double room = 4) {
    QFont f = label->font();
    f.setPointSizeF(baseSize);
    const double minimum = 5;
    while (f.pointSizeF() > minimum &&
           QFontMetricsF(f).horizontalAdvance(label->text()) + room > label->width())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
}
