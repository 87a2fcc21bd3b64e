// A loose membrane at a high recovery, entered through the windows: the mass balance's passes
// overshoot there (they derated, or ran out short of the balance), and the flows window, the
// concentrate window and the report show the balance's own solution and the advice on it.
#include "reports/conc_window.h"
#include "tests/shell/saved_design.h"

#include <QLabel>

namespace {
class LooseMembrane : public SavedDesign {};
} // namespace

// The brackish design at a nominal 50 % and 82 %: the passes derated and the design lost its
// dose ("The mass balance could not be solved for this feed"), though the balance has a
// solution. At 70 % and 88 % they ran out of passes with a concentrate of 4,079 mg/l TDS where
// the balance gives 4,465, and advised 22.9 ppm on it. With recycle 40 times the feed at 90 % and
// 89 % they settled at 4,810, 16 % low, and printed "No Warnings Noted."; the balance's
// concentrate has a Langelier index beyond what the product holds.
TEST_F(LooseMembrane, ShowsTheSolvedBalanceAndItsAdvice) {
    const struct {
        const char* rejection;
        const char* recovery;
        const char* recycle;
        const char* concTDS; // the flows window's label, the solution's
        const char* dose;    // the concentrate window's
        const char* warnings;
    } cases[] = {
        {"50", "82", "", "2,647", "14.6", "No Warnings Noted."},
        {"70", "88", "", "4,465", "29.6", "No Warnings Noted."},
        {"90", "89", "4000", "5,702", "No data", "There was 1 warning. Please verify system!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rejection) + " % at " + c.recovery + " %");
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
        Menu("menuFileNew");
        DesignEntry d = Brackish();
        d.SysRecovery = c.recovery;
        d.Recycle = c.recycle;
        d.Save = false;
        EnterDesign(d);
        dlgFlows& flows = FlowsWindow();
        Enter(flows.EditRejection, c.rejection);
        flows.btnOk->click();
        Flush();
        ASSERT_EQ(Projects[0].SysRecoveryPct, std::stod(c.recovery));
        EXPECT_EQ(Text(FlowsWindow().lblConcTDS[1]), c.concTDS);

        Menu("menuResultsConc");
        dlgConc& w = forms::Get<dlgConc>();
        EXPECT_EQ(Text(w.lblConcPPM), c.dose);
        EXPECT_EQ(Text(w.lblWarnings), c.warnings);

        for (const std::string& line : ReportLines())
            EXPECT_EQ(line.find("could not be solved"), std::string::npos) << line;
    }
}
