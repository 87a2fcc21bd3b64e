#pragma once
// The program's side of the design calculation's views: what the calculation asks of the
// windows, answered by the windows that exist and the shell's hooks for the rest.
#include "chemistry/design_views.h"

class ProgramViews final : public DesignViews {
  public:
    bool IsLoaded(DesignWindow w) const override;
    bool IsActive(DesignWindow w) const override;
    void UnloadDataForms() override;
    void HideCaller(RecalcCaller) override {}
    void ShowFeedWindow() override;
    std::string FeedTemperatureText() override { return std::string(); }
    void SetFeedTemperatureText(const std::string&) override {}
    std::string FeedTemperatureUnitLabel() override { return std::string(); }
    void SetFeedTemperatureUnitLabel(const std::string&) override {}
    std::string FlowBoxText(FlowBox) override { return std::string(); }
    void SetFlowBoxText(FlowBox, const std::string&) override {}
    void SetFlowUnitsButtonCaption(const std::string&) override {}
    void SetFlowUnitsLabel(const std::string&) override {}
    void SetFlowTDSLabels(const std::string&, const std::string&, const std::string&) override {}
    void LoadProductSelection() override {}
    void UpdateProductSelection() override {}
    void ShowProductStatus() override {}
    void ShowConcVerdict(const ConcVerdict& verdict) override;
    void ReloadConcWindow() override;
    void ShowChartStale(int) override {}
    void RefreshResults() override;
    void YieldToEvents() override;
};
