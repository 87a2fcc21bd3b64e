#include "reports/report_printer.h"

#include "core/design/design_state.h"
#include "core/report/report_lines.h"
#include "platform/qt/printer_service.h"
#include "shell/shell_hooks.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRectF>

#include <memory>

namespace {
// Fixed pitch, so that the 80 columns line up; metric-compatible with the Courier New the
// report was laid out for.
constexpr const char* ReportFontFamily = "Liberation Mono";
constexpr double ReportFontPoints = 11;
// The origin, in twips from the top-left corner of the printable area.
constexpr double OriginLeftTwips = 360;
constexpr double OriginTopTwips = 720;
constexpr double TwipsPerInch = 1440;

// One print job: the printer, its painter and the print position.
class ReportPrinter {
  public:
    // SetupPrinter: the font, the origin, the print position at the origin.
    bool start() {
        printer_ = NewPrintDocument("report");
        if (!printer_) return false;
        printer_->setDocName("HYX Tarnvel Report");
        if (!painter_.begin(printer_.get())) {
            ShowPrintFailure("report");
            printer_.reset();
            return false;
        }
        font_ = QFont(ReportFontFamily);
        font_.setStyleHint(QFont::Monospace);
        font_.setFixedPitch(true);
        font_.setPointSizeF(ReportFontPoints);
        ResetFont();
        const double dpi = printer_->resolution();
        origin_ = QPointF(twips(OriginLeftTwips, dpi), twips(OriginTopTwips, dpi));
        y_ = 0;
        return true;
    }

    // PrintLines: the lines with their styles; a page-break line starts a new page (once
    // something follows it, so a break at the end leaves no empty sheet). A printer error ends
    // the text; End reports it.
    void PrintLines(int count) {
        for (int i = 0; i < count && !failed_; ++i) {
            const ReportLine& line = ReportLines[i];
            if (line.PageBreak)
                pageBreakPending_ = true;
            else
                PrintLine(line);
        }
    }

    // The graph page: its header, then each chart drawn, one below the other.
    void PrintGraphs(const ReportContext& ctx) {
        const int start = ReportLineCount;
        AddPageHeader(ctx);
        for (int i = start; i < ReportLineCount && !failed_; ++i)
            PrintLine(ReportLines[i]);
        if (failed_) return;
        const double dpi = printer_->resolution();
        for (int k = 0; k < 3; ++k) {
            if (!GraphDrawn[k] || !Hooks().PaintChart) continue;
            const QRectF target(origin_.x() + twips(300, dpi),
                                origin_.y() + twips(2100 + 3450 * k, dpi), twips(6000, dpi),
                                twips(3250, dpi));
            painter_.save();
            Hooks().PaintChart(k, painter_, target);
            painter_.restore();
        }
    }

    // Ends the document: the job goes to the printer. False, after saying so, when the
    // printer failed on the way.
    bool End() {
        if (painter_.isActive() && !painter_.end()) failed_ = true;
        if (printer_ && printer_->printerState() == QPrinter::Error) failed_ = true;
        // A PDF file is written only now, whole: what stops it is a failure of the print too.
        std::string cause;
        if (printer_ && failed_) DiscardPrintDocument(*printer_);
        if (printer_ && !failed_) {
            cause = FinishPrintDocument(*printer_);
            failed_ = !cause.empty();
        }
        printer_.reset();
        if (failed_) ShowPrintFailure("report", cause);
        return !failed_;
    }

  private:
    static double twips(double t, double dpi) { return t * dpi / TwipsPerInch; }

    void SetFont(bool bold, bool italic, bool underline) {
        QFont f = font_;
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        painter_.setFont(f);
    }
    void ResetFont() { SetFont(false, false, false); }

    void NewPage() {
        if (!printer_->newPage()) failed_ = true;
        y_ = 0;
    }

    // Prints the full 80 characters (so an underline runs the whole width) and moves to the
    // next line; a line that would run off the page goes on the next one.
    void PrintLine(const ReportLine& line) {
        if (pageBreakPending_) {
            pageBreakPending_ = false;
            NewPage();
            if (failed_) return;
        }
        const bool styled = line.Bold || line.Italic || line.Underline;
        if (styled) SetFont(line.Bold, line.Italic, line.Underline);
        const QFontMetricsF metrics(painter_.font(), printer_.get());
        const double bottom =
            printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
        if (y_ > 0 && origin_.y() + y_ + metrics.height() > bottom) NewPage();
        painter_.drawText(QPointF(origin_.x(), origin_.y() + y_ + metrics.ascent()),
                          QString::fromStdString(line.Text));
        y_ += metrics.lineSpacing();
        if (styled) ResetFont();
    }

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QFont font_;
    QPointF origin_;
    double y_ = 0;
    bool failed_ = false;
    bool pageBreakPending_ = false;
};
} // namespace

bool PrintReport(int mode, bool dayTankOnly) {
    ClearLines();
    const ReportContext ctx = CurrentReportContext();
    if (dayTankOnly) {
        BuildDayTankPrint(ctx);
        ReportPrinter job;
        if (!job.start()) return false;
        if (ReportLineCount > 1) job.PrintLines(ReportLineCount);
        return job.End();
    }
    if (mode == 1) {
        BuildResultsText(ctx);
        return true;
    }
    if (mode != 0) return true;

    const bool graph0 = GraphDrawn[0];
    BuildPrintPages(ctx, graph0);
    ReportPrinter job;
    if (!job.start()) return false;
    if (ReportLineCount > 1) job.PrintLines(ReportLineCount);
    if (PrintIncludesGraphs(ctx, graph0)) job.PrintGraphs(ctx);
    return job.End();
}
