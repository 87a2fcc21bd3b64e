#include "shell/program.h"

#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "platform/core/message_service.h"
#include "platform/qt/form.h"
#include "shell/main_window.h"
#include "shell/shell_hooks.h"

#include <QCoreApplication>

#include <optional>

bool AboutMode = false;
int16_t MainWindowState = 0;
std::array<std::string, 6> Disclaimer;
int16_t DisclaimerLines = 5;
std::string DisclaimerText;

namespace {
std::string programFolder;
bool ended = false;
std::function<void(int)> endHandler;
} // namespace

ShellHooks& Hooks() {
    static ShellHooks hooks;
    return hooks;
}

namespace {
bool Asks(const std::function<bool()>& hook) {
    return hook && hook();
}
bool EntriesPending() {
    const ShellHooks& h = Hooks();
    return Asks(h.FeedEdited) || Asks(h.FlowsPending) || Asks(h.ChemicalsPending);
}

// The user action in which an apply run on the engineer's behalf left the design not applied.
std::optional<uint64_t> refusedInAction;

// Every window takes the box typed into and not left as leaving it takes it, before anything is
// applied: the one way in which a command meets such an entry. A refused entry stops the command.
// On the way out of the project an entry replaced with a message stops it too, so that nothing is
// saved or dropped that the engineer has not seen; the window holding it is brought to the front.
bool TakeTypedEntries(bool leaving) {
    for (Form* form : forms::All()) {
        const Form::EntryTaken taken = form->takeTypedEntry();
        if (taken == Form::EntryTaken::Taken) continue;
        if (taken == Form::EntryTaken::Replaced && !leaving) continue;
        refusedInAction = CurrentUserAction();
        if (leaving && form->isVisible()) form->showForm();
        return false;
    }
    return true;
}

// True when every pending entry was taken and applied without a refusal.
bool ApplyOnBehalf() {
    if (refusedInAction == CurrentUserAction()) return false;
    const uint64_t told = EntryRefusalsTold();
    if (!TakeTypedEntries(false)) return false;
    const ShellHooks& h = Hooks();
    const bool chemicalsOnly = State.FeedApplied && !Asks(h.FeedEdited) && !Asks(h.FlowsPending);
    // The feed's Apply ends with the flows window's, whose recalculation stores the
    // product-selection window's choices: one Apply takes every pending entry.
    if (!State.FeedApplied || Asks(h.FeedEdited))
        RunHook(h.ApplyFeed);
    else if (Asks(h.FlowsPending))
        RunHook(h.ApplyFlows);
    else if (Asks(h.ChemicalsPending))
        RunHook(h.ApplyChemicals);
    // The feed's or flows' recalculation leaves a product-selection target out of range waiting
    // untold; the window's own Apply tells it.
    if (!chemicalsOnly && !Asks(h.FeedEdited) && !Asks(h.FlowsPending) && Asks(h.ChemicalsPending))
        RunHook(h.ApplyChemicals);
    const bool whole = !EntriesPending() && EntryRefusalsTold() == told;
    if (!whole || !State.FeedApplied)
        refusedInAction = CurrentUserAction();
    else
        refusedInAction.reset();
    return whole;
}
} // namespace

bool ApplyPendingEntries() {
    if (!EntriesPending()) return true;
    return ApplyOnBehalf();
}

bool TakeEntriesBeforeLeaving() {
    if (!EntriesPending()) return true;
    return TakeTypedEntries(true);
}

bool EntriesWaiting() {
    return EntriesPending();
}

bool ApplyDesign() {
    if (!State.FeedApplied || EntriesPending()) return ApplyOnBehalf();
    return true;
}

std::string VersionLabel() {
    return std::string(ProgramTitle) + " v. " + std::to_string(VersionMajor) + "." +
           std::to_string(VersionMinor) + "." + std::to_string(VersionRevision);
}

void InitDisclaimer() {
    DisclaimerLines = 5;
    Disclaimer = {
        "",
        "   Information contained in this program and the recommendations it pro-",
        "   are based on the results of HYX experience, application and testing.",
        "   The information is believed to be accurate but are provided without ",
        "   acceptance of liability for reliance thereon. As with all chemicals",
        "   use carefully and dispose of containers in accordance with all laws.",
    };
}

std::string BuildDisclaimerText() {
    const std::string crlf2 = "\r\n\r\n";
    return std::string(
               "The information, test data and results shown in this program are based on ") +
           "Orvenne, Inc. " +
           "(HYX) experience and test work. They are believed to be accurate but " +
           "the results that the buyer and/or user " +
           "may actually obtain may be substantively different under actual field conditions. " +
           "Because field conditions are not under our control, buyers and/or " +
           "users should always carry out their own tests to determine the suitability " +
           "of the product for their intended applications. Read and follow all label " +
           "and MSDS directions and precautions before using the product." + crlf2 +
           "HYX offers no warranty, either expressed or implied, including warranties for " +
           "mechantability or fitness for a particular purpose. " + crlf2 +
           "Under no circumstances shall HYX be liable for incidental, consequential " +
           "or other damages for claims arising out of the use or handling of the product or "
           "this program." +
           crlf2 + "The sole remedy of the buyer and the sole liability of HYX " +
           "for any claims shall be limited to no more than the actual purchase price paid for "
           "the products.";
}

std::string ProgramFolder() {
    if (!programFolder.empty()) return programFolder;
    return QCoreApplication::applicationDirPath().toStdString();
}

void SetProgramFolder(const std::string& folder) {
    programFolder = folder;
}

void CenterForm(Form& form) {
    form.centerOnScreen();
}

void ExitProgram() {
    // The main window's unload step writes the settings, closes the work windows and ends.
    if (wndMain* main = forms::Find<wndMain>())
        main->unloadForm(UnloadMode::Code);
    else
        EndProgram(0);
}

void EndProgram(int exitCode) {
    ended = true;
    forms::DestroyAll();
    if (endHandler)
        endHandler(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

bool ProgramEnded() {
    return ended;
}

void SetEndHandler(std::function<void(int)> handler) {
    endHandler = std::move(handler);
}

void ResetProgramEnded() {
    ended = false;
}
