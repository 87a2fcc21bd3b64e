#pragma once
// The program's numbered messages, help, and the reading of typed numbers that tells the
// engineer when a text is no number. The number texts themselves are in
// platform/core/number_text.h.
#include "platform/core/number_text.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// Start-up error texts, 36 characters each; InitErrorText fills entry 0.
extern std::array<std::string, 1> ErrorText;
void InitErrorText();

// Value of a typed number: blank (or beginning with a blank) and a lone decimal separator read
// as 0; text up to the first "%" is divided by 100; anything else that is not a number shows
// message 3 and reads as 0.
double ParseNumber(const std::string& text);

// No entry of the program comes near this magnitude in any unit (a flow of 1e15 ml/min is a
// thousand times the largest plant).
constexpr double MaxEntryMagnitude = 1e15;
// Whether a box takes a number below zero (a flow or percent cannot be one).
enum class EntrySign { Any, NotNegative };
// The value of a box's entry as ParseNumber reads it (a blank box reads as 0), when it is a
// number within `limit` (and not below zero where `sign` says so). Anything else is refused in
// one box that says the box keeps `kept`, the text of its value in force, and gives nullopt: the
// caller shows that text again.
std::optional<double> TakeEntry(const std::string& text, const std::string& kept,
                                EntrySign sign = EntrySign::Any, double limit = MaxEntryMagnitude);
// The limit of a box whose own range rule takes every number: only a text that is no number is
// refused.
constexpr double AnyNumber = std::numeric_limits<double>::infinity();

// The box for an entry the program does not take as typed: what is wrong with the text and
// what the program did instead, in one sentence each, titled and marked as message 3.
void ShowEntryRefused(const std::string& problem, const std::string& outcome);
// How many such boxes the program has shown: a command that applies entries on the engineer's
// behalf sees by it whether one of them was refused.
uint64_t EntryRefusalsTold();
// The problems: a text that is no number (message 3's own words), a number beyond
// MaxEntryMagnitude, and a number below zero in a box that takes none.
std::string NonNumericProblem();
std::string TooLargeProblem(const std::string& text);
std::string NegativeProblem(const std::string& text);
// What the program did: message 3's zero, or the value it kept.
constexpr const char* ZeroAssumed = "An input value of zero will be assumed.";
std::string BoxKeepsItsValue(const std::string& kept);

// Shows message code and returns the button pressed (1 OK, 2 Cancel, 6 Yes, 7 No).
int16_t ShowMessage(int16_t code);
// The same message for a check that several windows repeat within one user action: shown
// the first time in the action, answered OK without a box after that.
int16_t ShowMessageOncePerAction(int16_t code);
// No help file ships with the program: tells the user so.
void ShowHelpTopic(int16_t command, int16_t context);
