#pragma once
// The magnitude limit of a project's numbers, shared by the project file's reader and writer
// and by everything that feeds a project (the product database among them): a value one side
// takes, the other keeps.
#include <cmath>

// No quantity of a project comes near this magnitude (flows in m3/s, concentrations in mg/l,
// doses, volumes, product limits and coefficients): a larger stored value is damage, and left
// in, it would overflow the calculation into values no file can hold.
constexpr double MaxStoredMagnitude = 1e30;

// A number a project may hold: finite and within MaxStoredMagnitude.
inline bool SaneStoredNumber(double v) {
    return std::isfinite(v) && std::fabs(v) <= MaxStoredMagnitude;
}
