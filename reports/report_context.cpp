#include "reports/report_context.h"

#include "core/design/feed_analysis.h"
#include "shell/program.h"
#include "shell/settings.h"

#include <QLocale>

ReportSources& ReportSourceHooks() {
    static ReportSources sources;
    return sources;
}

std::string MediumDate(const QDate& date) {
    return QLocale().toString(date, "dd-MMM-yy").toStdString();
}

ReportContext CurrentReportContext() {
    ReportContext ctx;
    ctx.PrintOptions = PrintOptions;
    ctx.ProgramTitle = ProgramTitle;
    ctx.VersionMajor = VersionMajor;
    ctx.VersionMinor = VersionMinor;
    ctx.VersionRevision = VersionRevision;
    const ReportSources& sources = ReportSourceHooks();
    ctx.PrintDate = MediumDate(sources.Today ? sources.Today() : QDate::currentDate());
    for (int i = 1; i <= DisclaimerLines && i < static_cast<int>(Disclaimer.size()); ++i)
        ctx.Disclaimer.push_back(Disclaimer[i]);
    ctx.ProgramName = ProgramName;
    // The feed window's last charge balancing, as the calculation records it.
    ctx.FeedBalanced = FeedBalanced;
    ctx.NaAdded = NaAdded;
    ctx.ClAdded = ClAdded;
    ctx.RecoveryMaximized = sources.RecoveryMaximized && sources.RecoveryMaximized();
    return ctx;
}
