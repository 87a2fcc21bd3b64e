#pragma once
// The report entry: builds the report buffer's pages in the order the chosen sections give
// and prints them on the current printer (fixed-pitch, 11 points, origin a quarter inch in
// and half an inch down), the graph page last; or builds the text the results window shows.
#include "reports/print_failure.h"
#include "reports/report_context.h"

// mode 0 prints the sections of PrintOptions, mode 1 builds the results window's text, any
// other mode only clears the buffer. With dayTankOnly (the dose calculator's print) the
// day-tank page alone is printed. Returns false when a print did not complete: every such
// print is reported, except a PDF file whose name the engineer did not give.
bool PrintReport(int mode, bool dayTankOnly = false);
