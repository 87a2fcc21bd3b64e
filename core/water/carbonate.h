#pragma once
// Carbonate equilibrium and ion arithmetic of one water: dissociation constants, the split of
// total carbonate at a pH, the pH a split implies, meq/l, ionic strength, charge balance, TDS.
//
// Every routine reads the molecular weights and charges of the ion table (InitIons first).
// Inputs outside the physical range (a temperature at or below -273 deg C, a negative ionic
// strength, any non-finite value) are refused at the entry of each routine; what each routine
// then returns is stated at its declaration.
#include "core/water/ions.h"

#include <cstdint>

// First and second dissociation constants of carbonic acid at T (deg C) and ionic strength I.
struct CarbonateConstants {
    double pK1 = 0;
    double pK2 = 0;
    double K1 = 0;
    double K2 = 0;
};
// Refused input gives all four values 0.
CarbonateConstants CalcCarbonateConstants(double T, double I);

// The three carbonate species, mg/l.
struct CarbonateSpecies {
    double HCO3 = 0;
    double CO2 = 0;
    double CO3 = 0;
};

// Redistributes the total carbonate of `in` at the pH. Refused input: `in` unchanged.
CarbonateSpecies SpeciateCarbonate(double I, double pH, const CarbonateSpecies& in, double T);

// CO2 and CO3 that go with HCO3 at the pH (HCO3 returned as given). HCO3 = 0 or refused input:
// CO2 = CO3 = 0.
CarbonateSpecies CalcCarbonateFromHCO3(double I, double T, double pH, double HCO3);

// pH implied by the carbonate species of `ions`, whose HCO3, CO3 and CO2 are rewritten.
// `feedTemperature` is the program's FeedTemperature (deg C). Without bicarbonate, when the
// split gives no finite positive hydrogen activity (no CO2 and no CO3 beside the bicarbonate)
// or for refused input: 7.0 with the array unchanged.
double CalcPHFromCarbonate(IonArray& ions, double feedTemperature);

// meq/l of every ion: in[i] / GetIonEquivWeight(i).
IonArray ConvertToMeq(const IonArray& in);

// Ionic strength (mol/l) over ions 0..last (last above 17 counts as 17). Never below 5e-11;
// a non-finite sum gives that floor too.
double CalcIonicStrength(const IonArray& ions, int16_t last);

// Brings the anion and cation milliequivalent sums to their mean. `last` is not used: every
// ion takes part. Non-finite sums leave the array unchanged.
void BalanceIons(IonArray& ions, int16_t last = 17);

// Sum of ions 0..last less ion 17 (CO2).
double CalcTDS(const IonArray& ions, int16_t last);

// The same for a stream record; 0 for an index outside 0..8.
double GetStreamIonicStrength(int16_t i);
double GetStreamTDS(int16_t i);
