#include "tools/graph_sweep_windows.h"

#include "core/design/recalc.h"
#include "core/common/utilities.h"
#include "dialogs/chemicals_window.h"
#include "dialogs/flows_window.h"
#include "platform/qt/form.h"
#include "platform/qt/widget_text.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {
class ProgramWindows final : public GraphSweepWindows {
  public:
    // The flows window's system recovery, its flows and Apply: the whole design follows.
    void ApplyRecovery(double recoveryPct) override {
        forms::Get<dlgFlows>().txtSysRecov->setText(Q(DefaultNumberText(recoveryPct)));
        DoEvents();
        // Events may have closed the window: a reference loads it afresh.
        dlgFlows& flows = forms::Get<dlgFlows>();
        flows.CalcFlows(FlowField::SysRecovery);
        flows.btnApply_Click();
        DoEvents();
    }

    ChemicalsChoice ReadChemicalsChoice() override {
        dlgChemicals& w = forms::Get<dlgChemicals>();
        ChemicalsChoice found;
        for (int i = 0; i < 4 && !found.PHControlMode; ++i)
            if (w.rbPH[i]->isChecked()) found.PHControlMode = i;
        for (int i = 0; i < 3 && !found.AcidOption; ++i)
            if (w.rbAcid[i]->isChecked()) found.AcidOption = i;
        found.FeedPH = ParseNumber(w.TextFeedPH->text().toStdString());
        return found;
    }

    void SelectFeedPHControl(int acid) override {
        forms::Get<dlgChemicals>().rbPH[1]->setChecked(true);
        forms::Get<dlgChemicals>().rbAcid[acid]->setChecked(true);
    }

    void ApplyFeedPH(double pH) override {
        dlgChemicals& w = forms::Get<dlgChemicals>();
        w.TextFeedPH->setText(Q(DefaultNumberText(pH)));
        forms::Get<dlgChemicals>().btnApply_Click();
    }

    void RestoreDesign() override {
        if (dlgFlows* flows = forms::Find<dlgFlows>()) flows->ShowRecord();
        // The full recalculation shows the record's choices in the product-selection window
        // before it evaluates the product.
        RecalcAll(RecalcCaller::Flows);
    }
};
} // namespace

GraphSweepWindows& ProgramSweepWindows() {
    static ProgramWindows windows;
    return windows;
}
