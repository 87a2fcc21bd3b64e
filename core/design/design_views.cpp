/*
 * Holds the single installed DesignViews pointer. Views falls back to a do-nothing set while none
 * is installed, so the calculation can call the windows whether or not any exist.
 */
#include "core/design/design_views.h"

namespace {
// Reports no window as loaded or active, returns empty texts and ignores every update.
// ChartShowsTheDesign keeps the base class's false.
class NoViews final : public DesignViews {
  public:
    bool IsLoaded(DesignWindow) const override { return false; }
    bool IsActive(DesignWindow) const override { return false; }
    void UnloadDataForms() override {}
    void HideCaller(RecalcCaller) override {}
    void ShowFeedWindow() override {}
    std::string FeedTemperatureText() override { return {}; }
    void SetFeedTemperatureText(const std::string&) override {}
    std::string FeedTemperatureUnitLabel() override { return {}; }
    void SetFeedTemperatureUnitLabel(const std::string&) override {}
    std::string FlowBoxText(FlowBox) override { return {}; }
    void SetFlowBoxText(FlowBox, const std::string&) override {}
    void SetFlowUnitsButtonCaption(const std::string&) override {}
    void SetFlowUnitsLabel(const std::string&) override {}
    void ConvertFlowFluxBox() override {}
    void SetFlowTDSLabels(const std::string&, const std::string&, const std::string&) override {}
    void LoadProductSelection() override {}
    void UpdateProductSelection() override {}
    void ShowProductStatus() override {}
    void ShowConcVerdict(const ConcVerdict&) override {}
    void ReloadConcWindow() override {}
    void ShowChartStale(int) override {}
    void RefreshResults() override {}
    void YieldToEvents() override {}
};

NoViews noViews;
// Not owned: whoever installs views keeps them alive until they are replaced or nullptr is
// installed.
DesignViews* current = nullptr;
} // namespace

DesignViews& Views() {
    return current ? *current : noViews;
}

// Returning the previous views lets a test put back whatever it displaced.
DesignViews* SetDesignViews(DesignViews* views) {
    DesignViews* previous = current;
    current = views;
    return previous;
}
