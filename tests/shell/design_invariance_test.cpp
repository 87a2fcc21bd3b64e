// Only an edit changes the design: every sequence of window use that edits nothing leaves the
// project record as it was, byte for byte (apart from the date, which only a save writes), and
// the changed mark as it was: a saved project stays unmarked, one with unsaved edits stays
// marked.
#include "core/common/app_paths.h"
#include "reports/conc_window.h"
#include "reports/print_dialog.h"
#include "reports/results_window.h"
#include "tests/shell/saved_design.h"
#include "tools/dose_calc_window.h"
#include "tools/graph_window.h"

#include <QTabWidget>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <tuple>

namespace {
class DesignInvariance;
struct Sequence {
    const char* Name;
    std::function<void(DesignInvariance&)> Run;
};

// A design, and whether its project holds unsaved edits when the sequences start.
class DesignInvariance : public SavedDesign,
                         public testing::WithParamInterface<std::tuple<size_t, bool>> {
  protected:
    static void PrintToPdf(DesignInvariance& t);
    static std::vector<Sequence> Sequences();
};

// File > Print with the full report to the PDF file.
void DesignInvariance::PrintToPdf(DesignInvariance& t) {
    const std::string pdf = t.printers.pdfFileName();
    std::filesystem::remove(pdf);
    QTimer::singleShot(0, [] {
        dlgPrint& print = forms::Get<dlgPrint>();
        print.chkPrintOption[0]->setChecked(true);
        print.btnOk->click();
    });
    t.Menu("menuFilePrint");
    EXPECT_TRUE(std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0);
}

std::vector<Sequence> DesignInvariance::Sequences() {
    return {
        {"feed window OK", [](DesignInvariance& t) { t.OpenFeed().btnOk->click(); }},
        {"feed window closed",
         [](DesignInvariance& t) { t.OpenFeed().unloadForm(UnloadMode::CloseBox); }},
        {"flows window OK", [](DesignInvariance& t) { t.FlowsWindow().btnOk->click(); }},
        {"flows window closed",
         [](DesignInvariance& t) { t.FlowsWindow().unloadForm(UnloadMode::CloseBox); }},
        {"product selection OK", [](DesignInvariance& t) { t.Chemicals().btnOk->click(); }},
        {"product selection closed",
         [](DesignInvariance& t) { t.Chemicals().unloadForm(UnloadMode::CloseBox); }},
        {"project information OK",
         [](DesignInvariance& t) {
             t.Menu("menuSpecifyProject");
             forms::Get<dlgProjectInfo>().btnOk->click();
         }},
        {"project information Cancel",
         [](DesignInvariance& t) {
             t.Menu("menuSpecifyProject");
             forms::Get<dlgProjectInfo>().btnCancel->click();
         }},
        {"units OK", [](DesignInvariance& t) { t.UnitsOk(nullptr); }},
        {"units Cancel",
         [](DesignInvariance& t) {
             t.Menu("menuOptionsUnits");
             forms::Get<dlgUnits>().btnCancel->click();
         }},
        {"units Metric then Cancel",
         [](DesignInvariance& t) {
             t.Menu("menuOptionsUnits");
             dlgUnits& u = forms::Get<dlgUnits>();
             u.btnMetric->click();
             u.btnCancel->click();
         }},
        {"units Metric and back to US",
         [](DesignInvariance& t) {
             t.UnitsOk(&dlgUnits::btnMetric);
             t.UnitsOk(&dlgUnits::btnUS);
         }},
        {"units CGS, flows shown, back to US",
         [](DesignInvariance& t) {
             t.UnitsOk(&dlgUnits::btnCGS);
             t.FlowsWindow().btnOk->click();
             t.UnitsOk(&dlgUnits::btnUS);
         }},
        {"graphs drawn, OK",
         [](DesignInvariance& t) {
             t.Menu("menuGraphs");
             EXPECT_TRUE(GraphDrawn[0] && GraphDrawn[1] && GraphDrawn[2]);
             forms::Get<dlgGraph>().btnOK->click();
         }},
        {"recovery graph drawn again",
         [](DesignInvariance& t) {
             t.Menu("menuGraphs");
             dlgGraph& g = forms::Get<dlgGraph>();
             g.SSTab1->setCurrentIndex(1);
             g.btnSettingsOK->click();
             g.btnOK->click();
         }},
        {"results viewed, OK",
         [](DesignInvariance& t) {
             t.Menu("menuView");
             forms::Get<wndResults>().btnOK->click();
         }},
        {"concentrate viewed, OK",
         [](DesignInvariance& t) {
             t.Menu("menuResultsConc");
             forms::Get<dlgConc>().btnOk->click();
         }},
        {"printed to PDF", PrintToPdf},
        {"print dialog cancelled from the results",
         [](DesignInvariance& t) {
             t.Menu("menuView");
             QTimer::singleShot(0, [] { forms::Get<dlgPrint>().btnCancel->click(); });
             forms::Get<wndResults>().btnPrint->click();
             forms::Get<wndResults>().btnOK->click();
         }},
        {"dose calculator cancelled",
         [](DesignInvariance& t) {
             t.Menu("menuAnalyticalDose");
             forms::Get<frmDoseCalc>().btnCancel->click();
         }},
    };
}

struct Design {
    const char* Name;
    DesignEntry Entry;
};

Design MakeDesign(const char* name, std::function<void(DesignEntry&)> edit) {
    DesignEntry d;
    d.Name = name;
    d.Ions = BrackishIons();
    edit(d);
    return {name, d};
}

const std::vector<Design>& Designs() {
    static const std::vector<Design> all = {
        MakeDesign("brackish", [](DesignEntry&) {}),
        MakeDesign("recycle", [](DesignEntry& d) { d.Recycle = "25"; }),
        MakeDesign("seawater",
                   [](DesignEntry& d) {
                       d.Ions = SeawaterIons();
                       d.Seawater = true;
                       d.FeedPH = "8.10";
                       d.SysRecovery = "40";
                   }),
        MakeDesign("sulfuric_program_pH", [](DesignEntry& d) { d.Acid = 1; }),
        MakeDesign("sulfuric_feed_pH",
                   [](DesignEntry& d) {
                       d.Acid = 1;
                       d.PHMode = 1;
                       d.Target = "6.50";
                   }),
        MakeDesign("hydrochloric_conc_pH",
                   [](DesignEntry& d) {
                       d.Acid = 2;
                       d.PHMode = 2;
                       d.Target = "7.20";
                   }),
        MakeDesign("sulfuric_conc_LSI",
                   [](DesignEntry& d) {
                       d.Acid = 1;
                       d.PHMode = 3;
                       d.Target = "0.50";
                   }),
        MakeDesign("lime_softening", [](DesignEntry& d) { d.Pretreatment = 0; }),
    };
    return all;
}

std::array<int16_t, 6> Units() {
    return {PressureUnit, TemperatureUnit, FlowUnit, FluxUnit, MassUnit, VolumeUnit};
}
} // namespace

TEST_P(DesignInvariance, SequencesThatEditNothingChangeNothing) {
    const auto [index, unsaved] = GetParam();
    EnterDesign(Designs()[index].Entry);
    ASSERT_TRUE(State.FeedApplied);
    if (unsaved) EditClient("Not saved yet");
    const std::array<int16_t, 6> units = Units();
    ProjectData before = Projects[0];
    std::string record = Record();
    for (const Sequence& s : Sequences()) {
        SCOPED_TRACE(s.Name);
        s.Run(*this);
        Flush();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_EQ(Units(), units);
        EXPECT_EQ(State.ProjectDirty, unsaved);
        EXPECT_TRUE(Record() == record) << "changed:" << Difference(before, Projects[0]);
        // The next sequence starts from where this one left, saved or marked, whatever it did.
        boxes.clear();
        if (State.ProjectDirty != unsaved) {
            if (unsaved)
                State.ProjectDirty = true;
            else
                Menu("menuFileSave");
        }
        before = Projects[0];
        record = Record();
    }
}

using ChangeMark = SavedDesign;

// The file Open reads is the saved project, as the file Save As writes is: a unit and back
// over two OKs after Open leaves the project unmarked. The units are no part of the project:
// the flows converted there and back come out the same within their last bits, so neither OK
// marks it.
TEST_F(ChangeMark, UnitAndBackAfterOpenLeavesTheProjectUnmarked) {
    EnterDesign(Designs()[0].Entry);
    const std::string opened = dir.file(Designs()[0].Entry.Name + ".hyx");
    // Another project saved since, so that the last one saved is not the one opened.
    EditClient("Another client");
    ScriptedFileDialogs files;
    files.choose(dir.file("another.hyx"));
    Menu("menuFileSaveAs");
    ASSERT_FALSE(State.ProjectDirty);

    files.choose(opened);
    Menu("menuFileOpen");
    ASSERT_EQ(ProjectFile, opened);
    Feed().btnOk->click(); // Open shows the feed window: its OK applies the opened feed
    Flush();
    ASSERT_FALSE(State.ProjectDirty);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    UnitsOk(&dlgUnits::btnMetric);
    EXPECT_FALSE(State.ProjectDirty);
    UnitsOk(&dlgUnits::btnUS);
    EXPECT_FALSE(State.ProjectDirty);
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignInvariance,
                         testing::Combine(testing::Range<size_t>(0, Designs().size()),
                                          testing::Bool()),
                         [](const auto& info) {
                             return std::string(Designs()[std::get<0>(info.param)].Name) +
                                    (std::get<1>(info.param) ? "_unsaved" : "_saved");
                         });
