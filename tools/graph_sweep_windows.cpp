#include "tools/graph_sweep_windows.h"

namespace {
class NoWindows final : public GraphSweepWindows {
  public:
    void ApplyRecovery(double) override {}
    ChemicalsChoice ReadChemicalsChoice() override { return {}; }
    void SelectFeedPHControl(int) override {}
    void ApplyFeedPH(double) override {}
    void RestoreChemicalsChoice(int, int, const std::string&) override {}
};
} // namespace

GraphSweepWindows& ProgramSweepWindows() {
    static NoWindows windows;
    return windows;
}
