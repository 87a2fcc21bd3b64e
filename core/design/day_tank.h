#pragma once
// The day-tank and dosing-pump calculator: the twelve values the dose calculator shows and
// the arithmetic that makes them follow one changed input. Values in internal units (mg/l,
// m3/s, days, m3, fractions, kg/day, kg), zero at start.
#include <array>
#include <cstdint>
#include <string>

struct ProjectData;

struct DoseValueSet {
    double FeedPpm = 0;         // dose of the active substance in the feed, mg/l
    double ConcPpm = 0;         // the same referred to the concentrate, mg/l
    double Flow = 0;            // feed flow, m3/s
    double PumpRate = 0;        // dosing-pump rate of day-tank solution, m3/s
    double TankDays = 0;        // days one filled tank lasts
    double TankVolume = 0;      // m3
    double ActiveFraction = 0;  // of the product as delivered
    double DayTankFraction = 0; // of the solution in the day tank (at most ActiveFraction)
    double ProductPerDay = 0;   // product as delivered, kg/day
    double WaterVolume = 0;     // water added to make up one tank, m3
    double ChemMass = 0;        // product as delivered in one tank, kg
    double ChemVolume = 0;      // product as delivered in one tank, m3
    bool operator==(const DoseValueSet&) const = default;
};

extern DoseValueSet DoseValues;
// The values as they stood before the current change.
extern DoseValueSet LastDoseValues;

extern double DoseProductSG;   // specific gravity of the product as delivered
extern double DayTankSG;       // of the day-tank solution: start and working value
extern double DayTankSGResult; // found by the last completed calculation
extern std::string DoseProductName;
// Display units of the calculator: rows of the flow, volume and mass unit tables.
extern int16_t PumpFlowUnit;
extern int16_t DoseVolumeUnit;
extern int16_t DoseMassUnit;
// The calculator's feed dose stands for the dose of a design the program cannot judge, which
// has none: the dose and what follows from it (product a day, pump rate, days) are no data.
extern bool NoDesignDose;

// The pump's flow unit that goes with a volume unit.
int16_t PumpUnitFor(int16_t volumeUnit);

// Which input the engineer changed.
enum DoseInput : int16_t {
    DoseInputFeedPpm = 0,
    DoseInputConcPpm = 1,
    DoseInputFlow = 2,
    DoseInputPumpRate = 3,
    DoseInputTankDays = 4,
    DoseInputTankVolume = 5,
    DoseInputDayTankFraction = 6,
    DoseInputActiveFraction = 7,
};

// Recalculates DoseValues after the input `field` changed (DoseValues and LastDoseValues
// already hold the new and the previous values). A negative entry puts every value back as
// it was and says so. Where a value of 0 leaves a ratio undefined the value it would scale is
// derived afresh or kept; a fraction or product gravity of 0 gives no tank make-up (zeros).
void UpdateDoseCalc(int16_t field);
// The tank make-up, the solution's specific gravity, the pump rate and the tank's days.
void CalcDayTank();
// Tells the user and puts LastDoseValues back.
void RestoreLastDoseValues();

// Whether the design's feed dose in the record is a dose: a design the program cannot judge
// keeps 0 for none. The record's own concentrate is judged too, so a project just opened and
// not yet recalculated reads the same.
bool DesignDoseStands(const ProjectData& p);

// What the day-tank page prints: the product, the values in internal units, whether they hold
// a dose, and the display units of the pump, the volumes and the masses.
struct DayTankSheet {
    std::string ProductName;
    DoseValueSet Values;
    bool HasDose = true;
    int16_t PumpFlowUnit = 0;
    int16_t VolumeUnit = 0;
    int16_t MassUnit = 0;
};
// The calculator's values as they stand in this run, in its units (its own print).
DayTankSheet DoseCalcSheet();
// The project's day tank: the tank volume and day-tank fraction it stores, its design's
// product, dose and flow, in the program's units; what the calculator works out when it is
// opened on the project and nothing is typed. Changes none of the calculator's values.
DayTankSheet ProjectDayTankSheet(const ProjectData& p);
