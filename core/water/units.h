#pragma once
// Unit tables, the program-wide unit selections and conversions to and from the internal
// units (flow m3/s, flux m3/(m2 s), volume m3, mass kg, temperature deg C, pressure atm).
// The locale's separators InitUnits derives are kept with the number texts.
#include "platform/core/number_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct UnitInfo {
    std::string Name; // 12 characters, blank padded
    double Factor = 0;
    double Offset = 0;
};

extern std::array<UnitInfo, 12> PressureUnits;
extern std::array<UnitInfo, 4> TemperatureUnits;
extern std::array<UnitInfo, 16> FlowUnits;
extern std::array<UnitInfo, 4> FluxUnits;
extern std::array<UnitInfo, 4> MassUnits;
extern std::array<UnitInfo, 5> VolumeUnits;

extern int16_t PressureUnit;
extern int16_t TemperatureUnit;
extern int16_t FlowUnit;
extern int16_t FluxUnit;
extern int16_t VolumeUnit;
extern int16_t MassUnit;
extern bool UnitsChanged;

// Highest row of each table, by the kind numbers of GetUnitName (1 pressure .. 6 volume).
int16_t UnitTableMaxRow(int kind);

void InitUnits();

double ConvertUnits(double value, int16_t fromRow, int16_t toRow, const UnitInfo* table,
                    int16_t maxRow);
double ConvertPressure(double value, int16_t fromRow, int16_t toRow);
double ConvertTemperature(double value, int16_t fromRow, int16_t toRow);
double ConvertFlow(double value, int16_t fromRow, int16_t toRow);
double ConvertFlux(double value, int16_t fromRow, int16_t toRow);
double ConvertMass(double value, int16_t fromRow, int16_t toRow);
double ConvertVolume(double value, int16_t fromRow, int16_t toRow);

double PressureToInternal(double value, int16_t unit);
double TemperatureToInternal(double value, int16_t unit);
double TemperatureFromInternal(double value, int16_t unit);
double FlowToInternal(double value, int16_t unit);
double FlowFromInternal(double value, int16_t unit);
double FluxToInternal(double value, int16_t unit);
double FluxFromInternal(double value, int16_t unit);
double MassToInternal(double value, int16_t unit);
double MassFromInternal(double value, int16_t unit);
double VolumeToInternal(double value, int16_t unit);
double VolumeFromInternal(double value, int16_t unit);

// kind: 1 pressure, 2 temperature, 3 flow, 4 flux, 5 mass, 6 volume. "" for a kind or row
// outside the tables.
std::string GetUnitName(int kind, int16_t row);

// What a box showing a value in a display unit was last written with: the unit, the text and
// the internal value the text was made from. While the box shows that text in that unit it
// stands for that exact value, so reading it back, or bringing it to another unit and back,
// never moves the value by the rounding of the text; any other text was typed and is read as
// typed.
struct ShownValue {
    bool Set = false;
    int16_t Unit = 0;
    std::string Text;
    double Internal = 0;
    bool operator==(const ShownValue&) const = default;
};
// Remembers `text` as showing `internal` in `unit`; returns the text.
const std::string& RememberShown(ShownValue& shown, double internal, int16_t unit,
                                 std::string text);
// The internal value behind the box's own text in `unit`, none for any other text.
std::optional<double> ShownExact(const ShownValue& shown, const std::string& text, int16_t unit);
// The internal value of a box showing `text` in `unit`: the exact one behind its own text, else
// the number typed, converted by `toInternal`.
double ShownToInternal(const ShownValue& shown, const std::string& text, int16_t unit,
                       double (*toInternal)(double value, int16_t unit));
