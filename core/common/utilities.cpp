/*
 * Reads typed numbers and turns refused entries and numbered message codes into boxes shown
 * through the message service. ParseNumber and TakeEntry both read with ReadTypedNumber.
 * ParseNumber falls back to message 3 and zero, while TakeEntry refuses with a box naming the
 * problem and the value kept. MessageFor maps each known code to a request; an unknown code shows
 * a critical internal-error box and answers OK. A counter of refusal boxes lets callers tell
 * whether any entry was refused between two readings.
 */
#include "core/common/utilities.h"

#include "core/common/app_paths.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"

#include <cmath>
#include <optional>

std::array<std::string, 1> ErrorText;

void InitErrorText() {
    // PadFixed cuts the 54-character sentence to 36, leaving "An error has occurred.  Please view
    // ".
    ErrorText[0] = PadFixed("An error has occurred.  Please view the Errors window.", 36);
}

double ParseNumber(const std::string& text) {
    const std::optional<double> v = ReadTypedNumber(text);
    // Only a text that ReadTypedNumber cannot read shows message 3. The button pressed is ignored,
    // and the value becomes 0.
    if (!v) ShowMessage(3);
    return v.value_or(0.0);
}

std::optional<double> TakeEntry(const std::string& text, const std::string& kept, EntrySign sign,
                                double limit) {
    const std::optional<double> v = ReadTypedNumber(text);
    // A number beyond any quantity would overflow the calculation into results no project file
    // can hold; read as 0 instead, a box's own floor would put a value there nobody typed. A
    // pasted negative gets past the key filter, and the flows worked out from it are no plant.
    const bool negative = v && sign == EntrySign::NotNegative && *v < 0;
    // The refusal names one problem, checked in this order: no number, then below zero where sign
    // forbids it, then beyond limit. For example, "-1e20" in a NotNegative box gets the below-zero
    // text, not the too-large one.
    if (v && std::fabs(*v) <= limit && !negative) return v;
    ShowEntryRefused(!v         ? NonNumericProblem()
                     : negative ? NegativeProblem(text)
                                : TooLargeProblem(text),
                     BoxKeepsItsValue(kept));
    // nullopt tells the caller to show `kept` in the box again.
    return std::nullopt;
}

namespace {
const char* const InfoTitle = "HYX Dose System Information";

// Joins the problem and the outcome with two spaces into one OK box with the exclamation icon,
// under the information title.
MessageRequest EntryRefused(const std::string& problem, const std::string& outcome) {
    return MessageRequest{InfoTitle, problem + "  " + outcome, MsgButtons::OK,
                          MsgIcon::Exclamation};
}
} // namespace

std::string NonNumericProblem() {
    return "You have entered a non-numeric character in a numeric input field.";
}

std::string TooLargeProblem(const std::string& text) {
    return "The number " + text + " is too large for any input of this program.";
}

std::string NegativeProblem(const std::string& text) {
    return "The number " + text + " is below zero, which this input cannot be.";
}

std::string BoxKeepsItsValue(const std::string& kept) {
    return "The box keeps its value of " + kept + ".";
}

namespace {
// Only ShowEntryRefused changes this count, and only upward, so two readings that differ mean a
// refusal came in between.
uint64_t refusalsTold = 0;
} // namespace

void ShowEntryRefused(const std::string& problem, const std::string& outcome) {
    // The count rises before the box is shown.
    ++refusalsTold;
    Messages().show(EntryRefused(problem, outcome));
}

uint64_t EntryRefusalsTold() {
    return refusalsTold;
}

namespace {
// The box of a numbered message; none for a code the program does not know.
std::optional<MessageRequest> MessageFor(int16_t code) {
    const std::string info = InfoTitle;
    switch (code) {
    case 3:
        // Message 3 is the same refusal box that TakeEntry shows, with the zero-assumed outcome in
        // place of a kept value.
        return EntryRefused(NonNumericProblem(), ZeroAssumed);
    case 5:
        return MessageRequest{
            "Carbonate equilibrium information",
            "HYX Tarnvel calculates values for carbon dioxide (CO2) and carbonate (CO3) "
            "based on the data supplied for bicarbonate (HCO3) and pH.  You have entered "
            "HCO3 and pH values that may be inconsistent.  Check your input data and the "
            "calculated values for CO3 and CO2 carefully to verify that your entries are "
            "correct.",
            MsgButtons::OK, MsgIcon::Exclamation};
    case 11:
        return MessageRequest{
            info,
            "The charge balance error exceeds 5%.  Na+ or Cl- has been added to correct "
            "the charge balance.",
            MsgButtons::OK, MsgIcon::Information};
    case 12:
        return MessageRequest{info, "Missing or incorrect specification data.", MsgButtons::OK,
                              MsgIcon::Exclamation};
    case 20:
        // When ProjectFile is empty, the Yes/No/Cancel question offers to save to a new file;
        // otherwise it names the current file.
        return MessageRequest{"Save Changes",
                              ProjectFile.empty()
                                  ? "Current work not yet saved. Save Current Work to a New File?"
                                  : "Save Changes to " + ProjectFile,
                              MsgButtons::YesNoCancel, MsgIcon::None};
    default:
        break;
    }
    return std::nullopt;
}

// An unknown code shows the internal-error box and counts as OK.
int16_t InternalError() {
    // Returning OK lets a caller carry on as if the box had been acknowledged.
    ShowBox("Critical Error", "Internal Error - Contact HYX", MsgButtons::OK, MsgIcon::Critical);
    return static_cast<int16_t>(MsgResult::OK);
}
} // namespace

// The result is the MsgResult the service gave, cast to int16_t.
int16_t ShowMessage(int16_t code) {
    const std::optional<MessageRequest> request = MessageFor(code);
    if (!request) return InternalError();
    return static_cast<int16_t>(Messages().show(*request));
}

int16_t ShowMessageOncePerAction(int16_t code) {
    const std::optional<MessageRequest> request = MessageFor(code);
    if (!request) return InternalError();
    // The key "message " plus the code keeps each code's once-per-action record apart, so message
    // 11 and message 12 can both show within one action.
    return static_cast<int16_t>(ShowBoxOncePerAction("message " + std::to_string(code), *request));
}

// Both parameters are ignored, so every call shows the same box.
void ShowHelpTopic(int16_t /*command*/, int16_t /*context*/) {
    ShowBox("HYX Dose System Information",
            "Help is not available: no help file is installed with HYX Tarnvel.", MsgButtons::OK,
            MsgIcon::Information);
}
