// A change of units through the real windows: the design keeps every physical value, whatever
// state the flows window is in when the units change, and a unit and back gives the very same
// record.
#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "core/design/feed_analysis.h"
#include "core/design/project.h"
#include "core/files/project_file.h"
#include "core/water/ions.h"
#include "core/water/units.h"
#include "dialogs/chemicals_window.h"
#include "dialogs/feed_window.h"
#include "dialogs/flows_window.h"
#include "dialogs/install_dialogs.h"
#include "dialogs/units_window.h"
#include "platform/qt/grid.h"
#include "platform/qt/spin_button.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {
// The program with every input window, the start-up analysis applied by the feed window's OK,
// in U.S. units.
class UnitChange : public ShellTest {
  public:
    using ShellTest::boxes;
    void SetUp() override {
        ShellTest::SetUp();
        saved_ = {PressureUnit, TemperatureUnit, FlowUnit, FluxUnit, MassUnit, VolumeUnit};
        savedLastFlow_ = LastFlowUnit;
        previousViews_ = SetDesignViews(&views_);
        InstallDialogs();
        main = &StartProgram();
        ASSERT_EQ(FlowUnit, 4);
        ASSERT_EQ(FluxUnit, 0);
        feed = forms::Find<dlgFeed>();
        ASSERT_NE(feed, nullptr);
        feed->btnOk->click();
        ASSERT_TRUE(State.FeedApplied);
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
        for (DataForm f : {DataForm::Feed, DataForm::Flows, DataForm::Chemicals})
            RegisterDataForm(f, nullptr);
        FlowsViews() = FlowsWindowViews{};
        SetDesignViews(previousViews_);
        PressureUnit = saved_[0];
        TemperatureUnit = saved_[1];
        FlowUnit = saved_[2];
        FluxUnit = saved_[3];
        MassUnit = saved_[4];
        VolumeUnit = saved_[5];
        LastFlowUnit = savedLastFlow_;
        ClearFeedBalance();
        ShellTest::TearDown();
    }

    QAction* Menu(const char* name) const { return main->menuItem(name); }

    // The flows command; the window is shown.
    dlgFlows& OpenFlows() {
        Menu("menuSpecifyFlowRates")->trigger();
        dlgFlows* w = forms::Find<dlgFlows>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // 100 of the flow unit in force at 75 % recovery: 75 permeate, 25 concentrate.
    dlgFlows& EnterFlows() {
        dlgFlows& w = OpenFlows();
        w.txtFeed->setText("100");
        EXPECT_EQ(Text(w.txtPerm), "75.0");
        return w;
    }

    dlgUnits& OpenUnits() {
        Menu("menuOptionsUnits")->trigger();
        dlgUnits* u = forms::Find<dlgUnits>();
        EXPECT_NE(u, nullptr);
        return *u;
    }
    // One visit of the units window: a preset button (or none), then OK.
    void UnitsOk(const char* preset) {
        dlgUnits& u = OpenUnits();
        if (preset) u.findChild<QPushButton*>(preset)->click();
        u.btnOk->click();
    }

    // The product-selection command: its activation applies the feed and with it the flows.
    void OpenProductSelection() { Menu("menuAnalyticalChemical")->trigger(); }

    // The record as a project file holds it.
    static std::string Encoded() { return EncodeProjectFile({}, Projects[0], false); }

    wndMain* main = nullptr;
    dlgFeed* feed = nullptr;

  private:
    ProgramViews views_;
    DesignViews* previousViews_ = nullptr;
    std::array<int16_t, 6> saved_{};
    int16_t savedLastFlow_ = 0;
};

// 100, 75 and 25 gal/min in m3/s.
double Feed100() {
    return FlowToInternal(100, 4);
}
double Perm75() {
    return FlowToInternal(75, 4);
}
double Conc25() {
    return FlowToInternal(25, 4);
}

// One way of changing the units and back again.
struct Route {
    const char* name;
    std::function<void(UnitChange&)> run;
};

// The ways every kept value must survive: presets in one or two visits, the design applied in
// between, and Cancel.
std::vector<Route> UnitAndBackRoutes() {
    return {
        {"CGS and US presets in one visit",
         [](UnitChange& t) {
             dlgUnits& u = t.OpenUnits();
             u.btnCGS->click();
             u.btnUS->click();
             u.btnOk->click();
         }},
        {"CGS, then US in a second visit",
         [](UnitChange& t) {
             t.UnitsOk("btnCGS");
             t.UnitsOk("btnUS");
         }},
        {"CGS and the design applied, then US",
         [](UnitChange& t) {
             t.UnitsOk("btnCGS");
             t.OpenProductSelection();
             t.UnitsOk("btnUS");
         }},
        {"CGS, then Cancel",
         [](UnitChange& t) {
             dlgUnits& u = t.OpenUnits();
             u.btnCGS->click();
             u.btnCancel->click();
         }},
    };
}
} // namespace

// 100 gal/min entered, then the units changed to CGS and the design applied
// again: the record keeps 100 gal/min (22.7 m3/hr), never 100 m3/hr, however
// the flows window was left and whether or not the feed was applied when the
// units changed.
TEST_F(UnitChange, FlowsKeepTheirPhysicalValue) {
    struct Case {
        const char* name;
        std::function<void(UnitChange&)> before; // after the flows are entered
        std::function<void(UnitChange&)> after;  // after the units changed
    };
    const Case cases[] = {
        {"flows window open", [](UnitChange&) {}, [](UnitChange&) {}},
        {"flows window closed with OK",
         [](UnitChange&) { forms::Find<dlgFlows>()->btnOk->click(); }, [](UnitChange&) {}},
        {"feed not applied while the units change, then confirmed",
         [](UnitChange& t) {
             forms::Find<dlgFlows>()->btnOk->click();
             // A cell edited in the feed window leaves the feed unapplied.
             t.Menu("menuSpecifyFeed")->trigger();
             Grid* cations = t.feed->gridIons[0];
             cations->setCurrentCell(IonNa, 0);
             for (QChar c : QString("2")) {
                 QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                 QApplication::sendEvent(cations, &key);
             }
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
             QApplication::sendEvent(cations, &enter);
             ASSERT_FALSE(State.FeedApplied);
             t.boxes.answer(MsgResult::OK); // "Please enter Feedwater!"
         },
         [](UnitChange& t) {
             ASSERT_EQ(t.boxes.shown().size(), 1u);
             EXPECT_EQ(t.boxes.shown()[0].title, "Please enter Feedwater!");
             t.feed->btnOk->click();
             ASSERT_TRUE(State.FeedApplied);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowUnit = LastFlowUnit = 4;
        boxes.clear();
        dlgFlows& w = EnterFlows();
        w.btnApply->click();
        ASSERT_EQ(Projects[0].FeedFlow, Feed100());
        c.before(*this);
        UnitsOk("btnCGS");
        ASSERT_EQ(FlowUnit, 13);
        c.after(*this);
        OpenProductSelection();

        const ProjectData& p = Projects[0];
        EXPECT_EQ(p.FeedFlow, Feed100());
        EXPECT_EQ(p.PermFlow, Perm75());
        EXPECT_EQ(p.ConcFlow, Conc25());
        // 100 gal/min = 100 x 0.13368 x 60 / 35.315 = 22.71 m3/hr.
        dlgFlows& shown = OpenFlows();
        EXPECT_EQ(Text(shown.txtFeed), "22.7");
        EXPECT_EQ(Text(shown.txtPerm), "17.0");
        EXPECT_EQ(Text(shown.lblUnits), "Units = m3/hr");
        EXPECT_EQ(p.FeedFlow, Feed100()) << "showing the window keeps the design";
        UnitsOk("btnUS");
    }
}

// A unit and back gives the record it started from, byte for byte, whichever
// way the units window is used and whether the flows window is open or was
// closed with OK.
TEST_F(UnitChange, UnitAndBackKeepsTheRecord) {
    std::vector<Route> routes = UnitAndBackRoutes();
    routes.push_back({"metric, then US in a second visit", [](UnitChange& t) {
                          t.UnitsOk("btnMetric");
                          t.UnitsOk("btnUS");
                      }});
    routes.push_back({"CGS, the flows window shown, then US", [](UnitChange& t) {
                          t.UnitsOk("btnCGS");
                          t.OpenFlows();
                          t.UnitsOk("btnUS");
                      }});
    for (bool closedWithOk : {false, true}) {
        for (const Route& r : routes) {
            SCOPED_TRACE(std::string(r.name) + (closedWithOk ? ", flows OK" : ", flows open"));
            dlgFlows& w = EnterFlows();
            w.txtRecycle->setText("20");
            if (closedWithOk)
                w.btnOk->click();
            else
                w.btnApply->click();
            OpenProductSelection();
            const ProjectData before = Projects[0];
            const std::string encoded = Encoded();

            r.run(*this);
            ASSERT_EQ(FlowUnit, 4);
            OpenProductSelection();

            const ProjectData& p = Projects[0];
            EXPECT_EQ(p.FeedFlow, before.FeedFlow);
            EXPECT_EQ(p.PermFlow, before.PermFlow);
            EXPECT_EQ(p.ConcFlow, before.ConcFlow);
            EXPECT_EQ(p.RecycleFlow, before.RecycleFlow);
            EXPECT_EQ(p.RORecoveryPct, before.RORecoveryPct);
            EXPECT_EQ(p.DesignFlux, before.DesignFlux);
            EXPECT_TRUE(Encoded() == encoded) << "the whole record";
            dlgFlows& shown = OpenFlows();
            EXPECT_EQ(Text(shown.txtFeed), "100.0");
            EXPECT_EQ(Text(shown.txtRecycle), "20.0");
        }
    }
}

// The design flux (the flows window's hidden box) keeps its value through a
// change of the flux unit: 24 gal/ft2/day is never stored as 24 of another
// unit.
TEST_F(UnitChange, DesignFluxKeepsItsValue) {
    const double flux24 = FluxToInternal(24, 0);
    // Worked by hand from 1 l/m2/day = 264.00449 / 1000 / 10.76 = 0.0245357 gal/ft2/day and
    // 1 m3/m2/sec = 264.75259 / 10.76 x 86400 gal/ft2/day.
    struct Case {
        int16_t unit;
        const char* shown;
    };
    const Case cases[] = {
        {1, "40.8"},      // 24 / (0.0245357 x 24) l/m2/hr
        {2, "978.2"},     // 24 / 0.0245357 l/m2/day
        {3, "0.0000113"}, // 24 / (264.75259 / 10.76 x 86400) m3/m2/sec
    };
    for (bool closedWithOk : {false, true}) {
        for (const auto& [unit, shown] : cases) {
            SCOPED_TRACE(std::to_string(unit) + (closedWithOk ? ", flows OK" : ", flows open"));
            dlgFlows& w = OpenFlows();
            EXPECT_EQ(Text(w.editFlux), "24.0");
            if (closedWithOk) w.btnOk->click();
            ASSERT_EQ(Projects[0].DesignFlux, flux24);

            dlgUnits& u = OpenUnits();
            u.cbFluxUnits->setCurrentIndex(unit);
            u.btnOk->click();
            ASSERT_EQ(FluxUnit, unit);
            OpenProductSelection();
            EXPECT_EQ(Projects[0].DesignFlux, flux24);
            EXPECT_EQ(Text(forms::Find<dlgFlows>()->editFlux), shown);

            dlgUnits& back = OpenUnits();
            back.cbFluxUnits->setCurrentIndex(0);
            back.btnOk->click();
            OpenProductSelection();
            EXPECT_EQ(Projects[0].DesignFlux, flux24);
            EXPECT_EQ(Text(forms::Find<dlgFlows>()->editFlux), "24.0");
        }
    }
    // 24 gal/ft2/day = 24 / (264.00449 / 1000 / 10.76) = 978.2 l/m2/day.
    EXPECT_NEAR(FluxFromInternal(flux24, 2), 978.2, 0.1);
}

// OK keeps every unit it was not asked to change: the volume follows the mass only when the
// mass changes, so a visit without a change leaves the metric m^3 (and every other) alone.
TEST_F(UnitChange, OkWithoutAChangeKeepsEveryUnit) {
    struct Case {
        const char* preset;
        int16_t volume;
    };
    const Case cases[] = {{"btnMetric", 2}, {"btnCGS", 0}, {"btnUS", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        UnitsOk(c.preset);
        const std::array<int16_t, 6> set{PressureUnit, TemperatureUnit, FlowUnit,
                                         FluxUnit,     MassUnit,        VolumeUnit};
        EXPECT_EQ(VolumeUnit, c.volume);
        UnitsOk(nullptr);
        EXPECT_EQ((std::array<int16_t, 6>{PressureUnit, TemperatureUnit, FlowUnit, FluxUnit,
                                          MassUnit, VolumeUnit}),
                  set);
        // A mass chosen in the list brings its own volume.
        dlgUnits& u = OpenUnits();
        u.cbMassUnits->setCurrentIndex(2); // MT
        u.btnOk->click();
        EXPECT_EQ(VolumeUnit, 2);
        dlgUnits& again = OpenUnits();
        again.cbMassUnits->setCurrentIndex(1); // lb
        again.btnOk->click();
        EXPECT_EQ(VolumeUnit, 1);
    }
}

// A rejection typed without leaving the box is taken as the percent it means by whatever
// stores the flows next, a spin button included (it takes no focus, so the box is never left).
// Opening another window stores nothing: viewing never applies the feed or the flows again.
TEST_F(UnitChange, TypedRejectionIsStoredAsAPercentByEveryPath) {
    struct Case {
        const char* name;
        std::function<void(UnitChange&, dlgFlows&)> next;
    };
    const Case cases[] = {
        {"system recovery up",
         [](UnitChange&, dlgFlows& w) { w.SpinSysRecov->upButton()->click(); }},
        {"system recovery down",
         [](UnitChange&, dlgFlows& w) { w.SpinSysRecov->downButton()->click(); }},
        {"flows Apply", [](UnitChange&, dlgFlows& w) { w.btnApply->click(); }},
    };
    for (const Case& c : cases) {
        for (const char* typed : {"99.5", "99.5%"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + typed);
            dlgFlows& w = OpenFlows();
            w.EditRejection->setText(typed);
            c.next(*this, w);
            const ProjectData& p = Projects[0];
            EXPECT_NEAR(p.NominalRejection, 0.995, 1e-12);
            EXPECT_NEAR(p.Membrane.NaClRejection, 0.995, 1e-12);
            EXPECT_NEAR(p.IonRejection[IonNa], 0.995, 1e-12);

            // Closed and opened again, the window shows the stored rejection.
            forms::Find<dlgFlows>()->unloadForm(UnloadMode::CloseBox);
            Flush();
            dlgFlows& again = OpenFlows();
            EXPECT_EQ(Text(again.EditRejection), "99.50%");
            again.EditRejection->setText("99.25%");
            again.btnApply->click();
        }
    }
}

// The rejection spin button steps a typed percent from the value it means: 99.5 up is 99.60%.
TEST_F(UnitChange, RejectionSpinStepsATypedPercent) {
    dlgFlows& w = OpenFlows();
    for (const char* typed : {"99.5", "99.5%", "0.995"}) {
        SCOPED_TRACE(typed);
        w.EditRejection->setText(typed);
        w.SpinRejection->upButton()->click();
        EXPECT_EQ(Text(w.EditRejection), "99.60%");
    }
}

namespace {
// The feed window's state while the units change.
enum class FeedState { Open, Closed, AfterOk };

const char* Name(FeedState s) {
    switch (s) {
    case FeedState::Open:
        return "feed window open";
    case FeedState::Closed:
        return "feed window closed";
    case FeedState::AfterOk:
        return "after the feed window's OK";
    }
    return "";
}
} // namespace

// 77.3 deg F entered and stored, then a unit and back over one or more visits of the units
// window: the stored feed is the very same, whatever state the feed window is in, and the box
// shows 77.3 again (a rounded 25.2 deg C converted back would give 77.4).
TEST_F(UnitChange, FeedTemperatureUnitAndBackKeepsTheRecord) {
    std::vector<Route> routes = UnitAndBackRoutes();
    routes.push_back({"CGS, US, CGS and US in four visits", [](UnitChange& t) {
                          for (const char* preset : {"btnCGS", "btnUS", "btnCGS", "btnUS"})
                              t.UnitsOk(preset);
                      }});
    routes.push_back({"deg C in the list, then deg F in a second visit", [](UnitChange& t) {
                          for (int row : {1, 0}) {
                              dlgUnits& u = t.OpenUnits();
                              u.cbTempUnits->setCurrentIndex(row);
                              u.btnOk->click();
                          }
                      }});
    routes.push_back({"CGS, the feed window's OK, then US", [](UnitChange& t) {
                          t.UnitsOk("btnCGS");
                          t.Menu("menuSpecifyFeed")->trigger();
                          t.feed = forms::Find<dlgFeed>();
                          t.feed->btnOk->click();
                          t.UnitsOk("btnUS");
                      }});
    const double t773 = TemperatureToInternal(77.3, 0);
    for (FeedState state : {FeedState::Open, FeedState::Closed, FeedState::AfterOk}) {
        for (const Route& r : routes) {
            SCOPED_TRACE(std::string(r.name) + ", " + Name(state));
            Menu("menuSpecifyFeed")->trigger();
            feed = forms::Find<dlgFeed>();
            ASSERT_NE(feed, nullptr);
            feed->editText[1]->setText("77.3");
            Leave(feed->editText[1]);
            feed->btnOk->click();
            ASSERT_EQ(Projects[0].StreamCopy[0].Temperature, t773);
            OpenProductSelection();
            const std::string encoded = Encoded();
            if (state == FeedState::Open) {
                Menu("menuSpecifyFeed")->trigger();
            } else if (state == FeedState::Closed) {
                feed->unloadForm(UnloadMode::CloseBox);
                Flush();
            }

            r.run(*this);
            ASSERT_EQ(TemperatureUnit, 0);
            // What the window holds is stored: by the product selection's apply, and by the
            // feed window's own OK when it is open.
            OpenProductSelection();
            feed = forms::Find<dlgFeed>();
            if (state == FeedState::Open) {
                ASSERT_NE(feed, nullptr);
                EXPECT_EQ(Text(feed->editText[1]), "77.3");
                feed->btnOk->click();
            }
            EXPECT_EQ(Projects[0].StreamCopy[0].Temperature, t773);
            EXPECT_EQ(FeedTemperature, t773);
            EXPECT_TRUE(Encoded() == encoded) << "the whole record";

            Menu("menuSpecifyFeed")->trigger();
            feed = forms::Find<dlgFeed>();
            ASSERT_NE(feed, nullptr);
            EXPECT_EQ(Text(feed->editText[1]), "77.3");
            EXPECT_EQ(Text(feed->txtTempUnits), "Deg F");
            feed->btnOk->click();
            EXPECT_EQ(Projects[0].StreamCopy[0].Temperature, t773);
        }
    }
}

// A change of the temperature unit alone never moves the stored feed: in deg C the box shows
// 25.2 for 77.3 deg F, and storing the window (its OK, or the product selection's apply) keeps
// the temperature and the carbonate that goes with it.
TEST_F(UnitChange, FeedTemperatureUnitChangeKeepsTheStoredFeed) {
    const double t773 = TemperatureToInternal(77.3, 0);
    for (FeedState state : {FeedState::Open, FeedState::Closed, FeedState::AfterOk}) {
        SCOPED_TRACE(Name(state));
        Menu("menuSpecifyFeed")->trigger();
        feed = forms::Find<dlgFeed>();
        feed->editText[1]->setText("77.3");
        Leave(feed->editText[1]);
        feed->btnOk->click();
        OpenProductSelection();
        const StreamInfo stored = Projects[0].StreamCopy[0];
        ASSERT_EQ(stored.Temperature, t773);
        if (state == FeedState::Open) {
            Menu("menuSpecifyFeed")->trigger();
        } else if (state == FeedState::Closed) {
            feed->unloadForm(UnloadMode::CloseBox);
            Flush();
        }

        UnitsOk("btnCGS");
        OpenProductSelection();
        Menu("menuSpecifyFeed")->trigger();
        feed = forms::Find<dlgFeed>();
        EXPECT_EQ(Text(feed->editText[1]), "25.2");
        EXPECT_EQ(Text(feed->txtTempUnits), "Deg C");
        feed->btnOk->click();
        const StreamInfo& now = Projects[0].StreamCopy[0];
        EXPECT_EQ(now.Temperature, t773);
        EXPECT_EQ(now.IonConc[IonCO2], stored.IonConc[IonCO2]);
        EXPECT_EQ(now.IonConc[IonCO3], stored.IonConc[IonCO3]);
        UnitsOk("btnUS");
    }
}

// A temperature the engineer typed is read as typed, in the unit the box shows, and keeps its
// exact value through a unit and back before it is stored.
TEST_F(UnitChange, TypedFeedTemperatureIsReadAsTyped) {
    struct Case {
        const char* preset;
        const char* typed;
        int16_t unit;
    };
    const Case cases[] = {{"btnUS", "77.35", 0}, {"btnCGS", "25.15", 1}, {"btnUS", "60", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        UnitsOk(c.preset);
        Menu("menuSpecifyFeed")->trigger();
        feed = forms::Find<dlgFeed>();
        feed->editText[1]->setText(c.typed);
        Leave(feed->editText[1]);
        feed->btnOk->click();
        const double typed = TemperatureToInternal(ParseNumber(c.typed), c.unit);
        EXPECT_EQ(Projects[0].StreamCopy[0].Temperature, typed);

        // Typed, then the other unit and back in two visits before the window is stored.
        Menu("menuSpecifyFeed")->trigger();
        feed->editText[1]->setText(c.typed);
        Leave(feed->editText[1]);
        UnitsOk(c.unit == 0 ? "btnCGS" : "btnUS");
        UnitsOk(c.preset);
        feed->btnOk->click();
        EXPECT_EQ(Projects[0].StreamCopy[0].Temperature, typed);
    }
    // 25.15 deg C = 77.27 deg F; 77.35 deg F = 25.194 deg C.
    EXPECT_NEAR(TemperatureFromInternal(25.15, 0), 77.27, 1e-9);
    EXPECT_NEAR(TemperatureToInternal(77.35, 0), 25.1944, 1e-4);
}
