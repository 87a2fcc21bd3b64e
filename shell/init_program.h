#pragma once
// Program initialisation, run once by the main window's load step.
#include <string>

class Form;

// Sets up the files, the tables, the settings, the product database and the first project.
// Returns false when the program must end at once without writing settings (the database
// could not be used).
bool InitProgram(Form* mainWindow);

// Clears the results and the flags of the design after its record was reset (start-up, New).
void ClearDesignFlags();

// The database file in folder: "HYX.N.MDB" when that file exists, else "HYX.MDB".
std::string ChooseDbFile(const std::string& folder);
