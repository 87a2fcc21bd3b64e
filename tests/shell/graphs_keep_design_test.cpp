// Drawing the graphs is no edit: the design comes back byte for byte, and every plotted point
// is what the design itself computes at that point.
#include "core/common/utilities.h"
#include "tests/shell/saved_design.h"
#include "tools/graph_charts.h"
#include "tools/graph_window.h"

#include <cmath>

namespace {
using GraphsKeepDesign = SavedDesign;

// A hard water at pH 11.5 without bicarbonate (no carbonate warning), balanced within 5 %.
DesignEntry AlkalineDesign(const char* name, int acid, int pHMode, const char* target = "") {
    DesignEntry d;
    d.Name = name;
    d.Ions = {{IonCa, "200"}, {IonNa, "300"}, {IonCl, "500"}, {IonSO4, "400"}, {IonSiO2, "40"}};
    d.FeedPH = "11.50";
    d.Acid = acid;
    d.PHMode = pHMode;
    d.Target = target;
    return d;
}

// The feed pH values the dose-against-pH graph visits for a feed of pH p0 with ten points:
// from 4.0 in steps a little short of an even tenth of the way.
std::vector<double> SweptFeedPH(double p0) {
    std::vector<double> values;
    const double step = (p0 - 4.0) / 9.0001;
    for (int k = 0; k < 10; ++k)
        values.push_back(4.0 + k * step);
    return values;
}
} // namespace

// A feed above pH 11: the product window takes a feed pH of 2 to 11 only. The points beyond it
// are left out of the curve without a message, and the design is left exactly as it was.
TEST_F(GraphsKeepDesign, FeedAboveElevenDrawsTheAcceptedPointsAndKeepsTheDesign) {
    const DesignEntry designs[] = {
        AlkalineDesign("alkaline_no_acid", 0, 0),
        AlkalineDesign("alkaline_hcl_program_pH", 2, 0),
        AlkalineDesign("alkaline_sulfuric_feed_pH", 1, 1, "8.00"),
    };
    for (const DesignEntry& d : designs) {
        SCOPED_TRACE(d.Name);
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes" of the last one
        Menu("menuFileNew");
        boxes.clear();
        EnterDesign(d);
        const ProjectData before = Projects[0];
        const std::string record = Record();
        const double p0 = before.StreamCopy[SoftenedFeedStream].pH;
        ASSERT_NEAR(p0, 11.5, 1e-9);

        Menu("menuGraphs");
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_TRUE(Record() == record) << "changed:" << Difference(before, Projects[0]);
        EXPECT_FALSE(State.ProjectDirty);
        dlgChemicals& chem = forms::Get<dlgChemicals>();
        EXPECT_TRUE(chem.rbAcid[d.Acid]->isChecked());
        EXPECT_TRUE(chem.rbPH[d.PHMode]->isChecked());

        // Up to pH 11: nine of the ten points, the design's own pH marked beyond them.
        std::vector<double> expected;
        for (double pH : SweptFeedPH(p0))
            if (pH <= 11.0) expected.push_back(pH);
        ASSERT_EQ(expected.size(), 9u);
        const std::vector<QPointF> points = graph_charts::SeriesPoints(2, 1);
        ASSERT_EQ(points.size(), expected.size());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(points[i].x(), expected[i], 1e-9) << i;
        EXPECT_TRUE(graph_charts::MarkerShown(2));
        EXPECT_DOUBLE_EQ(graph_charts::MarkerX(2), p0);
        forms::Get<dlgGraph>().btnOK->click();
        Flush();

        // Each point is the dose the design gives with the sweep's acid set to that feed pH.
        const int acid = d.Acid == 2 ? 2 : 1;
        dlgChemicals& w = Chemicals();
        w.rbAcid[acid]->click();
        w.rbPH[1]->click();
        for (const QPointF& point : points) {
            w.TextFeedPH->setText(QString::fromStdString(DefaultNumberText(point.x())));
            w.btnApply_Click();
            EXPECT_NEAR(point.y(), Projects[0].FeedDose, 1e-9 * Projects[0].FeedDose)
                << "feed pH " << point.x();
        }
        EXPECT_TRUE(boxes.shown().empty());
    }
}
