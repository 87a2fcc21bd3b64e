#include "core/files/water_file.h"

#include "platform/core/fixed_text.h"
#include "core/water/ions.h"
#include "core/files/stored_texts.h"
#include "core/water/streams.h"
#include "core/common/utilities.h"
#include "platform/core/profile_file.h"

#include <cmath>
#include <filesystem>

namespace {
bool validStream(int s) {
    return s >= 0 && s < StreamCount;
}

bool setNumber(ProfileFile& file, const char* section, const std::string& key, double value) {
    return std::isfinite(value) && file.set(section, key, GeneralNumber(value));
}
} // namespace

bool ReadStreamFile(int stream, const std::string& path, std::string* refusal) {
    if (!validStream(stream)) return false;
    ProfileFile file;
    if (!file.load(path)) return false;

    // Everything is read and checked before the stream changes.
    std::string name = ReadIniString(file, "STREAM", "Name", "");
    for (char& c : name)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    const double temperature = ReadIniDouble(file, "STREAM", "Temperature", 20.0);
    const double pH = ReadIniDouble(file, "STREAM", "pH", 7.0);
    const double sdi = ReadIniDouble(file, "STREAM", "SDI", 0.0);
    IonArray ions{};
    for (int ion = 0; ion < IonCount; ++ion)
        ions[ion] = ReadIniDouble(file, "IONS", GetIonName(ion), 0.0);

    std::string why;
    for (int ion = 0; ion < IonCount && why.empty(); ++ion)
        if (!(ions[ion] >= 0 && ions[ion] <= MaxIonConcentration))
            why = "its " + TrimRight(GetIonName(ion)) + " of " + GeneralNumber(ions[ion]) +
                  " mg/l is outside what a water can hold (0 to 1,000,000 mg/l)";
    if (why.empty() && !(pH >= 0 && pH <= 14))
        why = "its pH of " + GeneralNumber(pH) + " is outside the scale of 0 to 14";
    if (why.empty() && !(temperature > -273.15 && temperature <= 1000))
        why = "its temperature of " + GeneralNumber(temperature) + " deg C is not a water's";
    if (why.empty() && !(std::fabs(sdi) <= 1e6))
        why = "its SDI of " + GeneralNumber(sdi) + " is not a water's";
    if (!why.empty()) {
        if (refusal) *refusal = "The water analysis " + path + " was not loaded: " + why + ".";
        return false;
    }

    SetStreamName(stream, name);
    SetStreamTemp(stream, temperature);
    SetStreamPH(stream, pH);
    SetStreamSDI(stream, sdi);
    SetStreamWaterType(stream, ReadIniInteger(file, "STREAM", "WaterType", 1));
    for (int ion = 0; ion < IonCount; ++ion)
        SetStreamIon(stream, ion, ions[ion]);
    return true;
}

bool WriteStreamFile(int stream, const std::string& path) {
    if (!validStream(stream)) return false;
    // All keys go into the file in one write: a failure leaves the old file as it was.
    ProfileFile file;
    if (!file.load(path)) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) || ec) return false;
    }
    bool ok = file.set("STREAM", "Name", TrimRight(GetStreamName(stream))) &&
              setNumber(file, "STREAM", "Temperature", GetStreamTemp(stream)) &&
              setNumber(file, "STREAM", "pH", GetStreamPH(stream)) &&
              setNumber(file, "STREAM", "SS", GetStreamSS(stream)) &&
              setNumber(file, "STREAM", "SDI", GetStreamSDI(stream)) &&
              file.set("STREAM", "WaterType", std::to_string(GetStreamWaterType(stream)));
    for (int ion = 0; ok && ion < IonCount; ++ion)
        ok = setNumber(file, "IONS", GetIonName(ion), GetStreamIon(stream, ion));
    if (!ok || !file.save(path)) return false;
    TellTextsNotStoredExactly({TrimRight(GetStreamName(stream))}, path);
    return true;
}
