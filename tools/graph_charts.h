#pragma once
// The three charts of the graph window, kept for the whole run: the window shows them, its
// Print button prints one, the report paints them on its graph page and every drawing
// exports all three as SVG files. They live apart from the window so that closing it keeps
// what was drawn for the report.
#include <QPointF>
#include <QString>

#include <array>
#include <string>
#include <vector>

class QChart;
class QGraphicsScene;
class QPainter;
class QRectF;
struct QuickViewData;
struct DoseSweepResult;

namespace graph_charts {

constexpr int ChartCount = 3;
constexpr int LabelCount = 4; // labels 1..4

// The chart and the scene it is drawn in (created with its designed content on first use).
QChart* Chart(int k);
QGraphicsScene* Scene(int k);

// Chart labels, numbered 1 to 4 as the graphs use them: 1 the design lies outside the
// plotted range (chart 0: the program cannot judge the design), 2 identification line,
// 3 warning mark, 4 out-of-date notice.
void SetLabelShown(int k, int label, bool shown);
bool LabelShown(int k, int label);
void SetLabelText(int k, int label, const QString& text);
QString LabelText(int k, int label);
// Label 3 points at point `point` (from 1) of series 1.
void AttachWarningLabel(int k, int point);
int WarningLabelPoint(int k);

// The marker at an X value of charts 1 and 2.
void SetMarker(int k, bool shown, double x);
bool MarkerShown(int k);
double MarkerX(int k);

// Contents.
void ShowQuickView(const QuickViewData& q);
void ShowDoseSweep(int k, const DoseSweepResult& r);

// What the charts hold, for the window's tests and the printout.
std::vector<QPointF> SeriesPoints(int k, int group); // group 1 (chart 0: series 1 bars), 2
std::vector<double> QuickViewHeights(int series);    // chart 0, series 1 or 2, in percent
QString SeriesName(int k, int group, int series = 1);
QString AxisTitle(int k, const char* axis); // "X", "Y", "Y2"
double AxisMax(int k, const char* axis);

// Paints chart k into the target rectangle: the chart is laid out for the target's shape, so
// text keeps its proportions on the screen, paper and in the files.
bool PaintChart(int k, QPainter& painter, const QRectF& target);

// The export file of chart k: "Chart0.svg" .. "Chart2.svg" in the current directory.
std::string ExportFileName(int k);
// Writes all three; a chart that cannot be written is left as it was.
void ExportCharts();

// Back to the designed content (a fresh program; tests).
void ResetCharts();

} // namespace graph_charts
