#pragma once
// The report entry: builds the report buffer's pages in the order the chosen sections give
// and prints them on the current printer (fixed-pitch, 11 points, origin a quarter inch in
// and half an inch down), the graph page last; or builds the text the results window shows.
#include "chemistry/report_pages.h"

#include <QDate>

#include <functional>

// Where the report's figures come from that windows of other libraries own. Empty hooks give
// "not balanced" and "not maximised".
struct ReportSources {
    // The feed window's charge balancing: FeedBalanced, NaAdded and ClAdded.
    std::function<void(ReportContext&)> FeedBalance;
    // The recovery search left the design at its highest recovery.
    std::function<bool()> RecoveryMaximized;
    // Today, for the header's print date (the clock unless a test sets it).
    std::function<QDate()> Today;
};
ReportSources& ReportSourceHooks();

// What the report pages read from the settings, the program and the windows now.
ReportContext CurrentReportContext();
// The header's date: the medium date form, e.g. 13-Dec-26.
std::string MediumDate(const QDate& date);

// mode 0 prints the sections of PrintOptions, mode 1 builds the results window's text, any
// other mode only clears the buffer. With dayTankOnly (the dose calculator's print) the
// day-tank page alone is printed. Returns false when a print did not reach a printer (no
// printer to be had, or the output could not be started; the latter is reported).
bool PrintReport(int mode, bool dayTankOnly = false);
