/*
 * Reads and writes one stream's water analysis as a profile file with [STREAM] and [IONS]
 * sections. WaterValuesRefusal is the shared check. ReadStreamFile applies it to a copy of the
 * stream before any setter runs, and WriteStreamFile applies it before touching the file, so what
 * one writes the other accepts. Refusals come back as sentences through an optional out-parameter.
 * ShowWaterFileFailure shows a refusal, or a plain message when there is none.
 */
#include "core/files/water_file.h"

#include "core/common/stored_number.h"
#include "core/common/utilities.h"
#include "core/files/stored_texts.h"
#include "core/water/ions.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"
#include "platform/core/profile_file.h"

#include <cmath>
#include <filesystem>
#include <vector>

namespace {
bool validStream(int s) {
    return s >= 0 && s < StreamCount;
}

// A NaN or infinite value fails before the key is set, which ends WriteStreamFile's chained write.
bool setNumber(ProfileFile& file, const char* section, const std::string& key, double value) {
    return std::isfinite(value) && file.set(section, key, GeneralNumber(value));
}

const char* const StreamKeys[] = {"Name", "Temperature", "pH", "SS", "SDI", "WaterType"};

// A file that holds none of the keys would load as the defaults: some other file was chosen.
bool holdsWaterKey(const ProfileFile& file) {
    for (const char* key : StreamKeys)
        if (file.get("STREAM", key)) return true;
    for (int ion = 0; ion < IonCount; ++ion)
        if (file.get("IONS", GetIonName(ion))) return true;
    return false;
}

bool computedSpecies(int ion) {
    return ion == IonCO3 || ion == IonCO2;
}

// Measured ions are capped at MaxIonConcentration; the two computed species need only be a
// storable number. A negative or NaN value fails both, since mg >= 0 is false for it.
bool ionStorable(int ion, double mg) {
    return mg >= 0 && (computedSpecies(ion) ? SaneStoredNumber(mg) : mg <= MaxIonConcentration);
}

// "A", "A and B", "A, B and C".
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}
} // namespace

// Each failed check adds one clause, so one message names every problem. The comparisons are
// written so that a NaN pH or SDI fails them.
std::string WaterValuesRefusal(const StreamInfo& s) {
    std::vector<std::string> why;
    std::vector<std::string> ions, computed;
    for (int ion = 0; ion < IonCount; ++ion)
        if (!ionStorable(ion, s.IonConc[ion]))
            (computedSpecies(ion) ? computed : ions)
                .push_back("its " + TrimRight(GetIonName(ion)) + " of " +
                           FormatNumber(s.IonConc[ion]) + " mg/l");
    if (!ions.empty())
        why.push_back(joined(ions) + (ions.size() == 1 ? " is" : " are") +
                      " outside what a litre of water can hold (0 to 1,000,000 mg/l)");
    if (!computed.empty())
        why.push_back(joined(computed) + (computed.size() == 1 ? " is" : " are") +
                      " no amount of a water");
    if (!(s.pH >= 0 && s.pH <= 14))
        why.push_back("its pH of " + FormatNumber(s.pH) + " is outside the scale of 0 to 14");
    if (!WaterTemperatureInRange(s.Temperature))
        why.push_back("its temperature of " + TemperatureText(s.Temperature, TemperatureUnit) +
                      " is not between " + WaterTemperatureRangeText(TemperatureUnit));
    if (!(std::fabs(s.SDI) <= 1e6))
        why.push_back("its SDI of " + FormatNumber(s.SDI) + " is not a water's");
    return joined(why);
}

// Each CR, LF or NUL becomes a space, so the name stays on one line.
std::string StoredAnalysisName(std::string name) {
    for (char& c : name)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return name;
}

void ShowWaterFileFailure(const std::string& title, const std::string& refusal, const char* plain) {
    if (refusal.empty())
        ShowBox(title, plain, MsgButtons::OK, MsgIcon::None);
    else
        ShowBox(title, refusal, MsgButtons::OK, MsgIcon::Exclamation);
}

// Returns false and leaves refusal untouched when the stream number is invalid or the file does
// not load; the caller then has only the plain message.
bool ReadStreamFile(int stream, const std::string& path, std::string* refusal) {
    if (!validStream(stream)) return false;
    ProfileFile file;
    if (!file.load(path)) return false;
    auto refuse = [&](const std::string& why) {
        if (refusal) *refusal = "The water analysis " + path + " was not loaded: " + why + ".";
        return false;
    };
    if (!holdsWaterKey(file)) {
        if (refusal)
            *refusal = "The file " + path +
                       " was not loaded: it is no water analysis, for it holds no key of the "
                       "sections [STREAM] and [IONS].";
        return false;
    }
    // Without it the temperature and pH would load as 20 deg C and 7.0, values that pass for an
    // analysis's own. (Ions missing show as empty cells.)
    if (!file.hasSection("STREAM"))
        return refuse("it has no [STREAM] section, which holds its name, temperature and pH");

    // Everything is read and checked before the stream changes.
    StreamInfo read = Streams[stream];
    // Fields not read here, such as SS, keep the stream's current values in the copy that is
    // checked.
    read.Name = StoredAnalysisName(ReadIniString(file, "STREAM", "Name", ""));
    read.Temperature = ReadIniDouble(file, "STREAM", "Temperature", 20.0);
    read.pH = ReadIniDouble(file, "STREAM", "pH", 7.0);
    read.SDI = ReadIniDouble(file, "STREAM", "SDI", 0.0);
    for (int ion = 0; ion < IonCount; ++ion)
        read.IonConc[ion] = ReadIniDouble(file, "IONS", GetIonName(ion), 0.0);
    if (std::string why = WaterValuesRefusal(read); !why.empty()) return refuse(why);

    // The stream changes only after the check passes. WaterType is taken as the file gives it, or
    // 1 when the key is missing.
    SetStreamName(stream, read.Name);
    SetStreamTemp(stream, read.Temperature);
    SetStreamPH(stream, read.pH);
    SetStreamSDI(stream, read.SDI);
    SetStreamWaterType(stream, ReadIniInteger(file, "STREAM", "WaterType", 1));
    for (int ion = 0; ion < IonCount; ++ion)
        SetStreamIon(stream, ion, read.IonConc[ion]);
    return true;
}

bool WriteStreamFile(int stream, const std::string& path, std::string* refusal) {
    if (!validStream(stream)) return false;
    // Nothing goes into a file that its own reader would refuse.
    if (std::string why = WaterValuesRefusal(Streams[stream]); !why.empty()) {
        if (refusal) *refusal = "The water analysis was not saved to " + path + ": " + why + ".";
        return false;
    }
    // All keys go into the file in one write: a failure leaves the old file as it was.
    ProfileFile file;
    // A missing file starts an empty profile. A file that exists but does not load, or whose
    // existence cannot be checked, ends the write without saving.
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
    // The name warning comes only after a successful save.
    TellTextsNotStoredExactly({TrimRight(GetStreamName(stream))}, path);
    return true;
}
