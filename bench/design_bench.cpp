// The design calculation's main road: one mass balance, and the whole recalculation of a
// brackish water with sulfuric acid under program-selected pH (treatment chain with its pH
// steps, mass balances, product evaluation and concentrate verdict).
#include "core/water/carbonate.h"
#include "core/water/chemicals.h"
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/mass_balance.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/water/streams.h"
#include "core/water/units.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {
// Sets up one design in the global state. It initialises the unit, ion, membrane, stream and
// chemical tables, then makes a single work product at index 1, builds the raw feed with its
// carbonate split, and gives project 0 its second acid choice and first pH-control mode.
void BrackishDesign() {
    InitUnits();
    InitIons();
    InitMembrane();
    InitStreams();
    InitChemicals();
    // The list gets two entries while ProductWorkCount is 1, because the product in use sits at
    // index 1. ProductRatio mirrors that layout, with 1.0 at index 1.
    ProductWorkList.assign(2, ProductWork{});
    ProductWorkCount = 1;
    ProductWorkList[1].Name = "Bench";
    ProductWorkList[1].Max = {60, 4, 1.5, 50, 8, 2.8, 2.5, 5, 1};
    ProductWorkList[1].MinimumDose = 1;
    ProductRatio = {0.0, 1.0};
    BaseSI = 0.65;
    SIIncrement = 0.03;
    // The project is reset first, and its feed copy, acid choice, pH mode and product index are
    // set on it afterwards.
    ResetProjectData(Projects[0]);

    const double pH = 8.2;
    IonArray w{};
    w[IonCa] = 120;
    w[IonMg] = 30;
    w[IonNa] = 150;
    w[IonK] = 5;
    w[IonHCO3] = 300;
    w[IonCl] = 250;
    w[IonSO4] = 150;
    w[IonSiO2] = 20;
    w[IonFe] = 0.05;
    // CO2 and CO3 are derived from HCO3 at pH 8.2 and 25 degrees, so the feed enters the design
    // with a carbonate split that matches its pH.
    CarbonateSpecies s = CalcCarbonateFromHCO3(CalcIonicStrength(w, 17), 25, pH, w[IonHCO3]);
    w[IonCO2] = s.CO2;
    w[IonCO3] = s.CO3;
    FeedTemperature = 25;
    Streams[RawFeedStream].IonConc = w;
    Streams[RawFeedStream].pH = pH;
    Streams[RawFeedStream].Temperature = 25;
    // The project's copy of the raw feed is taken only after the stream has been filled.
    Projects[0].StreamCopy[RawFeedStream] = Streams[RawFeedStream];
    Projects[0].AcidChoice = {false, true};
    Projects[0].PHControlMode = {true, false, false, false};
    Projects[0].ProductIndex = 1;
    State.FeedApplied = true;
}

// Each pass runs the full recalculation as a feed change would, then evaluates product 1.
// DoNotOptimize on the concentrate dose and the warning count keeps those results live.
void BM_FullRecalculation(benchmark::State& state) {
    BrackishDesign();
    for (auto _ : state) {
        RecalcAll(RecalcCaller::Feed);
        EvaluateProduct(1);
        benchmark::DoNotOptimize(Projects[0].ConcDose);
        benchmark::DoNotOptimize(WarningCount);
    }
    // After timing, the run fails unless the acid control took at least one pH step and the second
    // chemical dose is above zero. A feed that needs no acid therefore cannot pass as this
    // benchmark's case.
    if (LastAcidControl.Steps == 0 || Projects[0].ChemDose[1] <= 0)
        throw std::logic_error("the benchmark water must need acid");
    state.counters["pH_steps"] = LastAcidControl.Steps;
}
BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMicrosecond);

// CalcStreams runs once before timing, so each pass measures only the mass balance on streams that
// are already worked out. ClobberMemory forces its writes to memory on every pass.
void BM_MassBalance(benchmark::State& state) {
    BrackishDesign();
    CalcStreams();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcMassBalance());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MassBalance)->Unit(benchmark::kMicrosecond);

// The input is captured once from the current state, so the loop times SolveMassBalance alone on
// an unchanging input.
void BM_SolveMassBalance(benchmark::State& state) {
    BrackishDesign();
    CalcStreams();
    const MassBalanceInput in = CurrentMassBalanceInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveMassBalance(in));
}
BENCHMARK(BM_SolveMassBalance)->Unit(benchmark::kMicrosecond);
} // namespace
