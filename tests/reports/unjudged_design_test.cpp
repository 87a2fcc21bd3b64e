// A design the program cannot judge, as the concentrate window and the results window show it:
// no product and no dose as advice, and the cause in place of "No Warnings Noted".
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/evaluation.h"
#include "core/design/flow_calc.h"
#include "core/design/graph_calc.h"
#include "core/report/report_lines.h"
#include "core/water/saturation.h"
#include "platform/core/fixed_text.h"
#include "platform/core/number_text.h"
#include "reports/conc_window.h"
#include "reports/results_window.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "tests/core/design/design_fixture.h"
#include "tests/shell/saved_design.h"
#include "tests/support/quick_view_pixels.h"
#include "tests/support/widget_input.h"
#include "tools/graph_charts.h"
#include "tools/graph_window.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {
using design_fixture::SeawaterWater;
QColor Fore(QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}
QColor Back(QLabel* l) {
    return l->palette().color(QPalette::Window);
}

class UnjudgedDesign : public testing::Test {
  protected:
    void SetUp() override {
        Hooks() = ShellHooks{};
        InstallConcWindow();
        InstallResultsWindow();
        previousViews = SetDesignViews(&views);
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
        SetDesignViews(previousViews);
        RegisterDataForm(DataForm::Conc, nullptr);
        RegisterDataForm(DataForm::Results, nullptr);
        Hooks() = ShellHooks{};
    }

    // The design in the record at `recovery` without recycle, product "Test" selected,
    // calculated, evaluated and judged as a recalculation does.
    void Design(const IonArray& feed, bool seawater, double recovery) {
        design_fixture::FreshDesign(feed, 7.8);
        State.SeawaterFlag = seawater;
        State.FlowsDefined = true;
        ProjectData& p = Projects[0];
        p.ProductIndex = 1;
        p.ChemSelectionPending = false;
        p.SysRecoveryPct = p.RORecoveryPct = recovery;
        p.PermFlow = 3;
        p.FeedFlow = 3 / (recovery / 100);
        p.ConcFlow = p.FeedFlow - p.PermFlow;
        SetWorkingFlowsFrom(p);
        CalcStreams();
        EvaluateProduct(1);
        DisplayConcResults(1);
    }

    // The concentrate window's product, dose and warning labels, and the report's lines as the
    // results window shows them.
    void Expect(const std::string& cause, const std::vector<std::string>& reportLines) {
        dlgConc& w = forms::Get<dlgConc>();
        EXPECT_EQ(w.lblChemHYX->text(), "No recommendation - check the design");
        EXPECT_EQ(w.lblConcPPM->text(), "No data");
        EXPECT_EQ(w.lblWarnings->text().toStdString(), cause);
        EXPECT_EQ(Fore(w.lblWarnings), QColor(255, 0, 0));
        EXPECT_EQ(Back(w.lblWarnings), QColor(255, 255, 128));
        // The cause is read whole in its label.
        EXPECT_LE(w.lblWarnings->heightForWidth(w.lblWarnings->width()), w.lblWarnings->height());

        Hooks().RefreshResults();
        const std::string text = forms::Get<wndResults>().Text1->toPlainText().toStdString();
        EXPECT_NE(text.find("Recommended Dose Rates:     No recommendation - check the design"),
                  std::string::npos);
        EXPECT_EQ(text.find("No Warnings Noted"), std::string::npos);
        for (const std::string& line : reportLines)
            EXPECT_NE(text.find("\n" + line + std::string(80 - line.size(), ' ')),
                      std::string::npos)
                << line << "\n"
                << text;
    }

    ProgramViews views;
    DesignViews* previousViews = nullptr;
};
} // namespace

// A negative magnesium makes every pass of the balance derate: the design that comes out is
// no solution for this feed.
TEST_F(UnjudgedDesign, DeratedMassBalanceIsNamed) {
    IonArray feed = design_fixture::BrackishWater();
    feed[IonMg] = -35;
    Design(feed, false, 75);
    ASSERT_TRUE(MassBalanceWarn);
    Expect("The mass balance could not be solved for this feed.",
           {"The mass balance could not be solved for this feed."});
}

// Seawater at 70 %: a concentrate of ionic strength 2.303, past the 1.91 of the correlations.
TEST_F(UnjudgedDesign, ConcentrateBeyondTheCorrelationsIsNamed) {
    Design(SeawaterWater(), true, 70);
    Expect("The concentrate lies beyond the range of the scaling correlations: ionic strength "
           "2.303, bound 1.91.",
           {"The concentrate lies beyond the range of the scaling correlations: ionic",
            "strength 2.303, bound 1.91."});
}

namespace {
// The seawater of the field report: at 75 % its concentrate has an ionic strength of 2.76, past
// the 1.91 of the scaling correlations; at 50 % it is judged.
std::map<int, std::string> FieldSeawater() {
    return {{IonCa, "410"},   {IonMg, "1290"},  {IonNa, "10770"}, {IonK, "399"},
            {IonBa, "0.02"},  {IonSr, "8"},     {IonFe, "0.01"},  {IonHCO3, "142"},
            {IonCl, "19354"}, {IonSO4, "2710"}, {IonF, "1.3"},    {IonSiO2, "3"}};
}

// The field seawater entered through the windows at a recovery, with an acid and pH control.
class UnjudgedSeawater : public SavedDesign {
  protected:
    void Enter(const char* recovery, int acid = 0, int mode = 0, const char* target = "") {
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
        Menu("menuFileNew");
        DesignEntry d;
        d.Name = "seawater";
        d.Ions = FieldSeawater();
        d.FeedPH = "8.10";
        d.Seawater = true;
        d.SysRecovery = recovery;
        d.Acid = acid;
        d.PHMode = mode;
        d.Target = target;
        d.Save = false;
        EnterDesign(d);
        boxes.clear();
    }
};

// Pixels of the colour the chart's own warnings are written in, in the upper third of the plot
// (where the quick view says it cannot judge; the out-of-date notice stands in the middle).
int WarningTextPixels(const QImage& image, const QRectF& plot) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = qCeil(plot.top()); y < plot.top() + plot.height() / 3; ++y)
        for (int x = qCeil(plot.left()); x < qFloor(plot.right()); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            n += std::abs(c.red() - 200) + c.green() + c.blue() < 40;
        }
    return n;
}

// Pixels of either bar series' colour inside the plot.
int BarPixels(const QImage& image, const QRectF& plot) {
    const std::vector<QColor> colours = quick_view_pixels::BarColours();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = qCeil(plot.top()); y < qFloor(plot.bottom()); ++y)
        n += quick_view_pixels::BarPixelsInRow(rgb, y, qCeil(plot.left()), qFloor(plot.right()),
                                               colours);
    return n;
}
} // namespace

// The concentrate window and the report's saturation table give "No data" for what the
// correlations say of a concentrate beyond their range (seawater at 75 %: Stiff-Davis -2.729,
// CaSO4 54.67 % "with HYX"); the raw and treated feed keep their values, and a judged design
// (50 %) keeps every number.
TEST_F(UnjudgedSeawater, ConcentrateSaturationsBeyondTheRangeAreLeftOut) {
    for (const char* recovery : {"75", "50"}) {
        SCOPED_TRACE(recovery);
        Enter(recovery);
        const bool judged = std::string(recovery) == "50";
        ASSERT_EQ(LastJudgement.Judged(), judged);

        Menu("menuResultsConc");
        dlgConc& w = forms::Get<dlgConc>();
        ASSERT_TRUE(w.isShown());
        const std::pair<int, std::array<QLabel*, 2>*> cells[] = {
            {ScaleBaSO4, &w.txtBaSO4Sat}, {ScaleCaF2, &w.txtCaF2Sat},
            {ScaleCaSO4, &w.txtCaSO4Sat}, {ScaleSiO2, &w.txtSiO2Sat},
            {ScaleSrSO4, &w.txtSrSO4Sat}, {ScaleLSI, &w.txtLSI},
            {ScaleSDSI, &w.txtSDSI},      {ScaleFe, &w.txtFeSat}};
        for (const auto& [k, labels] : cells) {
            SCOPED_TRACE(k);
            const bool index = k == ScaleLSI || k == ScaleSDSI;
            const std::string value =
                judged ? FitPattern(SatResult[k], index ? "#0.00" : "##0.0%", 9) : "No data";
            const std::string ratio = judged ? FitPattern(SatRatio[k], "##0.0%", 9) : "No data";
            EXPECT_EQ((*labels)[0]->text().toStdString(), value);
            EXPECT_EQ((*labels)[1]->text().toStdString(), ratio);
            if (!judged) {
                EXPECT_EQ(Fore((*labels)[0]), QColor(0, 0, 255));
            }
        }
        EXPECT_EQ(w.lblIonstr->text().toStdString(),
                  "Ionic Strength = " + FormatPattern(LastJudgement.ConcIonicStrength, "#0.0##"));

        const std::vector<std::string> lines = ReportLines();
        auto row = [&](const char* label, double raw, double treated, double conc, double ratio,
                       const char* pattern) {
            auto r14 = [](const std::string& t) { return PadLeft(t, 14); };
            const std::string concColumns =
                judged ? r14(FormatPattern(conc, pattern)) + r14(FormatPattern(ratio, "percent"))
                       : r14("No data") + r14("No data");
            return PadFixed(label, 9) + r14(FormatPattern(raw, pattern)) +
                   r14(FormatPattern(treated, pattern)) + concColumns + std::string(15, ' ');
        };
        // The saturation table's rows, below its head.
        auto it = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("Index SI %", 0) == 0; });
        ASSERT_NE(it, lines.end());
        const std::vector<std::string> table(it, lines.end());
        const int raw = RawFeedStream;
        const int treated = TreatedFeedStream;
        EXPECT_EQ(LineStarting(table, "SDSI "),
                  row("SDSI", GetStreamSDSI(raw), GetStreamSDSI(treated), SatResult[ScaleSDSI],
                      SatRatio[ScaleSDSI], "#0.000"));
        EXPECT_EQ(LineStarting(table, "CaSO4 "),
                  row("CaSO4", GetStreamCaSO4Sat(raw), GetStreamCaSO4Sat(treated),
                      SatResult[ScaleCaSO4], SatRatio[ScaleCaSO4], "#0.0%"));
        EXPECT_EQ(LineStarting(table, "Iron "),
                  row("Iron", GetStreamIon(raw, IonFe) / 0.1, GetStreamIon(treated, IonFe) / 0.1,
                      GetStreamIon(ConcentrateStream, IonFe) / 0.1, SatRatio[ScaleFe], "#0.0%"));
    }
}

// The quick view of a design the program cannot judge says so on the chart, in the colour of
// its warnings and in lines that fit the plot, and draws no bar from the correlations beyond
// their range; the chart printed with the report says the same. A judged design shows its
// bars and no such text.
TEST_F(UnjudgedSeawater, QuickViewSaysItCannotJudgeTheDesign) {
    for (const char* recovery : {"75", "50"}) {
        SCOPED_TRACE(recovery);
        Enter(recovery);
        const bool judged = std::string(recovery) == "50";
        ASSERT_EQ(LastJudgement.Judged(), judged);
        Menu("menuGraphs");
        dlgGraph& g = forms::Get<dlgGraph>();
        g.SSTab1->setCurrentIndex(0);
        Flush();
        boxes.clear();

        QGraphicsView* view = g.Chart2D1[0];
        const QImage screen = view->viewport()->grab().toImage();
        const QRectF plot = view->mapFromScene(graph_charts::Chart(0)->mapToScene(
                                                   graph_charts::Chart(0)->plotArea()))
                                .boundingRect();
        // As the report prints it: the chart painted on the page.
        const QRectF printedPlot(0, 0, 1600, 1200);
        QImage paper(1600, 1200, QImage::Format_RGB32);
        paper.fill(Qt::white);
        {
            QPainter painter(&paper);
            graph_charts::PaintChart(0, painter, printedPlot);
        }
        if (judged) {
            EXPECT_FALSE(graph_charts::LabelShown(0, 1));
            EXPECT_GT(BarPixels(screen, plot), 200);
            EXPECT_EQ(WarningTextPixels(screen, plot), 0);
            continue;
        }
        EXPECT_TRUE(graph_charts::LabelShown(0, 1));
        EXPECT_EQ(graph_charts::LabelText(0, 1).replace('\n', ' ').toStdString(),
                  "The program cannot judge this design. " + CannotJudgeSentence(LastJudgement));
        EXPECT_EQ(BarPixels(screen, plot), 0);
        for (double h : graph_charts::QuickViewHeights(1))
            EXPECT_EQ(h, 0);
        for (double h : graph_charts::QuickViewHeights(2))
            EXPECT_EQ(h, 0);
        // The text is drawn, on the screen and on paper, and inside the plot.
        EXPECT_GT(WarningTextPixels(screen, plot), 150);
        EXPECT_GT(WarningTextPixels(paper, printedPlot), 150);
        QChart* chart = graph_charts::Chart(0);
        const QRectF plotInScene = chart->mapToScene(chart->plotArea()).boundingRect();
        int found = 0;
        for (QGraphicsItem* item : chart->childItems()) {
            auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(item);
            if (!label || !label->isVisible() || label->text() != graph_charts::LabelText(0, 1))
                continue;
            ++found;
            EXPECT_GE(label->sceneBoundingRect().left(), plotInScene.left());
            EXPECT_LE(label->sceneBoundingRect().right(), plotInScene.right());
        }
        EXPECT_EQ(found, 1);
    }
}

// Seawater at 89 %: the acid that the concentrate's LSI or pH set (121.5 mg/l of sulfuric acid
// to a feed pH of 4.4 for the program's LSI of 2.0) comes from a concentrate beyond the
// correlations: the report and the product window say so beside it. A feed pH the engineer
// set, and the acid of a judged design, say nothing more.
TEST_F(UnjudgedSeawater, AcidDoseSetByAConcentrateBeyondTheRangeSaysSo) {
    struct Case {
        const char* what;
        const char* recovery;
        int mode;
        const char* target;
        bool note;
    };
    const Case cases[] = {
        {"program selects the pH", "89", 0, "", true},
        {"concentrate LSI", "89", 3, "1.00", true},
        {"concentrate pH", "89", 2, "6.00", true},
        {"feed pH", "89", 1, "6.50", false},
        {"judged", "50", 0, "", false},
    };
    const std::string note =
        "Acid dose NOT judged: the concentrate it was set by cannot be judged.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(c.recovery, 1, c.mode, c.target);
        ASSERT_GT(Projects[0].ChemDose[1], 0);
        ASSERT_EQ(LastJudgement.Judged(), !c.note && std::string(c.recovery) == "50");

        const std::vector<std::string> lines = ReportLines();
        EXPECT_EQ(
            LineStarting(lines, "Est. Acid Dose (100%):"),
            PadFixed("Est. Acid Dose (100%):", 28) + PadFixed("Sulfuric Acid", 30) +
                PadLeft(FormatPattern(Projects[0].ChemDose[1], "#,##0.0") + " ppm - Feed", 22));
        if (c.note) {
            // Right under the pH control it was set by.
            size_t i = 0;
            while (i < lines.size() && lines[i].rfind("pH Control Method:", 0) != 0)
                ++i;
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1],
                      PadFixed("Acid dose NOT judged:", 28) +
                          PadFixed("the concentrate it was set by cannot be judged.", 52));
        } else {
            EXPECT_FALSE(HasLineStarting(lines, "Acid dose NOT judged:"));
        }

        dlgChemicals& w = Chemicals();
        boxes.clear();
        const std::string status = w.lblStatus->text().toStdString();
        EXPECT_EQ(status.find(note) != std::string::npos, c.note) << status;
        EXPECT_LE(w.lblStatus->heightForWidth(w.lblStatus->width()), w.lblStatus->height());
    }
}
