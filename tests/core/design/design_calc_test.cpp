#include "core/design/design_calc.h"
#include "core/water/treatment.h"
#include "core/water/carbonate.h"
#include "core/design/conc_results.h"

#include "core/water/saturation.h"
#include "tests/core/design/design_fixture.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {
using design_fixture::BrackishWater;
using design_fixture::FreshDesign;

void ChooseAcid(int acid, int mode) {
    ProjectData& p = Projects[0];
    p.AcidChoice.fill(false);
    p.AcidChoice[acid] = true;
    p.PHControlMode.fill(false);
    p.PHControlMode[mode] = true;
}

double ConcLSI() {
    return GetStreamLSI(ConcentrateStream);
}
} // namespace

TEST(TreatmentChain, ModeZeroStopsAtFirstPHMeetingTheLSI) {
    FreshDesign(BrackishWater(8.2), 8.2);
    ChooseAcid(1, 0);
    AcidControlOutcome out = CalcStreams();
    ASSERT_GT(out.Steps, 0) << "the untreated concentrate must need acid";
    EXPECT_TRUE(out.TargetReached);
    const ProjectData& p = Projects[0];
    const double pH = 8.2 - out.Steps / 10.0;
    EXPECT_EQ(p.TargetFeedPH, pH);
    EXPECT_EQ(GetStreamPH(TreatedFeedStream), pH);
    EXPECT_LE(ConcLSI(), DefaultConcLSI);
    const double dose = p.ChemDose[1];
    EXPECT_GT(dose, 0);
    // Sulfuric acid adds sulfate: 98.06 x N / 2 mg/L of acid brings 96.06 / 2 x N of SO4.
    EXPECT_NEAR(GetStreamIon(TreatedFeedStream, IonSO4) - 150, dose / 98.06 * 96.06, 1e-9);
    EXPECT_EQ(p.TreatedIons, Streams[TreatedFeedStream].IonConc);
    EXPECT_EQ(p.StreamCopy[ConcentrateStream].IonConc, Streams[ConcentrateStream].IonConc);

    // One step less acid leaves the concentrate above the target.
    ChooseAcid(1, 1);
    Projects[0].TargetFeedPH = 8.2 - (out.Steps - 1) / 10.0;
    CalcStreams();
    EXPECT_GT(ConcLSI(), DefaultConcLSI);
    // And the same feed pH set directly gives the same dose.
    Projects[0].TargetFeedPH = pH;
    CalcStreams();
    EXPECT_DOUBLE_EQ(Projects[0].ChemDose[1], dose);
}

TEST(TreatmentChain, ModeThreeWithALowerTargetStepsFurther) {
    FreshDesign(BrackishWater(8.2), 8.2);
    ChooseAcid(2, 0);
    const int stepsDefault = CalcStreams().Steps;
    ChooseAcid(2, 3);
    Projects[0].TargetConcLSI = 0.5;
    AcidControlOutcome out = CalcStreams();
    EXPECT_TRUE(out.TargetReached);
    EXPECT_GT(out.Steps, stepsDefault);
    EXPECT_LE(ConcLSI(), 0.5);
    EXPECT_EQ(Projects[0].TargetFeedPH, 8.2 - out.Steps / 10.0);
    EXPECT_GT(Projects[0].ChemDose[2], 0);
    EXPECT_EQ(Projects[0].ChemDose[1], 0);
}

TEST(TreatmentChain, NoAcidNeededKeepsTargetFeedPH) {
    // Soft, low-alkalinity water: the concentrate's LSI is below 2 without acid.
    IonArray soft{};
    soft[IonCa] = 10;
    soft[IonNa] = 50;
    soft[IonHCO3] = 30;
    soft[IonCl] = 75;
    soft[IonCO2] = 5;
    FreshDesign(soft, 7.0);
    ChooseAcid(1, 0);
    AcidControlOutcome out = CalcStreams();
    EXPECT_EQ(out.Steps, 0);
    EXPECT_TRUE(out.TargetReached);
    EXPECT_EQ(Projects[0].ChemDose[1], 0);
    EXPECT_EQ(Projects[0].TargetFeedPH, 7.0);
    EXPECT_EQ(Streams[TreatedFeedStream].IonConc, Streams[SoftenedFeedStream].IonConc);
}

TEST(TreatmentChain, ModeTwoWithoutBicarbonateStopsAtLowestPH) {
    // Without bicarbonate the concentrate's pH reads 7.0 whatever the acid: a target of 6.5 is
    // never met. The steps end at feed pH 2.0 with that last step kept.
    IonArray w = BrackishWater(7.0, 0);
    w[IonCl] += 300 * 35.45 / 61.01; // keep the charge balance with chloride
    FreshDesign(w, 7.0);
    ChooseAcid(1, 2);
    Projects[0].TargetConcPH = 6.5;
    NewUserAction();
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    AcidControlOutcome out = CalcStreams();
    EXPECT_FALSE(out.TargetReached);
    EXPECT_TRUE(AcidTargetMissed(out));
    EXPECT_EQ(out.Mode, 2);
    EXPECT_EQ(out.Steps, 50);
    EXPECT_DOUBLE_EQ(out.StopFeedPH, 2.0);
    EXPECT_EQ(out.Target, 6.5);
    EXPECT_FALSE(LastAcidControl.TargetReached);
    EXPECT_DOUBLE_EQ(GetStreamPH(TreatedFeedStream), 2.0);
    EXPECT_EQ(Projects[0].TargetFeedPH, 7.0); // mode 2 never writes it
    EXPECT_GT(Projects[0].ChemDose[1], 0);    // the free acid to reach pH 2
    // The engineer is told, once for the action however often the chain runs in it.
    CalcStreams();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "HYX Tarnvel");
    EXPECT_EQ(boxes.shown()[0].text, "The concentrate pH of 6.5 cannot be reached with acid. The "
                                     "acid stops at a feed pH of 2.0.");
}

TEST(TreatmentChain, UnreachableLSITargetStopsAtLowestPH) {
    FreshDesign(BrackishWater(8.2), 8.2);
    ChooseAcid(1, 3);
    Projects[0].TargetConcLSI = -20;
    NewUserAction();
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    AcidControlOutcome out = CalcStreams();
    EXPECT_FALSE(out.TargetReached);
    EXPECT_EQ(out.Steps, 62);
    EXPECT_DOUBLE_EQ(Projects[0].TargetFeedPH, 8.2 - 62 / 10.0);
    EXPECT_GE(Projects[0].TargetFeedPH, LowestFeedPH - 1e-12);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The concentrate LSI of -20.0 cannot be reached with acid. "
                                     "The acid stops at a feed pH of 2.0.");
}

TEST(TreatmentChain, NoAcidAndEmptyFeed) {
    FreshDesign();
    Projects[0].ChemDose.fill(3);
    CalcStreams();
    EXPECT_EQ(Streams[TreatedFeedStream].IonConc, Streams[SoftenedFeedStream].IonConc);
    for (double d : Projects[0].ChemDose)
        EXPECT_EQ(d, 0);
    EXPECT_GT(GetStreamTDS(ConcentrateStream), GetStreamTDS(TreatedFeedStream));

    // A raw feed without ions is copied through; no mass balance, no record rows.
    FreshDesign(IonArray{}, 7.0);
    ChooseAcid(1, 0);
    Projects[0].PretreatFlags[0] = true;
    Projects[0].SoftenedIons.fill(9);
    Projects[0].ChemDose.fill(3);
    Projects[0].SofteningResult.fill(4);
    Projects[0].StreamCopy[TreatedFeedStream].pH = 5;
    Streams[SoftenedFeedStream].pH = 3;
    AvgFeedTDS = 123;
    CalcStreams();
    EXPECT_EQ(Streams[SoftenedFeedStream].pH, 7.0);
    EXPECT_EQ(Streams[TreatedFeedStream].pH, 7.0);
    EXPECT_EQ(Projects[0].SoftenedIons[0], 9);
    EXPECT_EQ(Projects[0].ChemDose[1], 3);
    EXPECT_EQ(Projects[0].SofteningResult[0], 4);
    EXPECT_EQ(Projects[0].StreamCopy[TreatedFeedStream].pH, 5);
    EXPECT_EQ(AvgFeedTDS, 123);
}

TEST(TreatmentChain, GreensandAndSofteningStreamValues) {
    struct Case {
        double iron;
        bool lime;
        double softIron;
        double ss;
        double sdi;
    };
    const Case cases[] = {
        {0.01, false, 0.01, 0.1, 5.0},
        {0.02, false, 0.01, 0.1, 5.0},
        {0.5, true, 0.01, 10.0, 5.0},
    };
    for (const Case& c : cases) {
        IonArray w = BrackishWater();
        w[IonFe] = c.iron;
        FreshDesign(w);
        Projects[0].PretreatFlags[3] = true;
        Projects[0].PretreatFlags[0] = c.lime;
        CalcStreams();
        EXPECT_DOUBLE_EQ(GetStreamIon(SoftenedFeedStream, IonFe), c.softIron) << c.iron;
        EXPECT_EQ(GetStreamSS(SoftenedFeedStream), c.ss) << c.iron;
        EXPECT_EQ(GetStreamSDI(SoftenedFeedStream), c.sdi) << c.iron;
        if (c.lime) {
            EXPECT_GT(Projects[0].SofteningResult[0], 0);
            EXPECT_LT(GetStreamIon(SoftenedFeedStream, IonCa), 120);
            EXPECT_EQ(GetStreamPH(SoftenedFeedStream), 9.2);
        }
    }
    // Sodium-cycle softening: SS 0.25, SDI 4.0.
    FreshDesign();
    Projects[0].PretreatFlags[2] = true;
    CalcStreams();
    EXPECT_EQ(GetStreamSS(SoftenedFeedStream), 0.25);
    EXPECT_EQ(GetStreamSDI(SoftenedFeedStream), 4.0);
    EXPECT_EQ(Projects[0].StreamCopy[SoftenedFeedStream].SDI, 4.0);
}

// Without greensand the iron of the feed stays: 0.5 mg/l goes to the concentrate four times as
// strong at 75 % recovery (a little less, as the membrane passes 0.25 % of it), 20 times iron
// saturation, and a product that tolerates saturation once warns for iron.
TEST(TreatmentChain, IronStaysWithoutGreensandAndWarns) {
    IonArray w = BrackishWater();
    w[IonFe] = 0.5;
    FreshDesign(w);
    ProductWorkList[1].Max[ScaleFe] = 1.0;
    CalcStreams();
    EXPECT_EQ(GetStreamIon(SoftenedFeedStream, IonFe), 0.5);
    EXPECT_EQ(GetStreamIon(TreatedFeedStream, IonFe), 0.5);
    EXPECT_NEAR(GetStreamIon(ConcentrateStream, IonFe), 2.0, 0.01);
    const ConcVerdict v = ComputeConcVerdict(CurrentConcVerdictInput(1));
    EXPECT_NEAR(v.SatResult[ScaleFe], 20.0, 0.1);
    EXPECT_TRUE(v.WarnFlags[ScaleFe]);
}

TEST(TreatmentChain, CalculatesWhetherOrNotTheProjectWasSaved) {
    FreshDesign(BrackishWater(8.2), 8.2);
    State.ProjectDirty = false; // just saved
    ChooseAcid(1, 0);
    CalcStreams();
    EXPECT_GT(Projects[0].ChemDose[1], 0);
    EXPECT_FALSE(State.ProjectDirty); // the calculation itself marks nothing
}

// Each softening process treats the raw feed with its own code (7 lime, 8 lime-soda, 9 sodium
// cycle to the residual hardness); with several flags the last one in order makes the softened
// feed, each keeps its own result, and every other result (element 3 too) is cleared.
TEST(TreatmentChain, SofteningProcessesStartFromTheRawFeed) {
    struct Case {
        const char* name;
        std::array<bool, 3> flags;
        double pH;
        double ss;
        double sdi;
        bool ionExchangeLast;
    };
    const Case cases[] = {
        {"lime", {true, false, false}, 9.2, 10.0, 5.0, false},
        {"lime-soda", {false, true, false}, 10.2, 10.0, 5.0, false},
        {"sodium cycle", {false, false, true}, 7.8, 0.25, 4.0, true},
        {"lime then sodium cycle", {true, false, true}, 7.8, 0.25, 4.0, true},
    };
    for (const Case& c : cases) {
        FreshDesign();
        ProjectData& p = Projects[0];
        p.SofteningResult.fill(7);
        p.ResidualHardness = 10;
        for (int k = 0; k < 3; ++k)
            p.PretreatFlags[k] = c.flags[k];
        CalcStreams();
        for (int k = 0; k < 4; ++k) {
            if (k < 3 && c.flags[k])
                EXPECT_GT(p.SofteningResult[k], 0) << c.name << " " << k;
            else
                EXPECT_EQ(p.SofteningResult[k], 0) << c.name << " " << k;
        }
        EXPECT_EQ(GetStreamPH(SoftenedFeedStream), c.pH) << c.name;
        EXPECT_EQ(GetStreamSS(SoftenedFeedStream), c.ss) << c.name;
        EXPECT_EQ(GetStreamSDI(SoftenedFeedStream), c.sdi) << c.name;
        if (c.ionExchangeLast) {
            // Raw hardness 120 / 0.4 + 30 / 0.243 = 423.457 as CaCO3, brought to 10: the
            // sodium that replaces it is (423.457 - 10) x 0.46, its salt x 58.5 / 23.
            const double th = 120 / 0.4 + 30 / 0.243;
            const double naAdd = (th - 10) * 0.46;
            const double ca = GetStreamIon(SoftenedFeedStream, IonCa);
            const double mg = GetStreamIon(SoftenedFeedStream, IonMg);
            EXPECT_NEAR(ca / 0.4 + mg / 0.243, 10, 1e-9) << c.name;
            EXPECT_NEAR(ca, 300 * 10 / th * 0.4, 1e-9) << c.name;
            EXPECT_NEAR(GetStreamIon(SoftenedFeedStream, IonNa), 150 + naAdd, 1e-9) << c.name;
            EXPECT_NEAR(p.SofteningResult[2], naAdd * 58.5 / 23, 1e-9) << c.name;
        }
        EXPECT_EQ(p.SoftenedIons, Streams[SoftenedFeedStream].IonConc) << c.name;
        EXPECT_EQ(p.StreamCopy[SoftenedFeedStream].pH, c.pH) << c.name;
        EXPECT_EQ(p.StreamCopy[SoftenedFeedStream].Name, Streams[SoftenedFeedStream].Name);
    }
}

// Mode 1 treats to the feed pH asked for; a target at or above the softened feed's pH needs no
// acid and leaves the ions as they were. The target is an input: the chain never rewrites it.
TEST(TreatmentChain, ModeOneSetsTheFeedPH) {
    struct Case {
        double target;
        bool acid;
    };
    const Case cases[] = {{7.8, false}, {8.5, false}, {6.5, true}};
    for (const Case& c : cases) {
        FreshDesign();
        ChooseAcid(2, 1);
        Projects[0].TargetFeedPH = c.target;
        AcidControlOutcome out = CalcStreams();
        EXPECT_EQ(out.Mode, 1);
        EXPECT_EQ(out.Steps, 0);
        const ProjectData& p = Projects[0];
        EXPECT_EQ(p.TargetFeedPH, c.target);
        EXPECT_EQ(p.ChemDose[1], 0);
        EXPECT_EQ(GetStreamPH(TreatedFeedStream), c.target);
        if (c.acid) {
            // Hydrochloric acid: 36.46 x N mg/L brings 35.45 x N of chloride.
            EXPECT_GT(p.ChemDose[2], 0) << c.target;
            EXPECT_NEAR(GetStreamIon(TreatedFeedStream, IonCl) - 250, p.ChemDose[2] / 36.46 * 35.45,
                        1e-9);
        } else {
            EXPECT_EQ(p.ChemDose[2], 0) << c.target;
            EXPECT_EQ(Streams[TreatedFeedStream].IonConc, Streams[SoftenedFeedStream].IonConc)
                << c.target;
        }
    }
}

// Modes 2 and 3 (and mode 0, whose target is the default LSI whatever TargetConcLSI holds) step
// the feed pH down by 0.1 until the concentrate value is at or below the target: a value equal
// to the target before the first step means no acid, and the step before the last one still
// leaves the concentrate above it. Only the LSI modes write the feed pH they reach.
TEST(TreatmentChain, ConcentrateTargetsStopAtTheFirstPHMeetingThem) {
    FreshDesign(BrackishWater(8.2), 8.2);
    CalcStreams(); // no acid: the untreated concentrate
    const double lsi0 = ConcLSI();
    const double pH0 = GetStreamPH(ConcentrateStream);
    ASSERT_GT(lsi0, 2.0);
    ASSERT_GT(pH0, 7.6);

    struct Case {
        const char* name;
        int mode;
        double target; // TargetConcPH in mode 2, TargetConcLSI otherwise
        bool noAcid;
    };
    const Case cases[] = {
        {"LSI equal", 3, lsi0, true}, {"LSI 1.2", 3, 1.2, false},     {"pH equal", 2, pH0, true},
        {"pH 7.6", 2, 7.6, false},    {"default LSI", 0, 0.5, false},
    };
    for (const Case& c : cases) {
        FreshDesign(BrackishWater(8.2), 8.2);
        ChooseAcid(1, c.mode);
        ProjectData& p = Projects[0];
        p.TargetFeedPH = 5.55;
        if (c.mode == 2)
            p.TargetConcPH = c.target;
        else
            p.TargetConcLSI = c.target;
        const double target = c.mode == 0 ? DefaultConcLSI : c.target;
        auto concValue = [&] { return c.mode == 2 ? GetStreamPH(ConcentrateStream) : ConcLSI(); };
        AcidControlOutcome out = CalcStreams();
        EXPECT_TRUE(out.TargetReached) << c.name;
        EXPECT_EQ(out.Mode, c.mode) << c.name;
        EXPECT_LE(concValue(), target) << c.name;
        if (c.noAcid) {
            EXPECT_EQ(out.Steps, 0) << c.name;
            EXPECT_EQ(p.ChemDose[1], 0) << c.name;
            EXPECT_EQ(p.TargetFeedPH, 5.55) << c.name;
            continue;
        }
        ASSERT_GT(out.Steps, 0) << c.name;
        const double pH = 8.2 - out.Steps / 10.0;
        EXPECT_EQ(GetStreamPH(TreatedFeedStream), pH) << c.name;
        EXPECT_EQ(p.TargetFeedPH, c.mode == 2 ? 5.55 : pH) << c.name;
        const double dose = p.ChemDose[1];
        EXPECT_GT(dose, 0) << c.name;
        EXPECT_EQ(p.StreamCopy[TreatedFeedStream].pH, pH) << c.name;

        // One step less acid leaves the concentrate above the target.
        ChooseAcid(1, 1);
        p.TargetFeedPH = 8.2 - (out.Steps - 1) / 10.0;
        CalcStreams();
        EXPECT_GT(concValue(), target) << c.name;
    }
}

// Flows the mass balance cannot use (a feed flow of 0, as the flows window allows) leave the
// previous design's concentrate in place: the concentrate modes dose no acid on it rather than
// step down to the lowest pH, and report the target as not reached.
TEST(TreatmentChain, ConcentrateModesDoseNothingWithoutAMassBalance) {
    for (int mode : {0, 2, 3}) {
        FreshDesign(BrackishWater(8.2), 8.2);
        CalcStreams(); // a concentrate above every target below
        ChooseAcid(1, mode);
        ProjectData& p = Projects[0];
        p.TargetFeedPH = 5.55;
        p.TargetConcPH = 6.0;
        p.TargetConcLSI = 0.5;
        Flows.FeedFlow = Flows.PermFlow = Flows.ConcFlow = 0;
        AcidControlOutcome out = CalcStreams();
        EXPECT_FALSE(out.TargetReached) << mode;
        EXPECT_EQ(out.Steps, 0) << mode;
        EXPECT_EQ(p.ChemDose[1], 0) << mode;
        EXPECT_EQ(p.TargetFeedPH, 5.55) << mode;
        EXPECT_EQ(Streams[TreatedFeedStream].IonConc, Streams[SoftenedFeedStream].IonConc);
        EXPECT_EQ(GetStreamPH(TreatedFeedStream), 8.2) << mode;
    }
}

// A softened feed pH off the scale still gives a bounded, defined number of steps.
TEST(TreatmentChain, FeedPHOffTheScaleBoundsTheSteps) {
    struct Case {
        double pH;
        int steps;
    };
    const Case cases[] = {{std::nan(""), 0}, {1e12, 120}, {1.5, 0}};
    ScriptedMessages boxes; // the target is missed each time: told once, this is one action
    boxes.answer(MsgResult::OK);
    NewUserAction();
    for (const Case& c : cases) {
        FreshDesign(BrackishWater(8.2), 8.2);
        Streams[RawFeedStream].pH = c.pH;
        ChooseAcid(1, 3);
        Projects[0].TargetConcLSI = -20;
        AcidControlOutcome out = CalcStreams();
        EXPECT_EQ(out.Steps, c.steps) << c.pH;
        EXPECT_FALSE(out.TargetReached) << c.pH;
    }
}

TEST(TreatmentChain, UnsettledLimeSearchIsReportedOncePerUserAction) {
    // Alkalinity just above the lime floor keeps the search from settling.
    IonArray w{};
    w[IonCa] = 100;
    w[IonMg] = 10;
    w[IonNa] = 20;
    w[IonHCO3] = 61.1;
    w[IonCl] = 100;
    w[IonSO4] = 50;
    const CarbonateSpecies s = CalcCarbonateFromHCO3(CalcIonicStrength(w, 17), 25, 7.5, 61.1);
    w[IonCO2] = s.CO2;
    w[IonCO3] = s.CO3;
    FreshDesign(w, 7.5);
    Projects[0].PretreatFlags[0] = true;

    NewUserAction();
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    CalcStreams();
    CalcStreams(); // the same action recalculates again: no second box
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, LimeConvergenceMessage);

    NewUserAction();
    boxes.answer(MsgResult::OK);
    CalcStreams();
    EXPECT_EQ(boxes.shown().size(), 2u);
}
