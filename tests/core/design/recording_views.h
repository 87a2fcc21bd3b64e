#pragma once
// A recording set of views for the design calculation's tests.
#include "core/design/conc_results.h"
#include "core/design/design_state.h"
#include "core/design/design_views.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Windows as the calculation sees them: flags set by the test, every call recorded by name.
class RecordingViews final : public DesignViews {
  public:
    // Keeps what SetDesignViews returns so the destructor can reinstall it, so instances nest and
    // are undone in reverse order of creation.
    RecordingViews() { previous_ = SetDesignViews(this); }
    ~RecordingViews() override { SetDesignViews(previous_); }

    // IsLoaded and IsActive answer from these sets, so an empty set means no window counts as
    // loaded or active.
    std::set<DesignWindow> loaded;
    std::set<DesignWindow> active;
    std::vector<std::string> calls;
    // The box and label texts a test sees when the calculation never touches the feed window.
    std::string feedTemp = "25.0";
    std::string feedTempLabel = "Deg C";
    std::map<FlowBox, std::string> flowBoxes;
    std::string unitsButton, unitsLabel;
    int fluxBoxConversions = 0;
    // One entry per SetFlowBoxText call, holding State.FlowUnitsConverting at that moment, so a
    // test can check the flag was raised during every box write.
    std::vector<bool> convertingWhileWriting;
    // A copy of the verdict from the latest ShowConcVerdict call, so the verdict shown can be
    // compared with the stored one.
    ConcVerdict lastVerdict;
    std::vector<std::string> tdsLabels;
    // What the product-selection window does when loaded or updated (e.g. evaluate the product).
    std::function<void()> productSelection;

    bool IsLoaded(DesignWindow w) const override { return loaded.count(w) > 0; }
    bool IsActive(DesignWindow w) const override { return active.count(w) > 0; }
    void UnloadDataForms() override { calls.push_back("UnloadDataForms"); }
    void HideCaller(RecalcCaller c) override {
        calls.push_back("HideCaller " + std::to_string(static_cast<int>(c)));
    }
    void ShowFeedWindow() override { calls.push_back("ShowFeedWindow"); }
    std::string FeedTemperatureText() override { return feedTemp; }
    void SetFeedTemperatureText(const std::string& t) override { feedTemp = t; }
    std::string FeedTemperatureUnitLabel() override { return feedTempLabel; }
    void SetFeedTemperatureUnitLabel(const std::string& t) override { feedTempLabel = t; }
    // This uses operator[], so reading a box the test never set adds it to flowBoxes with an empty
    // text.
    std::string FlowBoxText(FlowBox b) override { return flowBoxes[b]; }
    void SetFlowBoxText(FlowBox b, const std::string& t) override {
        flowBoxes[b] = t;
        convertingWhileWriting.push_back(State.FlowUnitsConverting);
    }
    void SetFlowUnitsButtonCaption(const std::string& t) override { unitsButton = t; }
    void SetFlowUnitsLabel(const std::string& t) override { unitsLabel = t; }
    void ConvertFlowFluxBox() override { ++fluxBoxConversions; }
    void SetFlowTDSLabels(const std::string& feed, const std::string& perm,
                          const std::string& conc) override {
        tdsLabels = {feed, perm, conc};
    }
    // Logs the call and then runs the productSelection hook, if one is set, so a test can make the
    // window evaluate the product as part of the recalculation.
    void LoadProductSelection() override {
        calls.push_back("LoadProductSelection");
        if (productSelection) productSelection();
    }
    void UpdateProductSelection() override {
        calls.push_back("UpdateProductSelection");
        if (productSelection) productSelection();
    }
    void ShowProductStatus() override { calls.push_back("ShowProductStatus"); }
    void ShowConcVerdict(const ConcVerdict& v) override {
        calls.push_back("ShowConcVerdict");
        lastVerdict = v;
    }
    void ReloadConcWindow() override { calls.push_back("ReloadConcWindow"); }
    // The chart index goes into the logged name, so each chart marked out of date shows up as its
    // own entry.
    void ShowChartStale(int i) override { calls.push_back("ShowChartStale " + std::to_string(i)); }
    void RefreshResults() override { calls.push_back("RefreshResults"); }
    void YieldToEvents() override { calls.push_back("YieldToEvents"); }

  private:
    DesignViews* previous_ = nullptr;
};
