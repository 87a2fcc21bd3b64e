#pragma once
// The one entry through which the input windows, File > New and the recovery search bring the
// whole design up to date.
#include "core/design/design_views.h"

#include <array>

// Runs the treatment chain and the mass balance, re-applies the product selection,
// re-evaluates the concentrate and refreshes the windows that show results; also finishes a
// project load and converts the feed and flow boxes after a unit change.
void RecalcAll(RecalcCaller caller);

// Brings the feed window's temperature box and the flows window's flow boxes, where loaded, to
// the current temperature and flow units: what RecalcAll does for the units window, without the
// recalculation. The boxes are read back as input, so they must never show another unit.
void ConvertShownUnits();
