/*
 * Start-up for the program. InitProgram fixes the file paths and reads the units and settings. It
 * then loads the product database, which alone can end the start, and builds the product list and
 * the tables. Last it resets the first project, clears the design flags and sets up a new project.
 * ClearDesignFlags is also used after a record reset, such as New.
 */
#include "shell/init_program.h"

#include "core/common/app_paths.h"
#include "core/water/chemicals.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/water/ions.h"
#include "core/files/new_project.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/units.h"
#include "core/common/utilities.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/shell_hooks.h"

#include <filesystem>

std::string ChooseDbFile(const std::string& folder) {
    const std::string preferred = folder + "/HYX.N.MDB";
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the path cannot be checked.
    if (std::filesystem::is_regular_file(preferred, ec)) return preferred;
    // This fallback is returned without checking that it exists.
    return folder + "/HYX.MDB";
}

bool InitProgram(Form* mainWindow) {
    ProgramVersion = std::to_string(VersionMajor) + "." + std::to_string(VersionMinor);
    AppPath = ProgramFolder();
    HelpFile = AppPath + "/HYX Tarnvel.hlp";
    IniFile = AppPath + "/HYXTarnvel.ini";
    DbFile = ChooseDbFile(AppPath);

    InitUnits();
    ReadSettings(mainWindow);

    // Only EndWithoutSettings stops the start. Every other load outcome goes on.
    if (LoadProductDatabase(DbFile, DbPassword, BuiltInDbPassword()) ==
        DbLoadOutcome::EndWithoutSettings)
        return false;
    BuildProductWorkList();

    InitIons();
    InitMembrane();
    InitChemicals();
    RunHook(Hooks().SetGraphDefaults);
    InitErrorText();

    ResetProjectData(Projects[0]);
    ClearDesignFlags();

    NewProjectData();
    RunHook(Hooks().NewProjectSetup);

    InitDisclaimer();
    return true;
}

void ClearDesignFlags() {
    ProductOK = false;
    State.FeedApplied = false;
    DisablePrintMenu();
    State.FlowsDefined = false;
    State.ChemApplied = false;
    State.GraphSweepActive = false;
    State.DayTankValid = false;
    // All three per-graph drawn marks are cleared together with the all-drawn flag.
    GraphDrawn = {false, false, false};
    GraphsAllDrawn = false;
    // FeedBalanced, NaAdded and ClAdded belong to windows of other libraries.
    RunHook(Hooks().ResetWindowFlags);
}
