#pragma once
// What the report pages take from the program beyond the design itself: the chosen sections,
// the program's identity, today's date, the disclaimer and the printout header's name, and the
// figures that windows of other libraries own.
#include "core/report/report_pages.h"

#include <QDate>

#include <functional>
#include <string>

// Where the report's figures come from that windows of other libraries own. An empty hook
// gives "not maximised".
struct ReportSources {
    // The recovery search left the design at its highest recovery.
    std::function<bool()> RecoveryMaximized;
    // Today, for the header's print date (the clock unless a test sets it).
    std::function<QDate()> Today;
};
ReportSources& ReportSourceHooks();

// The header's date in the medium date form, e.g. 13-Dec-26.
std::string MediumDate(const QDate& date);

ReportContext CurrentReportContext();
