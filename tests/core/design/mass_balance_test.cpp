#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "core/design/flow_calc.h"
#include "core/design/mass_balance.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/recording_views.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// 1000 mg/L of sodium chloride, 75 % recovery without recycle.
MassBalanceInput NaClWater(double rejNa = 0.99, double rejCl = 0.99) {
    MassBalanceInput in;
    in.Feed[IonNa] = 393.4;
    in.Feed[IonCl] = 606.6;
    in.Rejection.fill(0.99);
    in.Rejection[IonNa] = rejNa;
    in.Rejection[IonCl] = rejCl;
    in.Rejection[IonCO2] = 0;
    in.RawFeedTDS = 1000;
    in.FeedFlow = 100;
    in.PermFlow = 75;
    in.ConcFlow = 25;
    in.SysRecoveryPct = 75;
    return in;
}

void ExpectRel(double actual, double expected, double rel = 1e-9) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * rel) << "expected " << expected;
}

void ExpectAllFinite(const MassBalanceResult& r) {
    for (int i = 0; i < IonCount; ++i) {
        EXPECT_TRUE(std::isfinite(r.Perm[i])) << i;
        EXPECT_TRUE(std::isfinite(r.Conc[i])) << i;
        EXPECT_TRUE(std::isfinite(r.AvgFeed[i])) << i;
    }
    EXPECT_TRUE(std::isfinite(r.AvgFeedTDS));
}
} // namespace

// Estimate: perm 0.01 F, conc (100 - 0.75) / 25 F = 3.97 F, permeate total 10.
// Pass 1: log mean 2.97 F / ln 3.97, perm 1 % of it, conc (100 - 75 perm/F) / 25 F; total 21.54
// differs from 10 by more than 1 %. Pass 2: log mean (c1 - 1) F / ln c1 with c1 = 3.935376,
// total 21.426, within 1 % of 21.54: converged after two passes.
TEST(MassBalance, NaClWaterByHand) {
    MassBalanceResult r = SolveMassBalance(NaClWater());
    ASSERT_TRUE(r.Valid);
    EXPECT_EQ(r.Passes, 2);
    EXPECT_TRUE(r.Converged);
    EXPECT_FALSE(r.Warn);
    const double c0 = (100 - 0.75) / 25;
    const double a1 = (c0 - 1) / std::log(c0);
    const double c1 = (100 - 75 * 0.01 * a1) / 25;
    const double a2 = (c1 - 1) / std::log(c1);
    const double c2 = (100 - 75 * 0.01 * a2) / 25;
    for (int ion : {IonNa, IonCl}) {
        const double f = ion == IonNa ? 393.4 : 606.6;
        ExpectRel(r.AvgFeed[ion], a2 * f);
        ExpectRel(r.Perm[ion], 0.01 * a2 * f);
        ExpectRel(r.Conc[ion], c2 * f);
        ExpectRel(r.Recycle[ion], c2 * f);
    }
    EXPECT_FALSE(r.Solved); // settled within 0.5 % of the solution: the passes' result stands
    ExpectRel(r.Perm[IonNa], 8.428990349761387);
    ExpectRel(r.Conc[IonCl], 2387.4089561807427);
    ExpectRel(r.AvgFeedTDS, a2 * 1000);
    ExpectRel(r.PermTDS, 0.01 * a2 * 1000);
    ExpectRel(r.ConcTDS, c2 * 1000);
    // Absent ions stay 0 everywhere.
    EXPECT_EQ(r.Perm[IonCa], 0);
    EXPECT_EQ(r.Conc[IonCa], 0);
    EXPECT_EQ(r.AvgFeed[IonCa], 0);
}

TEST(MassBalance, FullRejectionRunsNoPass) {
    MassBalanceInput in = NaClWater(1.0, 1.0);
    in.Rejection.fill(1.0);
    MassBalanceResult r = SolveMassBalance(in);
    ASSERT_TRUE(r.Valid);
    EXPECT_EQ(r.Passes, 0);
    EXPECT_FALSE(r.Warn);
    // Concentrate 4 F, blend F: log mean (4F - F) / ln 4.
    ExpectRel(r.Conc[IonNa], 4 * 393.4);
    ExpectRel(r.AvgFeed[IonNa], 3 * 393.4 / std::log(4.0));
    ExpectRel(r.AvgFeed[IonCl], 3 * 606.6 / std::log(4.0));
    EXPECT_EQ(r.Perm[IonNa], 0);
    EXPECT_EQ(r.PermTDS, 0);
    EXPECT_EQ(r.AvgFeed[IonMg], 0);
}

TEST(MassBalance, RecycleBlendsConcentrateIntoFeed) {
    // Full rejection with Qr = 50: blend (50 x 4F + 100 F) / 150 = 2F, log mean 2F / ln 2.
    MassBalanceInput in = NaClWater(1.0, 1.0);
    in.RecycleFlow = 50;
    MassBalanceResult r = SolveMassBalance(in);
    ExpectRel(r.AvgFeed[IonNa], 2 * 393.4 / std::log(2.0));

    // Partial rejection with recycle, worked pass by pass: three passes.
    in = NaClWater(0.99, 0.98);
    in.RecycleFlow = 50;
    r = SolveMassBalance(in);
    EXPECT_EQ(r.Passes, 3);
    ExpectRel(r.Perm[IonNa], 11.145520777004775);
    ExpectRel(r.Perm[IonCl], 33.76053619489331);
    ExpectRel(r.Conc[IonNa], 1540.1634376689856);
    ExpectRel(r.Conc[IonCl], 2325.11839141532);
    ExpectRel(r.AvgFeed[IonCl], 1688.0268097446642);
    EXPECT_EQ(r.Recycle, r.Conc);
}

TEST(MassBalance, InvalidFlowsOrEmptyFeed) {
    struct Case {
        const char* name;
        void (*spoil)(MassBalanceInput&);
    };
    const Case cases[] = {
        {"Qc 0", [](MassBalanceInput& in) { in.ConcFlow = 0; }},
        {"Qp 0", [](MassBalanceInput& in) { in.PermFlow = 0; }},
        {"Qf 0", [](MassBalanceInput& in) { in.FeedFlow = 0; }},
        {"recovery 0", [](MassBalanceInput& in) { in.SysRecoveryPct = 0; }},
        {"recovery 100", [](MassBalanceInput& in) { in.SysRecoveryPct = 100; }},
        {"raw TDS 0", [](MassBalanceInput& in) { in.RawFeedTDS = 0; }},
    };
    for (const Case& c : cases) {
        MassBalanceInput in = NaClWater();
        c.spoil(in);
        EXPECT_FALSE(SolveMassBalance(in).Valid) << c.name;
    }
}

TEST(MassBalance, StoreKeepsArraysOfAnInvalidRun) {
    PermIons.fill(7);
    AvgFeedTDS = 99;
    MassBalanceInput in = NaClWater();
    in.ConcFlow = 0;
    StoreMassBalanceArrays(in, SolveMassBalance(in));
    EXPECT_EQ(AvgFeedTDS, 0);
    EXPECT_EQ(PermIons[IonNa], 7);

    in = NaClWater();
    in.Feed[IonCO2] = 3;
    MassBalanceResult r = SolveMassBalance(in);
    StoreMassBalanceArrays(in, r);
    EXPECT_EQ(PermIons[IonNa], r.Perm[IonNa]);
    EXPECT_EQ(FeedIons[IonCO2], 3);
    EXPECT_EQ(PermIons[IonCO2], 7); // CO2 is the caller's: left as it was
    EXPECT_EQ(AvgFeedTDS, r.AvgFeedTDS);
}

TEST(MassBalance, PermeateAboveFeedDeratesAndWarns) {
    // Rejection 10 %: the log mean of about 2 F lets 1.8 F through, above the feed. The passes
    // derate and warn; the balance's own solution stands, its permeate below the feed.
    MassBalanceResult r = SolveMassBalance(NaClWater(0.1, 0.1));
    ASSERT_TRUE(r.Valid);
    EXPECT_TRUE(r.Warn);
    EXPECT_TRUE(r.Solved);
    EXPECT_FALSE(r.Derated);
    ExpectAllFinite(r);
    for (int ion : {IonNa, IonCl}) {
        EXPECT_GE(r.Conc[ion], 0);
        EXPECT_LE(r.Perm[ion], NaClWater().Feed[ion]);
    }
}

// A negative amount (kept in a project from an older build) has no solution: the passes derate
// and the result says so, at a tight membrane as at a loose one.
TEST(MassBalance, NegativeAmountHasNoSolution) {
    for (double rej : {0.99, 0.5}) {
        MassBalanceInput in = NaClWater(rej, rej);
        in.Feed[IonMg] = -35;
        const MassBalanceResult r = SolveMassBalance(in);
        ASSERT_TRUE(r.Valid) << rej;
        EXPECT_TRUE(r.Derated) << rej;
        EXPECT_FALSE(r.Solved) << rej;
        EXPECT_TRUE(r.Warn) << rej;
        ExpectAllFinite(r);
    }
}

TEST(MassBalance, DegenerateRejectionsStayFinite) {
    // Rejection 0: blend and concentrate are equal, the log mean is the blend.
    MassBalanceInput in = NaClWater(0, 0);
    MassBalanceResult r = SolveMassBalance(in);
    ExpectAllFinite(r);
    EXPECT_TRUE(r.Converged);
    ExpectRel(r.AvgFeed[IonNa], 393.4);
    ExpectRel(r.Perm[IonCl], 606.6);

    // Sodium absent and below full rejection, chloride fully rejected: both permeate totals 0.
    in = NaClWater(0.99, 1.0);
    in.Feed[IonNa] = 0;
    r = SolveMassBalance(in);
    ExpectAllFinite(r);
    EXPECT_TRUE(r.Converged);
    EXPECT_EQ(r.Passes, 1);
    EXPECT_FALSE(r.Warn);
    EXPECT_EQ(r.PermTDS, 0);

    // A negative rejection drives the concentrate negative: still no NaN.
    r = SolveMassBalance(NaClWater(-2, -2));
    EXPECT_TRUE(r.Valid);
    ExpectAllFinite(r);
}

TEST(MassBalance, LogMeanConc) {
    ExpectRel(LogMeanConc(1, 4), 3 / std::log(4.0));
    EXPECT_EQ(LogMeanConc(5, 5), 5);
    EXPECT_EQ(LogMeanConc(2, -2), 0);
    EXPECT_EQ(LogMeanConc(0, 0), 0);
}

namespace {
// The NaCl water as the treated feed of a fresh design, with a little bicarbonate and CO2.
void NaClDesign() {
    design_fixture::FreshDesign();
    IonArray w{};
    w[IonNa] = 393.4;
    w[IonCl] = 606.6;
    Streams[RawFeedStream].IonConc = w;
    Streams[TreatedFeedStream].IonConc = w;
    Streams[TreatedFeedStream].IonConc[IonCO2] = 4;
    for (int i = 0; i < IonCount; ++i)
        Ions[i].Rejection = i == IonCO2 ? 0 : 0.99;
    Flows.FeedFlow = 100;
    Flows.PermFlow = 75;
    Flows.ConcFlow = 25;
    Flows.RecycleFlow = 0;
    Flows.SysRecoveryPct = 75;
}
} // namespace

TEST(CalcMassBalance, WritesStreamsRecordAndLabels) {
    NaClDesign();
    Streams[RawFeedStream].IonConc[IonSO4] = 234; // the raw feed before treatment differs
    RecordingViews views;
    ASSERT_TRUE(CalcMassBalance());
    const MassBalanceResult r = SolveMassBalance(NaClWater());
    // The labels carry the totals before balancing; the feed label the raw feed's TDS.
    EXPECT_EQ(views.tdsLabels, (std::vector<std::string>{"1,234.0", FormatNumber(r.PermTDS),
                                                         FormatNumber(r.ConcTDS)}));
    EXPECT_EQ(views.tdsLabels[1], "21.4");
    ExpectRel(AvgFeedTDS, r.AvgFeedTDS);
    // CO2 passes unchanged into every product set; without bicarbonate the pH reads 7.0.
    for (const IonArray* a : {&PermIons, &ConcIons, &RecycleIons, &AvgFeedIons})
        EXPECT_EQ((*a)[IonCO2], 4);
    for (int s : {ProductStream, ConcentrateStream, RecycleStream, NetROFeedStream})
        EXPECT_EQ(GetStreamPH(s), 7.0) << s;
    // Balanced: sodium and chloride of the concentrate carry equal milliequivalents.
    EXPECT_NEAR(ConcIons[IonNa] / 22.99, ConcIons[IonCl] / 35.45, 1e-9);
    EXPECT_EQ(Streams[ConcentrateStream].IonConc, ConcIons);
    EXPECT_EQ(Streams[NetROFeedStream].IonConc, AvgFeedIons);
    const ProjectData& p = Projects[0];
    EXPECT_EQ(p.ConcIons, ConcIons);
    EXPECT_EQ(p.PermIons, PermIons);
    EXPECT_EQ(p.RecycleIons, RecycleIons);
    EXPECT_EQ(p.IonRejection[IonNa], 0.99);
    EXPECT_EQ(p.StreamCopy[ProductStream].IonConc, PermIons);
    EXPECT_EQ(p.StreamCopy[RecycleStream].Name, Streams[RecycleStream].Name);
    EXPECT_EQ(p.AvgFeedTDS, AvgFeedTDS);
    EXPECT_FALSE(p.MassBalanceWarn);
}

TEST(CalcMassBalance, InvalidFlowsChangeOnlyTheLabelsAndTDS) {
    NaClDesign();
    RecordingViews views;
    Flows.ConcFlow = 0;
    Streams[ConcentrateStream].pH = 6.6;
    AvgFeedTDS = 55;
    Projects[0].ConcIons.fill(3);
    EXPECT_FALSE(CalcMassBalance());
    EXPECT_EQ(views.tdsLabels, (std::vector<std::string>{"not entered", "0.0", "0.0"}));
    EXPECT_EQ(AvgFeedTDS, 0);
    EXPECT_EQ(Streams[ConcentrateStream].pH, 6.6);
    EXPECT_EQ(Projects[0].ConcIons[IonNa], 3);
}

// The pass limit: 1000 mg/L NaCl at 75 % recovery with both rejections r. Worked pass by pass
// from the balance's formulas: at r = 0.1 the permeate of every pass up to 11 exceeds the feed
// (log mean about 1.14 F, permeate 0.9 of it), so those passes are derated with
// f = sqrt((25 - pass) / 25), and the totals still swing by more than 1 % at pass 25; at r = 0.3
// nothing is derated but the totals swing 981.5, 719.2, 965.0 ... and never settle within 25
// passes; at r = 0.33 they settle on pass 24, with a sodium concentrate of 603.27, 1.5 % above
// the balance's own solution. The flag tells what the passes did; each result is the solution
// of 25 c + 75 (1 - r) LM(F, c) = 100 F, worked out separately (bisection, 40 digits).
TEST(MassBalance, PassLimitAndDerating) {
    struct Case {
        double rej;
        bool warn;
        int passes;
        double permNa, concNa, avgNa, concCl;
    };
    const Case cases[] = {
        {0.1, true, 25, 376.46263096322417, 444.21210711032745, 418.29181218136023,
         684.94932428348909},
        {0.3, true, 25, 333.93540822930436, 571.79377531208695, 477.05058318472049,
         881.67286249189613},
        {0.33, false, 24, 326.34376393290944, 594.56870820127176, 487.0802446759842,
         916.79048905666355},
    };
    for (const Case& c : cases) {
        MassBalanceResult r = SolveMassBalance(NaClWater(c.rej, c.rej));
        ASSERT_TRUE(r.Valid) << c.rej;
        EXPECT_EQ(r.Warn, c.warn) << c.rej;
        EXPECT_EQ(r.Converged, !c.warn) << c.rej;
        EXPECT_EQ(r.Passes, c.passes) << c.rej;
        EXPECT_TRUE(r.Solved) << c.rej;
        EXPECT_FALSE(r.Derated) << c.rej;
        ExpectRel(r.Perm[IonNa], c.permNa, 1e-12);
        ExpectRel(r.Conc[IonNa], c.concNa, 1e-12);
        ExpectRel(r.AvgFeed[IonNa], c.avgNa, 1e-12);
        ExpectRel(r.Conc[IonCl], c.concCl, 1e-12);
    }
}

namespace {
// The brackish water of the design tests, with nitrate and ammonium (their passage capped at
// 0.98 on a loose membrane) when asked, as a balance input at a recovery and a recycle in
// multiples of the feed, with the rejections the flows window gives a nominal rejection.
MassBalanceInput BrackishBalance(double nominal, double recovery, double recycle,
                                 bool nitrogen = false) {
    IonArray w = design_fixture::BrackishWater();
    if (nitrogen) {
        w[IonNO3] = 20;
        w[IonNH4] = 2;
    }
    ScaleRejections(nominal, 0);
    MassBalanceInput in;
    in.Feed = w;
    for (int i = 0; i < IonCount; ++i)
        in.Rejection[i] = Ions[i].Rejection;
    in.RawFeedTDS = 1000;
    in.FeedFlow = 100;
    in.PermFlow = recovery;
    in.ConcFlow = 100 - recovery;
    in.RecycleFlow = 100 * recycle;
    in.SysRecoveryPct = recovery;
    return in;
}

// The model's solution for one ion by plain bisection: the concentrate c with
// Qc c + Qp (1 - r) LM(B(c), c) = Qf f, B the blend of feed and recycled concentrate.
double ModelConc(const MassBalanceInput& in, int ion) {
    const double f = in.Feed[ion], rej = in.Rejection[ion];
    auto excess = [&](double c) {
        const double b = (in.RecycleFlow * c + in.FeedFlow * f) / (in.RecycleFlow + in.FeedFlow);
        const double lm = b == c ? b : (b - c) / std::log(b / c);
        return in.ConcFlow * c + in.PermFlow * (1 - rej) * lm - in.FeedFlow * f;
    };
    double lo = f, hi = in.FeedFlow * f / in.ConcFlow;
    for (int k = 0; k < 200; ++k)
        (excess((lo + hi) / 2) < 0 ? lo : hi) = (lo + hi) / 2;
    return (lo + hi) / 2;
}
} // namespace

// Loose membranes at high recoveries, where the passes overshoot: they derated (a permeate
// above its feed), ran out of passes, or settled on the permeate total with a loose ion far
// off. Each result is the model's own solution: every ion balances, its permeate stays below
// its feed, and no pass is left derated.
TEST(MassBalance, LooseMembranesReachTheBalancesSolution) {
    const struct {
        const char* name;
        double nominal, recovery, recycle;
        bool nitrogen;
    } cases[] = {
        {"1 %, 67 %: derated", 0.01, 67, 0, false},
        {"50 %, 80 %: derated", 0.5, 80, 0, false},
        {"50 %, 82 %: derated", 0.5, 82, 0, false},
        {"70 %, 88 %: out of passes", 0.7, 88, 0, false},
        {"70 %, 89 %: derated", 0.7, 89, 0, false},
        {"90 %, 97 %: derated", 0.9, 97, 0, false},
        {"nitrogen, 50 %, 68 %: derated", 0.5, 68, 0, true},
        {"nitrogen, 90 %, 91 %: derated", 0.9, 91, 0, true},
        {"nitrogen, 96 %, 97 %: settled, ammonium twice its solution", 0.96, 97, 0, true},
        {"50 %, 60 %, recycle 1", 0.5, 60, 1, false},
        {"70 %, 85 %, recycle 5", 0.7, 85, 5, true},
        {"90 %, 89 %, recycle 40", 0.9, 89, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitIons();
        const MassBalanceInput in = BrackishBalance(c.nominal, c.recovery, c.recycle, c.nitrogen);
        const MassBalanceResult r = SolveMassBalance(in);
        ASSERT_TRUE(r.Valid);
        EXPECT_FALSE(r.Derated);
        EXPECT_TRUE(r.Solved);
        double concTDS = 0;
        for (int i = 0; i <= IonCO3; ++i) {
            const double f = in.Feed[i];
            if (f == 0) continue;
            SCOPED_TRACE(Ions[i].Symbol);
            const double conc = ModelConc(in, i);
            ExpectRel(r.Conc[i], conc, 1e-9);
            const double blend =
                (in.RecycleFlow * conc + in.FeedFlow * f) / (in.RecycleFlow + in.FeedFlow);
            ExpectRel(r.AvgFeed[i], (blend - conc) / std::log(blend / conc), 1e-9);
            ExpectRel(r.Perm[i], (1 - in.Rejection[i]) * r.AvgFeed[i], 1e-12);
            EXPECT_LE(r.Perm[i], f);
            EXPECT_GE(r.Conc[i], f);
            concTDS += conc;
        }
        ExpectRel(r.ConcTDS, concTDS, 1e-9);
        ExpectAllFinite(r);
    }
}

// Over membranes from 1 to 99.25 %, recoveries from 10 to 99 % and recycles up to 40 times the
// feed, no balance derates and every result lies within 0.5 % of the model's solution, ion by
// ion.
TEST(MassBalance, EveryDesignWithinHalfAPercentOfTheSolution) {
    for (double nominal : {0.01, 0.2, 0.5, 0.7, 0.9, 0.96, 0.99, 0.9925}) {
        InitIons();
        for (double recovery = 10; recovery <= 99; recovery += 3)
            for (double recycle : {0.0, 0.5, 3.0, 40.0}) {
                const MassBalanceInput in = BrackishBalance(nominal, recovery, recycle, true);
                const MassBalanceResult r = SolveMassBalance(in);
                ASSERT_FALSE(r.Derated) << nominal << " " << recovery << " " << recycle;
                for (int i = 0; i <= IonCO3; ++i) {
                    const double f = in.Feed[i];
                    if (f == 0) continue;
                    const double conc = ModelConc(in, i);
                    const double blend =
                        (in.RecycleFlow * conc + in.FeedFlow * f) / (in.RecycleFlow + in.FeedFlow);
                    const double avg =
                        blend == conc ? conc : (blend - conc) / std::log(blend / conc);
                    ASSERT_NEAR(r.Conc[i], conc, 0.005 * conc)
                        << nominal << " " << recovery << " " << recycle << " " << Ions[i].Symbol;
                    ASSERT_NEAR(r.AvgFeed[i], avg, 0.005 * avg)
                        << nominal << " " << recovery << " " << recycle << " " << Ions[i].Symbol;
                }
            }
    }
}

// MassBalanceWarn goes into the project record; an invalid run leaves it, the next valid run
// starts it afresh.
TEST(CalcMassBalance, WarningFollowsEachValidRun) {
    NaClDesign();
    RecordingViews views;
    struct Step {
        double rej;
        double concFlow;
        bool warn;
    };
    const Step steps[] = {{0.3, 25, true}, {0.99, 0, true}, {0.99, 25, false}};
    for (const Step& s : steps) {
        Ions[IonNa].Rejection = Ions[IonCl].Rejection = s.rej;
        Flows.ConcFlow = s.concFlow;
        EXPECT_EQ(CalcMassBalance(), s.concFlow > 0);
        EXPECT_EQ(MassBalanceWarn, s.warn) << s.rej << " " << s.concFlow;
        EXPECT_EQ(Projects[0].MassBalanceWarn, s.warn) << s.rej << " " << s.concFlow;
    }
}

// With bicarbonate the product pH is that of the permeate as balanced, CO2 given from the feed
// first and charge balance after (sodium and chloride rejected differently leave it unequal).
TEST(CalcMassBalance, PHFromTheSetsWithFeedCO2BeforeBalancing) {
    NaClDesign();
    RecordingViews views;
    IonArray& feed = Streams[TreatedFeedStream].IonConc;
    feed[IonNa] += 100 * 22.99 / 61.02;
    feed[IonHCO3] = 100;
    feed[IonCO2] = 20;
    Ions[IonCl].Rejection = 0.98;
    const MassBalanceInput in = CurrentMassBalanceInput();
    const MassBalanceResult r = SolveMassBalance(in);
    struct Set {
        int stream;
        IonArray ions;
    };
    const Set sets[] = {{ProductStream, r.Perm},
                        {ConcentrateStream, r.Conc},
                        {RecycleStream, r.Recycle},
                        {NetROFeedStream, r.AvgFeed}};
    ASSERT_TRUE(CalcMassBalance());
    for (const Set& s : sets) {
        IonArray a = s.ions;
        a[IonCO2] = 20;
        const double pH = CalcPHFromCarbonate(a, 25);
        EXPECT_NE(pH, 7.0) << s.stream;
        EXPECT_DOUBLE_EQ(GetStreamPH(s.stream), pH) << s.stream;
        EXPECT_DOUBLE_EQ(Projects[0].StreamCopy[s.stream].pH, pH) << s.stream;
        // Balanced afterwards: cation and anion milliequivalents agree.
        const IonArray meq = ConvertToMeq(Streams[s.stream].IonConc);
        EXPECT_NEAR(meq[IonNa], meq[IonCl] + meq[IonHCO3] + meq[IonCO3], 1e-9) << s.stream;
    }
    EXPECT_LT(GetStreamPH(ProductStream), GetStreamPH(ConcentrateStream));
}
