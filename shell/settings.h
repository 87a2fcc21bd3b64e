#pragma once
// The settings file "HYXTarnvel.ini" in the program folder: the main window's placement, the
// unit selections, the report sections, the graph printer resolution, the printout header
// and the database password. Read once at start-up, written when the main window closes.
#include <array>
#include <cstdint>
#include <string>

class Form;

// Report sections to print: 0 all, 1 results summary and warnings, 2 graphs, 3 dosing.
extern std::array<bool, 4> PrintOptions;
// Graph printer resolution: 0, 1, 2 for 300, 600, 1200 dots per inch.
extern int16_t PrinterResolution;
// The printout header (company name 50 characters, program name 15, blank-filled).
extern bool CustomizedState;
extern std::string UserInfo;
extern std::string ProgramName;

constexpr const char* DefaultUserInfo = "HYX Incorporated";
constexpr const char* DefaultProgramName = "HYXTarnvel";
constexpr size_t UserInfoLength = 50;
constexpr size_t ProgramNameLength = 15;

// The text cut or blank-filled to a number of characters (not bytes).
std::string PadCharacters(const std::string& text, size_t count);

// Reads IniFile. Values out of their range keep their defaults; the main window (when given)
// takes the saved state and geometry, kept on the screen; a saved minimised state opens normal.
void ReadSettings(Form* mainWindow);
// Writes IniFile; keys it does not write (the password) stay as they are. False, with a message,
// when the file could not be written, or when it is there but could not be read (it is kept).
// The main window's placement is kept as the corner of its frame and the size inside the frame;
// while the window still has the placement the program gave it, the file keeps the one it holds.
bool WriteSettings(const Form* mainWindow);
// The main window's placement as it is now is the program's own (fitted to a small screen), not
// the engineer's: WriteSettings does not save it.
void NoteProgramPlacement(const Form& mainWindow);
