#pragma once
// What the design calculation needs from the windows: their loaded and active flags, the boxes
// the unit change converts, the refreshes after a recalculation and the labels the calculation
// writes. The program installs its windows behind this interface; tests install a recording
// fake. Without one installed, no window is loaded and every call does nothing.
#include <string>

struct ConcVerdict;

// The windows that call RecalcAll.
enum class RecalcCaller { Main, Feed, Flows, Chemicals, Units, Optimize };

// The data windows whose loaded and active flags the calculation consults.
enum class DesignWindow { Feed, Flows, Chemicals, Conc, Graph, Results };

// The flow boxes of the flows window that a unit change converts, in the order it does.
enum class FlowBox { Conc, Feed, Perm, Recycle };

class DesignViews {
  public:
    virtual ~DesignViews() = default;

    virtual bool IsLoaded(DesignWindow w) const = 0;
    virtual bool IsActive(DesignWindow w) const = 0;

    // Closes every data window (the start of a project load).
    virtual void UnloadDataForms() = 0;
    virtual void HideCaller(RecalcCaller caller) = 0;
    virtual void ShowFeedWindow() = 0;

    // The feed window's temperature box and its unit label.
    virtual std::string FeedTemperatureText() = 0;
    virtual void SetFeedTemperatureText(const std::string& text) = 0;
    virtual std::string FeedTemperatureUnitLabel() = 0;
    virtual void SetFeedTemperatureUnitLabel(const std::string& text) = 0;

    // The flows window's flow boxes and its two unit captions ("Units = ..." button and label).
    virtual std::string FlowBoxText(FlowBox box) = 0;
    virtual void SetFlowBoxText(FlowBox box, const std::string& text) = 0;
    virtual void SetFlowUnitsButtonCaption(const std::string& text) = 0;
    virtual void SetFlowUnitsLabel(const std::string& text) = 0;
    // The flows window's hidden design-flux box shows its flux in the flux unit in force.
    virtual void ConvertFlowFluxBox() = 0;

    // The flows window's feed, permeate and concentrate TDS labels (the mass balance writes
    // them; writing them loads the flows window without showing it).
    virtual void SetFlowTDSLabels(const std::string& feed, const std::string& perm,
                                  const std::string& conc) = 0;

    // Product selection: load the window (its load stores and evaluates its choices) or, when
    // loaded, store its choices again and re-evaluate the product; show its status values.
    virtual void LoadProductSelection() = 0;
    virtual void UpdateProductSelection() = 0;
    virtual void ShowProductStatus() = 0;

    // The concentrate window: show a verdict already computed (a window loaded for this must
    // not compute one again), and reload its form data.
    virtual void ShowConcVerdict(const ConcVerdict& verdict) = 0;
    virtual void ReloadConcWindow() = 0;

    // Chart i (0..2) of the graph window shows its notice that it no longer shows the design.
    virtual void ShowChartStale(int chart) = 0;
    // Whether chart i (0..2) was last drawn for the design as it is now (the same within the
    // last bits of its numbers). Without a graph window, never.
    virtual bool ChartShowsTheDesign(int chart) {
        (void)chart;
        return false;
    }
    virtual void RefreshResults() = 0;
    virtual void YieldToEvents() = 0;
};

// The views in force (a do-nothing set when none is installed).
DesignViews& Views();
// Installs views (not owned); nullptr restores the do-nothing set. Returns the previous one.
DesignViews* SetDesignViews(DesignViews* views);
