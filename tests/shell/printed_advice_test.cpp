// What the program prints as a recommendation is one: the report, the product window and the
// concentrate window give the same verdict on the product, and every number they show is
// readable whole in its column. Driven through the whole program as the engineer meets it.
#include "core/design/conc_results.h"
#include "platform/core/fixed_text.h"
#include "platform/core/number_text.h"
#include "platform/qt/grid.h"
#include "reports/conc_window.h"
#include "tests/shell/saved_design.h"
#include "tools/graph_charts.h"
#include "tools/optimize_window.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTableWidget>

#include <optional>

namespace {
using PrintedAdvice = SavedDesign;

struct StrongBrine {
    const char* name;
    std::map<int, std::string> ions;
    bool seawater;
    const char* typedRecovery;
};

std::vector<StrongBrine> StrongBrines() {
    // Without fluoride the product meets its limits at 99 %, but a concentrate of over a
    // kilogram of salts per litre is no water any product can treat.
    return {{"seawater", FluoridedSeawaterIons(), true, "100"},
            {"seawater without fluoride", SeawaterIons(), true, "99"},
            {"brackish", BrackishIons(), false, "99"}};
}

// A number as a column shows it: the locale's form, a trailing "%" allowed.
std::optional<double> ColumnNumber(std::string text) {
    if (!text.empty() && text.back() == '%') text.pop_back();
    return ReadLocaleNumber(text);
}
// A number, or "No data" where the concentrate's saturations are not known.
bool ReadableValue(const std::string& text) {
    if (text == NoDoseText) return !ConcentrateSaturationsKnown(LastJudgement);
    return ColumnNumber(text).has_value();
}

std::string Column(const std::string& line, size_t from, size_t width) {
    return PadFixed(line.size() > from ? line.substr(from) : std::string(), width);
}

// The report's tables: every column right-aligned behind a blank and readable as a number.
void ExpectTableColumnsReadable(const std::vector<std::string>& lines) {
    struct Table {
        const char* firstLabel;
        const char* lastLabel;
        std::vector<size_t> widths; // after the label column
        size_t labelWidth;
    };
    const Table tables[] = {
        {"Calcium", "Aluminum", {12, 14, 14, 14, 15}, 11},
        {"Bicarbonate", "CO2", {12, 14, 14, 14, 15}, 11},
        {"TDS", "TDS", {14, 14, 14, 14, 15}, 9},
        {"Ionic Strength", "Ionic Strength", {9, 14, 14, 14, 15}, 14},
        {"pH ", "pH ", {14, 14, 14, 14, 15}, 9},
        {"SDSI", "Iron", {14, 14, 14, 14}, 9},
    };
    for (const Table& t : tables) {
        size_t i = 0;
        while (i < lines.size() && lines[i].rfind(t.firstLabel, 0) != 0)
            ++i;
        ASSERT_LT(i, lines.size()) << t.firstLabel;
        for (;; ++i) {
            const std::string& line = lines[i];
            size_t at = t.labelWidth;
            for (size_t w : t.widths) {
                const std::string col = Column(line, at, w);
                SCOPED_TRACE(line);
                EXPECT_EQ(col[0], ' ') << "a number runs into its neighbour: " << col;
                EXPECT_TRUE(ReadableValue(Trim(col))) << "not readable: " << col;
                at += w;
            }
            if (line.rfind(t.lastLabel, 0) == 0) break;
        }
    }
}
} // namespace

// A brine no product is fit for: seawater at a typed 100 % (held at 99 %) or at 99 %, and a
// brackish water at 99 %. Every window and the report say "No recommendation", none prints a dose
// or a usage as advice, and every number of the report and the concentrate window is whole in its
// column.
TEST_F(PrintedAdvice, NoDoseIsPrintedForAProductThatIsNotFit) {
    for (const StrongBrine& b : StrongBrines()) {
        SCOPED_TRACE(b.name);
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
        Menu("menuFileNew");
        DesignEntry d;
        d.Name = b.name;
        d.Ions = b.ions;
        d.Seawater = b.seawater;
        d.SysRecovery = b.typedRecovery;
        d.Save = false;
        EnterDesign(d);
        ASSERT_DOUBLE_EQ(Projects[0].SysRecoveryPct, 99);

        const std::vector<std::string> lines = ReportLines();
        EXPECT_EQ(LineStarting(lines, "Recommended Dose Rates:"),
                  PadFixed("Recommended Dose Rates:", 28) +
                      PadFixed("No recommendation - check the design", 52));
        EXPECT_EQ(LineStarting(lines, "Est. Product usage"),
                  PadFixed("Est. Product usage (100%):", 28) + PadFixed("No data", 52));
        ExpectTableColumnsReadable(lines);

        const std::string status = Chemicals().lblStatus->text().toStdString();
        EXPECT_NE(status.find("\nNo recommendation - check the design.\n"), std::string::npos)
            << status;
        EXPECT_EQ(status.find("ecommended"), std::string::npos) << status;
        EXPECT_EQ(status.find("ppm"), std::string::npos) << "no dose: " << status;

        Menu("menuResultsConc");
        dlgConc& w = forms::Get<dlgConc>();
        EXPECT_EQ(w.lblChemHYX->text(), "No recommendation - check the design");
        EXPECT_EQ(w.lblConcPPM->text(), "No data");
        // Every value of the window is whole in its cell and reads as the number it is.
        std::vector<std::pair<QString, double>> cells; // text, room in pixels
        for (Grid* g : w.gridIons)
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    if (QTableWidgetItem* item = g->item(r, c))
                        cells.emplace_back(item->text(), g->columnWidth(c) - 4.0);
        std::vector<QLabel*> labels{w.lblText[2]};
        for (int k = 0; k < 4; ++k)
            labels.insert(labels.end(), {w.txtTDS[k], w.txtIons[k], w.txtCACO3[k]});
        for (auto* pair : {&w.txtBaSO4Sat, &w.txtCaF2Sat, &w.txtCaSO4Sat, &w.txtSiO2Sat,
                           &w.txtSrSO4Sat, &w.txtLSI, &w.txtSDSI, &w.txtFeSat})
            labels.insert(labels.end(), pair->begin(), pair->end());
        for (QLabel* l : labels) {
            const QFontMetricsF metrics(l->font());
            EXPECT_LE(metrics.horizontalAdvance(l->text()), l->width())
                << "cut: " << l->text().toStdString();
            EXPECT_TRUE(ReadableValue(l->text().toStdString())) << l->text().toStdString();
        }
        const QFontMetricsF gridMetrics(w.gridIons[0]->font());
        for (const auto& [text, room] : cells) {
            if (text.isEmpty()) continue;
            EXPECT_LE(gridMetrics.horizontalAdvance(text), room) << "cut: " << text.toStdString();
            EXPECT_TRUE(ColumnNumber(text.toStdString()).has_value()) << text.toStdString();
        }
        w.btnOk->click();
        Flush();
    }
}

// A product that misses one limit at the design point is no recommendation, but its dose is a
// number the engineer may still use: brackish water at 80 %, whose concentrate LSI (2.614)
// lies 0.15 % over the first product's limit of 2.61. The product window gives the dose if
// used anyway with its usage, the quick view's legend the dose beside the name; the report
// keeps its verdict.
TEST_F(PrintedAdvice, ProductMissingALimitGivesItsDoseIfUsedAnyway) {
    DesignEntry d;
    d.Name = "brackish at 80";
    d.Ions = BrackishIons();
    d.SysRecovery = "80";
    d.Save = false;
    EnterDesign(d);
    ASSERT_FALSE(ProductOK);
    EXPECT_NEAR(SatRatio[ScaleLSI], 1.0015, 5e-4);
    const ProjectData& p = Projects[0];
    ASSERT_GT(p.FeedDose, 0);
    const std::string feedDose = FormatPattern(p.FeedDose, "##0.00");

    const std::string status = Chemicals().lblStatus->text().toStdString();
    EXPECT_EQ(status.rfind("HYX MORVA SC at 80% recovery\nThe product may not be suitable at this "
                           "recovery. See Warnings for details.\nIf used anyway the recommended "
                           "Feed Dose is " +
                               feedDose + " ppm resulting in " +
                               FormatPattern(p.ConcDose, "##0.00") + " Conc ppm.\nEstimated ",
                           0),
              0u)
        << status;
    // The usage of that dose: feed flow (m3/s) x dose x 86,400 s / 454.3 g/lb.
    ASSERT_TRUE(MassUnit == 1);
    EXPECT_NE(
        status.find("\nEstimated Usage = " + FormatNumber(p.FeedFlow * p.FeedDose * 86400 / 454.3) +
                    " lbs/day. Feed Flow: "),
        std::string::npos)
        << status;

    Menu("menuGraphs");
    boxes.clear();
    EXPECT_EQ(graph_charts::SeriesName(0, 1).toStdString(),
              "HYX MORVA SC at " + FormatPattern(p.FeedDose, "##.##") + " ppm");

    const std::vector<std::string> lines = ReportLines();
    EXPECT_EQ(LineStarting(lines, "Recommended Dose Rates:"),
              PadFixed("Recommended Dose Rates:", 28) +
                  PadFixed("No recommendation - check the design", 52));
    EXPECT_EQ(LineStarting(lines, "Est. Product usage"),
              PadFixed("Est. Product usage (100%):", 28) + PadFixed("No data", 52));
}

// The recovery search on seawater advises no recovery the scaling correlations cannot judge:
// it stops at 63 % (concentrate ionic strength 1.87), below 64 % (1.92, past the bound of
// 1.91), where the product would still meet every limit on a model outside its range. The
// design it leaves is judged: the report prints its dose as advice.
TEST_F(PrintedAdvice, RecoverySearchStopsInsideTheCorrelations) {
    DesignEntry d;
    d.Name = "seawater";
    d.Ions = SeawaterIons();
    d.Seawater = true;
    d.SysRecovery = "50";
    d.Save = false;
    EnterDesign(d);
    boxes.answer(MsgResult::OK); // "Maximize Recovery ... OK/Cancel"
    Menu("menuAnalyticalOptimize");
    dlgOptimize* search = forms::Find<dlgOptimize>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->lblMaxRecov->text(), "63.00%");
    search->btnOK->click();
    Flush();
    ASSERT_EQ(Projects[0].SysRecoveryPct, 63);

    const std::vector<std::string> lines = ReportLines();
    EXPECT_NE(LineStarting(lines, "System Information").find("Maximized Recovery is Used!"),
              std::string::npos);
    EXPECT_NE(LineStarting(lines, "Recommended Dose Rates:").find(" mg/l - Feed,"),
              std::string::npos);
    EXPECT_NE(LineStarting(lines, "Ionic Strength").find(" 1.87"), std::string::npos)
        << LineStarting(lines, "Ionic Strength");
}

// The recovery search window gives no dose for a design the program cannot judge: neither for
// the design it starts from (seawater at 75 %, a concentrate of ionic strength 2.76) nor for the
// one it leaves, where even the lowest recovery is past the bound (a brine of 123 g/l whose
// feed alone has an ionic strength of 2.13). Such a design has no dose, not one of 0.00 ppm.
TEST_F(PrintedAdvice, RecoverySearchGivesNoDoseForADesignItCannotJudge) {
    struct Case {
        const char* name;
        std::map<int, std::string> ions;
        const char* recovery;
        const char* foundRecovery;
        bool foundJudged;
    };
    const Case cases[] = {
        {"seawater at 75", SeawaterIons(), "75", "63.00%", true},
        {"brine",
         {{IonCa, "400"}, {IonNa, "47000"}, {IonHCO3, "140"}, {IonCl, "73200"}, {IonSO4, "2700"}},
         "75",
         "Less than 5%",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
        Menu("menuFileNew");
        DesignEntry d;
        d.Name = c.name;
        d.Ions = c.ions;
        d.Seawater = true;
        d.SysRecovery = c.recovery;
        d.Save = false;
        EnterDesign(d);
        ASSERT_EQ(Chemicals().lblStatus->text().toStdString().find("ppm"), std::string::npos);

        boxes.answer(MsgResult::OK); // "Maximize Recovery ... OK/Cancel"
        Menu("menuAnalyticalOptimize");
        dlgOptimize* search = forms::Find<dlgOptimize>();
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->lblCurrRecovery->text().toStdString(), "75.00%");
        EXPECT_EQ(search->lblCurrDose->text().toStdString(), "No data");
        EXPECT_EQ(search->lblMaxRecov->text().toStdString(), c.foundRecovery);
        if (c.foundJudged)
            EXPECT_EQ(search->lblMaxDose->text().toStdString(),
                      FormatPattern(Projects[0].FeedDose, "#,##0.00"));
        else
            EXPECT_EQ(search->lblMaxDose->text().toStdString(), "No data");
        EXPECT_EQ(Projects[0].FeedDose > 0, c.foundJudged);
        search->btnOK->click();
        Flush();
        boxes.clear();
    }
}
