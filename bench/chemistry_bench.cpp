// One concentrate through the carbonate split and every saturation routine.
#include "core/water/carbonate.h"
#include "core/water/ions.h"
#include "core/water/saturation.h"

#include <benchmark/benchmark.h>

namespace {
// A fixed concentrate analysis in the program's ion units. Every ion not set here, CO2 and CO3
// among them, starts at zero because the array is value-initialised.
IonArray concentrate() {
    IonArray c{};
    c[IonCa] = 820;
    c[IonMg] = 2580;
    c[IonNa] = 21000;
    c[IonK] = 760;
    c[IonBa] = 0.05;
    c[IonSr] = 16;
    c[IonFe] = 0.08;
    c[IonHCO3] = 280;
    c[IonCl] = 38000;
    c[IonSO4] = 5400;
    c[IonF] = 2.6;
    c[IonPO4] = 0.4;
    c[IonSiO2] = 12;
    return c;
}

void BM_CarbonateAndSaturation(benchmark::State& state) {
    // The ion tables are initialised once, outside the timed loop, so only the calculation itself
    // is measured.
    InitIons();
    IonArray c = concentrate();
    const double pH = 7.9, T = 25;
    // Each pass recomputes the ionic strength from the same array whose CO2 and CO3 the previous
    // pass wrote. The first pass therefore sees them at zero, and later passes see the carbonate
    // split's values.
    for (auto _ : state) {
        double I = CalcIonicStrength(c, 17);
        CarbonateSpecies s = CalcCarbonateFromHCO3(I, T, pH, c[IonHCO3]);
        c[IonCO2] = s.CO2;
        c[IonCO3] = s.CO3;
        double sum = CalcBaSO4Saturation(I, c[IonBa], c[IonSO4]) +
                     CalcCaSO4Saturation(I, c[IonCa], c[IonSO4]) +
                     CalcSrSO4Saturation(I, c[IonSr], c[IonSO4]) +
                     CalcCaF2Saturation(I, c[IonCa], c[IonF]) +
                     CalcSilicaSaturation(I, c[IonSiO2], pH, T) + CalcIronSaturation(c[IonFe], pH) +
                     CalcLSI(I, c[IonCa], c[IonHCO3], c[IonCO3], pH, T) + CalcSDSI(c, pH, T) +
                     CalcCaPO4Saturation(pH, T, c[IonCa], c[IonPO4], I);
        // Passing the sum to DoNotOptimize keeps all nine saturation calls from being dropped as
        // unused work.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CarbonateAndSaturation);
} // namespace
