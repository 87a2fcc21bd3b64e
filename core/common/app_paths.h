#pragma once
// Program identity and the files it works with.
#include <string>

extern std::string ProgramVersion; // e.g. "3.4.0"
extern std::string AppPath;        // the program folder, without a trailing separator
extern std::string HelpFile;
extern std::string IniFile;
extern std::string DbFile;
extern std::string ProjectFile;    // current project file, "" when none
extern std::string WaterFile;      // last water-analysis file
