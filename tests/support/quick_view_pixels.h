#pragma once
// The quick view's bars as drawn: pixels of either bar series' colour in a rendered image.
#include "tools/graph_charts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QColor>
#include <QImage>

#include <cstdlib>
#include <vector>

namespace quick_view_pixels {

inline std::vector<QColor> BarColours() {
    std::vector<QColor> colours;
    for (QAbstractSeries* s : graph_charts::Chart(0)->series())
        if (auto* bars = qobject_cast<QBarSeries*>(s))
            for (QBarSet* set : bars->barSets())
                colours.push_back(set->color());
    return colours;
}

// Pixels of row y, from x0 up to x1, within a small distance of one of the colours.
inline int BarPixelsInRow(const QImage& rgb, int y, int x0, int x1,
                          const std::vector<QColor>& colours) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        const QColor p = rgb.pixelColor(x, y);
        for (const QColor& c : colours)
            n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
                     std::abs(p.blue() - c.blue()) <
                 24;
    }
    return n;
}

} // namespace quick_view_pixels
