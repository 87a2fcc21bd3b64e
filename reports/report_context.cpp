#include "reports/report_context.h"

#include "shell/program.h"
#include "shell/settings.h"

#include <QDate>
#include <QLocale>

ReportContext CurrentReportContext() {
    ReportContext ctx;
    ctx.PrintOptions = PrintOptions;
    ctx.ProgramTitle = ProgramTitle;
    ctx.VersionMajor = VersionMajor;
    ctx.VersionMinor = VersionMinor;
    ctx.VersionRevision = VersionRevision;
    // The medium date form: 13-Dec-26.
    ctx.PrintDate = QLocale().toString(QDate::currentDate(), "dd-MMM-yy").toStdString();
    for (int i = 1; i <= DisclaimerLines && i < static_cast<int>(Disclaimer.size()); ++i)
        ctx.Disclaimer.push_back(Disclaimer[i]);
    ctx.ProgramName = ProgramName;
    return ctx;
}
