#include "core/design/recalc.h"

#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/feed_analysis.h"
#include "core/design/flow_calc.h"
#include "platform/core/message_service.h"
#include "core/design/project.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "core/common/utilities.h"

#include <tuple>

namespace {
void FinishProjectLoad(DesignViews& v) {
    v.UnloadDataForms();
    RestoreStreamsAndFlows(Projects[0]);
    LastAcidControl = AcidControlOutcome{}; // nothing calculated for the loaded design yet
    State.LoadingProject = false;
}

void AskForFeed(DesignViews& v, RecalcCaller caller) {
    v.HideCaller(caller);
    ShowBox("Please enter Feedwater!",
            "Please complete the Feedwater entry. \r\n\r\nYou need to use the 'Apply' or OK "
            "command before exiting the feedwater input form.",
            MsgButtons::OK, MsgIcon::None);
    v.ShowFeedWindow();
}

// Only the deg C <-> deg F switch converts the box; other unit rows leave it as it is. The box
// still showing the temperature it was written from converts that temperature, not its rounded
// text, so a change of unit and back gives the same design.
void ConvertFeedTemperature(DesignViews& v) {
    const std::string label = v.FeedTemperatureUnitLabel();
    const int16_t shown = label == "Deg F" ? 0 : label == "Deg C" ? 1 : -1;
    if (shown < 0 || TemperatureUnit < 0 || TemperatureUnit > 1 || TemperatureUnit == shown) return;
    const double t = ReadFeedTemperatureBox(v.FeedTemperatureText(), shown);
    v.SetFeedTemperatureText(WriteFeedTemperatureBox(t, TemperatureUnit));
    v.SetFeedTemperatureUnitLabel(GetUnitName(2, TemperatureUnit));
}

// The charts show the design they were drawn for: a calculation that leaves another design
// (other than a sweep's own points) marks them out of date, so that no print offers them with
// it. A chart still showing the design as it is stays current, its notice hidden.
void MarkChartsOutOfDate(DesignViews& v) {
    if (State.GraphSweepActive) return;
    for (int i = 0; i < 3; ++i) {
        if (GraphDrawn[i] && v.ChartShowsTheDesign(i)) continue;
        GraphDrawn[i] = false;
        if (v.IsActive(DesignWindow::Graph)) v.ShowChartStale(i);
    }
}

void ConvertFlowBoxes(DesignViews& v) {
    State.FlowUnitsConverting = true;
    // A box still showing its working flow converts that flow, not its rounded text, so a
    // change of unit and back gives the same design; the working flow follows the box.
    const std::tuple<FlowBox, double*, FlowAnchor*> boxes[] = {
        {FlowBox::Conc, &Flows.ConcFlow, &FlowAnchors.Conc},
        {FlowBox::Feed, &Flows.FeedFlow, &FlowAnchors.Feed},
        {FlowBox::Perm, &Flows.PermFlow, &FlowAnchors.Perm},
        {FlowBox::Recycle, &Flows.RecycleFlow, &FlowAnchors.Recycle}};
    for (const auto& [box, working, anchor] : boxes) {
        const std::string text = v.FlowBoxText(box);
        const double shown = text == FormatNumber(*working) ? *working : ParseNumber(text);
        *working = ConvertWorkingFlow(shown, *anchor, LastFlowUnit, FlowUnit);
        v.SetFlowBoxText(box, FormatNumber(*working));
    }
    const std::string caption = "Units = " + GetUnitName(3, FlowUnit);
    v.SetFlowUnitsButtonCaption(caption);
    LastFlowUnit = FlowUnit;
    v.SetFlowUnitsLabel(caption);
    State.FlowUnitsConverting = false;
}
} // namespace

void ConvertShownUnits() {
    DesignViews& v = Views();
    if (v.IsLoaded(DesignWindow::Feed)) ConvertFeedTemperature(v);
    if (v.IsLoaded(DesignWindow::Flows)) {
        ConvertFlowBoxes(v);
        v.ConvertFlowFluxBox();
    }
}

void RecalcAll(RecalcCaller caller) {
    DesignViews& v = Views();
    if (State.LoadingProject) {
        FinishProjectLoad(v);
        return;
    }
    // The boxes follow a change of units whether or not the design can be recalculated: they
    // are read back in the units in force.
    if (caller == RecalcCaller::Units) ConvertShownUnits();
    if (caller != RecalcCaller::Main && !State.FeedApplied) {
        AskForFeed(v, caller);
        return;
    }
    if (caller == RecalcCaller::Chemicals) {
        DisplayConcResults(Projects[0].ProductIndex);
        CalcStreams();
        MarkChartsOutOfDate(v);
        // A new product or acid changes the report: the results text follows it.
        if (v.IsActive(DesignWindow::Results)) v.RefreshResults();
        return;
    }

    CalcStreams();
    if (!v.IsLoaded(DesignWindow::Chemicals))
        v.LoadProductSelection();
    else
        v.UpdateProductSelection();
    DisplayConcResults(Projects[0].ProductIndex);
    if (v.IsLoaded(DesignWindow::Conc)) v.ReloadConcWindow();
    MarkChartsOutOfDate(v);
    if (caller == RecalcCaller::Flows && v.IsLoaded(DesignWindow::Chemicals)) {
        v.ShowProductStatus();
        v.YieldToEvents();
    }
    if (v.IsActive(DesignWindow::Results)) v.RefreshResults();
    State.ProjectDirty = true;
}
