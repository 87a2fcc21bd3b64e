/*
 * Defines the program identity and file path strings declared in the header; each starts empty.
 */
#include "core/common/app_paths.h"

std::string ProgramVersion;
std::string AppPath;
std::string HelpFile;
std::string IniFile;
std::string DbFile;
std::string ProjectFile;
std::string WaterFile;
