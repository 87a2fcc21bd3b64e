// A design the program cannot judge, as the concentrate window and the results window show it:
// no product and no dose as advice, and the cause in place of "No Warnings Noted".
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/evaluation.h"
#include "core/design/flow_calc.h"
#include "reports/conc_window.h"
#include "reports/results_window.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "tests/core/design/design_fixture.h"
#include "tests/support/widget_input.h"

#include <QLabel>
#include <QPlainTextEdit>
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
