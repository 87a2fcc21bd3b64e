#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/water/ions.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "dialogs/flows_window.h"
#include "platform/qt/spin_button.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "tests/core/design/design_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/widget_input.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {
// 1000 mg/L of sodium chloride, with no treatment: raw and treated feed alike. The project
// shows its flows in m3/hr: 36 m3/hr of feed (0.01 m3/s) at 75 % recovery.
class FlowsWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        IonArray nacl{};
        nacl[IonNa] = 393.4;
        nacl[IonCl] = 606.6;
        design_fixture::FreshDesign(nacl, 7.0);
        Streams[TreatedFeedStream].IonConc = nacl;
        FlowUnit = 13;
        ProjectData& p = Projects[0];
        p.FeedFlow = 0.01;
        p.PermFlow = 0.0075;
        p.ConcFlow = 0.0025;
        p.RecycleFlow = 0;
        p.SysRecoveryPct = 75;
        p.RORecoveryPct = 75;
        FlowsLoaded = FlowsActive = false;
        Hooks() = ShellHooks{};
        Hooks().ShowFeed = [this] { ++feedShown; };
        FlowsViews() = FlowsWindowViews{};
        InstallFlowsWindow();
        RegisterDataForm(DataForm::Graph, [this] { ++graphUnloads; });
        previous_ = SetDesignViews(&views);
    }

    void TearDown() override {
        forms::DestroyAll();
        Flush();
        SetDesignViews(previous_);
        RegisterDataForm(DataForm::Graph, nullptr);
        RegisterDataForm(DataForm::Flows, nullptr);
        FlowsViews() = FlowsWindowViews{};
        Hooks() = ShellHooks{};
        FlowUnit = 4;
        State = ProgramFlags{};
    }

    dlgFlows& Load() { return forms::Get<dlgFlows>(); }

    ProgramViews views;
    ScriptedMessages boxes;
    int feedShown = 0;
    int graphUnloads = 0;

  private:
    DesignViews* previous_ = nullptr;
};
} // namespace

TEST_F(FlowsWindowTest, LoadShowsTheRecordInTheDisplayUnit) {
    dlgFlows& w = Load();
    EXPECT_TRUE(FlowsLoaded);
    EXPECT_FALSE(FlowsActive);
    EXPECT_FALSE(w.isShown());
    EXPECT_EQ(w.windowTitle(), "Orvenne, Inc");
    EXPECT_EQ(Text(w.txtFeed), "36.0");
    EXPECT_EQ(Text(w.txtPerm), "27.0");
    EXPECT_EQ(Text(w.txtConc), "9.0");
    EXPECT_EQ(Text(w.txtRecycle), "0.0");
    EXPECT_EQ(Text(w.txtSysRecov), "75");
    EXPECT_EQ(Text(w.txtRecov), "75.0");
    EXPECT_EQ(Text(w.EditRejection), "99.25%");
    EXPECT_EQ(Text(w.editFlux), "24.0"); // the membrane's 24 gal/ft2/day
    EXPECT_EQ(Text(w.lblUnits), "Units = m3/hr");
    EXPECT_EQ(LastFlowUnit, 13);
    EXPECT_DOUBLE_EQ(Flows.FeedFlow, 36);
    // The estimate ran on the working flows.
    EXPECT_EQ(Text(w.lblFeedTDS[1]), "1,000.0");
    EXPECT_NE(Text(w.lblConcTDS[1]), "0.0");
    EXPECT_TRUE(w.btnApply->isEnabled());
    EXPECT_FALSE(State.FlowUnitsConverting);
}

// A record without a feed takes 1, 0.75 and 0.25 as they are (converted at the next store).
TEST_F(FlowsWindowTest, LoadWithoutAFeedTakesTheDefaults) {
    Projects[0].FeedFlow = 0;
    dlgFlows& w = Load();
    EXPECT_EQ(Text(w.txtFeed), "1.0");
    EXPECT_EQ(Text(w.txtPerm), "0.75");
    EXPECT_EQ(Text(w.txtConc), "0.25");
    EXPECT_EQ(Text(w.txtSysRecov), "75");
    EXPECT_EQ(Projects[0].FeedFlow, 1.0);
}

// A zero recovery in the record must not leave the boxes' handlers switched off.
TEST_F(FlowsWindowTest, LoadWithZeroRecoveryKeepsTheBoxesLive) {
    Projects[0].SysRecoveryPct = 0;
    dlgFlows& w = Load();
    EXPECT_FALSE(State.FlowUnitsConverting);
    w.txtSysRecov->setText("50");
    Leave(w.txtSysRecov);
    w.txtFeed->setText("100");
    EXPECT_EQ(Text(w.txtPerm), "50.0");
}

// Every keystroke in a flow box recomputes the others; the typed box keeps its text.
TEST_F(FlowsWindowTest, TypingAFlowRecomputesTheOthers) {
    dlgFlows& w = Load();
    w.btnApply->setEnabled(false);
    w.txtFeed->setText("200");
    EXPECT_EQ(Text(w.txtFeed), "200");
    EXPECT_EQ(Text(w.txtPerm), "150.0");
    EXPECT_EQ(Text(w.txtConc), "50.0");
    EXPECT_EQ(Text(w.txtRecycle), "0.0");
    EXPECT_TRUE(w.btnApply->isEnabled());

    w.txtPerm->setText("60");
    EXPECT_EQ(Text(w.txtFeed), "80.0");
    EXPECT_EQ(Text(w.txtConc), "20.0");

    w.txtConc->setText("30");
    EXPECT_EQ(Text(w.txtFeed), "120.0");
    EXPECT_EQ(Text(w.txtPerm), "90.0");

    w.txtRecycle->setText("40"); // R = 90 / 160
    EXPECT_EQ(Text(w.txtRecov), "56.3");
    EXPECT_EQ(Text(w.txtFeed), "120.0");

    // Recoveries recompute when their box is left: S 60 % with the recycle: Qf = 90 / 0.6,
    // R = 90 / 190.
    w.txtSysRecov->setText("60");
    EXPECT_EQ(Text(w.txtFeed), "120.0");
    Leave(w.txtSysRecov);
    EXPECT_EQ(Text(w.txtFeed), "150.0");
    EXPECT_EQ(Text(w.txtConc), "60.0");
    EXPECT_EQ(Text(w.txtRecov), "47.4");
    EXPECT_EQ(Text(w.txtSysRecov), "60");

    // A typed 100 % is capped at 99.
    w.txtSysRecov->setText("100");
    Leave(w.txtSysRecov);
    EXPECT_EQ(Text(w.txtSysRecov), "99");
    // 7 / 100 x 100 is not exactly 7 in binary: the box still shows 7.
    w.txtSysRecov->setText("7");
    Leave(w.txtSysRecov);
    EXPECT_EQ(Text(w.txtSysRecov), "7");
}

// A flow, recovery or rejection the window cannot take (a pasted 1e302, far beyond any plant, a
// pasted negative the key filter would have kept out, or a text that is no number) is refused in
// one box that says what stays: the box shows its value again, a spin button takes no step from
// it, and neither leaving the box nor Apply puts another value (a flow of 1, a recovery of 1 %
// or -50 %, a negative recycle, a rejection of 0) in the design.
TEST_F(FlowsWindowTest, EntriesBeyondAnyQuantityOrNoNumberAreRefused) {
    dlgFlows& w = Load();
    enum class Taken { Change, Leaving, Spin }; // flows and rejection at every change
    struct Case {
        const char* box;
        QLineEdit* dlgFlows::*member;
        Taken taken;
        SpinButton* dlgFlows::*spin;
    };
    const Case cases[] = {
        {"feed", &dlgFlows::txtFeed, Taken::Change, nullptr},
        {"permeate", &dlgFlows::txtPerm, Taken::Change, nullptr},
        {"concentrate", &dlgFlows::txtConc, Taken::Change, nullptr},
        {"recycle", &dlgFlows::txtRecycle, Taken::Change, nullptr},
        {"system recovery", &dlgFlows::txtSysRecov, Taken::Leaving, nullptr},
        {"RO recovery", &dlgFlows::txtRecov, Taken::Leaving, nullptr},
        {"rejection", &dlgFlows::EditRejection, Taken::Change, nullptr},
        {"system recovery spin", &dlgFlows::txtSysRecov, Taken::Spin, &dlgFlows::SpinSysRecov},
        {"RO recovery spin", &dlgFlows::txtRecov, Taken::Spin, &dlgFlows::spinRecov},
    };
    const std::pair<const char*, std::string> entries[] = {
        {"1e302", "The number 1e302 is too large for any input of this program."},
        {"abc", "You have entered a non-numeric character in a numeric input field."},
        {"-50", "The number -50 is below zero, which this input cannot be."},
        {"-0.001", "The number -0.001 is below zero, which this input cannot be."},
    };
    std::vector<double> rejections;
    for (const IonInfo& ion : Ions)
        rejections.push_back(ion.Rejection);
    for (const Case& c : cases) {
        for (const auto& [typed, problem] : entries) {
            for (bool up : {true, false}) {
                if (c.taken != Taken::Spin && !up) continue;
                SCOPED_TRACE(testing::Message() << c.box << " " << typed << (up ? "" : " down"));
                QLineEdit* box = w.*c.member;
                const QString before = box->text();
                const WorkingFlows flows = Flows;
                boxes.clear();
                boxes.answer(MsgResult::OK);
                // Pasted: a paste passes no key through the window's key filter.
                QApplication::clipboard()->setText(typed);
                box->selectAll();
                box->paste();
                if (c.taken == Taken::Leaving) Leave(box);
                if (c.taken == Taken::Spin) {
                    SpinButton* spin = w.*c.spin;
                    (up ? spin->upButton() : spin->downButton())->click();
                }
                ASSERT_EQ(boxes.shown().size(), 1u);
                EXPECT_EQ(boxes.shown()[0].title, "HYX Dose System Information");
                EXPECT_EQ(boxes.shown()[0].text,
                          problem + "  The box keeps its value of " + before.toStdString() + ".");
                EXPECT_EQ(box->text(), before);
                EXPECT_TRUE(Flows == flows);
                Leave(box);
                w.btnApply->click();
                EXPECT_EQ(boxes.shown().size(), 1u) << boxes.shown().back().text;
                EXPECT_EQ(box->text(), before);
                const ProjectData& p = Projects[0];
                EXPECT_DOUBLE_EQ(p.FeedFlow, 0.01);
                EXPECT_DOUBLE_EQ(p.PermFlow, 0.0075);
                EXPECT_DOUBLE_EQ(p.ConcFlow, 0.0025);
                EXPECT_EQ(p.RecycleFlow, 0);
                EXPECT_DOUBLE_EQ(p.SysRecoveryPct, 75);
                EXPECT_DOUBLE_EQ(p.RORecoveryPct, 75);
                EXPECT_DOUBLE_EQ(p.NominalRejection, 0.9925);
                for (size_t i = 0; i < rejections.size(); ++i)
                    EXPECT_EQ(Ions[i].Rejection, rejections[i]) << Ions[i].Symbol;
            }
        }
    }
}

// A flow the window works out itself may be larger than any entry (a permeate of 1e15 m3/hr at
// 75 % needs a feed of 1.33e15): its box is never refused as if typed, and Apply stores it.
TEST_F(FlowsWindowTest, FlowsTheWindowWorksOutAreNeverRefused) {
    dlgFlows& w = Load();
    w.txtPerm->setText("1000000000000000");
    ASSERT_GT(std::fabs(ParseNumber(Text(w.txtFeed))), MaxEntryMagnitude) << Text(w.txtFeed);
    for (QLineEdit* box : {w.txtFeed, w.txtPerm, w.txtConc, w.txtRecycle, w.txtSysRecov})
        Leave(box);
    w.btnApply->click();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_NEAR(Projects[0].FeedFlow, 1e15 / 0.75 / 3600, 1e15 / 3600 * 1e-12);
    EXPECT_NEAR(Projects[0].PermFlow, 1e15 / 3600, 1e15 / 3600 * 1e-12);
}

// The RO recovery recomputes when its box is left, and the box shows the normalised value.
TEST_F(FlowsWindowTest, RORecoveryBoxRecomputesWhenLeft) {
    dlgFlows& w = Load();
    const struct {
        const char* typed;
        const char *recov, *sys, *perm, *conc, *recycle;
    } cases[] = {
        // Below S: S stays, Qr = 27 / 0.5 - 36.
        {"50", "50.0", "75", "27.0", "9.0", "18.0"},
        // Above S: S follows R, no recycle, Qp = 0.8 x 36.
        {"80", "80.0", "80", "28.8", "7.2", "0.0"},
    };
    for (const auto& c : cases) {
        w.txtRecov->setText(c.typed);
        Leave(w.txtRecov);
        EXPECT_EQ(Text(w.txtRecov), c.recov) << c.typed;
        EXPECT_EQ(Text(w.txtSysRecov), c.sys) << c.typed;
        EXPECT_EQ(Text(w.txtPerm), c.perm) << c.typed;
        EXPECT_EQ(Text(w.txtConc), c.conc) << c.typed;
        EXPECT_EQ(Text(w.txtRecycle), c.recycle) << c.typed;
        EXPECT_EQ(Text(w.txtFeed), "36.0") << c.typed;
    }
}

TEST_F(FlowsWindowTest, ClearedFeedAndZeroRecovery) {
    dlgFlows& w = Load();
    w.txtFeed->setText("");
    EXPECT_EQ(Text(w.txtPerm), "0.0");
    EXPECT_EQ(Text(w.txtConc), "0.0");
    EXPECT_EQ(Text(w.lblFeedTDS[1]), "not entered");
    Leave(w.txtFeed);
    EXPECT_EQ(Text(w.txtFeed), "1");
    EXPECT_EQ(Text(w.txtPerm), "0.75");

    // An empty recovery box is refused on leaving (ZeroRecoveryIsRefusedOnLeaving): the
    // recovery in force comes back and the flows follow it again.
    w.txtSysRecov->setText("");
    boxes.answer(MsgResult::OK);
    Leave(w.txtSysRecov);
    ASSERT_EQ(boxes.shown().size(), 1u);
    boxes.clear();
    EXPECT_EQ(Text(w.txtSysRecov), "75");
    w.txtFeed->setText("8");
    EXPECT_EQ(Text(w.txtPerm), "6.0");
}

// Without a raw feed the estimate shows "not entered" and enables nothing; CalcFlows enables
// Apply anyway.
TEST_F(FlowsWindowTest, EstimateWithoutAFeed) {
    Streams[RawFeedStream].IonConc = IonArray{};
    dlgFlows& w = Load();
    EXPECT_EQ(Text(w.lblFeedTDS[1]), "not entered");
    EXPECT_EQ(Text(w.lblPermTDS[1]), "0.0");
    EXPECT_EQ(Text(w.lblConcTDS[1]), "0.0");
    w.btnApply->setEnabled(false);
    w.txtFeed->setText("40");
    EXPECT_EQ(Text(w.lblFeedTDS[1]), "not entered");
    EXPECT_TRUE(w.btnApply->isEnabled());
    w.btnApply->setEnabled(false);
    w.EditRejection->setText("99.5%"); // the estimate alone
    EXPECT_FALSE(w.btnApply->isEnabled());
}

// The boxes take digits and the decimal point only; the rejection box overwrites.
TEST_F(FlowsWindowTest, KeyFilterAndOverwrite) {
    dlgFlows& w = Load();
    w.txtFeed->setText("36");
    w.txtFeed->setCursorPosition(2);
    Type(w.txtFeed, 'a');
    Type(w.txtFeed, '-');
    Type(w.txtFeed, '5');
    EXPECT_EQ(Text(w.txtFeed), "365");
    EXPECT_EQ(Text(w.txtPerm), "273.8");

    w.EditRejection->setCursorPosition(0);
    Type(w.EditRejection, '8');
    EXPECT_EQ(Text(w.EditRejection), "89.25%");
    EXPECT_NEAR(Ions[IonNa].Rejection, 0.8925, 1e-12);
}

// A flow-unit change converts the flow boxes: through the recalculation when the units
// window closes, or at the next activation.
TEST_F(FlowsWindowTest, UnitChangeKeepsThePhysicalFlows) {
    dlgFlows& w = Load();
    FlowUnit = 12; // m3/sec
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(Text(w.txtFeed), "0.01");
    EXPECT_EQ(Text(w.txtPerm), "0.0075");
    EXPECT_EQ(Text(w.txtConc), "0.0025");
    EXPECT_EQ(Text(w.lblUnits), "Units = m3/sec");
    EXPECT_EQ(w.btnUnits->text().toStdString(), "Units = m3/sec");
    EXPECT_EQ(LastFlowUnit, 12);

    FlowUnit = 13;
    w.UpdateForm();
    EXPECT_EQ(Text(w.txtFeed), "36.0");
    EXPECT_EQ(Text(w.txtPerm), "27.0");
    EXPECT_EQ(Text(w.txtSysRecov), "75");
    EXPECT_EQ(Text(w.lblUnits), "Units = m3/hr");
    EXPECT_NEAR(Projects[0].FeedFlow, 0.01, 1e-15);
    EXPECT_EQ(Projects[0].SysRecoveryPct, 75);
}

// The nominal rejection scales every ion's passage by (1 - nominal) / (1 - 0.9925).
TEST_F(FlowsWindowTest, RejectionBoxScalesThePerIonRejections) {
    dlgFlows& w = Load();
    w.EditRejection->setText("99.5");
    EXPECT_NEAR(Ions[IonCa].Rejection, 1 - 0.0023 * 2 / 3, 1e-12);
    EXPECT_NEAR(Ions[IonCO2].Rejection, 1.0 / 3, 1e-12);
    EXPECT_NEAR(w.BaseNominalRejection, 0.9925, 1e-12);
    Leave(w.EditRejection);
    EXPECT_EQ(Text(w.EditRejection), "99.50%");

    const struct {
        const char* typed;
        const char* kept;
        double na;
    } cases[] = {
        {"99.5%", "99.50%", 0.995}, {"100", "99.99%", 0.9999}, {"1", "100.00%", 1.0},
        {"0.99", "99.00%", 0.99},   {"1%", "1.00%", 0.01},
    };
    for (const auto& c : cases) {
        w.EditRejection->setText(c.typed);
        Leave(w.EditRejection);
        EXPECT_EQ(Text(w.EditRejection), c.kept) << c.typed;
        EXPECT_NEAR(Ions[IonNa].Rejection, c.na, 1e-12) << c.typed;
    }
    // At 1 % the passage of CO2 would exceed 1: its rejection is 0.02.
    EXPECT_NEAR(Ions[IonCO2].Rejection, 0.02, 1e-12);

    // Full rejection: no permeate, the concentrate four times the feed.
    w.EditRejection->setText("100.00%");
    EXPECT_EQ(Text(w.lblPermTDS[1]), "0.0");
    EXPECT_EQ(Text(w.lblConcTDS[1]), "4,000.0");
}

TEST_F(FlowsWindowTest, SystemRecoverySpinStepsAndApplies) {
    dlgFlows& w = Load();
    const struct {
        const char* start;
        bool up;
        const char* shown;
    } cases[] = {
        {"1.5", false, "0.5"}, {"1", false, "1"},  {"0.5", true, "1"},
        {"98.5", true, "99"},  {"75", true, "76"}, {"75", false, "74"},
    };
    for (const auto& c : cases) {
        w.txtSysRecov->setText(c.start);
        State.FlowsDefined = false;
        (c.up ? w.SpinSysRecov->upButton() : w.SpinSysRecov->downButton())->click();
        EXPECT_EQ(Text(w.txtSysRecov), c.shown) << c.start;
        // Each step is applied: stored and recalculated.
        EXPECT_TRUE(State.FlowsDefined) << c.start;
        EXPECT_FALSE(w.btnApply->isEnabled()) << c.start;
        EXPECT_EQ(Projects[0].SysRecoveryPct, std::stod(c.shown)) << c.start;
    }
}

TEST_F(FlowsWindowTest, RejectionSpinStepsATenthOfAPoint) {
    dlgFlows& w = Load();
    const struct {
        const char* start;
        bool up;
        const char* shown;
    } cases[] = {
        {"99.90%", true, "100.00%"}, {"100.00%", true, "99.99%"}, {"1.05%", false, "0.95%"},
        {"1.00%", false, "1.00%"},   {"0.50%", true, "1.00%"},    {"99.25%", true, "99.35%"},
    };
    for (const auto& c : cases) {
        w.EditRejection->setText(c.start);
        (c.up ? w.SpinRejection->upButton() : w.SpinRejection->downButton())->click();
        EXPECT_EQ(Text(w.EditRejection), c.shown) << c.start;
    }
    w.EditRejection->setText("99.90%");
    w.SpinRejection->upButton()->click();
    for (const IonInfo& ion : Ions)
        EXPECT_EQ(ion.Rejection, 1.0) << ion.Symbol;
}

// Apply stores the boxes into the record and the streams and recalculates the design.
TEST_F(FlowsWindowTest, ApplyStoresAndRecalculates) {
    dlgFlows& w = Load();
    w.txtFeed->setText("72");
    w.EditRejection->setText("99.5%");
    GraphDrawn.fill(true);
    int graphRedraws = 0;
    Hooks().DisplayGraph = [&](int) { ++graphRedraws; };
    w.btnApply->click();

    const ProjectData& p = Projects[0];
    EXPECT_NEAR(p.FeedFlow, 0.02, 1e-15);
    EXPECT_NEAR(p.PermFlow, 0.015, 1e-15);
    EXPECT_NEAR(p.ConcFlow, 0.005, 1e-15);
    EXPECT_EQ(p.SysRecoveryPct, 75);
    EXPECT_NEAR(p.NominalRejection, 0.995, 1e-12);
    EXPECT_NEAR(p.IonRejection[IonNa], 0.995, 1e-12);
    EXPECT_NEAR(Streams[ProductStream].Flow, 0.015, 1e-15);
    EXPECT_NEAR(Streams[NetROFeedStream].Flow, 0.02, 1e-15);
    EXPECT_TRUE(State.FlowsDefined);
    EXPECT_TRUE(State.ProjectDirty);
    EXPECT_FALSE(w.btnApply->isEnabled());
    // The recalculation ran: the graphs are stale and the concentrate holds 4 x the feed's
    // sodium less what passed.
    EXPECT_FALSE(GraphDrawn[0]);
    EXPECT_GT(Streams[ConcentrateStream].IonConc[IonNa], 3.9 * 393.4);
    EXPECT_LT(Streams[ConcentrateStream].IonConc[IonNa], 4 * 393.4);
    EXPECT_EQ(graphRedraws, 0); // the graph window is not open
}

// Apply before the feed is applied: the flows are stored, the window hides and the feed
// window opens with the message.
TEST_F(FlowsWindowTest, ApplyWithoutFeedOpensTheFeedWindow) {
    State.FeedApplied = false;
    Hooks().ShowFlows();
    dlgFlows& w = Load();
    ASSERT_TRUE(w.isShown());
    w.txtFeed->setText("72");
    boxes.answer(MsgResult::OK);
    w.btnOk->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Please enter Feedwater!");
    EXPECT_FALSE(w.isShown());
    EXPECT_EQ(feedShown, 1);
    EXPECT_NEAR(Projects[0].FeedFlow, 0.02, 1e-15);
}

// OK hides the window and clears its flags; a new project then never shows the old boxes.
TEST_F(FlowsWindowTest, OkHidesAndANewProjectStartsAfresh) {
    Hooks().ShowFlows();
    dlgFlows& w = Load();
    EXPECT_TRUE(FlowsActive);
    EXPECT_TRUE(w.isShown());
    w.txtFeed->setText("72");
    w.btnOk->click();
    EXPECT_FALSE(w.isShown());
    EXPECT_FALSE(FlowsActive);
    EXPECT_FALSE(FlowsLoaded);
    EXPECT_NE(forms::Find<dlgFlows>(), nullptr);
    EXPECT_NEAR(Projects[0].FeedFlow, 0.02, 1e-15);

    UnloadDataForms();
    Flush();
    EXPECT_EQ(forms::Find<dlgFlows>(), nullptr);
    Projects[0].FeedFlow = 0.01; // the next project's
    Hooks().ShowFlows();
    EXPECT_EQ(Text(forms::Get<dlgFlows>().txtFeed), "36.0");
    EXPECT_NEAR(Projects[0].FeedFlow, 0.01, 1e-15);
}

// Shown unrequested (another window's activation moving to it), the window hides itself.
TEST_F(FlowsWindowTest, ActivationWithoutRequestHides) {
    dlgFlows& w = Load();
    w.showForm();
    EXPECT_FALSE(w.isShown());
    Hooks().ShowFlows();
    EXPECT_TRUE(w.isShown());
}

TEST_F(FlowsWindowTest, CloseBoxUnloadsWithTheGraphWindow) {
    Hooks().ShowFlows();
    dlgFlows& w = Load();
    EXPECT_TRUE(w.unloadForm(UnloadMode::CloseBox));
    Flush();
    EXPECT_EQ(graphUnloads, 1);
    EXPECT_FALSE(FlowsLoaded);
    EXPECT_FALSE(FlowsActive);
    EXPECT_EQ(forms::Find<dlgFlows>(), nullptr);
}

// The list holds the one membrane; choosing it takes the record's rejections as they are.
TEST_F(FlowsWindowTest, MembraneList) {
    dlgFlows& w = Load();
    ASSERT_EQ(w.cbMembraneType->count(), 1);
    EXPECT_EQ(w.cbMembraneType->itemText(0), "Thin Film High Rejection");
    EXPECT_EQ(w.cbMembraneType->currentIndex(), 0);

    Projects[0].IonRejection.fill(0.98);
    w.cbMembraneType_Click();
    EXPECT_EQ(Ions[IonCa].Rejection, 0.98); // not scaled again
    EXPECT_EQ(Text(w.EditRejection), "98.00%");
    EXPECT_NEAR(w.BaseNominalRejection, 0.98, 1e-12);
    EXPECT_EQ(Text(w.editFlux), "24.0");
}

// What the calculation reaches through the program's views.
TEST_F(FlowsWindowTest, ViewsOfTheCalculation) {
    EXPECT_FALSE(views.IsLoaded(DesignWindow::Flows));
    views.SetFlowTDSLabels("1", "2", "3"); // loads without showing
    dlgFlows* w = forms::Find<dlgFlows>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isShown());
    EXPECT_TRUE(views.IsLoaded(DesignWindow::Flows));
    EXPECT_FALSE(views.IsActive(DesignWindow::Flows));
    EXPECT_EQ(Text(w->lblPermTDS[1]), "2");
    EXPECT_EQ(views.FlowBoxText(FlowBox::Conc), "9.0");
    views.SetFlowBoxText(FlowBox::Recycle, "4.0");
    EXPECT_EQ(Text(w->txtRecycle), "4.0");

    Hooks().ShowFlows();
    EXPECT_TRUE(views.IsActive(DesignWindow::Flows));
    views.HideCaller(RecalcCaller::Flows);
    EXPECT_FALSE(w->isShown());
}

// The feed window's Apply reaches the flows window through its hook.
TEST_F(FlowsWindowTest, FeedApplyHookAppliesTheFlows) {
    ASSERT_TRUE(Hooks().ApplyFlows);
    Hooks().ApplyFlows();
    EXPECT_TRUE(State.FlowsDefined);
    EXPECT_NE(forms::Find<dlgFlows>(), nullptr);
    EXPECT_FALSE(forms::Find<dlgFlows>()->isShown());
}

// The main window's command: the feed is applied first when it is not, and the window is
// shown, requested, and stays visible.
class FlowsCommandTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallFlowsWindow();
        Hooks().ApplyFeed = [this] { ++feedApplied; };
    }
    void TearDown() override {
        RegisterDataForm(DataForm::Flows, nullptr);
        FlowsViews() = FlowsWindowViews{};
        ShellTest::TearDown();
    }
    int feedApplied = 0;
};

TEST_F(FlowsCommandTest, MenuShowsTheRequestedWindow) {
    wndMain& main = StartProgram();
    main.menuItem("menuSpecifyFlowRates")->trigger();
    EXPECT_EQ(feedApplied, 1);
    dlgFlows* w = forms::Find<dlgFlows>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isShown());
    EXPECT_TRUE(FlowsActive);
    EXPECT_TRUE(FlowsLoaded);

    State.FeedApplied = true;
    w->btnOk->click();
    EXPECT_FALSE(w->isShown());
    main.menuItem("menuSpecifyFlowRates")->trigger();
    EXPECT_EQ(feedApplied, 1);
    EXPECT_TRUE(w->isShown());
}

// Refreshing the window (each activation stores it again) must not move the design: with a
// recycle the RO recovery shows rounded (53.6 for 53.571...), and reading that text back would
// shrink the recycle a little at every refresh.
TEST_F(FlowsWindowTest, RefreshKeepsTheStoredFlowsExact) {
    ProjectData& p = Projects[0];
    p.RecycleFlow = 0.004; // 14.4 m3/hr
    p.RORecoveryPct = 0.0075 / 0.014 * 100;
    Hooks().ShowFlows();
    dlgFlows& w = Load();
    EXPECT_EQ(Text(w.txtRecov), "53.6");
    for (int i = 0; i < 3; ++i) {
        w.UpdateForm();
        EXPECT_NEAR(p.RecycleFlow, 0.004, 1e-15) << i;
        EXPECT_NEAR(p.FeedFlow, 0.01, 1e-15) << i;
        EXPECT_NEAR(p.RORecoveryPct, 0.0075 / 0.014 * 100, 1e-9) << i;
    }
    // A value the user typed is taken as typed.
    w.txtRecycle->setText("18");
    Leave(w.txtRecycle);
    w.UpdateForm();
    EXPECT_NEAR(p.RecycleFlow, 18.0 / 3600, 1e-15);
}

// An entry begins when its box gets the focus and again at the first key after a refusal or after
// anything that took what was typed (the box left, a spin step, an Apply run by a command while the
// box keeps the focus): a refusal puts back the values from the start of its own entry, never
// those from before something the engineer saw take effect, nor leaves what the refused typing
// wrote.
TEST_F(FlowsWindowTest, ARefusalPutsBackTheValuesFromTheStartOfItsOwnEntry) {
    dlgFlows& w = Load();
    QLineEdit* feed = w.txtFeed;
    auto typeOver = [feed](const char* text) {
        feed->selectAll();
        for (const char* c = text; *c; ++c)
            Type(feed, QChar(*c));
    };
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(feed, &in);
    struct Case {
        const char* ended; // what ended the entry before
        std::function<void()> end;
        const char* kept; // the feed box after the next entry is refused
        const char* rejection;
    };
    const Case cases[] = {
        {"the box left",
         [&] {
             typeOver("50");
             Leave(feed);
         },
         "50.0", "99.25%"},
        {"a refusal",
         [&] {
             boxes.answer(MsgResult::OK);
             QApplication::clipboard()->setText("abc");
             feed->selectAll();
             feed->paste();
             ASSERT_EQ(boxes.shown().size(), 1u);
             boxes.clear();
         },
         "50.0", "99.25%"},
        {"an Apply by a command",
         [&] {
             typeOver("60");
             Hooks().ApplyFlows();
             ASSERT_NEAR(Projects[0].FeedFlow, 60.0 / 3600, 1e-15);
         },
         "60.0", "99.25%"},
        {"a rejection spin step",
         [&] {
             typeOver("70");
             w.SpinRejection->upButton()->click();
         },
         "70.0", "99.35%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ended);
        c.end();
        typeOver("20");
        ASSERT_EQ(Text(w.txtPerm), "15.0");
        boxes.answer(MsgResult::OK);
        Type(feed, '.');
        Type(feed, '.'); // "20.." is no number
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  std::string("You have entered a non-numeric character in a numeric input "
                              "field.  The box keeps its value of ") +
                      c.kept + ".");
        boxes.clear();
        EXPECT_EQ(Text(feed), c.kept);
        EXPECT_EQ(Text(w.EditRejection), c.rejection);
    }
    EXPECT_NEAR(Projects[0].FeedFlow, 60.0 / 3600, 1e-15);
}

// A recovery of 0 (or blank) gives no flows to work out: leaving the box refuses it as a command
// taking it does, so no Apply or OK can store it beside the flows of the recovery in force.
TEST_F(FlowsWindowTest, ZeroRecoveryIsRefusedOnLeaving) {
    const struct {
        const char* box;
        QLineEdit* dlgFlows::*member;
        const char* kept;
        QPushButton* dlgFlows::*button;
    } cases[] = {
        {"system recovery, Apply", &dlgFlows::txtSysRecov, "75", &dlgFlows::btnApply},
        {"RO recovery, Apply", &dlgFlows::txtRecov, "75.0", &dlgFlows::btnApply},
        {"system recovery, OK", &dlgFlows::txtSysRecov, "75", &dlgFlows::btnOk},
    };
    for (const auto& c : cases) {
        for (const char* typed : {"0", ""}) {
            SCOPED_TRACE(testing::Message() << c.box << " '" << typed << "'");
            dlgFlows& w = Load();
            auto typeOver = [](QLineEdit* b, const QString& text) {
                b->setFocus();
                b->selectAll();
                Key(b, Qt::Key_Backspace);
                for (QChar ch : text)
                    Type(b, ch);
            };
            typeOver(w.txtFeed, "72"); // an entry of its own, so Apply is offered
            Leave(w.txtFeed);
            QLineEdit* box = w.*c.member;
            typeOver(box, typed);
            boxes.clear();
            boxes.answer(MsgResult::OK);
            Leave(box);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_NE(boxes.shown()[0].text.find("A recovery of 0 % leaves the plant no permeate."),
                      std::string::npos)
                << boxes.shown()[0].text;
            EXPECT_EQ(Text(box), c.kept);
            EXPECT_EQ(Text(w.txtFeed), "72.0");
            (w.*c.button)->click();
            const ProjectData& p = Projects[0];
            EXPECT_EQ(p.SysRecoveryPct, 75);
            EXPECT_EQ(p.RORecoveryPct, 75);
            EXPECT_NEAR(p.FeedFlow, 0.02, 1e-15);
            EXPECT_NEAR(p.PermFlow, 0.015, 1e-15);
            boxes.clear();
            TearDown();
            SetUp();
        }
    }
}
