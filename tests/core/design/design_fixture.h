#pragma once
// A fresh program state with a brackish feed applied, for the design calculation's tests.
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/carbonate.h"
#include "core/water/chemicals.h"
#include "core/water/streams.h"
#include "core/water/units.h"

#include <gtest/gtest.h>

namespace design_fixture {

// Hard brackish well water at pH 7.8 and 25 deg C, about charge-balanced.
inline IonArray BrackishWater(double pH = 7.8, double hco3 = 300) {
    InitIons(); // the carbonate split needs the molecular weights
    IonArray w{};
    w[IonCa] = 120;
    w[IonMg] = 30;
    w[IonNa] = 150;
    w[IonK] = 5;
    w[IonHCO3] = hco3;
    w[IonCl] = 250;
    w[IonSO4] = 150;
    w[IonSiO2] = 20;
    if (hco3 > 0) {
        CarbonateSpecies s = CalcCarbonateFromHCO3(CalcIonicStrength(w, 17), 25, pH, hco3);
        w[IonCO2] = s.CO2;
        w[IonCO3] = s.CO3;
    }
    return w;
}

// Seawater at pH 7.8 and 25 deg C, about charge-balanced.
inline IonArray SeawaterWater() {
    InitIons();
    IonArray w{};
    w[IonCa] = 410;
    w[IonMg] = 1290;
    w[IonNa] = 10770;
    w[IonK] = 399;
    w[IonHCO3] = 142;
    w[IonCl] = 19350;
    w[IonSO4] = 2710;
    w[IonSiO2] = 2;
    const CarbonateSpecies s = CalcCarbonateFromHCO3(CalcIonicStrength(w, 17), 25, 7.8, 142);
    w[IonCO2] = s.CO2;
    w[IonCO3] = s.CO3;
    return w;
}

// The program's fixed tables as start-up fills them: units, ions, membrane, streams, chemicals.
inline void InitTables() {
    InitUnits();
    InitIons();
    InitMembrane();
    InitStreams();
    InitChemicals();
}

// Program start-up as far as the calculation needs it, a new project, the feed applied and
// one product "Test" (index 1) besides "None" with generous limits and factor 1.
inline void FreshDesign(const IonArray& feed = BrackishWater(), double pH = 7.8) {
    InitTables();
    ProductWorkList.assign(2, ProductWork{});
    ProductWorkCount = 1;
    ProductWorkList[1].Name = "Test";
    ProductWorkList[1].Max = {100, 100, 100, 100, 100, 100, 100, 100, 100};
    ProductRatio = {0.0, 1.0};
    BaseSI = 0.65;
    SIIncrement = 0.03;
    State = ProgramFlags{};
    GraphDrawn.fill(true);
    ResetProjectData(Projects[0]);
    FeedTemperature = 25;
    Streams[RawFeedStream].IonConc = feed;
    Streams[RawFeedStream].pH = pH;
    Streams[RawFeedStream].Temperature = 25;
    Projects[0].StreamCopy[RawFeedStream] = Streams[RawFeedStream];
    State.FeedApplied = true;
    // No evaluation yet: a test that sets a verdict by hand sets it on a design that is judged.
    MassBalanceDerated = false;
    LastJudgement = DesignJudgement{};
}

} // namespace design_fixture
