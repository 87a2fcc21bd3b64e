// Charts drawn for one design are never printed with another: a change of the design in the
// product window marks them out of date, so neither print path offers or prints them.
#include "reports/print_dialog.h"
#include "reports/results_window.h"
#include "tests/shell/saved_design.h"
#include "tests/support/pdf_text.h"
#include "tools/graph_charts.h"
#include "tools/graph_window.h"

#include <QGraphicsView>
#include <QImage>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>

namespace {
class ChartsOutOfDate : public SavedDesign {
  protected:
    // The name the report and the charts give product `index`.
    static std::string ProductName(int index) {
        const std::string& n = ProductWorkList[index].Name;
        return n.substr(0, n.find_last_not_of(' ') + 1);
    }

    // Whether the print dialog, opened by "Print This Now" or File > Print, offers the graphs.
    bool GraphsOffered(bool fromResults) {
        if (fromResults) Menu("menuView");
        bool offered = false;
        QTimer::singleShot(0, [&] {
            dlgPrint& print = forms::Get<dlgPrint>();
            offered = !print.sectionUnavailable(2) && print.chkPrintOption[2]->isEnabled();
            print.btnCancel->click();
        });
        if (fromResults) {
            forms::Get<wndResults>().btnPrint->click();
            Flush();
            forms::Get<wndResults>().btnOK->click();
        } else {
            Menu("menuFilePrint");
        }
        Flush();
        return offered;
    }

    // The full report printed to the PDF file through File > Print, page by page.
    std::vector<std::string> PrintFullReport() {
        const std::string pdf = printers.pdfFileName();
        std::filesystem::remove(pdf);
        QTimer::singleShot(0, [] {
            dlgPrint& print = forms::Get<dlgPrint>();
            print.chkPrintOption[0]->setChecked(true);
            print.btnOk->click();
        });
        Menu("menuFilePrint");
        return PdfPageTexts(pdf);
    }
};

struct DesignChange {
    const char* Name;
    std::function<void(dlgChemicals&)> Make;
    bool Changes; // false: the design stays the one drawn
};
} // namespace

TEST_F(ChartsOutOfDate, AChangeInTheProductWindowTakesTheGraphsOffThePrint) {
    DesignEntry d;
    d.Name = "plant";
    d.Ions = BrackishIons();
    EnterDesign(d);
    ASSERT_GE(ProductWorkList.size(), 3u);
    auto otherProduct = [](dlgChemicals& c) {
        c.lstChem->setCurrentRow(Projects[0].ProductIndex == 1 ? 1 : 0);
    };
    const DesignChange changes[] = {
        {"another product and an acid",
         [&](dlgChemicals& c) {
             otherProduct(c);
             c.rbAcid[1]->click();
             c.btnOk->click();
         },
         true},
        {"another product", [&](dlgChemicals& c) { otherProduct(c), c.btnOk->click(); }, true},
        {"hydrochloric acid",
         [](dlgChemicals& c) {
             c.rbAcid[2]->click();
             c.btnOk->click();
         },
         true},
        {"greensand filtration",
         [](dlgChemicals& c) {
             c.chkPretreat[3]->click();
             c.btnOk->click();
         },
         true},
        {"nothing: the window closed", [](dlgChemicals& c) { c.unloadForm(UnloadMode::CloseBox); },
         false},
    };
    for (const DesignChange& change : changes) {
        SCOPED_TRACE(change.Name);
        Menu("menuGraphs");
        const std::string drawnFor = ProductName(Projects[0].ProductIndex);
        // The window left open: its charts show they are out of date.
        change.Make(Chemicals());
        Flush();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(graph_charts::LabelShown(k, 4), change.Changes) << "chart " << k;

        forms::Get<dlgGraph>().btnOK->click();
        Flush();
        EXPECT_EQ(GraphsOffered(true), !change.Changes) << "Print This Now";
        EXPECT_EQ(GraphsOffered(false), !change.Changes) << "File > Print";
        const std::vector<std::string> pages = PrintFullReport();
        ASSERT_EQ(pages.size(), change.Changes ? 2u : 3u);
        const std::string now = ProductName(Projects[0].ProductIndex);
        EXPECT_TRUE(PageHas(pages[0], now));
        if (!change.Changes) {
            EXPECT_TRUE(PageHas(pages[2], drawnFor + " at "));
        }
        boxes.clear();
        if (State.ProjectDirty) Menu("menuFileSave");
    }
}

namespace {
// The strongly red pixels of chart `k` as the graph window shows it: the "Out of date" notice is
// drawn in red over the plot.
int RedPixels(int k) {
    const QImage image = forms::Get<dlgGraph>().Chart2D1[k]->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 60 && c.blue() < 60;
        }
    return red;
}

struct Look {
    const char* Name;
    std::function<void()> Run;
    std::array<bool, 3> Stale; // the charts that no longer show the design
};
} // namespace

// With the graph window open, a chart shows "Out of date" exactly while it shows another design
// than the current one: a recalculation that leaves the design as it was leaves the charts
// current, and a quick view the flows window's Apply redrew for the design stays current.
TEST_F(ChartsOutOfDate, TheNoticeShowsOnlyWhileAChartShowsAnotherDesign) {
    EnterDesign(Brackish("plant"));
    Menu("menuGraphs");
    ASSERT_EQ(forms::Get<dlgGraph>().SSTab1->currentIndex(), 0);
    const int drawn = RedPixels(0);
    auto flows = [this](const char* recovery, bool ok) {
        Menu("menuSpecifyFlowRates");
        dlgFlows& f = forms::Get<dlgFlows>();
        if (recovery)
            Enter(f.txtSysRecov, recovery);
        else
            f.btnApply->setEnabled(true); // Apply with nothing typed
        (ok ? f.btnOk : f.btnApply)->click();
    };
    const Look looks[] = {
        {"flows Apply and OK, nothing changed",
         [&] {
             flows(nullptr, false);
             forms::Get<dlgFlows>().btnOk->click();
         },
         {false, false, false}},
        {"product selection OK, nothing changed",
         [&] {
             Menu("menuAnalyticalChemical");
             forms::Get<dlgChemicals>().btnOk->click();
         },
         {false, false, false}},
        {"metric units, OK",
         [&] {
             Menu("menuOptionsUnits");
             forms::Get<dlgUnits>().btnMetric->click();
             forms::Get<dlgUnits>().btnOk->click();
         },
         {false, false, false}},
        {"recovery 60 and Apply: the quick view is drawn again",
         [&] { flows("60", false); },
         {false, true, true}},
        {"then OK, nothing more changed",
         [&] { forms::Get<dlgFlows>().btnOk->click(); },
         {false, true, true}},
        {"recovery 70 and OK", [&] { flows("70", true); }, {true, true, true}},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.Name);
        look.Run();
        Flush();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(graph_charts::LabelShown(k, 4), look.Stale[k]) << "chart " << k;
            EXPECT_EQ(GraphDrawn[k], !look.Stale[k]) << "chart " << k;
        }
        if (look.Stale[0])
            EXPECT_GT(RedPixels(0), drawn + 300) << "the notice is drawn";
        else
            EXPECT_LT(RedPixels(0), drawn + 300) << "no notice is drawn";
        boxes.clear();
    }
}
