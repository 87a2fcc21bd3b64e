#pragma once
// Water-analysis files (*.h2o): one stream's name, temperature, pH, SS, SDI, water type and
// ion concentrations in the profile layout, sections STREAM and IONS.
#include "core/water/streams.h"

#include <string>

// Fills stream (0..8) from the file. False, changing nothing, for a stream outside 0..8 or a
// file that is missing or cannot be read. Missing keys read as their defaults; a value that is
// not a finite number reads as 0. A file holding no key of a water analysis at all, one without
// its [STREAM] section, or a value WaterValuesRefusal names, is refused too, with the
// reason in refusal when given. The name is
// read through StoredAnalysisName.
bool ReadStreamFile(int stream, const std::string& path, std::string* refusal = nullptr);

// Writes stream (0..8) into the file, replacing its keys and keeping anything else in it.
// False, leaving the file as it was, for a stream outside 0..8, an existing file that cannot be
// read, a value that cannot be stored (a name with a line break, a NaN) or a failed write. A
// value the reader would refuse is not written either, with the reason in refusal when given.
bool WriteStreamFile(int stream, const std::string& path, std::string* refusal = nullptr);

// The values of a stream that no water has, named, as "its Chloride of 1,620,000 mg/l is ...";
// "" when the reader takes them all. The ions entered are held to MaxIonConcentration; CO3 and
// CO2 are worked out from HCO3, pH and temperature and may go beyond it for an analysis whose
// HCO3 and pH disagree, so they are held only to what any stored number may be. The pH keeps
// to its scale, the temperature to WaterTemperatureInRange (stated in TemperatureUnit).
std::string WaterValuesRefusal(const StreamInfo& s);

// An analysis name as the files keep it and read it back: a line break or NUL (a pasted name
// keeps its CR LF) becomes a blank. The windows store the names they take through it.
std::string StoredAnalysisName(std::string name);

// Tells the engineer why a water-analysis file was not read or written: the refusal when there
// is one, else the plain failure text.
void ShowWaterFileFailure(const std::string& title, const std::string& refusal, const char* plain);
