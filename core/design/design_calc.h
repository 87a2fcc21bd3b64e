#pragma once
// The treatment chain: raw feed to softened feed (softening, greensand), softened feed to
// treated feed (acid under one of four pH-control modes), then the RO mass balance.
#include <string>

// The concentrate LSI the program aims at when it selects the feed pH itself.
extern double DefaultConcLSI;

// The lowest feed pH the acid control steps down to.
constexpr double LowestFeedPH = 2.0;

// How the acid control ended.
struct AcidControlOutcome {
    int Mode = 0;              // pH-control mode in force (0..3); 0 also without acid
    int Steps = 0;             // 0.1 pH steps taken
    bool TargetReached = true; // false: the steps reached the lowest feed pH first
    bool Judged = true;        // false: no mass balance to judge the concentrate by
    double Target = 0;         // the concentrate pH or LSI aimed at (modes 0, 2, 3)
    double StopFeedPH = 0;     // the feed pH the acid took the feed to (modes 0, 2, 3)
};
// The outcome of the last treatment chain: the design the windows and the report show.
extern AcidControlOutcome LastAcidControl;

// The acid could not bring the concentrate to its target (judged on a mass balance).
bool AcidTargetMissed(const AcidControlOutcome& o);
// What the engineer is told then: the message, and the line the product window adds to its
// status; the report prints AcidStopCaption and AcidStopSentence with the feed pH.
std::string AcidTargetMissedMessage(const AcidControlOutcome& o);
std::string AcidTargetMissedStatus(const AcidControlOutcome& o);
constexpr const char* AcidStopCaption = "Target NOT reached:";
constexpr const char* AcidStopSentence = "The acid stops at a feed pH of: ";

// Softened feed to treated feed by the chosen acid and pH-control mode. Modes 0, 2 and 3 step
// the feed pH down by 0.1 from the softened feed's (pH0 - k/10) and rerun the mass balance
// after each step until the concentrate meets its target; they stop at LowestFeedPH with the
// last step kept and TargetReached false. When the mass balance cannot run (flows not usable)
// they dose no acid and report TargetReached false.
AcidControlOutcome CalcAcidDose();

// The design has a feedwater: the applied analysis holds ions. Without one nothing is calculated
// and no product dose is recommended.
bool DesignHasFeed();

// The whole chain. It runs on every call: its result depends only on the raw feed, the working
// flows and the project record, never on whether the project was saved.
AcidControlOutcome CalcStreams();
