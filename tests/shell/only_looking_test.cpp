// A saved design opened and only looked at stays unchanged. The windows that show results
// apply the opened design again; recomputed from the same inputs along another road (the
// working flows now come from the record, not from the typed boxes), some values come out
// different from the stored ones in their last bits. That is no change: Exit asks nothing.
#include "core/common/app_paths.h"
#include "reports/conc_window.h"
#include "reports/results_window.h"
#include "shell/program.h"
#include "tests/shell/saved_design.h"
#include "tools/dose_calc_window.h"
#include "tools/graph_window.h"

#include <functional>
#include <string>
#include <vector>

namespace {
struct LookedAtDesign {
    const char* Name;
    QPushButton* dlgUnits::*Units; // the unit set the design is entered and saved in
    std::function<void(DesignEntry&)> Edit;
};

const std::vector<LookedAtDesign>& Designs() {
    static const std::vector<LookedAtDesign> all = {
        {"brackish", &dlgUnits::btnUS, [](DesignEntry&) {}},
        {"brackish_odd_flows", &dlgUnits::btnUS,
         [](DesignEntry& d) {
             d.Feed = "123.4";
             d.SysRecovery = "72.5";
             d.Recycle = "7.3";
         }},
        {"seawater_metric", &dlgUnits::btnMetric,
         [](DesignEntry& d) {
             d.Ions = SeawaterIons();
             d.Seawater = true;
             d.FeedPH = "8.10";
             d.SysRecovery = "40";
         }},
        {"seawater_sulfuric_feed_pH", &dlgUnits::btnUS,
         [](DesignEntry& d) {
             d.Ions = SeawaterIons();
             d.Seawater = true;
             d.FeedPH = "8.10";
             d.Feed = "311.7";
             d.SysRecovery = "37.7";
             d.Acid = 1;
             d.PHMode = 1;
             d.Target = "7.10";
         }},
        {"sulfuric_program_pH_cgs", &dlgUnits::btnCGS, [](DesignEntry& d) { d.Acid = 1; }},
        {"sulfuric_feed_pH", &dlgUnits::btnUS,
         [](DesignEntry& d) {
             d.Acid = 1;
             d.PHMode = 1;
             d.Target = "6.50";
         }},
        {"hydrochloric_conc_pH", &dlgUnits::btnMetric,
         [](DesignEntry& d) {
             d.Acid = 2;
             d.PHMode = 2;
             d.Target = "7.20";
         }},
        {"sulfuric_conc_LSI", &dlgUnits::btnUS,
         [](DesignEntry& d) {
             d.Acid = 1;
             d.PHMode = 3;
             d.Target = "0.50";
         }},
        {"lime_softening", &dlgUnits::btnUS, [](DesignEntry& d) { d.Pretreatment = 0; }},
        {"lime_soda_softening", &dlgUnits::btnMetric, [](DesignEntry& d) { d.Pretreatment = 1; }},
        {"sodium_cycle_softening", &dlgUnits::btnUS, [](DesignEntry& d) { d.Pretreatment = 2; }},
    };
    return all;
}

class OnlyLooking : public SavedDesign, public testing::WithParamInterface<size_t> {};
} // namespace

TEST_P(OnlyLooking, AnOpenedDesignViewedStaysUnchangedAndExitAsksNothing) {
    const LookedAtDesign& d = Designs()[GetParam()];
    // The units first: without a feed, their OK asks for one.
    boxes.answer(MsgResult::OK);
    UnitsOk(d.Units);
    boxes.clear();
    DesignEntry entry;
    entry.Name = d.Name;
    entry.Ions = BrackishIons();
    d.Edit(entry);
    EnterDesign(entry);
    const std::string file = dir.file(entry.Name + ".hyx");
    // Another project first, so that the design is the one read from its file.
    Menu("menuFileNew");
    Reopen(file);
    ASSERT_EQ(ProjectFile, file);
    ASSERT_FALSE(State.ProjectDirty);

    const struct {
        const char* Menu;
        std::function<void()> Close;
    } looks[] = {
        {"menuView", [] { forms::Get<wndResults>().btnOK->click(); }},
        {"menuGraphs", [] { forms::Get<dlgGraph>().btnOK->click(); }},
        {"menuResultsConc", [] { forms::Get<dlgConc>().btnOk->click(); }},
        {"menuAnalyticalDose", [] { forms::Get<frmDoseCalc>().btnCancel->click(); }},
        {"menuFilePrintPreview", [] { forms::Get<wndResults>().btnOK->click(); }},
        {"menuView", [] { forms::Get<wndResults>().btnOK->click(); }},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.Menu);
        Menu(look.Menu);
        look.Close();
        Flush();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_FALSE(State.ProjectDirty);
    }

    Menu("menuFileExit");
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().title;
    EXPECT_TRUE(ProgramEnded());
}

INSTANTIATE_TEST_SUITE_P(Designs, OnlyLooking, testing::Range<size_t>(0, Designs().size()),
                         [](const auto& info) { return std::string(Designs()[info.param].Name); });
