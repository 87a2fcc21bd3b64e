// A stronger brine of the same water is never judged cleaner than a weaker one: as the
// recovery rises the concentrate window's saturations rise with it, no recovery above one with
// a warning is printed clean, and the recovery search advises none above one it warns about.
// Driven through the whole program as the engineer meets it.
#include "core/design/evaluation.h"
#include "core/design/project.h"
#include "core/water/ions.h"
#include "core/water/streams.h"
#include "platform/core/number_text.h"
#include "reports/conc_window.h"
#include "tests/shell/saved_design.h"
#include "tools/optimize_window.h"

#include <QLabel>

#include <optional>
#include <string>
#include <vector>

namespace {
// Natural seawater with its traces of barium, strontium, iron and fluoride.
std::map<int, std::string> NaturalSeawater(const char* barium) {
    return {{IonCa, "410"},   {IonMg, "1290"},  {IonNa, "10770"}, {IonK, "399"},
            {IonBa, barium},  {IonSr, "8"},     {IonFe, "0.01"},  {IonHCO3, "142"},
            {IonCl, "19354"}, {IonSO4, "2710"}, {IonF, "1.3"},    {IonSiO2, "3"}};
}

// What the concentrate window shows of one design.
struct ConcReading {
    std::string BaSO4, CaSO4, SrSO4, CaF2; // the "No Treatment" column
    std::string Warnings;
};

// A saturation as the window shows it ("128.7%"), as a number.
double Percent(const std::string& text) {
    std::string t = text;
    if (!t.empty() && t.back() == '%') t.pop_back();
    const std::optional<double> v = ReadLocaleNumber(t);
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(0);
}

class BrineTrend : public SavedDesign {
  protected:
    // The seawater design with HYX 100, 100 gal/min, at `recovery`.
    void EnterSeawater(const char* barium, const char* recovery) {
        DesignEntry d;
        d.Name = "seawater";
        d.Ions = NaturalSeawater(barium);
        d.FeedPH = "8.10";
        d.Seawater = true;
        d.SysRecovery = recovery;
        d.Save = false;
        EnterDesign(d);
        dlgChemicals& chem = Chemicals();
        const QList<QListWidgetItem*> hyx100 = chem.lstChem->findItems("HYX 100", Qt::MatchExactly);
        ASSERT_EQ(hyx100.size(), 1);
        chem.lstChem->setCurrentItem(hyx100.front());
        chem.btnOk->click();
        Flush();
        ASSERT_EQ(Streams[RawFeedStream].Temperature, 25);
        ASSERT_EQ(ProductWorkList[Projects[0].ProductIndex].Name, "HYX 100");
    }
    // The system recovery typed into the flows window and applied.
    void AtRecovery(const std::string& recovery) {
        dlgFlows& flows = FlowsWindow();
        Enter(flows.txtSysRecov, recovery);
        flows.btnOk->click();
        Flush();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        boxes.clear();
    }
    ConcReading Conc() {
        Menu("menuResultsConc");
        dlgConc& w = forms::Get<dlgConc>();
        ConcReading r{w.txtBaSO4Sat[0]->text().toStdString(),
                      w.txtCaSO4Sat[0]->text().toStdString(),
                      w.txtSrSO4Sat[0]->text().toStdString(), w.txtCaF2Sat[0]->text().toStdString(),
                      w.lblWarnings->text().toStdString()};
        w.btnOk->click();
        Flush();
        return r;
    }
};
} // namespace

// Seawater through the concentrate window at 45 to 63 %: every sulfate and the calcium
// fluoride read higher the more the water is concentrated, and the design stays judged. Barium
// sulfate read 128.7, 128.9, 111.0 and 100.3 % here, its fit outgrowing the brine from an
// ionic strength of 1.3256 (46 %); it keeps its 45 % reading (I 1.262) and from 50 % on reads
// the ion product over the Ksp held at 1.3256, 1.15453e-8 (mol/l)^2.
TEST_F(BrineTrend, SeawaterSaturationsRiseWithTheRecovery) {
    EnterSeawater("0.02", "45");
    const struct {
        const char* recovery;
        const char* BaSO4;
    } cases[] = {{"45", "128.7%"}, {"50", "141.8%"}, {"60", "221.4%"}, {"63", "258.6%"}};
    std::optional<ConcReading> previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recovery);
        AtRecovery(c.recovery);
        const ConcReading r = Conc();
        EXPECT_EQ(r.BaSO4, c.BaSO4);
        EXPECT_EQ(r.Warnings, "No Warnings Noted.");
        if (previous) {
            EXPECT_GT(Percent(r.BaSO4), Percent(previous->BaSO4));
            EXPECT_GT(Percent(r.CaSO4), Percent(previous->CaSO4));
            EXPECT_GT(Percent(r.SrSO4), Percent(previous->SrSO4));
            EXPECT_GT(Percent(r.CaF2), Percent(previous->CaF2));
        }
        previous = r;
    }
}

// With 0.8 mg/l of barium the seawater's barium sulfate passes what HYX 100 tolerates (4,400 %
// in the test database) from 30 % on. Every recovery above the first with the warning keeps
// it, in the concentrate window and in the report: 60 and 63 % were printed clean with a dose.
// The recovery search started from 63 % advises 28 %, whose design is clean, below the first
// warned recovery.
TEST_F(BrineTrend, NoRecoveryAboveAWarnedOneIsPrintedClean) {
    EnterSeawater("0.8", "25");
    const char* recoveries[] = {"25", "29", "30", "35", "45", "50", "55", "60", "63"};
    std::vector<std::string> warned;
    for (const char* recovery : recoveries) {
        SCOPED_TRACE(recovery);
        AtRecovery(recovery);
        const ConcReading r = Conc();
        const std::vector<std::string> report = ReportLines();
        const bool clean = r.Warnings == "No Warnings Noted.";
        EXPECT_EQ(HasLineStarting(report, "No Warnings Noted"), clean);
        if (!clean)
            warned.push_back(recovery);
        else
            EXPECT_TRUE(warned.empty()) << "clean above the warned " << warned.front();
    }
    EXPECT_EQ(warned, (std::vector<std::string>{"29", "30", "35", "45", "50", "55", "60", "63"}));

    boxes.answer(MsgResult::OK); // "Maximize Recovery ... OK/Cancel"
    Menu("menuAnalyticalOptimize");
    dlgOptimize* search = forms::Find<dlgOptimize>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->lblCurrRecovery->text().toStdString(), "63.00%");
    EXPECT_EQ(search->lblMaxRecov->text().toStdString(), "28.00%");
    search->btnOK->click();
    Flush();
    boxes.clear();
    EXPECT_EQ(Conc().Warnings, "No Warnings Noted.");
}

// A brackish concentrate with strontium passes an ionic strength of 0.3 between 92.7 and 93 %:
// its strontium sulfate read 78.9, 78.8, 77.8, 75.5 then 81.3 % at 91.9, 92.3, 92.7, 93 and
// 93.5 %, the lower fit falling from 0.2725 and the upper one lying 3.2 % above it at 0.3.
TEST_F(BrineTrend, StrontiumSulfateNeverDipsAcrossTheSwitchOfItsFits) {
    DesignEntry d = Brackish("strontium");
    d.Ions[IonSr] = "2";
    d.SysRecovery = "91.9";
    d.Save = false;
    EnterDesign(d);
    std::optional<double> previous;
    for (const char* recovery : {"91.9", "92.1", "92.3", "92.5", "92.7", "93", "93.5"}) {
        SCOPED_TRACE(recovery);
        AtRecovery(recovery);
        const ConcReading r = Conc();
        if (previous) EXPECT_GE(Percent(r.SrSO4), *previous);
        previous = Percent(r.SrSO4);
    }
}

// Seawater at 63.75 %: a concentrate of ionic strength 1.91004, just past the bound. The cause
// gives the digits that show it (it read "ionic strength 1.91, bound 1.91").
TEST_F(BrineTrend, CauseShowsTheStrengthJustAboveTheBound) {
    EnterSeawater("0.02", "63.75");
    EXPECT_EQ(Conc().Warnings, "The concentrate lies beyond the range of the scaling "
                               "correlations: ionic strength 1.91004, bound 1.91.");
}
