#include "core/design/recalc.h"

#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/feed_analysis.h"
#include "core/water/units.h"
#include "core/common/utilities.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/recording_views.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
using Calls = std::vector<std::string>;

class Recalc : public testing::Test {
  protected:
    void SetUp() override { design_fixture::FreshDesign(design_fixture::BrackishWater(8.2), 8.2); }
    RecordingViews views;
};
} // namespace

TEST_F(Recalc, ProjectLoadRestoresAndCalculatesNothing) {
    ProjectData& p = Projects[0];
    p.StreamCopy[ConcentrateStream].pH = 6.1;
    p.StreamCopy[ConcentrateStream].Name = "Loaded concentrate";
    p.FeedFlow = 4;
    p.PermFlow = 3;
    p.ConcFlow = 1;
    p.RecycleFlow = 0.5;
    p.SysRecoveryPct = 75;
    p.RORecoveryPct = 66;
    p.AcidChoice[1] = true;
    State.LoadingProject = true;
    State.ProjectDirty = false;
    RecalcAll(RecalcCaller::Main);
    EXPECT_EQ(views.calls, Calls{"UnloadDataForms"});
    EXPECT_EQ(Streams[ConcentrateStream].pH, 6.1);
    EXPECT_EQ(Streams[ConcentrateStream].Name, "Loaded concentrate");
    EXPECT_EQ(Flows.FeedFlow, 4);
    EXPECT_EQ(Flows.RecycleFlow, 0.5);
    EXPECT_EQ(Flows.RORecoveryPct, 66);
    EXPECT_FALSE(State.LoadingProject);
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_EQ(p.ChemDose[1], 0); // nothing calculated
}

TEST_F(Recalc, FeedNotAppliedSendsUserToFeedWindow) {
    State.FeedApplied = false;
    {
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        RecalcAll(RecalcCaller::Flows);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].title, "Please enter Feedwater!");
        EXPECT_EQ(messages.shown()[0].text,
                  "Please complete the Feedwater entry. \r\n\r\nYou need to use the 'Apply' or OK "
                  "command before exiting the feedwater input form.");
        EXPECT_EQ(messages.shown()[0].buttons, MsgButtons::OK);
    }
    EXPECT_EQ(views.calls, (Calls{"HideCaller 2", "ShowFeedWindow"}));
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_TRUE(GraphDrawn[0]);

    // The main window passes without an applied feed.
    views.calls.clear();
    RecalcAll(RecalcCaller::Main);
    EXPECT_EQ(views.calls.front(), "LoadProductSelection");
    EXPECT_TRUE(State.ProjectDirty);
}

TEST_F(Recalc, UnitsCallerConvertsTemperatureAndFlows) {
    views.loaded = {DesignWindow::Feed, DesignWindow::Flows, DesignWindow::Chemicals};
    TemperatureUnit = 0; // deg F
    LastFlowUnit = 4;    // Gal/min
    FlowUnit = 13;       // m3/hr
    views.flowBoxes = {{FlowBox::Feed, "10"},
                       {FlowBox::Perm, "7.5"},
                       {FlowBox::Conc, "2.5"},
                       {FlowBox::Recycle, "0"}};
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(views.feedTemp, "77.0");
    EXPECT_EQ(views.feedTempLabel, "Deg F");
    EXPECT_EQ(views.flowBoxes[FlowBox::Feed],
              FormatNumber(FlowFromInternal(FlowToInternal(10, 4), 13)));
    EXPECT_NE(views.flowBoxes[FlowBox::Feed], "10");
    EXPECT_EQ(views.flowBoxes[FlowBox::Recycle], "0.0");
    EXPECT_EQ(views.unitsButton, "Units = " + GetUnitName(3, 13));
    EXPECT_EQ(views.unitsLabel, views.unitsButton);
    EXPECT_EQ(LastFlowUnit, 13);
    EXPECT_EQ(views.convertingWhileWriting, std::vector<bool>(4, true));
    EXPECT_FALSE(State.FlowUnitsConverting);
    EXPECT_TRUE(State.ProjectDirty); // the units caller goes on to the full recalculation

    // A second call without a change: temperature alone, flows rewritten with the same values.
    const auto boxes = views.flowBoxes;
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(views.feedTemp, "77.0");
    EXPECT_EQ(views.flowBoxes, boxes);

    // Back to deg C; deg R leaves box and label alone.
    TemperatureUnit = 1;
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(views.feedTemp, "25.0");
    EXPECT_EQ(views.feedTempLabel, "Deg C");
    TemperatureUnit = 2;
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(views.feedTemp, "25.0");
    EXPECT_EQ(views.feedTempLabel, "Deg C");
}

// The temperature box converts the temperature it was written from, not its rounded text:
// 77.3 deg F shows as 25.2 deg C and comes back as 77.3 (the text 25.2 would give 77.4), over
// any number of changes. A text typed over it is converted as typed.
TEST_F(Recalc, UnitsCallerConvertsTheTemperatureBehindTheBox) {
    views.loaded = {DesignWindow::Feed};
    const int16_t unitBefore = TemperatureUnit;
    const double t = TemperatureToInternal(77.3, 0);
    views.feedTemp = WriteFeedTemperatureBox(t, 0);
    views.feedTempLabel = "Deg F";
    ASSERT_EQ(views.feedTemp, "77.3");
    for (int round = 0; round < 3; ++round) {
        TemperatureUnit = 1;
        ConvertShownUnits();
        EXPECT_EQ(views.feedTemp, "25.2");
        EXPECT_EQ(views.feedTempLabel, "Deg C");
        TemperatureUnit = 0;
        ConvertShownUnits();
        EXPECT_EQ(views.feedTemp, "77.3");
        EXPECT_EQ(views.feedTempLabel, "Deg F");
    }
    EXPECT_EQ(ReadFeedTemperatureBox(views.feedTemp, 0), t);

    views.feedTemp = "77.35";
    TemperatureUnit = 1;
    ConvertShownUnits();
    EXPECT_EQ(views.feedTemp, "25.2");
    EXPECT_EQ(ReadFeedTemperatureBox(views.feedTemp, 1), TemperatureToInternal(77.35, 0));
    // (77.35 - 32) / 1.8 = 25.194 deg C.
    EXPECT_NEAR(ReadFeedTemperatureBox(views.feedTemp, 1), 25.1944, 1e-4);
    EXPECT_NEAR(ReadFeedTemperatureBox("25.2", 0), (25.2 - 32) / 1.8, 1e-12) << "another unit";
    TemperatureUnit = unitBefore;
}

TEST_F(Recalc, UnitsCallerLeavesUnloadedWindowsAlone) {
    TemperatureUnit = 0;
    LastFlowUnit = 4;
    FlowUnit = 13;
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(views.feedTemp, "25.0");
    EXPECT_TRUE(views.flowBoxes.empty());
    EXPECT_EQ(LastFlowUnit, 4);
}

// Besides the results text, which follows every change of the design.
// The product-selection caller judges and calculates; like every other design change it marks
// the charts out of date.
TEST_F(Recalc, ProductSelectionCallerJudgesCalculatesAndMarksTheCharts) {
    views.loaded = {DesignWindow::Chemicals, DesignWindow::Conc, DesignWindow::Graph};
    views.active = {DesignWindow::Graph, DesignWindow::Results};
    Projects[0].AcidChoice = {false, true};
    RecalcAll(RecalcCaller::Chemicals);
    EXPECT_EQ(views.calls, (Calls{"ShowConcVerdict", "ShowChartStale 0", "ShowChartStale 1",
                                  "ShowChartStale 2", "RefreshResults"}));
    EXPECT_FALSE(State.ProjectDirty);
    EXPECT_EQ(GraphDrawn, (std::array<bool, 3>{false, false, false}));
    // The treatment chain ran after the verdict.
    EXPECT_GT(Projects[0].ChemDose[1], 0);
}

TEST_F(Recalc, FullPathInOrder) {
    views.loaded = {DesignWindow::Chemicals, DesignWindow::Conc, DesignWindow::Graph,
                    DesignWindow::Flows};
    views.active = {DesignWindow::Graph, DesignWindow::Results};
    RecalcAll(RecalcCaller::Flows);
    EXPECT_EQ(views.calls, (Calls{"UpdateProductSelection", "ShowConcVerdict", "ReloadConcWindow",
                                  "ShowChartStale 0", "ShowChartStale 1", "ShowChartStale 2",
                                  "ShowProductStatus", "YieldToEvents", "RefreshResults"}));
    for (bool drawn : GraphDrawn)
        EXPECT_FALSE(drawn);
    EXPECT_TRUE(State.ProjectDirty);
    // The verdict shown is the one stored, computed once from the new concentrate.
    EXPECT_EQ(views.lastVerdict.WarningCount, WarningCount);
    EXPECT_EQ(views.lastVerdict.SatResult, SatResult);
    EXPECT_EQ(Streams[ConcentrateStream].IonConc, Projects[0].ConcIons);

    // Another caller with nothing loaded: the product selection is loaded, nothing else.
    views.loaded.clear();
    views.active.clear();
    views.calls.clear();
    RecalcAll(RecalcCaller::Feed);
    EXPECT_EQ(views.calls, (Calls{"LoadProductSelection", "ShowConcVerdict"}));
    for (bool drawn : GraphDrawn)
        EXPECT_FALSE(drawn);
}

// The sweeps' points recalculate through the flows and the product-selection windows.
TEST_F(Recalc, GraphSweepKeepsGraphsDrawn) {
    views.active = {DesignWindow::Graph};
    State.GraphSweepActive = true;
    for (RecalcCaller caller : {RecalcCaller::Flows, RecalcCaller::Chemicals}) {
        GraphDrawn = {true, true, true};
        views.calls.clear();
        RecalcAll(caller);
        for (bool drawn : GraphDrawn)
            EXPECT_TRUE(drawn);
        for (const std::string& c : views.calls)
            EXPECT_EQ(c.find("ShowChartStale"), std::string::npos);
    }
}

// After a Save (project not marked changed) a change of acid must still be calculated, and
// the recalculation marks the project changed again.
TEST_F(Recalc, AfterSaveAChangeOfAcidRecalculates) {
    RecalcAll(RecalcCaller::Feed);
    EXPECT_EQ(Projects[0].ChemDose[1], 0);
    const IonArray concBefore = Streams[ConcentrateStream].IonConc;
    State.ProjectDirty = false; // saved

    Projects[0].AcidChoice = {false, true};
    RecalcAll(RecalcCaller::Feed);
    EXPECT_GT(Projects[0].ChemDose[1], 0);
    EXPECT_NE(Streams[ConcentrateStream].IonConc, concBefore);
    EXPECT_LT(Streams[TreatedFeedStream].pH, 8.2);
    EXPECT_TRUE(State.ProjectDirty);
}

// A change of flow unit and back gives the design it started from: the boxes that still show
// the working flows convert those flows, not their rounded texts (100 gal/min is "22.7" m3/hr,
// and 22.7 m3/hr would come back as 99.9 gal/min).
TEST_F(Recalc, FlowUnitRoundTripKeepsTheFlows) {
    views.loaded = {DesignWindow::Flows};
    LastFlowUnit = 4;
    Flows.FeedFlow = 100;
    Flows.PermFlow = 75;
    Flows.ConcFlow = 25;
    Flows.RecycleFlow = 0;
    views.flowBoxes = {{FlowBox::Feed, "100.0"},
                       {FlowBox::Perm, "75.0"},
                       {FlowBox::Conc, "25.0"},
                       {FlowBox::Recycle, "0.0"}};
    FlowUnit = 13;
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(views.flowBoxes[FlowBox::Feed], "22.7");
    EXPECT_NEAR(Flows.FeedFlow, FlowFromInternal(FlowToInternal(100, 4), 13), 1e-12);
    FlowUnit = 4;
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(views.flowBoxes[FlowBox::Feed], "100.0");
    EXPECT_EQ(views.flowBoxes[FlowBox::Perm], "75.0");
    EXPECT_NEAR(Flows.FeedFlow, 100, 1e-9);
    EXPECT_NEAR(Flows.PermFlow, 75, 1e-9);

    // A value the user typed and left converts as typed.
    views.flowBoxes[FlowBox::Feed] = "50";
    FlowUnit = 13;
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(views.flowBoxes[FlowBox::Feed],
              FormatNumber(FlowFromInternal(FlowToInternal(50, 4), 13)));
}

// The boxes follow a change of units even when the design cannot be recalculated yet: the feed
// window's confirmation later stores the flows from those boxes.
TEST_F(Recalc, UnitsCallerConvertsTheBoxesBeforeAskingForTheFeed) {
    views.loaded = {DesignWindow::Feed, DesignWindow::Flows};
    State.FeedApplied = false;
    State.ProjectDirty = false;
    TemperatureUnit = 0;
    LastFlowUnit = 4;
    FlowUnit = 13;
    views.flowBoxes = {{FlowBox::Feed, "100"},
                       {FlowBox::Perm, "75"},
                       {FlowBox::Conc, "25"},
                       {FlowBox::Recycle, "0"}};
    ScriptedMessages messages;
    messages.answer(MsgResult::OK);
    RecalcAll(RecalcCaller::Units);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Please enter Feedwater!");
    EXPECT_EQ(views.feedTemp, "77.0");
    EXPECT_EQ(views.flowBoxes[FlowBox::Feed], "22.7"); // 100 gal/min in m3/hr
    EXPECT_EQ(views.fluxBoxConversions, 1);
    EXPECT_EQ(LastFlowUnit, 13);
    EXPECT_FALSE(State.ProjectDirty);
    FlowUnit = 4;
    LastFlowUnit = 4;
}
