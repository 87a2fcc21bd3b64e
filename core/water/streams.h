#pragma once
// The nine stream records of the plant and their index-checked accessors.
#include "core/water/ions.h"

#include <array>
#include <cstdint>
#include <string>

enum StreamIndex : int16_t {
    RawFeedStream = 0,
    NetROFeedStream = 1,
    SoftenedFeedStream = 2,
    TreatedFeedStream = 3,
    RecycleStream = 4,
    ProductStream = 5,
    ConcentrateStream = 6,
    AppliedFeedStream = 7,
    WorkingFeedStream = 8,
};
constexpr int StreamCount = 9;

struct StreamInfo {
    double Flow = 0;        // m3/s
    double Temperature = 0; // deg C
    double Pressure = 0;    // atm
    double pH = 0;
    double SS = 0;
    double SDI = 0;
    IonArray IonConc{};                      // mg/L by ion index
    std::string Name = std::string(30, ' '); // 30 characters, blank padded
    int16_t WaterType = 0;                   // 1 = seawater
};

// The temperatures a water analysis may hold (deg C): liquid water, from freezing to boiling.
// The feed window's temperature box and the water-analysis files keep to the same range.
constexpr double LowestWaterTemperature = 0;
constexpr double HighestWaterTemperature = 100;
bool WaterTemperatureInRange(double t);
// The range in a temperature unit as the messages state it: "32 and 212 Deg F".
std::string WaterTemperatureRangeText(int16_t unit);
// A temperature (deg C) in a temperature unit as the messages state it: "77.0 Deg F".
std::string TemperatureText(double t, int16_t unit);

extern std::array<StreamInfo, StreamCount> Streams;
extern std::array<std::string, 9> WaterTypes;
extern double FeedTemperature; // deg C, used by the pH-from-carbonate calculation

double GetStreamFlow(int s);
double GetStreamTemp(int s);
double GetStreamPH(int s);
double GetStreamSS(int s);
double GetStreamSDI(int s);
double GetStreamIon(int s, int ion);
std::string GetStreamName(int s);
int16_t GetStreamWaterType(int s);

void SetStreamFlow(int s, double value);
void SetStreamTemp(int s, double value);
void SetStreamPressure(int s, double value);
void SetStreamPH(int s, double value);
void SetStreamSS(int s, double value);
void SetStreamSDI(int s, double value);
void SetStreamIon(int s, int ion, double value);
void SetStreamIons(int s, const IonArray& ions);
void SetStreamName(int s, const std::string& text);
void SetStreamWaterType(int s, int16_t value);

void CopyStream(int from, int to);
void ResetStream(int s);
void InitStreams();
