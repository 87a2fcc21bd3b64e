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

// Concentrating a water k-fold raises the ion product of a salt of two ions k^2-fold and the
// ionic strength about k-fold, so a ratio rises with the brine only while its fit's
// d ln Ksp / d ln I stays below 2. Where a fit grows faster it judges a stronger brine of the
// same water cleaner than a weaker one. Inside the range of the correlations that happens to
// two fits, which are held from where it starts:
// - the barium sulfate Ksp, from I 1.3256 on, keeps its value there (the ratio then keeps
//   rising with the brine, on the safe side);
// - the lower strontium sulfate Ksp, from I 0.2725 on, grows as I^1.5 until it meets the upper
//   fit at I 0.3589, where the upper fit takes over without a step. Not I^2: in a brackish
//   concentrate bicarbonate turns to carbonate as the pH rises, so the ionic strength
//   grows faster than the sulfate product (as I^1.8 to I^2 over alkalinities of 100 to 600
//   mg/l and pH 7 to 8.3), and a level ratio would still read lower as the brine concentrates.
// The calcium sulfate fit (from I 4.36), the upper strontium sulfate fit (2.90) and the
// Stiff-Davis K (2.02) grow that fast only past MaxCorrelatedIonicStrength, where no
// concentrate is judged.
constexpr double BaSO4FitHeldFrom = 1.3256100612298902;
constexpr double SrSO4LowerFitHeldFrom = 0.27252573791933243;
constexpr double SrSO4BridgeExponent = 1.5;
constexpr double SrSO4UpperFitFrom = 0.3589390785179867;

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
