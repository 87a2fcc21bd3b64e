/*
 * Owns the nine stream records, the water-type names and FeedTemperature, all reached through
 * index-checked accessors. For an index outside 0..8, getters return 0, "Unknown" or water type 1,
 * and setters do nothing. Temperature range checks and message texts convert the fixed deg C
 * limits with the unit functions of units.h. InitStreams names every stream and then resets its
 * values; ResetStream leaves the name and water type alone.
 */
#include "core/water/streams.h"

#include "platform/core/fixed_text.h"
#include "core/water/units.h"

std::array<StreamInfo, StreamCount> Streams;
std::array<std::string, 9> WaterTypes;
double FeedTemperature = 0;

namespace {
bool validStream(int s) { return s >= 0 && s < StreamCount; }
bool validIon(int ion) { return ion >= 0 && ion < IonCount; }
} // namespace

double GetStreamFlow(int s) { return validStream(s) ? Streams[s].Flow : 0; }
double GetStreamTemp(int s) { return validStream(s) ? Streams[s].Temperature : 0; }
double GetStreamPH(int s) { return validStream(s) ? Streams[s].pH : 0; }
double GetStreamSS(int s) { return validStream(s) ? Streams[s].SS : 0; }
double GetStreamSDI(int s) { return validStream(s) ? Streams[s].SDI : 0; }
double GetStreamIon(int s, int ion) {
    return validStream(s) && validIon(ion) ? Streams[s].IonConc[ion] : 0;
}
std::string GetStreamName(int s) { return validStream(s) ? TrimRight(Streams[s].Name) : "Unknown"; }
// An out-of-range index gives water type 1, not 0.
int16_t GetStreamWaterType(int s) { return validStream(s) ? Streams[s].WaterType : 1; }

void SetStreamFlow(int s, double v) { if (validStream(s)) Streams[s].Flow = v; }
void SetStreamTemp(int s, double v) { if (validStream(s)) Streams[s].Temperature = v; }
void SetStreamPressure(int s, double v) { if (validStream(s)) Streams[s].Pressure = v; }
void SetStreamPH(int s, double v) { if (validStream(s)) Streams[s].pH = v; }
void SetStreamSS(int s, double v) { if (validStream(s)) Streams[s].SS = v; }
void SetStreamSDI(int s, double v) { if (validStream(s)) Streams[s].SDI = v; }
void SetStreamIon(int s, int ion, double v) {
    if (validStream(s) && validIon(ion)) Streams[s].IonConc[ion] = v;
}
void SetStreamIons(int s, const IonArray& ions) { if (validStream(s)) Streams[s].IonConc = ions; }
void SetStreamName(int s, const std::string& text) {
    // Names are kept blank-padded to 30 characters, and GetStreamName trims them.
    if (validStream(s)) Streams[s].Name = PadFixed(text, 30);
}
void SetStreamWaterType(int s, int16_t v) { if (validStream(s)) Streams[s].WaterType = v; }

bool WaterTemperatureInRange(double t) {
    // Both ends count, so 0 and 100 deg C are accepted.
    return t >= LowestWaterTemperature && t <= HighestWaterTemperature;
}

std::string WaterTemperatureRangeText(int16_t unit) {
    // Both limits are rounded to whole numbers, as in "32 and 212 Deg F".
    return FormatPattern(TemperatureFromInternal(LowestWaterTemperature, unit), "0") + " and " +
           FormatPattern(TemperatureFromInternal(HighestWaterTemperature, unit), "0") + " " +
           GetUnitName(2, unit);
}

std::string TemperatureText(double t, int16_t unit) {
    return FormatPattern(TemperatureFromInternal(t, unit), "#,##0.0") + " " + GetUnitName(2, unit);
}

void CopyStream(int from, int to) {
    if (!validStream(from) || !validStream(to)) return;
    // The destination keeps its own name, and every other field comes from the source; a copy onto
    // itself changes nothing.
    std::string keptName = Streams[to].Name;
    Streams[to] = Streams[from];
    Streams[to].Name = keptName;
}

void ResetStream(int s) {
    if (!validStream(s)) return;
    StreamInfo& st = Streams[s];
    st.Flow = 0;
    // Temperature and pressure go through the unit conversions from units.h; the name and water
    // type are not reset.
    st.Temperature = TemperatureToInternal(25.0, 1);
    st.Pressure = PressureToInternal(0.0, 0);
    st.pH = 7.0;
    st.SS = 0.1;
    st.SDI = 5.0;
    st.IonConc.fill(0);
}

void InitStreams() {
    static const char* const names[StreamCount] = {"Raw Feed",     "Net RO Feed", "Softened Feed",
                                                   "Treated Feed", "Recycle",     "RO Product",
                                                   "Concentrate",  "",            ""};
    // Streams 7 and 8 get empty names, stored as 30 blanks.
    for (int s = 0; s < StreamCount; ++s) SetStreamName(s, names[s]);
    for (int s = 0; s < StreamCount; ++s) ResetStream(s);
    WaterTypes = {"Typical Seawater",
                  "Surface/Lake Water",
                  "Well or Ground Water",
                  "Permeate or Sodium Chloride",
                  "River Water",
                  "Treated City/Municipal Potable Water",
                  "Treated Municipal Effluent",
                  "Treated Industrial Water",
                  "Other Non-specified Water"};
}
