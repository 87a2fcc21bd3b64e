/*
 * Reads and writes one stream's water analysis as a profile file, with a STREAM section for its
 * properties and an IONS section keyed by ion name. Reading sets every value through the stream
 * setters, using a default for each missing key. Writing updates the loaded file in memory and
 * saves it in one step at the end.
 */
#include "chemistry/water_file.h"

#include "chemistry/fixed_text.h"
#include "chemistry/ions.h"
#include "chemistry/streams.h"
#include "chemistry/utilities.h"
#include "platform/core/profile_file.h"

#include <cmath>
#include <filesystem>

namespace {
bool validStream(int s) {
    return s >= 0 && s < StreamCount;
}

// A NaN or infinite value fails the set instead of being written as text.
bool setNumber(ProfileFile& file, const char* section, const std::string& key, double value) {
    return std::isfinite(value) && file.set(section, key, GeneralNumber(value));
}
} // namespace

bool ReadStreamFile(int stream, const std::string& path) {
    // An out-of-range stream or a file that fails to load returns false before any stream value
    // changes.
    if (!validStream(stream)) return false;
    ProfileFile file;
    if (!file.load(path)) return false;

    SetStreamName(stream, ReadIniString(file, "STREAM", "Name", ""));
    SetStreamTemp(stream, ReadIniDouble(file, "STREAM", "Temperature", 20.0));
    SetStreamPH(stream, ReadIniDouble(file, "STREAM", "pH", 7.0));
    SetStreamSDI(stream, ReadIniDouble(file, "STREAM", "SDI", 0.0));
    SetStreamWaterType(stream, ReadIniInteger(file, "STREAM", "WaterType", 1));
    // Every ion is set, so an ion missing from the file becomes 0.
    for (int ion = 0; ion < IonCount; ++ion)
        SetStreamIon(stream, ion, ReadIniDouble(file, "IONS", GetIonName(ion), 0.0));
    return true;
}

bool WriteStreamFile(int stream, const std::string& path) {
    if (!validStream(stream)) return false;
    // All keys go into the file in one write: a failure leaves the old file as it was.
    ProfileFile file;
    // A file that fails to load is taken as new only when it does not exist.
    if (!file.load(path)) {
        std::error_code ec;
        // A file that exists but cannot be read, or whose existence cannot be checked, fails the
        // write, so its contents are never replaced by a file holding only these keys.
        if (std::filesystem::exists(path, ec) || ec) return false;
    }
    // The && chain stops at the first set that fails, and nothing is saved after that.
    bool ok = file.set("STREAM", "Name", TrimRight(GetStreamName(stream))) &&
              setNumber(file, "STREAM", "Temperature", GetStreamTemp(stream)) &&
              setNumber(file, "STREAM", "pH", GetStreamPH(stream)) &&
              setNumber(file, "STREAM", "SS", GetStreamSS(stream)) &&
              setNumber(file, "STREAM", "SDI", GetStreamSDI(stream)) &&
              file.set("STREAM", "WaterType", std::to_string(GetStreamWaterType(stream)));
    // Testing ok in the loop condition stops the ions at the first failed set.
    for (int ion = 0; ok && ion < IonCount; ++ion)
        ok = setNumber(file, "IONS", GetIonName(ion), GetStreamIon(stream, ion));
    return ok && file.save(path);
}
