// The close box of an input window discards what the engineer entered there and did not apply:
// nothing of it reaches a result, a chart, the record or a file, the project is not marked
// changed, and the window opened again shows the design. Driven through the whole program.
#include "core/common/utilities.h"
#include "core/files/water_file.h"
#include "dialogs/units_window.h"
#include "tests/shell/saved_design.h"
#include "tools/dose_calc_window.h"
#include "tools/graph_charts.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>

namespace {

class CloseBox : public SavedDesign {
  protected:
    // The close box of the window's frame, as the engineer clicks it: the press on the frame takes
    // the focus from the box being typed in, then the frame closes. The window is unloaded (a
    // calculation may load it again, unseen, to write its labels).
    template <class T> static void CloseWithBox(T& form) {
        if (QMdiSubWindow* sub = form.subWindow()) {
            sub->setFocus(Qt::MouseFocusReason);
            sub->close();
        } else {
            form.close();
        }
        EXPECT_FALSE(forms::IsLoaded<T>()) << "the close box leaves the window open";
        // Nothing is left pending for the next result to apply.
        const ShellHooks& h = Hooks();
        EXPECT_FALSE(h.FeedEdited() || h.FlowsPending() || h.ChemicalsPending());
        Flush();
    }
    // A press on the window's frame, as on its title bar to move the window: the frame takes the
    // focus from the box or cell being typed in and hands it back; the window stays.
    template <class T> static void PressOnFrame(T& form) {
        QMdiSubWindow* sub = form.subWindow();
        ASSERT_NE(sub, nullptr);
        sub->setFocus(Qt::MouseFocusReason);
        Flush();
        ASSERT_TRUE(form.isShown());
    }
    // The engineer types over the box's text with the box in focus, and does not leave it.
    static void TypeOver(QLineEdit* box, const char* text) {
        wndMain& frame = forms::Get<wndMain>();
        frame.activateWindow();
        for (QMdiSubWindow* sub : frame.findChildren<QMdiSubWindow*>())
            if (sub->isAncestorOf(box)) sub->mdiArea()->setActiveSubWindow(sub);
        Flush();
        box->setFocus(Qt::MouseFocusReason);
        SavedDesign::TypeOver(box, text);
    }
    struct Seen {
        std::vector<std::string> Report;
        QString QuickViewTitle;
        std::vector<double> QuickViewBars;
        std::string Record;
    };
    // What the engineer meets next, one way or the other: Product Selection opened, then View
    // and Print; or the graphs, then View and Print.
    Seen Look(bool graphsFirst) {
        Seen s;
        if (graphsFirst) {
            Menu("menuGraphs");
            s.QuickViewTitle = graph_charts::AxisTitle(0, "Y");
            s.QuickViewBars = graph_charts::QuickViewHeights(2);
        } else {
            Chemicals();
        }
        s.Report = ReportLines();
        s.Record = Record();
        return s;
    }
    static void ExpectSame(const Seen& seen, const Seen& design) {
        EXPECT_EQ(seen.QuickViewTitle, design.QuickViewTitle);
        EXPECT_EQ(seen.QuickViewBars, design.QuickViewBars);
        EXPECT_EQ(seen.Report, design.Report);
        EXPECT_TRUE(seen.Record == design.Record);
        EXPECT_FALSE(State.ProjectDirty);
    }
    // The saved file opened, an entry made and its window closed with the close box, then each
    // way of looking: what is seen is what the same look shows of the file just opened.
    void ExpectDiscarded(const std::string& file, const std::function<void()>& enterAndClose) {
        for (const bool graphsFirst : {false, true}) {
            SCOPED_TRACE(graphsFirst ? "then the graphs" : "then Product Selection");
            Reopen(file);
            const Seen design = Look(graphsFirst);
            Reopen(file);
            enterAndClose();
            ExpectSame(Look(graphsFirst), design);
            EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
            boxes.clear();
        }
    }
};

struct FlowsEntryCase {
    const char* Name;
    std::function<void(dlgFlows&)> Type;
};
} // namespace

// Flows typed (and a recovery left, or a rejection typed) and the window closed with its close
// box: the working flows, the rejections and the ion sets the entry wrote are the design's again,
// so the status, the quick view (its title's recovery and its bars), the report and the record
// are those of the saved design, and the window opened again shows it with nothing to apply.
TEST_F(CloseBox, FlowsEntryClosedReachesNoResult) {
    EnterDesign(Brackish("base"));
    const std::string base = dir.file("base.hyx");
    const FlowsEntryCase cases[] = {
        {"rejection 90 typed", [](dlgFlows& f) { TypeOver(f.EditRejection, "90"); }},
        {"recovery 50 typed and left",
         [](dlgFlows& f) {
             TypeOver(f.txtSysRecov, "50");
             Leave(f.txtSysRecov);
         }},
        {"recovery 50 typed", [](dlgFlows& f) { TypeOver(f.txtSysRecov, "50"); }},
        {"feed 130 typed", [](dlgFlows& f) { TypeOver(f.txtFeed, "130"); }},
        {"recycle 20 typed", [](dlgFlows& f) { TypeOver(f.txtRecycle, "20"); }},
    };
    for (const FlowsEntryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectDiscarded(base, [&] {
            dlgFlows& flows = FlowsWindow();
            c.Type(flows);
            CloseWithBox(flows);
        });
        dlgFlows& again = FlowsWindow();
        EXPECT_EQ(Text(again.EditRejection), "99.25%");
        EXPECT_EQ(Text(again.txtSysRecov), "75");
        EXPECT_EQ(Text(again.txtFeed), "100.0");
        EXPECT_FALSE(again.btnApply->isEnabled());
        EXPECT_FALSE(again.entriesPending());
        TypeOver(again.txtSysRecov, "60");
        EXPECT_TRUE(again.btnApply->isEnabled()) << "an entry is there to apply";
        CloseWithBox(again);
    }
    // Where the typed 90 % and 50 % were seen, the design's own rejection and recovery.
    const Seen seen = Look(true);
    EXPECT_NE(LineStarting(seen.Report, "Feed Temperature:").find("Membrane Rejection:"),
              std::string::npos);
    EXPECT_NE(LineStarting(seen.Report, "Feed Temperature:").find("99.25%"), std::string::npos);
    EXPECT_NE(seen.QuickViewTitle.indexOf("75.00%"), -1) << seen.QuickViewTitle.toStdString();
}

// A cell typed in the feed grid (entered or not) or a seawater analysis loaded from a file, and
// the window closed with its close box: the applied feed, the window's working stream, the
// seawater flag and the design are as before, the feed stays applied (no later command applies
// it again), and the window opened again shows the applied analysis.
TEST_F(CloseBox, FeedEntryClosedReachesNoResult) {
    EnterDesign(Brackish("base"));
    const std::string sea = dir.file("sea.h2o");
    Streams[WorkingFeedStream] = Projects[0].StreamCopy[RawFeedStream];
    SetStreamIon(WorkingFeedStream, IonCa, 200);
    SetStreamWaterType(WorkingFeedStream, 1);
    ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, sea));
    struct Case {
        const char* Name;
        std::function<void()> Enter;
    };
    const Case cases[] = {
        {"Calcium typed and entered", [this] { TypeIon(IonCa, 0, "200"); }},
        {"Calcium typed", [this] { TypeInto(IonCa, 0, "200"); }},
        {"seawater analysis loaded",
         [this, &sea] {
             ScriptedFileDialogs files;
             files.choose(sea);
             Feed().btnLoad->click();
             ASSERT_TRUE(State.SeawaterFlag);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectDiscarded(dir.file("base.hyx"), [&] {
            Chemicals(); // the opened file's feed is applied
            ASSERT_TRUE(State.FeedApplied);
            ASSERT_FALSE(State.SeawaterFlag);
            dlgFeed& feed = OpenFeed();
            const StreamInfo applied = Streams[AppliedFeedStream];
            c.Enter();
            ASSERT_EQ(Cell(IonCa, 0).substr(0, 3), "200");
            CloseWithBox(feed);
            EXPECT_TRUE(State.FeedApplied);
            EXPECT_FALSE(State.SeawaterFlag);
            EXPECT_EQ(Streams[WorkingFeedStream].IonConc, applied.IonConc);
            EXPECT_EQ(Streams[AppliedFeedStream].IonConc, applied.IonConc);
        });
        OpenFeed();
        EXPECT_EQ(Cell(IonCa, 0), "120.00");
        EXPECT_FALSE(Feed().chkSeawater->isChecked());
    }
}

// The feed pH target typed and not left, and the product-selection window closed with its close
// box: the target is discarded, not applied after the close.
TEST_F(CloseBox, TargetTypedAndClosedIsNotApplied) {
    DesignEntry d = Brackish("acid");
    d.Acid = 1;
    d.PHMode = 1;
    d.Target = "7.50";
    EnterDesign(d);
    ExpectDiscarded(dir.file("acid.hyx"), [&] {
        dlgChemicals& chem = Chemicals();
        TypeOver(chem.TextFeedPH, "6.5");
        ASSERT_TRUE(chem.TextFeedPH->hasFocus());
        CloseWithBox(chem);
        EXPECT_DOUBLE_EQ(Projects[0].TargetFeedPH, 7.5);
    });
    EXPECT_EQ(Text(Chemicals().TextFeedPH), "7.5");
}

// A preset pressed in the units window is applied at once, and the flows window shows its flows
// in the new unit. Cancel puts back the units of the opening. The close box is not Cancel: it keeps
// what the preset applied, and a volume unit chosen meanwhile in the dose calculator; only the
// choices left in the combos, never applied, go with the window.
TEST_F(CloseBox, UnitsCloseBoxKeepsWhatAPresetApplied) {
    EnterDesign(Brackish("base"));
    dlgFlows& flows = FlowsWindow();
    const std::string feed = Text(flows.txtFeed);
    ASSERT_NEAR(ParseNumber(feed), 100, 1e-9);
    const std::array<int16_t, 6> opening = {PressureUnit, TemperatureUnit, FlowUnit,
                                            FluxUnit,     MassUnit,        VolumeUnit};
    ASSERT_NE(FlowUnit, 14);
    auto units = [] {
        return std::array<int16_t, 6>{PressureUnit, TemperatureUnit, FlowUnit,
                                      FluxUnit,     MassUnit,        VolumeUnit};
    };
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        Menu("menuOptionsUnits");
        dlgUnits& w = forms::Get<dlgUnits>();
        w.btnMetric->click();
        ASSERT_EQ(FlowUnit, 14);
        // 100 gal/min = 100 x 3.785412 l x 1440 / 1000 = 545.1 m3/day, shown at once.
        EXPECT_NEAR(ParseNumber(Text(flows.txtFeed)), 545.1, 0.05);
        w.cbFlowUnits->setCurrentIndex(4); // chosen in a combo, never applied
        w.cbPresUnits->setCurrentIndex(0);
        if (closeBox) {
            Menu("menuAnalyticalDose");
            forms::Get<frmDoseCalc>().optVolume[0]->click(); // liter
            ASSERT_EQ(VolumeUnit, 0);
            forms::Get<frmDoseCalc>().btnCancel->click();
            CloseWithBox(w);
        } else {
            w.btnCancel->click();
        }
        Flush();
        if (closeBox) {
            // The metric preset (bar, deg C, m3/day, l/m2/day, kg) with the calculator's liter.
            EXPECT_EQ(units(), (std::array<int16_t, 6>{8, 1, 14, 2, 0, 0}));
            EXPECT_NEAR(ParseNumber(Text(flows.txtFeed)), 545.1, 0.05);
            EXPECT_EQ(Text(flows.lblUnits), "Units = m3/day");
            Menu("menuAnalyticalDose");
            EXPECT_TRUE(forms::Get<frmDoseCalc>().optVolume[0]->isChecked());
            forms::Get<frmDoseCalc>().btnCancel->click();
        } else {
            EXPECT_EQ(units(), opening);
            EXPECT_EQ(Text(flows.txtFeed), feed);
        }
        EXPECT_FALSE(State.ProjectDirty);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    }
}

// A client typed in the project information and the window closed with its close box: nothing is
// stored, and the window opened again shows the record's text.
TEST_F(CloseBox, ProjectInfoCloseBoxStoresNothing) {
    EnterDesign(Brackish("base"));
    const std::string record = Record();
    Menu("menuSpecifyProject");
    dlgProjectInfo& info = forms::Get<dlgProjectInfo>();
    const std::string client = Text(info.editText[1]);
    TypeOver(info.editText[1], "Someone Else");
    CloseWithBox(info);
    EXPECT_TRUE(Record() == record);
    EXPECT_FALSE(State.ProjectDirty);
    Menu("menuSpecifyProject");
    EXPECT_EQ(Text(forms::Get<dlgProjectInfo>().editText[1]), client);
}

// A press on the frame of the flows or the feed window (its title bar, to move it, or its close
// box) takes the focus from the box or grid cell being typed in. That is no leaving of it: the
// entry stays as typed, neither taken (no other box worked out again, no cell committed) nor
// refused (no message on the way out), and the close box then discards it.
TEST_F(CloseBox, APressOnTheFrameLeavesTheEntryAsTyped) {
    EnterDesign(Brackish("base"));
    const std::string record = Record();
    dlgFlows& flows = FlowsWindow();
    TypeOver(flows.txtSysRecov, "50");
    PressOnFrame(flows);
    EXPECT_EQ(Text(flows.txtSysRecov), "50");
    // Taken, the recovery would have worked out the feed for the permeate: 150.
    EXPECT_EQ(Text(flows.txtFeed), "100.0");
    EXPECT_EQ(Text(flows.txtConc), "25.0");
    // A typo, and the close box.
    TypeOver(flows.txtSysRecov, "5..");
    CloseWithBox(flows);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    boxes.clear();

    dlgFeed& feed = OpenFeed();
    Grid* cations = feed.gridIons[0];
    ActivateByWindowSystem(feed);
    cations->setFocus(Qt::MouseFocusReason);
    auto cell = [cations](int col) { return cations->item(IonCa, col)->text().toStdString(); };
    const std::string meq = cell(1);
    TypeInto(IonCa, 0, "200");
    PressOnFrame(feed);
    EXPECT_EQ(cell(0), "200");
    EXPECT_EQ(cell(1), meq) << "the cell typed was committed";
    // The edit is still open: Escape drops it.
    GridKey(IonCa, Qt::Key_Escape);
    EXPECT_EQ(cell(0), "120.00");
    TypeInto(IonCa, 0, "200");
    CloseWithBox(feed);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_TRUE(Record() == record);
    EXPECT_FALSE(State.ProjectDirty);
}
