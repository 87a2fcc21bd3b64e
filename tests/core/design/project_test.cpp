/*
 * Tests ResetProjectData on the global Projects[0]. The fixture loads three products, each with
 * specific gravity 1.2 and a BaSO4 limit of 60, then builds the work list that reset copies into
 * the project's product snapshot. The tests check that the default flows follow the global
 * FlowUnit and that the global Flows copy matches them. They also check which fields a new project
 * keeps, which fields go back to defaults, and that the streams are reset and copied. The tests
 * change unit globals, and TearDown calls InitUnits so the next test starts from the standard
 * units.
 */
#include "core/water/chemicals.h"
#include "core/design/design_state.h"
#include "platform/core/fixed_text.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/units.h"
#include "tests/core/design/design_fixture.h"

#include <gtest/gtest.h>

namespace {
class ProjectReset : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::InitTables();
        Products.assign(1, ProductInfo{});
        for (const char* name : {"HYX 100", "HYX 200", "HYX 300"}) {
            ProductInfo p;
            p.ChemName = name;
            p.SpecificGravity = 1.2;
            p.MaxBaSO4 = 60;
            Products.push_back(p);
        }
        // As in the work-list tests, slot 0 holds a copy of the first product and ProductCount
        // counts only the three real rows.
        Products[0] = Products[1];
        ProductCount = 3;
        BuildProductWorkList();
    }
    // FlowUnit and TemperatureUnit are global and the tests set them, so they must be restored
    // here.
    void TearDown() override { InitUnits(); }
    ProjectData& project = Projects[0];
};

struct FlowCase {
    int16_t flowUnit;
    double feedFlow;  // m3/s
    double shownFeed; // in the flow unit
};
} // namespace

TEST_F(ProjectReset, DefaultFlowsFollowTheFlowUnit) {
    // The default feed is 10 in the chosen unit, except for Ft3/min, which gets 1 m3/s: for
    // Gal/min that is 10/60/264.2 m3/s.
    const FlowCase cases[] = {
        {4, 10.0 / 60 / 264.2, 10},    // Gal/min
        {13, 10.0 / 3600, 10},         // m3/hr
        {7, 420.0 / 3600 / 264.2, 10}, // Bbl/hr: 420 gal/hr is 10 barrels
        {0, 1.0, 1.0 * 2118.9},        // Ft3/min: 1 m3/s
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.flowUnit);
        FlowUnit = c.flowUnit;
        // Flows is cleared first, so the equality checks below show that ResetProjectData itself
        // wrote the working flows.
        Flows = WorkingFlows{};
        ResetProjectData(project);
        EXPECT_DOUBLE_EQ(project.FeedFlow, c.feedFlow);
        // The flows split at 75 % recovery: the concentrate gets a quarter of the feed and the
        // permeate three quarters.
        EXPECT_DOUBLE_EQ(project.ConcFlow, 0.25 * c.feedFlow);
        EXPECT_DOUBLE_EQ(project.PermFlow, 0.75 * c.feedFlow);
        EXPECT_EQ(project.RecycleFlow, 0);
        EXPECT_EQ(project.SysRecoveryPct, 75);
        EXPECT_EQ(project.RORecoveryPct, 75);
        EXPECT_EQ(project.UnitFlow, c.flowUnit);
        // Shown in the unit: the unit tables' own figures differ from 264.2 only in the 4th
        // digit.
        EXPECT_NEAR(FlowFromInternal(project.FeedFlow, c.flowUnit), c.shownFeed,
                    1e-3 * c.shownFeed);
        // The tolerance is one part in a thousand, which covers the unit tables' own
        // gallons-per-m3 figure.
        EXPECT_NEAR(FlowFromInternal(project.PermFlow, c.flowUnit), 0.75 * c.shownFeed,
                    1e-3 * c.shownFeed);
        EXPECT_EQ(Flows.FeedFlow, project.FeedFlow);
        EXPECT_EQ(Flows.ConcFlow, project.ConcFlow);
        EXPECT_EQ(Flows.PermFlow, project.PermFlow);
        EXPECT_EQ(Flows.SysRecoveryPct, 75);
        EXPECT_EQ(Flows.RORecoveryPct, 75);
    }
}

TEST_F(ProjectReset, ProductSnapshotAfterReset) {
    ResetProjectData(project);
    // Reset writes row 0 both into the project's snapshot and into the global ProductWorkList, so
    // both must read the same.
    for (const ProductWork* none : {&project.ProductSnapshot[0], &ProductWorkList[0]}) {
        EXPECT_EQ(none->Name, "None");
        EXPECT_EQ(none->SpareInt0, 0);
        for (double limit : none->Max)
            EXPECT_EQ(limit, 1.0);
        // The rest of row 0 carries the reset values from now on.
        EXPECT_EQ(none->SpecificGravity, 1.155);
        EXPECT_EQ(none->ActiveFraction, 1.0);
        EXPECT_TRUE(none->SpareFlag);
    }
    // Rows 1 to 3 are copied from the work list, so they carry the fixture's specific gravity of
    // 1.2.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(project.ProductSnapshot[i].Name, ProductWorkList[i].Name);
        EXPECT_EQ(project.ProductSnapshot[i].Max, ProductWorkList[i].Max);
        EXPECT_EQ(project.ProductSnapshot[i].SpecificGravity, 1.2);
    }
    // Rows beyond the three products, up to slot 20, hold the blank reset record with zero limits.
    for (int i = 4; i <= 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(project.ProductSnapshot[i].Name, "   ");
        EXPECT_EQ(project.ProductSnapshot[i].SpecificGravity, 1.155);
        for (double limit : project.ProductSnapshot[i].Max)
            EXPECT_EQ(limit, 0);
    }
}

TEST_F(ProjectReset, SetsDefaultsAndKeepsWhatANewProjectInherits) {
    ProjectData& p = project;
    // Every field gets a value other than its default, so the checks below can tell kept fields
    // from reset ones.
    p.ProjectName = "Plant 7";
    p.Comments = "old";
    p.FeedAnalysisName = "Well 3";
    p.IonRejection.fill(0.97);
    p.Membrane.Name = std::string(40, 'M');
    p.Membrane.NaClRejection = 0.98;
    p.Membrane.Type = 3;
    p.AvgFeedTDS = 512;
    p.MassBalanceWarn = true;
    p.Spare1 = 4.5;
    p.SpareRecords[6][6] = 8.5;
    p.DayTanks[0] = {2.0, 0.5, {1, 2, 3, 4, 5}};
    p.DayTanks[3].Volume = 9;
    p.AcidChoice = {false, true, false, false, false, false, true};
    p.ChemDose.fill(12);
    p.PHControlMode = {false, false, true, false};
    p.PretreatFlags.fill(true);
    p.ProductIndex = 2;
    p.ConcDose = p.FeedDose = 3;
    p.ConcIons.fill(4);
    p.TreatedIons.fill(4);
    p.StreamCopy[6].pH = 9;
    p.Spare6 = 0;
    p.Spare7 = 5;
    // Globals are set as well, because reset also clears AvgFeedIons and the Streams table.
    AvgFeedIons.fill(6);
    Streams[3].IonConc.fill(7);
    // Units other than the defaults show that the project takes its units from the globals.
    TemperatureUnit = 1;
    FlowUnit = 13;

    ResetProjectData(p);

    // Kept.
    EXPECT_EQ(p.FeedAnalysisName, "Well 3");
    EXPECT_EQ(p.IonRejection[10], 0.97);
    EXPECT_EQ(p.Membrane.Name, std::string(40, 'M'));
    EXPECT_EQ(p.Membrane.NaClRejection, 0.98);
    EXPECT_EQ(p.AvgFeedTDS, 512);
    EXPECT_TRUE(p.MassBalanceWarn);
    EXPECT_EQ(p.Spare1, 4.5);
    EXPECT_EQ(p.SpareRecords[6][6], 8.5);
    EXPECT_EQ(p.DayTanks[0].Reserved[4], 5);
    EXPECT_EQ(p.DayTanks[3].Volume, 9);

    // Reset.
    EXPECT_EQ(p.ProjectName, "");
    EXPECT_EQ(p.Comments, "");
    EXPECT_EQ(p.UnitTemperature, 1);
    EXPECT_EQ(p.UnitFlow, 13);
    EXPECT_EQ(p.Membrane.Type, 0);
    EXPECT_EQ(p.DesignFlux, Membranes[0].DesignFlux);
    EXPECT_EQ(p.NominalRejection, 1.0);
    EXPECT_EQ(p.DayTanks[0].Volume, 0);
    EXPECT_EQ(p.DayTanks[0].ActiveFraction, 0);
    // Only the first acid choice is set after reset, and the same holds for pH control mode below.
    EXPECT_EQ(p.AcidChoice, (std::array<bool, 7>{true, false, false, false, false, false, false}));
    for (double dose : p.ChemDose)
        EXPECT_EQ(dose, 0);
    EXPECT_EQ(p.PHControlMode, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(p.TargetFeedPH, 7.0);
    EXPECT_EQ(p.TargetConcPH, 7.5);
    EXPECT_EQ(p.TargetConcLSI, 2.0);
    EXPECT_EQ(p.ResidualHardness, 5.0);
    EXPECT_TRUE(p.ChemSelectionPending);
    // The first eleven pretreatment flags are cleared and the twelfth is set.
    for (int i = 0; i < 11; ++i)
        EXPECT_FALSE(p.PretreatFlags[i]) << i;
    EXPECT_TRUE(p.PretreatFlags[11]);
    EXPECT_EQ(p.Spare6, 1);
    EXPECT_EQ(p.Spare7, 0);
    EXPECT_EQ(p.ProductIndex, 0);
    EXPECT_EQ(p.ConcDose, 0);
    EXPECT_EQ(p.FeedDose, 0);
    EXPECT_EQ(p.ConcIons, IonArray{});
    EXPECT_EQ(p.TreatedIons, IonArray{});
    EXPECT_EQ(AvgFeedIons, IonArray{});

    // The streams are reset and copied whole, names included.
    EXPECT_EQ(Streams[3].IonConc, IonArray{});
    // Each stream copy matches the reset Streams entry: names and temperatures are copied, pH
    // becomes 7 and SDI becomes 5.
    for (int k = 0; k < StreamCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(p.StreamCopy[k].Name, Streams[k].Name);
        EXPECT_EQ(p.StreamCopy[k].pH, 7.0);
        EXPECT_EQ(p.StreamCopy[k].SDI, 5.0);
        EXPECT_EQ(p.StreamCopy[k].Temperature, Streams[k].Temperature);
    }
    // The name is compared after TrimRight, so trailing spaces in the stored name do not affect
    // the check.
    EXPECT_EQ(TrimRight(p.StreamCopy[0].Name), "Raw Feed");
}
