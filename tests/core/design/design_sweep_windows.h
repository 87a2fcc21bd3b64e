#pragma once
// The input windows as the graph sweeps drive them, run by the chemistry alone, and a worked
// design for the sweeps.
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/graph_calc.h"
#include "core/design/project.h"
#include "core/common/utilities.h"
#include "tests/core/design/design_fixture.h"

#include <functional>
#include <string>
#include <vector>

// The input windows as the chemistry alone would run them: the flows window's Apply at a new
// system recovery (no recycle: the permeate stays and the feed follows) and the product
// selection's Apply at a set feed pH. Both end with the product evaluation and the verdict.
class DesignWindows : public GraphSweepWindows {
  public:
    std::vector<std::string> calls;
    std::function<void()> duringPoint; // runs inside every recovery point
    ChemicalsChoice found{1, 0, 7.25};
    int pHMode = 0;
    int acid = 0;

    void ApplyRecovery(double r) override {
        calls.push_back("recovery " + GeneralNumber(r));
        Flows.SysRecoveryPct = Flows.RORecoveryPct = r;
        Flows.FeedFlow = Flows.PermFlow / (r / 100);
        Flows.ConcFlow = Flows.FeedFlow - Flows.PermFlow;
        ProjectData& p = Projects[0];
        p.SysRecoveryPct = p.RORecoveryPct = r;
        p.FeedFlow = Flows.FeedFlow;
        p.ConcFlow = Flows.ConcFlow;
        Recalculate();
        if (duringPoint) duringPoint();
    }
    ChemicalsChoice ReadChemicalsChoice() override {
        calls.push_back("read choice");
        return found;
    }
    void SelectFeedPHControl(int a) override {
        calls.push_back("feed pH control, acid " + std::to_string(a));
        pHMode = 1;
        acid = a;
    }
    void ApplyFeedPH(double pH) override {
        ProjectData& p = Projects[0];
        p.PHControlMode = {false, true, false, false};
        p.AcidChoice = {};
        p.AcidChoice[acid] = true;
        p.TargetFeedPH = pH;
        Recalculate();
    }
    void RestoreDesign() override {
        calls.push_back("restore");
        SetWorkingFlowsFrom(Projects[0]);
        Recalculate();
    }

    static void Recalculate() {
        CalcStreams();
        EvaluateProduct(Projects[0].ProductIndex);
        DisplayConcResults(Projects[0].ProductIndex);
    }
};

// The brackish feed at 75 % recovery with product "Test" (index 1, factor 1, no minimum dose)
// whose limits are far above the concentrate's saturation: the feed dose is the dose rule's
// base curve referred to the feed, (1 - R) C(R), 2.949 mg/L at 75 %.
inline void WorkedSweepDesign() {
    design_fixture::FreshDesign();
    SetGraphDefaults();
    Flows = WorkingFlows{1.0, 0.25, 0.75, 0, 75, 75};
    ProjectData& p = Projects[0];
    p.FeedFlow = 1.0;
    p.PermFlow = 0.75;
    p.ConcFlow = 0.25;
    p.SysRecoveryPct = p.RORecoveryPct = 75;
    p.ProductIndex = 1;
    GraphSweepGuard = false;
    DesignWindows::Recalculate();
}
