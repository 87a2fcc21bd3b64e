#pragma once
// The program's side of the design calculation's views: what the calculation asks of the
// windows, answered by the windows that exist and the shell's hooks for the rest.
#include "core/design/design_views.h"

#include <functional>
#include <string>

// The flows window's part of the views, lent by the input windows' library when it installs
// that window. Empty: the window does not exist and is never loaded.
struct FlowsWindowViews {
    std::function<bool()> Loaded;
    std::function<bool()> Active;
    std::function<void()> Hide;
    // Reading or writing a box or label loads the window without showing it.
    std::function<std::string(FlowBox)> BoxText;
    std::function<void(FlowBox, const std::string&)> SetBoxText;
    std::function<void(const std::string&)> SetUnitsButtonCaption;
    std::function<void(const std::string&)> SetUnitsLabel;
    std::function<void()> ConvertFluxBox;
    std::function<void(const std::string&, const std::string&, const std::string&)> SetTDSLabels;
};
FlowsWindowViews& FlowsViews();

class ProgramViews final : public DesignViews {
  public:
    bool IsLoaded(DesignWindow w) const override;
    bool IsActive(DesignWindow w) const override;
    void UnloadDataForms() override;
    void HideCaller(RecalcCaller caller) override;
    void ShowFeedWindow() override;
    std::string FeedTemperatureText() override;
    void SetFeedTemperatureText(const std::string& text) override;
    std::string FeedTemperatureUnitLabel() override;
    void SetFeedTemperatureUnitLabel(const std::string& text) override;
    std::string FlowBoxText(FlowBox box) override;
    void SetFlowBoxText(FlowBox box, const std::string& text) override;
    void SetFlowUnitsButtonCaption(const std::string& text) override;
    void SetFlowUnitsLabel(const std::string& text) override;
    void ConvertFlowFluxBox() override;
    void SetFlowTDSLabels(const std::string& feed, const std::string& perm,
                          const std::string& conc) override;
    void LoadProductSelection() override;
    void UpdateProductSelection() override;
    void ShowProductStatus() override;
    void ShowConcVerdict(const ConcVerdict& verdict) override;
    void ReloadConcWindow() override;
    void ShowChartStale(int chart) override;
    bool ChartShowsTheDesign(int chart) override;
    void RefreshResults() override;
    void YieldToEvents() override;
};
