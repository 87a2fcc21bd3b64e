/*
 * Defines the shared design-calculation state declared in the header, every value starting zeroed,
 * false or default-constructed.
 */
#include "core/design/design_state.h"

WorkingFlows Flows;
WorkingFlowAnchors FlowAnchors;
IonArray FeedIons{};
IonArray PermIons{};
IonArray ConcIons{};
IonArray RecycleIons{};
IonArray AvgFeedIons{};
double AvgFeedTDS = 0;
bool MassBalanceWarn = false;
bool MassBalanceDerated = false;
ProgramFlags State;
int16_t LastFlowUnit = 0;
std::array<bool, 3> GraphDrawn{};
bool GraphsAllDrawn = false;
