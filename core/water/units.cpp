/*
 * Keeps the unit tables and the program-wide unit choices, and converts values between table rows.
 * InitUnits fills each table and resets the selections and decimal separators. It must run before
 * any conversion, since the tables start with zero factors. ConvertUnits takes a value to the
 * table's base row as value*Factor+Offset, then inverts that for the target row. The ToInternal
 * and FromInternal pairs fix one side at the internal row. RememberShown, ShownExact and
 * ShownToInternal let a box's own text map back to the exact internal value it was made from.
 */
#include "core/water/units.h"

#include "platform/core/fixed_text.h"
#include "core/common/utilities.h"

#include <utility>

// Sizes are one more than the highest rows that UnitTableMaxRow reports.
std::array<UnitInfo, 12> PressureUnits;
std::array<UnitInfo, 4> TemperatureUnits;
std::array<UnitInfo, 16> FlowUnits;
std::array<UnitInfo, 4> FluxUnits;
std::array<UnitInfo, 4> MassUnits;
std::array<UnitInfo, 5> VolumeUnits;

// Starting selections, which InitUnits sets again.
int16_t PressureUnit = 0;
int16_t TemperatureUnit = 0;
int16_t FlowUnit = 4;
int16_t FluxUnit = 0;
int16_t VolumeUnit = 1;
int16_t MassUnit = 1;
bool UnitsChanged = false;

namespace {
// Names are padded to 12 characters. GetUnitName trims them again.
template <size_t N> void setRow(std::array<UnitInfo, N>& table, size_t row, const char* name,
                                double factor, double offset = 0) {
    table[row] = UnitInfo{PadFixed(name, 12), factor, offset};
}
} // namespace

// A kind outside 1..6 gives -1, so GetUnitName rejects every row for it.
int16_t UnitTableMaxRow(int kind) {
    switch (kind) {
    case 1: return 11;
    case 2: return 3;
    case 3: return 15;
    case 4: return 3;
    case 5: return 3;
    case 6: return 4;
    default: return -1;
    }
}

void InitUnits() {
    UnitsChanged = false;
    // The locale's general form of one third tells which separator it uses.
    if (LocaleDecimalPoint() != ',') {
        DecimalSeparator = ".";
        OtherSeparator = ",";
        DecimalChar = 46;
    } else {
        DecimalSeparator = ",";
        OtherSeparator = ".";
        DecimalChar = 44;
    }

    // Pressure base is psi, with factor 1. Example: 2 Atm gives 29.392 psi.
    setRow(PressureUnits, 0, "Psi", 1);
    setRow(PressureUnits, 1, "Lb/ft2", 0.0069445);
    setRow(PressureUnits, 2, "Atm", 14.696);
    setRow(PressureUnits, 3, "In H2O", 0.036092);
    setRow(PressureUnits, 4, "Ft H2O", 0.432781);
    setRow(PressureUnits, 5, "In Hg", 0.491154);
    setRow(PressureUnits, 6, "mm Hg", 0.0193368);
    setRow(PressureUnits, 7, "Kg/cm2", 14.2233);
    setRow(PressureUnits, 8, "Bar", 14.5038);
    setRow(PressureUnits, 9, "KPa", 0.145038);
    setRow(PressureUnits, 10, "MPa", 145.038);
    setRow(PressureUnits, 11, "Kg/m2", 0.001422);

    // Temperature base is Deg F. Example: 100 Deg C gives 100*1.8+32 = 212, and back gives
    // (212-32)/1.8 = 100.
    setRow(TemperatureUnits, 0, "Deg F", 1, 0);
    setRow(TemperatureUnits, 1, "Deg C", 1.8, 32);
    setRow(TemperatureUnits, 2, "Deg R", 1, -460);
    setRow(TemperatureUnits, 3, "Deg K", 1.8, -460);

    setRow(FluxUnits, 0, "Gal/ft2/day", 1);
    setRow(FluxUnits, 1, "Liter/m2/hr", 264.00449 / 1000 / 10.76 * 24);
    setRow(FluxUnits, 2, "Liter/m2/day", 264.00449 / 1000 / 10.76);
    setRow(FluxUnits, 3, "m3/m2/sec", 264.75259 / 10.76 * 3600 * 24);

    // Flow base is Ft3/min. Example: 100 Gal/min gives 13.368, which is 13.368/2118.9, about
    // 0.00631 m3/sec.
    setRow(FlowUnits, 0, "Ft3/min", 1);
    setRow(FlowUnits, 1, "Ft3/sec", 60);
    setRow(FlowUnits, 2, "Ft3/hr", 1.0 / 60);
    setRow(FlowUnits, 3, "Ft3/day", 1.0 / 60 / 24);
    setRow(FlowUnits, 4, "Gal/min", 0.13368);
    setRow(FlowUnits, 5, "Gal/hr", 0.13368 / 60);
    setRow(FlowUnits, 6, "Gal/day", 0.13368 / 60 / 24);
    setRow(FlowUnits, 7, "Bbl/hr", 5.615 / 60);
    setRow(FlowUnits, 8, "Bbl/day", 5.615 / 60 / 24);
    setRow(FlowUnits, 9, "Liter/sec", 2.1192);
    setRow(FlowUnits, 10, "Liter/min", 0.03532);
    setRow(FlowUnits, 11, "Liter/hr", 0.03532 / 60);
    setRow(FlowUnits, 12, "m3/sec", 2118.9);
    setRow(FlowUnits, 13, "m3/hr", 35.315 / 60);
    setRow(FlowUnits, 14, "m3/day", 35.315 / 60 / 24);
    setRow(FlowUnits, 15, "ml/min", 0.03532 / 1000);

    setRow(MassUnits, 0, "kg", 1);
    setRow(MassUnits, 1, "lb", 1 / 2.204);
    setRow(MassUnits, 2, "MT", 1000);
    setRow(MassUnits, 3, "ton (US)", 2000 / 2.204);

    setRow(VolumeUnits, 0, "liter", 0.001);
    setRow(VolumeUnits, 1, "Gal", 0.003785);
    setRow(VolumeUnits, 2, "m^3", 1);
    setRow(VolumeUnits, 3, "barrel", 0.15899);
    setRow(VolumeUnits, 4, "milliliter", 0.000001);

    // Resets every selection, so a second call also discards the user's choices.
    FlowUnit = 4;
    TemperatureUnit = 0;
    PressureUnit = 0;
    FluxUnit = 0;
    MassUnit = 1;
    VolumeUnit = 1;
}

double ConvertUnits(double value, int16_t fromRow, int16_t toRow, const UnitInfo* table,
                    int16_t maxRow) {
    // An out-of-range row or identical rows return the value unchanged, with no arithmetic.
    if (fromRow < 0 || fromRow > maxRow || toRow < 0 || toRow > maxRow || fromRow == toRow)
        return value;
    double base = value * table[fromRow].Factor + table[fromRow].Offset;
    return (base - table[toRow].Offset) / table[toRow].Factor;
}

double ConvertPressure(double v, int16_t f, int16_t t) { return ConvertUnits(v, f, t, PressureUnits.data(), 11); }
double ConvertTemperature(double v, int16_t f, int16_t t) { return ConvertUnits(v, f, t, TemperatureUnits.data(), 1); }
double ConvertFlow(double v, int16_t f, int16_t t) { return ConvertUnits(v, f, t, FlowUnits.data(), 15); }
double ConvertFlux(double v, int16_t f, int16_t t) { return ConvertUnits(v, f, t, FluxUnits.data(), 3); }
double ConvertMass(double v, int16_t f, int16_t t) { return ConvertUnits(v, f, t, MassUnits.data(), 3); }
double ConvertVolume(double v, int16_t f, int16_t t) { return ConvertUnits(v, f, t, VolumeUnits.data(), 4); }

// Internal rows are Atm, Deg C, m3/sec, m3/m2/sec, kg and m^3.
double PressureToInternal(double v, int16_t unit) { return ConvertPressure(v, unit, 2); }
double TemperatureToInternal(double v, int16_t unit) { return ConvertTemperature(v, unit, 1); }
double TemperatureFromInternal(double v, int16_t unit) { return ConvertTemperature(v, 1, unit); }
double FlowToInternal(double v, int16_t unit) { return ConvertFlow(v, unit, 12); }
double FlowFromInternal(double v, int16_t unit) { return ConvertFlow(v, 12, unit); }
double FluxToInternal(double v, int16_t unit) { return ConvertFlux(v, unit, 3); }
double FluxFromInternal(double v, int16_t unit) { return ConvertFlux(v, 3, unit); }
double MassToInternal(double v, int16_t unit) { return ConvertMass(v, unit, 0); }
double MassFromInternal(double v, int16_t unit) { return ConvertMass(v, 0, unit); }
double VolumeToInternal(double v, int16_t unit) { return ConvertVolume(v, unit, 2); }
double VolumeFromInternal(double v, int16_t unit) { return ConvertVolume(v, 2, unit); }

std::string GetUnitName(int kind, int16_t row) {
    if (row < 0 || row > UnitTableMaxRow(kind)) return std::string();
    switch (kind) {
    case 1: return TrimRight(PressureUnits[row].Name);
    case 2: return TrimRight(TemperatureUnits[row].Name);
    case 3: return TrimRight(FlowUnits[row].Name);
    case 4: return TrimRight(FluxUnits[row].Name);
    case 5: return TrimRight(MassUnits[row].Name);
    case 6: return TrimRight(VolumeUnits[row].Name);
    default: return std::string();
    }
}

// The returned reference points into shown. It stays valid until shown is next assigned.
const std::string& RememberShown(ShownValue& shown, double internal, int16_t unit,
                                 std::string text) {
    shown = {true, unit, std::move(text), internal};
    return shown.Text;
}

std::optional<double> ShownExact(const ShownValue& shown, const std::string& text, int16_t unit) {
    // The match needs the same unit and identical text. Example: "18.1" in psi made from 1.2345
    // atm reads back as 1.2345, not 18.1/14.696, about 1.2316.
    if (shown.Set && shown.Unit == unit && shown.Text == text) return shown.Internal;
    return std::nullopt;
}

double ShownToInternal(const ShownValue& shown, const std::string& text, int16_t unit,
                       double (*toInternal)(double value, int16_t unit)) {
    if (const std::optional<double> exact = ShownExact(shown, text, unit)) return *exact;
    // Any other text is parsed as typed and then converted.
    return toInternal(ParseNumber(text), unit);
}
