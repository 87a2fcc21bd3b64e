// Charts drawn for one design are never printed with another: a change of the design in the
// product window marks them out of date, so neither print path offers or prints them.
#include "reports/print_dialog.h"
#include "reports/results_window.h"
#include "tests/shell/saved_design.h"
#include "tests/support/pdf_text.h"
#include "tools/graph_charts.h"
#include "tools/graph_window.h"

#include <QTimer>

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
