#pragma once
// Water-analysis files (*.h2o): one stream's name, temperature, pH, SS, SDI, water type and
// ion concentrations in the profile layout, sections STREAM and IONS.
#include <string>

// Fills stream (0..8) from the file. False, changing nothing, for a stream outside 0..8 or a
// file that is missing or cannot be read. Missing keys read as their defaults; a value that is
// not a finite number reads as 0. A value no water can have (an ion beyond
// MaxIonConcentration or negative, a pH off 0..14, a temperature at or below absolute zero or
// above 1000 deg C) refuses the file too, with the reason in refusal when given. Characters
// the writer refuses in the name (CR, LF, NUL) read as blanks.
bool ReadStreamFile(int stream, const std::string& path, std::string* refusal = nullptr);

// Writes stream (0..8) into the file, replacing its keys and keeping anything else in it.
// False, leaving the file as it was, for a stream outside 0..8, an existing file that cannot be
// read, a value that cannot be stored (a name with a line break, a NaN) or a failed write.
bool WriteStreamFile(int stream, const std::string& path);
