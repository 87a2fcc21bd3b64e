#pragma once
// What the report pages take from the program beyond the design itself: the chosen sections,
// the program's identity, today's date, the disclaimer and the printout header's name.
#include "chemistry/report_pages.h"

ReportContext CurrentReportContext();
