// Every design the program works out, it can keep: Save As writes it without a word and Open
// gives back the same record and the same report, for the designs at the edge of what the
// program takes as well. Driven through the whole program as the engineer meets it.
#include "core/design/evaluation.h"
#include "core/design/graph_calc.h"
#include "reports/conc_window.h"
#include "tests/shell/saved_design.h"
#include "tools/graph_charts.h"
#include "tools/graph_window.h"

#include <filesystem>
#include <optional>

namespace {
class KeptDesigns : public SavedDesign {
  protected:
    // The sample products with one limit just above zero (row 1) and one dose ratio at the
    // project file's limit (row 2).
    KeptDesigns() { productDatabase = "extreme_products"; }
};

struct EdgeDesign {
    const char* name;
    DesignEntry entry;
    std::optional<bool> recommended; // whether the report gives a dose as advice
};

EdgeDesign Edge(const char* name, std::optional<bool> recommended, void (*edit)(DesignEntry&)) {
    DesignEntry d;
    d.Name = name;
    d.Ions = BrackishIons();
    d.Save = false;
    edit(d);
    return {name, d, recommended};
}

std::vector<EdgeDesign> EdgeDesigns() {
    return {
        Edge("seawater_typed_100", false,
             [](DesignEntry& d) {
                 d.Ions = FluoridedSeawaterIons();
                 d.Seawater = true;
                 d.SysRecovery = "100";
             }),
        Edge("seawater_99_recycle", std::nullopt,
             [](DesignEntry& d) {
                 d.Ions = FluoridedSeawaterIons();
                 d.Seawater = true;
                 d.SysRecovery = "99";
                 d.Recycle = "25";
             }),
        Edge("brackish_99", false, [](DesignEntry& d) { d.SysRecovery = "99"; }),
        Edge("brackish_99_hydrochloric_conc_pH", false,
             [](DesignEntry& d) {
                 d.SysRecovery = "99";
                 d.Acid = 2;
                 d.PHMode = 2;
                 d.Target = "5.00";
             }),
        Edge("limit_near_zero", false, [](DesignEntry& d) { d.ProductRow = 1; }),
        Edge("ratio_at_the_limit", false, [](DesignEntry& d) { d.ProductRow = 2; }),
        Edge("tiny_feed_flow", true, [](DesignEntry& d) { d.Feed = "0.0001"; }),
    };
}
} // namespace

TEST_F(KeptDesigns, EveryComputedDesignSavesAndOpensAsItWas) {
    for (const EdgeDesign& e : EdgeDesigns()) {
        SCOPED_TRACE(e.name);
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
        Menu("menuFileNew");
        boxes.clear();
        EnterDesign(e.entry);
        boxes.clear();
        const std::string record = Record();
        const std::string path = dir.file(std::string(e.name) + ".hyx");
        {
            ScriptedFileDialogs files;
            files.choose(path);
            Menu("menuFileSaveAs");
        }
        for (const MessageRequest& box : boxes.shown())
            ADD_FAILURE() << "Save As said: " << box.text;
        boxes.clear();
        if (!std::filesystem::exists(path)) {
            ADD_FAILURE() << "not saved";
            continue;
        }
        EXPECT_FALSE(State.ProjectDirty);
        EXPECT_EQ(Record(), record) << "the save changed the design";
        const ProjectData saved = Projects[0];
        const std::vector<std::string> report = ReportLines();
        const std::string verdict = LineStarting(report, "Recommended Dose Rates:");
        // The report, the product window and the concentrate window give one verdict.
        const bool advised = verdict.find(NoRecommendationText) == std::string::npos;
        if (e.recommended) {
            EXPECT_EQ(advised, *e.recommended) << verdict;
        }
        EXPECT_EQ(Chemicals().lblStatus->text().contains(NoRecommendationText), !advised);
        Chemicals().btnCancel->click();
        Menu("menuResultsConc");
        EXPECT_EQ(forms::Get<dlgConc>().lblChemHYX->text() == NoRecommendationText, !advised);
        forms::Get<dlgConc>().btnOk->click();
        Flush();

        Menu("menuFileNew");
        {
            ScriptedFileDialogs files;
            files.choose(path);
            Menu("menuFileOpen");
        }
        Feed().btnOk->click(); // Open shows the feed window: its OK applies the opened feed
        Flush();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_FALSE(State.ProjectDirty);
        EXPECT_TRUE(Record() == record) << "changed:" << Difference(saved, Projects[0]);
        EXPECT_EQ(ReportLines(), report);
        boxes.clear();
    }
}

// The dose graphs draw the doses worked out: a recovery or feed pH the product gets no dose at
// is left out of its curve, not drawn as a dose of 0. The product with the dose ratio at the
// database's limit gets none at any point; the one with a limit next to zero only where its
// calcium sulfate saturation stays small (the lowest recoveries of the graph).
TEST_F(KeptDesigns, DoseGraphsLeaveOutPointsWithoutADose) {
    const struct {
        int productRow;
        bool everyPoint; // else: none but the lowest recoveries
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productRow);
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
        Menu("menuFileNew");
        boxes.clear();
        DesignEntry d;
        d.Name = "brackish";
        d.Ions = BrackishIons();
        d.Save = false;
        d.ProductRow = c.productRow;
        EnterDesign(d);
        Menu("menuGraphs");
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        ASSERT_TRUE(GraphDrawn[1] && GraphDrawn[2]);
        const std::vector<QPointF> recovery = graph_charts::SeriesPoints(1, 1);
        const std::vector<QPointF> feedPH = graph_charts::SeriesPoints(2, 1);
        if (c.everyPoint) {
            EXPECT_EQ(recovery.size(), static_cast<size_t>(GraphSettings.RecoveryPoints));
            EXPECT_FALSE(feedPH.empty());
        } else {
            EXPECT_LT(recovery.size(), 3u);
            for (const QPointF& point : recovery)
                EXPECT_LT(point.x(), 50) << point.y();
            if (c.productRow == 2) {
                EXPECT_TRUE(recovery.empty() && feedPH.empty());
            }
        }
        for (const std::vector<QPointF>& curve : {recovery, feedPH})
            for (const QPointF& point : curve)
                EXPECT_TRUE(point.y() > 0 && point.y() <= MaxStoredMagnitude) << point.y();
        forms::Get<dlgGraph>().btnOK->click();
        Flush();
    }
}
