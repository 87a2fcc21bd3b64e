#include "core/design/design_state.h"
#include "core/design/flow_calc.h"
#include "core/design/mass_balance.h"
#include "core/design/project.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "core/common/utilities.h"
#include "tests/core/design/design_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
WorkingFlows Shown(double qf, double qp, double qc, double qr, double s, double r) {
    WorkingFlows w;
    w.FeedFlow = qf;
    w.PermFlow = qp;
    w.ConcFlow = qc;
    w.RecycleFlow = qr;
    w.SysRecoveryPct = s;
    w.RORecoveryPct = r;
    return w;
}

struct FlowCase {
    const char* name;
    FlowField which;
    WorkingFlows shown;
    WorkingFlows expected;
};

void ExpectFlows(const WorkingFlows& a, const WorkingFlows& e, const char* name) {
    auto near = [&](double x, double y, const char* what) {
        EXPECT_NEAR(x, y, 1e-9 * std::max(1.0, std::fabs(y))) << name << ": " << what;
    };
    near(a.FeedFlow, e.FeedFlow, "feed");
    near(a.PermFlow, e.PermFlow, "permeate");
    near(a.ConcFlow, e.ConcFlow, "concentrate");
    near(a.RecycleFlow, e.RecycleFlow, "recycle");
    near(a.SysRecoveryPct, e.SysRecoveryPct, "system recovery");
    near(a.RORecoveryPct, e.RORecoveryPct, "RO recovery");
}
} // namespace

// Each changed quantity recomputes the others; the values are worked by hand from
// Qc = Qf - Qp, S = Qp / Qf and R = Qp / (Qf + Qr).
TEST(CalcFlows, EachChangedQuantity) {
    const FlowCase cases[] = {
        {"feed", FlowField::Feed, Shown(100, 1, 1, 0, 75, 75), Shown(100, 75, 25, 0, 75, 75)},
        {"init as feed", FlowField::Init, Shown(200, 0, 0, 7, 50, 40),
         Shown(200, 100, 100, 50, 50, 40)}, // Qr = 100 / 0.4 - 200
        {"RO recovery below S", FlowField::RORecovery, Shown(100, 75, 25, 0, 75, 50),
         Shown(100, 75, 25, 50, 75, 50)}, // Qr = 75 / 0.5 - 100
        {"RO recovery above S", FlowField::RORecovery, Shown(100, 75, 25, 0, 75, 80),
         Shown(100, 80, 20, 0, 80, 80)},
        {"system recovery lowered, no recycle", FlowField::SysRecovery,
         Shown(100, 75, 25, 0, 60, 75), Shown(125, 75, 50, 0, 60, 60)},
        {"system recovery raised, with recycle", FlowField::SysRecovery,
         Shown(100, 75, 25, 50, 80, 50), Shown(93.75, 75, 18.75, 50, 80, 75 / 143.75 * 100)},
        {"system recovery capped", FlowField::SysRecovery, Shown(100, 75, 25, 0, 100, 75),
         Shown(75 / 0.99, 75, 75 / 0.99 - 75, 0, 99, 99)},
        {"permeate", FlowField::Perm, Shown(100, 60, 25, 0, 75, 60),
         Shown(80, 60, 20, 20, 75, 60)}, // Qr = 60 / 0.6 - 80
        {"concentrate", FlowField::Conc, Shown(100, 75, 30, 0, 75, 60),
         Shown(120, 90, 30, 30, 75, 60)}, // Qr = 90 / 0.6 - 120
        {"recycle", FlowField::Recycle, Shown(100, 75, 25, 25, 75, 75),
         Shown(100, 75, 25, 25, 75, 60)}, // R = 75 / 125
    };
    for (const FlowCase& c : cases) {
        FlowCalcResult r = CalcFlows(c.which, c.shown);
        EXPECT_TRUE(r.Computed) << c.name;
        ExpectFlows(r.Values, c.expected, c.name);
    }
}

TEST(CalcFlows, EdgeCases) {
    const FlowCase cases[] = {
        // A recycle below 0.1 % of the feed, and a negative one, become 0.
        {"recycle below a thousandth", FlowField::Recycle, Shown(100, 75, 25, 0.05, 75, 75),
         Shown(100, 75, 25, 0, 75, 75 / 100.05 * 100)},
        // 0.08 is below a thousandth of the feed (0.1) but above one of the permeate (0.075).
        {"recycle below a thousandth of the feed", FlowField::Recycle,
         Shown(100, 75, 25, 0.08, 75, 75), Shown(100, 75, 25, 0, 75, 75 / 100.08 * 100)},
        {"negative recycle", FlowField::Perm, Shown(100, 75, 25, 0, 75, 80),
         Shown(100, 75, 25, 0, 75, 80)}, // Qr = 75 / 0.8 - 100 < 0
        // A cleared feed box: permeate and concentrate 0, the recycle as read.
        {"feed cleared", FlowField::Feed, Shown(0, 75, 25, 10, 75, 75), Shown(0, 0, 0, 10, 75, 75)},
        {"feed cleared, RO recovery", FlowField::RORecovery, Shown(0, 75, 25, 10, 75, 75),
         Shown(0, 0, 0, 0, 75, 75)},
        {"feed cleared, system recovery", FlowField::SysRecovery, Shown(0, 75, 25, 0, 60, 75),
         Shown(0, 0, 0, 0, 60, 60)},
        // No feed and no recycle while the recycle box is edited: the RO recovery stays.
        {"recycle with no feed", FlowField::Recycle, Shown(0, 0, 0, 0, 75, 75),
         Shown(0, 0, 0, 0, 75, 75)},
        {"RO recovery capped", FlowField::RORecovery, Shown(100, 75, 25, 0, 99.5, 99.5),
         Shown(100, 99, 1, 0, 99, 99)},
    };
    for (const FlowCase& c : cases) {
        FlowCalcResult r = CalcFlows(c.which, c.shown);
        EXPECT_TRUE(r.Computed) << c.name;
        ExpectFlows(r.Values, c.expected, c.name);
        for (double v : {r.Values.FeedFlow, r.Values.PermFlow, r.Values.ConcFlow,
                         r.Values.RecycleFlow, r.Values.RORecoveryPct})
            EXPECT_TRUE(std::isfinite(v)) << c.name;
    }
}

// A zero recovery stops before anything is recomputed; the working recoveries stay in percent
// (the product dose reads the system recovery as a percent).
TEST(CalcFlows, ZeroRecoveryStops) {
    for (WorkingFlows shown : {Shown(100, 75, 25, 0, 0, 75), Shown(100, 60, 25, 5, 75, 0)}) {
        FlowCalcResult r = CalcFlows(FlowField::Feed, shown);
        EXPECT_FALSE(r.Computed);
        ExpectFlows(r.Values, shown, "zero recovery");
    }
}

class FlowEstimateTest : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        // 1000 mg/L of sodium chloride, treated as it is.
        IonArray nacl{};
        nacl[IonNa] = 393.4;
        nacl[IonCl] = 606.6;
        Streams[RawFeedStream].IonConc = nacl;
        Streams[TreatedFeedStream].IonConc = nacl;
        Flows = Shown(100, 75, 25, 0, 75, 75);
    }
};

// Every rejection 1: no permeate, the concentrate four times the feed at 75 % recovery.
// Only the module ion sets, AvgFeedTDS and MassBalanceWarn change.
TEST_F(FlowEstimateTest, FullRejectionLabelsAndNothingElse) {
    for (IonInfo& ion : Ions)
        ion.Rejection = 1.0;
    const auto streamsBefore = Streams;
    const ProjectData recordBefore = Projects[0];
    PermIons[IonCO2] = 3.5;
    MassBalanceWarn = true;

    FlowEstimate e = EstimateProductAndReject();
    ASSERT_TRUE(e.Valid);
    EXPECT_EQ(e.FeedTDS, "1,000.0");
    EXPECT_EQ(e.PermTDS, "0.0");
    EXPECT_EQ(e.ConcTDS, "4,000.0");
    EXPECT_NEAR(ConcIons[IonNa], 4 * 393.4, 1e-9);
    EXPECT_NEAR(RecycleIons[IonCl], 4 * 606.6, 1e-9);
    EXPECT_EQ(PermIons[IonNa], 0);
    // The log mean of the feed (no recycle) and the concentrate: 3F / ln 4.
    EXPECT_NEAR(AvgFeedTDS, 3000 / std::log(4.0), 1e-9);
    EXPECT_FALSE(MassBalanceWarn);
    EXPECT_EQ(PermIons[IonCO2], 3.5);
    for (int s = 0; s < StreamCount; ++s) {
        EXPECT_EQ(Streams[s].IonConc, streamsBefore[s].IonConc) << s;
        EXPECT_EQ(Streams[s].pH, streamsBefore[s].pH) << s;
    }
    EXPECT_EQ(Projects[0].ConcIons, recordBefore.ConcIons);
    EXPECT_EQ(Projects[0].AvgFeedTDS, recordBefore.AvgFeedTDS);
}

// The estimate runs the mass balance's iteration: for the sodium chloride feed at 75 % with the
// table's rejections (0.9925 for both), worked pass by pass from the log mean of feed and
// concentrate until the permeate total settles within 1 %.
TEST_F(FlowEstimateTest, SameAsTheMassBalance) {
    FlowEstimate e = EstimateProductAndReject();
    ASSERT_TRUE(e.Valid);
    EXPECT_NEAR(PermIons[IonNa], 6.337529701627822, 1e-6);
    EXPECT_NEAR(PermIons[IonCl], 9.772103500273099, 1e-6);
    EXPECT_NEAR(ConcIons[IonNa], 1554.5874108951166, 1e-5);
    EXPECT_NEAR(ConcIons[IonCl], 2397.0836894991808, 1e-5);
    EXPECT_EQ(e.FeedTDS, "1,000.0");
    EXPECT_EQ(e.PermTDS, "16.1");    // 16.1096
    EXPECT_EQ(e.ConcTDS, "3,952");   // 3951.671, no decimals from 1000 on
}

TEST_F(FlowEstimateTest, InvalidInputsShowNotEntered) {
    struct Case {
        const char* name;
        double rawTDS;
        WorkingFlows flows;
    } cases[] = {
        {"raw feed TDS 0", 0, Shown(100, 75, 25, 0, 75, 75)},
        {"no feed", 1000, Shown(0, 0, 0, 0, 75, 75)},
        {"recovery 100 %", 1000, Shown(100, 100, 0, 0, 100, 100)},
        {"no concentrate", 1000, Shown(100, 75, 0, 0, 75, 75)},
    };
    for (const Case& c : cases) {
        if (c.rawTDS == 0) Streams[RawFeedStream].IonConc = IonArray{};
        Flows = c.flows;
        ConcIons.fill(7);
        AvgFeedTDS = 99;
        FlowEstimate e = EstimateProductAndReject();
        EXPECT_FALSE(e.Valid) << c.name;
        EXPECT_EQ(e.FeedTDS, "not entered") << c.name;
        EXPECT_EQ(e.PermTDS, "0.0") << c.name;
        EXPECT_EQ(e.ConcTDS, "0.0") << c.name;
        EXPECT_EQ(AvgFeedTDS, 0) << c.name;
        EXPECT_EQ(ConcIons[IonNa], 7) << c.name;
        SetUp();
    }
}

// The default NaCl rejection is 0.9925; a nominal 99.5 % scales every passage by
// 0.005 / 0.0075 = 2/3.
TEST(ScaleRejections, PassageScaledToTheNominal) {
    InitIons();
    InitMembrane();
    for (IonInfo& ion : Ions)
        ion.Rejection = 0.5; // replaced by the defaults first
    const double base = ScaleRejections(0.995, 0);
    EXPECT_NEAR(base, 0.9925, 1e-12);
    EXPECT_NEAR(Ions[IonCa].Rejection, 1 - 0.0023 * 2 / 3, 1e-12);
    EXPECT_NEAR(Ions[IonNa].Rejection, 0.995, 1e-12);
    EXPECT_NEAR(Ions[IonCO2].Rejection, 1.0 / 3, 1e-12);

    // A nominal of 100 % rejects everything, CO2 included.
    ScaleRejections(1.0, 0);
    for (const IonInfo& ion : Ions)
        EXPECT_EQ(ion.Rejection, 1.0) << ion.Symbol;

    // A low nominal makes CO2's passage 1 x 0.99 / 0.0075 > 1: it becomes 0.98.
    ScaleRejections(0.01, 0);
    EXPECT_NEAR(Ions[IonCO2].Rejection, 0.02, 1e-12);
    EXPECT_NEAR(Ions[IonNa].Rejection, 0.01, 1e-12);
}

TEST(ScaleRejections, NominalNormalisedAsTheBoxKeepsIt) {
    const struct {
        double typed, kept;
    } cases[] = {{99.5, 0.995}, {0.995, 0.995}, {100, 0.9999}, {150, 0.9999},
                 {1, 1},        {0.99, 0.99},   {-0.5, 0.01},  {0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(NormalizeNominalRejection(c.typed), c.kept, 1e-12) << c.typed;
}

// The store converts the shown flows to m3/s, keeps the recoveries in percent, completes the
// estimate's ion sets (CO2, pH, balance) into the streams and the record, and stores the
// membrane with its nominal rejection.
TEST_F(FlowEstimateTest, SaveFlowsDataStoresRecordAndStreams) {
    FlowUnit = 13; // m3/hr
    FluxUnit = 0;
    FeedIons.fill(0);
    Streams[TreatedFeedStream].IonConc[IonCO2] = 4.0;
    ScaleRejections(0.995, 0);
    ASSERT_TRUE(EstimateProductAndReject().Valid);
    FlowsEntry entry;
    entry.Shown = Shown(36, 27, 9, 3.6, 75, 68.5);
    entry.ShownFlowUnit = 13;
    entry.DesignFlux = FluxToInternal(15, 0);
    entry.NominalRejection = 0.9925;
    SaveFlowsData(entry);

    const ProjectData& p = Projects[0];
    EXPECT_NEAR(p.FeedFlow, 0.01, 1e-12);
    EXPECT_NEAR(p.PermFlow, 0.0075, 1e-12);
    EXPECT_NEAR(p.ConcFlow, 0.0025, 1e-12);
    EXPECT_NEAR(p.RecycleFlow, 0.001, 1e-12);
    EXPECT_EQ(p.SysRecoveryPct, 75);
    EXPECT_EQ(p.RORecoveryPct, 68.5);
    EXPECT_NEAR(Streams[NetROFeedStream].Flow, 0.011, 1e-12);
    for (int s : {RawFeedStream, TreatedFeedStream, AppliedFeedStream})
        EXPECT_NEAR(Streams[s].Flow, 0.01, 1e-12) << s;
    EXPECT_NEAR(Streams[ProductStream].Flow, 0.0075, 1e-12);
    EXPECT_NEAR(p.StreamCopy[RawFeedStream].Flow, 0.01, 1e-12);
    EXPECT_NEAR(p.StreamCopy[TreatedFeedStream].Flow, 0.01, 1e-12);
    EXPECT_NE(p.StreamCopy[TreatedFeedStream].IonConc[IonCO2], 4.0); // only the flow copied

    // CO2 passes unchanged into every product set; the sets reach the streams and the record.
    EXPECT_EQ(PermIons[IonCO2], 4.0);
    EXPECT_EQ(p.PermIons, PermIons);
    EXPECT_EQ(p.ConcIons, ConcIons);
    EXPECT_EQ(p.FeedIons, FeedIons);
    EXPECT_EQ(Streams[ConcentrateStream].IonConc, ConcIons);
    EXPECT_EQ(p.StreamCopy[ConcentrateStream].IonConc, ConcIons);
    EXPECT_NEAR(p.IonRejection[IonNa], 0.995, 1e-12);
    EXPECT_EQ(p.AvgFeedTDS, AvgFeedTDS);

    // 15 gal/ft2/day in m3/(m2 s), the membrane of the one type, the nominal as a fraction.
    EXPECT_NEAR(p.DesignFlux, FluxToInternal(15, 0), 1e-15);
    EXPECT_GT(p.DesignFlux, 0);
    EXPECT_EQ(p.Membrane.DesignFlux, p.DesignFlux);
    EXPECT_EQ(p.Membrane.Type, 0);
    EXPECT_EQ(p.Membrane.Name.substr(0, 24), "Thin Film High Rejection");
    EXPECT_EQ(p.Membrane.Name.size(), 40u);
    EXPECT_EQ(p.NominalRejection, 0.9925);
    EXPECT_EQ(p.Membrane.NaClRejection, 0.9925);
    FlowUnit = 4;
}
