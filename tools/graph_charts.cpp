#include "tools/graph_charts.h"

#include "core/design/graph_calc.h"
#include "platform/core/whole_file.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace graph_charts {
namespace {

const QString Family = QStringLiteral("Arial");

struct ChartParts {
    QGraphicsScene* scene = nullptr;
    QChart* chart = nullptr;
    // Chart 0: bars of the two series on the species axis, the line at 100 %.
    QBarSeries* bars = nullptr;
    QBarSet* withSet = nullptr;
    QBarSet* withoutSet = nullptr;
    QLineSeries* maxLine = nullptr;
    QBarCategoryAxis* species = nullptr;
    // Charts 1 and 2: the product series and the acid series.
    QLineSeries* series1 = nullptr;
    QLineSeries* acid = nullptr;
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;
    QValueAxis* y2 = nullptr;
    QString yTitle;    // chart 0's Y-axis title as set (shown in lines that fit the plot)
    QString notJudged; // chart 0: why the program cannot judge the design (label 1, in lines)
    std::array<QGraphicsSimpleTextItem*, LabelCount> labels{};
    std::array<bool, LabelCount> shown{};
    int warningPoint = 1;
    QGraphicsLineItem* marker = nullptr;
    bool markerShown = false;
    double markerX = 0;
};

std::array<std::unique_ptr<ChartParts>, ChartCount>& Book() {
    static std::array<std::unique_ptr<ChartParts>, ChartCount> book;
    return book;
}

void DeleteBook() {
    for (auto& parts : Book()) {
        if (parts) delete parts->scene; // the scene owns the chart, the chart its series
        parts.reset();
    }
}

QFont TextFont(int points, bool bold = false) {
    QFont f(Family, points);
    f.setBold(bold);
    return f;
}

QValueAxis* NewValueAxis(const QString& title, double max) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(TextFont(8, true));
    axis->setLabelsFont(TextFont(8));
    axis->setRange(0, max);
    return axis;
}

// Room at the bottom for the identification line.
constexpr double IdLineRoom = 22;

// The legend's rows: one entry each, so that a long product name is shown whole.
double LegendRowHeight(const ChartParts& c) {
    return QFontMetricsF(c.chart->legend()->font()).height() + 14;
}
// The legend's height, with half a row to spare: the legend starts a new column when its
// entries do not fit the height, which would put a long name beside another.
double LegendHeight(const ChartParts& c) {
    return (static_cast<double>(c.chart->legend()->markers().size()) + 0.5) * LegendRowHeight(c);
}

// Words in lines, each no wider than `room` (a word wider than that stands alone).
QStringList WordLines(const QString& text, const QFont& font, double room) {
    const QFontMetricsF metrics(font);
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// A vertical axis title longer than the plot is high is cut by the chart to its first words
// ("Percent Saturation in ..."), losing the recovery the bars belong to. So the title is broken
// into lines that each fit the plot's height: at " at " first, then between words.
QString TitleLines(const QString& title, const QFont& font, double room) {
    QStringList lines;
    for (const QString& phrase : title.split(" at "))
        lines << WordLines(lines.isEmpty() ? phrase : "at " + phrase, font, room);
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return lines.join("<br>");
}

void FitYTitle(ChartParts& c) {
    if (c.yTitle.isEmpty()) return;
    // The room the chart gives a vertical title, less the margins of its text.
    const double room = c.chart->plotArea().height() - 12;
    const QString shown = TitleLines(c.yTitle, c.y->titleFont(), room);
    if (shown != c.y->titleText()) c.y->setTitleText(shown);
}

// Lays the labels, the legend and the marker out over the plot area as it is now.
void Place(ChartParts& c) {
    FitYTitle(c);
    const QRectF plot = c.chart->plotArea();
    const QSizeF size = c.chart->size();
    const double legendHeight = LegendHeight(c);
    c.chart->legend()->setGeometry(QRectF(8, size.height() - IdLineRoom - legendHeight,
                                          std::max(0.0, size.width() - 16), legendHeight));
    c.chart->legend()->update();
    auto place = [&](int label, QPointF at) {
        QGraphicsSimpleTextItem* item = c.labels[label - 1];
        item->setPos(at);
        item->setVisible(c.shown[label - 1] && !item->text().isEmpty());
    };
    QGraphicsSimpleTextItem* l1 = c.labels[0];
    if (!c.notJudged.isEmpty()) {
        const QString lines = WordLines(c.notJudged, l1->font(), plot.width() - 16).join('\n');
        if (lines != l1->text()) l1->setText(lines);
    }
    place(1, QPointF(plot.center().x() - l1->boundingRect().width() / 2, plot.top() + 4));
    place(2, QPointF(8, size.height() - c.labels[1]->boundingRect().height() - 4));
    QPointF mark = plot.center();
    if (c.series1 && c.warningPoint >= 1 && c.warningPoint <= c.series1->count())
        mark = c.chart->mapToPosition(c.series1->at(c.warningPoint - 1), c.series1);
    // Above its point, kept inside the plot area.
    const QRectF l3 = c.labels[2]->boundingRect();
    const double x3 = std::clamp(mark.x() - l3.width() / 2, plot.left(),
                                 std::max(plot.left(), plot.right() - l3.width()));
    place(3, QPointF(x3, std::max(plot.top(), mark.y() - l3.height() - 6)));
    QGraphicsSimpleTextItem* l4 = c.labels[3];
    place(4, plot.center() - QPointF(l4->boundingRect().width() / 2, l4->boundingRect().height()));
    if (c.marker) {
        const bool inside = c.x && c.markerX >= c.x->min() && c.markerX <= c.x->max();
        if (c.series1 && inside) {
            const QPointF top = c.chart->mapToPosition(QPointF(c.markerX, c.y->max()), c.series1);
            const QPointF bottom =
                c.chart->mapToPosition(QPointF(c.markerX, c.y->min()), c.series1);
            c.marker->setLine(QLineF(top, bottom));
        }
        c.marker->setVisible(c.markerShown && inside);
    }
}

void Relayout(ChartParts& c) {
    if (QGraphicsLayout* layout = c.chart->layout()) layout->activate();
    Place(c);
}

std::unique_ptr<ChartParts> Build(int k) {
    auto c = std::make_unique<ChartParts>();
    c->scene = new QGraphicsScene;
    c->scene->setBackgroundBrush(Qt::white);
    c->chart = new QChart;
    c->scene->addItem(c->chart);
    QChart* chart = c->chart;
    chart->setTitleFont(TextFont(11, true));
    chart->legend()->setFont(TextFont(8));
    // Laid out by Place under the plot, one entry a row: a legend in one line cuts long names.
    chart->legend()->detachFromChart();
    chart->legend()->setAlignment(Qt::AlignLeft);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->resize(600, 450);

    if (k == 0) {
        chart->setTitle("HYXTARNVEL32 - QUICK VIEW");
        c->withSet = new QBarSet("With HYX PRODUCT ADDED");
        c->withoutSet = new QBarSet("WITHOUT ANY HYX PRODUCTS");
        for (int b = 0; b < ::QuickViewBars; ++b) {
            c->withSet->append(0);
            c->withoutSet->append(0);
        }
        c->bars = new QBarSeries;
        c->bars->append(c->withSet);
        c->bars->append(c->withoutSet);
        chart->addSeries(c->bars);
        c->maxLine = new QLineSeries;
        c->maxLine->setName("Maximum Allowable with HYX Products");
        for (int b = 0; b < ::QuickViewBars; ++b)
            c->maxLine->append(b, 100);
        c->maxLine->setPen(QPen(Qt::red, 2, Qt::DashLine));
        chart->addSeries(c->maxLine);
        c->species = new QBarCategoryAxis;
        for (const char* name : QuickViewBarNames)
            c->species->append(name);
        c->species->setTitleText("Scaling Species");
        c->species->setTitleFont(TextFont(9, true));
        c->species->setLabelsFont(TextFont(8));
        chart->addAxis(c->species, Qt::AlignBottom);
        c->y = NewValueAxis("Percent of Saturation in Concentrate", 100);
        c->y2 = NewValueAxis(QString(), 100);
        chart->addAxis(c->y, Qt::AlignLeft);
        chart->addAxis(c->y2, Qt::AlignRight);
        c->bars->attachAxis(c->species);
        c->bars->attachAxis(c->y);
        c->maxLine->attachAxis(c->species);
        c->maxLine->attachAxis(c->y2);
    } else {
        chart->setTitle(k == 1 ? "HYXTARNVEL32 - FEED DOSE vs RECOVERY"
                               : "HYXTARNVEL32 - DOSE vs FEED pH");
        c->series1 = new QLineSeries;
        c->series1->setName("HYX PRODUCT");
        c->series1->setPointsVisible(true);
        c->series1->setPen(QPen(QColor(0, 0, 160), 2));
        c->acid = new QLineSeries;
        c->acid->setName("ACID TYPE");
        chart->addSeries(c->series1);
        chart->addSeries(c->acid);
        c->x = NewValueAxis(k == 1 ? "PERCENT OVERALL RECOVERY" : "FEEDWATER pH", 1);
        if (k == 1)
            c->x->setRange(40, 90);
        else
            c->x->setRange(4, 8);
        c->y = NewValueAxis("HYX PRODUCT - FEED PPM", 10);
        c->y2 = NewValueAxis("ACID - FEED PPM", 10);
        chart->addAxis(c->x, Qt::AlignBottom);
        chart->addAxis(c->y, Qt::AlignLeft);
        chart->addAxis(c->y2, Qt::AlignRight);
        c->series1->attachAxis(c->x);
        c->series1->attachAxis(c->y);
        c->acid->attachAxis(c->x);
        c->acid->attachAxis(c->y2);
        c->marker = new QGraphicsLineItem(chart);
        c->marker->setPen(QPen(QColor(0, 128, 0), 2, Qt::DashDotLine));
        c->marker->setVisible(false);
        c->marker->setZValue(5); // above the plot's grid and frame
    }

    const char* designed[ChartCount][LabelCount] = {
        {"", "  ID:", "", "Out of date: the design has changed since this graph was drawn."},
        {"Selected Recovery outside plotted area.", "ID: ", "Approx Max Recovery ",
         "Out of date: the design has changed since this graph was drawn."},
        {"", "ID:", "EXCEEDS MAX SATURATION ",
         "Out of date: the design has changed since this graph was drawn."},
    };
    for (int l = 0; l < LabelCount; ++l) {
        auto* item = new QGraphicsSimpleTextItem(designed[k][l], chart);
        // Chart 0's label 1 says the design cannot be judged: as plain to see as a warning.
        const bool notJudged = k == 0 && l == 0;
        item->setFont(TextFont(l == 3 || notJudged ? 10 : 9, l == 3 || l == 2 || notJudged));
        if (l == 3 || l == 2 || notJudged) item->setBrush(QColor(200, 0, 0));
        item->setZValue(10);
        c->labels[l] = item;
        c->shown[l] = l == 1; // the identification line shows from the start
    }
    // Room under the plot for the legend's rows and the identification line.
    chart->setMargins(QMargins(8, 4, 8, static_cast<int>(IdLineRoom + LegendHeight(*c))));
    ChartParts* raw = c.get();
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [raw] { Place(*raw); });
    Relayout(*c);
    return c;
}

ChartParts& Parts(int k) {
    auto& book = Book();
    if (!book[0]) {
        static bool registered = false;
        if (!registered) {
            qAddPostRoutine(DeleteBook);
            registered = true;
        }
        for (int i = 0; i < ChartCount; ++i)
            book[i] = Build(i);
    }
    return *book[std::clamp(k, 0, ChartCount - 1)];
}

bool Valid(int k) {
    return k >= 0 && k < ChartCount;
}

QValueAxis* Axis(ChartParts& c, const char* name) {
    if (std::strcmp(name, "Y") == 0) return c.y;
    if (std::strcmp(name, "Y2") == 0) return c.y2;
    return c.x;
}

// A range that shows every point and the design point with a little room. The sweeps end
// just short of the design value (the last X of 40..90 % is 89.9955), so an axis fitted to
// the points alone would leave the design's marker outside.
void FitAxes(ChartParts& c, const std::vector<double>& xs, const std::vector<double>& ys,
             std::optional<double> design) {
    if (xs.empty()) return;
    auto [xmin, xmax] = std::minmax_element(xs.begin(), xs.end());
    double lo = *xmin, hi = *xmax;
    if (design) {
        lo = std::min(lo, *design);
        hi = std::max(hi, *design);
    }
    if (hi - lo < 1e-9) {
        lo -= 0.5;
        hi += 0.5;
    }
    // The marker off the plot's frame, where the frame would hide it.
    const double room = (hi - lo) * 0.02;
    if (design && *design >= hi) hi += room;
    if (design && *design <= lo) lo -= room;
    c.x->setRange(lo, hi);
    double top = ys.empty() ? 1 : *std::max_element(ys.begin(), ys.end());
    c.y->setRange(0, std::max(top * 1.15, 1.0));
    c.y->applyNiceNumbers();
}

} // namespace

QChart* Chart(int k) {
    return Valid(k) ? Parts(k).chart : nullptr;
}
QGraphicsScene* Scene(int k) {
    return Valid(k) ? Parts(k).scene : nullptr;
}

void SetLabelShown(int k, int label, bool shown) {
    if (!Valid(k) || label < 1 || label > LabelCount) return;
    ChartParts& c = Parts(k);
    c.shown[label - 1] = shown;
    Place(c);
}
bool LabelShown(int k, int label) {
    return Valid(k) && label >= 1 && label <= LabelCount && Parts(k).shown[label - 1];
}
void SetLabelText(int k, int label, const QString& text) {
    if (!Valid(k) || label < 1 || label > LabelCount) return;
    ChartParts& c = Parts(k);
    c.labels[label - 1]->setText(text);
    Place(c);
}
QString LabelText(int k, int label) {
    if (!Valid(k) || label < 1 || label > LabelCount) return QString();
    return Parts(k).labels[label - 1]->text();
}
void AttachWarningLabel(int k, int point) {
    if (!Valid(k)) return;
    Parts(k).warningPoint = point;
    Place(Parts(k));
}
int WarningLabelPoint(int k) {
    return Valid(k) ? Parts(k).warningPoint : 0;
}

void SetMarker(int k, bool shown, double x) {
    if (!Valid(k)) return;
    ChartParts& c = Parts(k);
    c.markerShown = shown;
    c.markerX = x;
    Place(c);
}
bool MarkerShown(int k) {
    return Valid(k) && Parts(k).markerShown;
}
double MarkerX(int k) {
    return Valid(k) ? Parts(k).markerX : 0;
}

void ShowQuickView(const QuickViewData& q) {
    ChartParts& c = Parts(0);
    for (int b = 0; b < ::QuickViewBars; ++b) {
        c.withSet->replace(b, q.With[b]);
        c.withoutSet->replace(b, q.Without[b]);
    }
    // Round ticks from 0, the top at the first tick that reaches the highest bar: a top between
    // ticks would leave that bar above the last value labelled, running into the plot's edge.
    // The bars stop at 200 %, a tick, and so does the axis.
    const double tick = q.AxisMax <= 100 ? 20 : 25;
    const double top = std::ceil(q.AxisMax / tick) * tick;
    for (QValueAxis* axis : {c.y, c.y2}) {
        axis->setRange(0, top);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(tick);
        axis->setLabelFormat("%.0f");
    }
    c.yTitle = QString::fromStdString(q.AxisTitle);
    FitYTitle(c);
    c.withSet->setLabel(QString::fromStdString(q.SeriesLabel));
    c.notJudged = QString::fromStdString(q.NotJudged);
    c.labels[0]->setText(c.notJudged);
    c.shown[0] = !c.notJudged.isEmpty();
    Relayout(c);
}

void ShowDoseSweep(int k, const DoseSweepResult& r) {
    if (k != 1 && k != 2) return;
    ChartParts& c = Parts(k);
    QList<QPointF> points;
    for (size_t i = 0; i < r.X.size() && i < r.Y.size(); ++i)
        points.append(QPointF(r.X[i], r.Y[i]));
    c.series1->replace(points);
    c.series1->setName(QString::fromStdString(r.SeriesLabel));
    if (k == 2) c.acid->setName(QString::fromStdString(r.AcidSeriesLabel));
    FitAxes(c, r.X, r.Y, r.MarkerShown ? std::optional<double>(r.MarkerX) : std::nullopt);
    c.shown[0] = r.OutsideLabelShown;
    c.shown[2] = r.WarningLabelShown;
    c.warningPoint = r.WarningLabelPoint;
    c.markerShown = r.MarkerShown;
    c.markerX = r.MarkerX;
    Relayout(c);
}

std::vector<QPointF> SeriesPoints(int k, int group) {
    std::vector<QPointF> out;
    if (!Valid(k)) return out;
    ChartParts& c = Parts(k);
    QXYSeries* s = k == 0 ? (group == 2 ? c.maxLine : nullptr) : (group == 2 ? c.acid : c.series1);
    if (s)
        for (const QPointF& p : s->points())
            out.push_back(p);
    return out;
}

std::vector<double> QuickViewHeights(int series) {
    ChartParts& c = Parts(0);
    QBarSet* set = series == 2 ? c.withoutSet : c.withSet;
    std::vector<double> out;
    for (int b = 0; b < set->count(); ++b)
        out.push_back(set->at(b));
    return out;
}

QString SeriesName(int k, int group, int series) {
    if (!Valid(k)) return QString();
    ChartParts& c = Parts(k);
    if (k == 0) {
        if (group == 2) return c.maxLine->name();
        return series == 2 ? c.withoutSet->label() : c.withSet->label();
    }
    return group == 2 ? c.acid->name() : c.series1->name();
}

QString AxisTitle(int k, const char* axis) {
    if (!Valid(k)) return QString();
    ChartParts& c = Parts(k);
    if (k == 0 && std::strcmp(axis, "X") == 0) return c.species->titleText();
    if (k == 0 && std::strcmp(axis, "Y") == 0 && !c.yTitle.isEmpty()) return c.yTitle;
    return Axis(c, axis)->titleText();
}

double AxisMax(int k, const char* axis) {
    if (!Valid(k)) return 0;
    ChartParts& c = Parts(k);
    if (k == 0 && std::strcmp(axis, "X") == 0) return ::QuickViewBars - 1;
    return Axis(c, axis)->max();
}

bool PaintChart(int k, QPainter& painter, const QRectF& target) {
    if (!Valid(k) || target.width() <= 0 || target.height() <= 0) return false;
    ChartParts& c = Parts(k);
    const QSizeF shown = c.chart->size();
    const double width = std::max(shown.width(), 800.0);
    const QSizeF layoutSize(width, width * target.height() / target.width());
    c.chart->resize(layoutSize);
    Relayout(c);
    c.scene->render(&painter, target, QRectF(c.chart->pos(), layoutSize), Qt::IgnoreAspectRatio);
    c.chart->resize(shown);
    Relayout(c);
    return true;
}

std::string ExportFileName(int k) {
    return "Chart" + std::to_string(k) + ".svg";
}

void ExportCharts() {
    for (int k = 0; k < ChartCount; ++k) {
        const QSizeF size = Parts(k).chart->size();
        const QSize pixels(std::max(600, qRound(size.width())),
                           std::max(400, qRound(size.height())));
        QBuffer svgBytes;
        svgBytes.open(QIODevice::WriteOnly);
        {
            QSvgGenerator svg;
            svg.setOutputDevice(&svgBytes);
            svg.setSize(pixels);
            svg.setViewBox(QRect(QPoint(0, 0), pixels));
            svg.setTitle(Parts(k).chart->title());
            QPainter painter;
            if (!painter.begin(&svg)) continue;
            PaintChart(k, painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
            painter.end();
        }
        // Written whole or not at all: a file that cannot be written keeps its old content.
        const QByteArray& bytes = svgBytes.data();
        ReplaceFileContents(ExportFileName(k), std::string_view(bytes.constData(), bytes.size()));
    }
}

void ResetCharts() {
    DeleteBook();
}

} // namespace graph_charts
