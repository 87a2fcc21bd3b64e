#pragma once
// Treatment of one water by acid, base, lime or lime-soda softening, sodium-cycle softening or
// greensand filtration, and the stream form of it that the treatment chain calls.
#include "core/water/ions.h"

#include <cstdint>

// Treatment codes (also the chemical table's row for 1..6).
enum TreatmentCode : int16_t {
    TreatNone = 0,
    TreatSulfuricAcid = 1,
    TreatHydrochloricAcid = 2,
    TreatSodiumCarbonate = 3,
    TreatLime = 4,
    TreatSodiumHydroxide = 5,
    TreatSodiumCycle = 6,
    TreatLimeSoftening = 7,
    TreatLimeSodaSoftening = 8,
    TreatIonExchange = 9,
    TreatGreensand = 10,
};

// Shown (OK only, the program's title) by the caller, once per user action, when the lime or
// lime-soda search stopped without converging.
inline constexpr const char* LimeConvergenceMessage =
    "The program failed to converge to a final lime softening solution. Check the results "
    "carefully.";

struct TreatResult {
    IonArray ions{};       // mg/l of the treated water
    double pH = 0;         // pH of the treated water
    double dose = 0;       // mg/l of pure chemical
    bool converged = true; // false when the lime search gave up after its last pass
};

// Treats a water of the given ions, pH and temperature (deg C). targetPH is used by codes 1..5
// and other unlisted codes, targetHardness (mg/l as CaCO3) by codes 6 and 9. Ions the treatment
// does not touch keep their values. A temperature at or below -273 deg C or any non-finite
// input leaves the water as it is, with dose 0.
TreatResult TreatWater(const IonArray& ions, double pH, double T, int16_t code, double targetPH,
                       double targetHardness);

// Copies stream src into dst (every field but the name) and treats dst; returns the dose.
// `converged`, when given, receives whether the lime search converged. `spare` is not used.
double TreatStream(int16_t src, int16_t dst, int16_t code, double targetPH, double targetHardness,
                   double spare, bool* converged = nullptr);
