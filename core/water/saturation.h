#pragma once
// Scale judgement of one water: saturation ratios (1.0 = saturated) of the sulfate salts,
// calcium fluoride, silica, iron and calcium phosphate, and the Langelier and Stiff-Davis
// indices. Concentrations in mg/l, ionic strength I in mol/l, temperature T in deg C.
//
// Inputs outside the physical range (any non-finite value, a negative ionic strength, a
// temperature at or below -273 deg C) are refused at entry: a ratio routine then returns 0
// and an index routine returns NoIndexValue, the value CalcSDSI gives a water that cannot
// scale. A ratio whose computation would not be finite is 0 as well.
#include "core/water/ions.h"

#include <cstdint>

constexpr double NoIndexValue = -7.0;

// The highest ionic strength the correlations hold to. Past it the Stiff-Davis K, fitted to
// data that rises and levels off, turns (its minimum) and climbs without bound, and the
// sulfate solubility fits grow with it: beyond, they report scale-free brines.
constexpr double MaxCorrelatedIonicStrength = 1.91;

double CalcBaSO4Saturation(double I, double Ba, double SO4);
double CalcCaSO4Saturation(double I, double Ca, double SO4);
double CalcSrSO4Saturation(double I, double Sr, double SO4);
double CalcCaF2Saturation(double I, double Ca, double F);
double CalcSilicaSaturation(double I, double SiO2, double pH, double T);
double CalcIronSaturation(double Fe, double pH);
double CalcLSI(double I, double Ca, double HCO3, double CO3, double pH, double T);
double CalcSDSI(const IonArray& ions, double pH, double T);
double CalcCaPO4Saturation(double pH, double T, double Ca, double PO4, double I);

// The same for a stream record (its ionic strength, ions, pH and temperature); 0 for an index
// outside 0..8.
double GetStreamBaSO4Sat(int16_t i);
double GetStreamCaSO4Sat(int16_t i);
double GetStreamSrSO4Sat(int16_t i);
double GetStreamCaF2Sat(int16_t i);
double GetStreamSiO2Sat(int16_t i);
double GetStreamLSI(int16_t i);
double GetStreamSDSI(int16_t i);
