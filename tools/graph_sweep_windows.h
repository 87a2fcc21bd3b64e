#pragma once
// The input windows as the graph sweeps drive them: the flows window's system recovery and
// Apply, the product-selection window's pH-control and acid options, feed-pH box and Apply.
#include "core/design/graph_calc.h"

GraphSweepWindows& ProgramSweepWindows();
