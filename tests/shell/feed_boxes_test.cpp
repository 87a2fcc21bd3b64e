// The feed window's pH, temperature and TDS boxes store what they stand for: a pH with more
// decimals than the box shows survives an untouched OK, and a value typed and stored without
// leaving the box stores what leaving the box first would.
#include "core/design/feed_analysis.h"
#include "core/water/streams.h"
#include "core/files/water_file.h"
#include "tests/shell/saved_design.h"
#include "tests/support/widget_input.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

namespace {
using FeedBoxes = SavedDesign;

// The carbonate of an analysis at a pH and a temperature (deg C), as the window works it out.
IonArray CarbonateAt(IonArray ions, double pH, double T) {
    UpdateFeedCarbonate(ions, pH, T);
    return ions;
}
} // namespace

// A water file with pH 7.125 loaded and applied: the box shows 7.13, the design keeps 7.125 and
// the carbonate that goes with it, through every later OK that touches nothing.
TEST_F(FeedBoxes, StoredPHKeepsItsDecimals) {
    EnterDesign(Brackish());
    const std::string water = dir.file("ph7125.h2o");
    Streams[WorkingFeedStream] = Projects[0].StreamCopy[RawFeedStream];
    SetStreamPH(WorkingFeedStream, 7.125);
    const IonArray split =
        CarbonateAt(Streams[WorkingFeedStream].IonConc, 7.125, GetStreamTemp(WorkingFeedStream));
    for (int ion : {IonCO2, IonCO3})
        SetStreamIon(WorkingFeedStream, ion, split[ion]);
    ASSERT_TRUE(WriteStreamFile(WorkingFeedStream, water));

    dlgFeed& feed = OpenFeed();
    ScriptedFileDialogs files;
    files.choose(water);
    feed.btnLoad->click();
    EXPECT_EQ(Text(feed.editText[0]), "7.13");
    feed.btnOk->click();
    Flush();
    const StreamInfo& stored = Projects[0].StreamCopy[0];
    EXPECT_EQ(stored.pH, 7.125);
    for (int ion : {IonCO2, IonCO3})
        EXPECT_NEAR(stored.IonConc[ion], split[ion], 1e-9 * split[ion]) << ion;

    const std::string project = dir.file("ph7125.hyx");
    files.choose(project);
    Menu("menuFileSaveAs");
    ASSERT_FALSE(State.ProjectDirty);
    const ProjectData before = Projects[0];
    const std::string record = Record();

    const std::vector<std::pair<const char*, std::function<void()>>> untouched{
        {"feed OK", [&] { OpenFeed().btnOk->click(); }},
        {"feed OK twice",
         [&] {
             OpenFeed().btnOk->click();
             Flush();
             OpenFeed().btnOk->click();
         }},
        {"project opened, feed OK",
         [&] {
             files.choose(project);
             Menu("menuFileOpen");
             OpenFeed().btnOk->click();
         }},
    };
    for (const auto& [name, run] : untouched) {
        run();
        Flush();
        EXPECT_EQ(Text(Feed().editText[0]), "7.13") << name;
        EXPECT_EQ(Projects[0].StreamCopy[0].pH, 7.125) << name;
        EXPECT_TRUE(Record() == record) << name << " changed:" << Difference(before, Projects[0]);
    }

    // A pH the engineer types is read as typed.
    dlgFeed& again = OpenFeed();
    again.editText[0]->setText("7.2");
    Leave(again.editText[0]);
    again.btnOk->click();
    Flush();
    EXPECT_EQ(Projects[0].StreamCopy[0].pH, 7.2);
}

// A pH, temperature or TDS typed and stored by a command while the box still has the focus: the
// design stores what it would have stored had the box been left first.
struct TypedBox {
    int Box;
    const char* Typed;
};
class FeedBoxStore : public SavedDesign, public ::testing::WithParamInterface<TypedBox> {
  protected:
    // Types the case's text with keys into its box, leaves the box or not, and lets product
    // selection apply the edited feed as it becomes active. What the design then stores.
    StreamInfo TypeAndStore(bool leave) {
        const TypedBox c = GetParam();
        dlgFeed& feed = OpenFeed();
        QLineEdit* box = feed.editText[c.Box];
        box->selectAll();
        for (QChar ch : QString(c.Typed))
            Type(box, ch);
        EXPECT_EQ(Text(box), c.Typed);
        if (leave) Leave(box);
        Menu("menuAnalyticalChemical");
        tdsShown = Text(feed.editText[2]);
        return Projects[0].StreamCopy[0];
    }
    std::string tdsShown;
};

TEST_P(FeedBoxStore, StoreWithoutLeavingTheBoxStoresWhatLeavingItFirstWould) {
    const TypedBox c = GetParam();
    EnterDesign(Brackish());
    const IonArray old = Projects[0].StreamCopy[0].IonConc;

    const StreamInfo left = TypeAndStore(true);
    const std::string leftTds = tdsShown;
    double moved = 0;
    for (int i = 0; i < IonCount; ++i)
        moved = std::max(moved, std::abs(left.IonConc[i] - old[i]) / std::max(old[i], 1e-9));
    ASSERT_GT(moved, 1e-2) << "the typed value leaves the analysis as it was";

    ScriptedFileDialogs files;
    files.choose(dir.file("brackish.hyx"));
    boxes.answer(MsgResult::No); // the store above is not saved
    Menu("menuFileOpen");
    Flush();
    boxes.clear();
    ASSERT_EQ(Projects[0].StreamCopy[0].IonConc, old);

    const StreamInfo kept = TypeAndStore(false);
    if (c.Box == 0) {
        EXPECT_EQ(kept.pH, 8.4);
    } else if (c.Box == 1) {
        EXPECT_DOUBLE_EQ(kept.Temperature, 40.0);
    }
    EXPECT_EQ(kept.pH, left.pH);
    EXPECT_EQ(kept.Temperature, left.Temperature);
    // The same water within a few parts in a million: leaving the pH or temperature box and the
    // store each work the carbonate out from the ionic strength of the moment.
    for (int i = 0; i < IonCount; ++i)
        EXPECT_NEAR(kept.IonConc[i], left.IonConc[i], 1e-4 * left.IonConc[i] + 1e-12) << i;
    EXPECT_EQ(tdsShown, leftTds);
}

void PrintTo(const TypedBox& c, std::ostream* os) {
    *os << "box " << c.Box << " typed " << c.Typed;
}

INSTANTIATE_TEST_SUITE_P(PHTemperatureAndTDS, FeedBoxStore,
                         ::testing::Values(TypedBox{0, "8.4"}, TypedBox{1, "104"},
                                           TypedBox{2, "2000"}));

// A pH or temperature outside its box's range, typed and stored by a command while the box still
// has the focus, is held to the range with the message leaving the box gives: the design stores
// the assumed value, and the project still saves and opens again. A changed ion first leaves the
// feed unapplied, so that every command that needs the design applies it.
struct RangeRoute {
    const char* Name;
    const char* Menu; // nullptr: the feed window's OK
};
class FeedBoxRange : public SavedDesign, public ::testing::WithParamInterface<RangeRoute> {};

TEST_P(FeedBoxRange, StoreWithoutLeavingTheBoxHoldsItsRange) {
    const RangeRoute route = GetParam();
    TemperatureUnit = 0;
    EnterDesign(Brackish());
    const struct {
        int Box;
        const char* Typed;
        const char* Message;
        double Stored; // pH, or deg C
        const char* Reopened;
    } cases[] = {
        {0, "20", "The Feed pH must be between 2 and 13\r\n\r\npH 7.0 will be assumed!", 7, "7.00"},
        {1, "5000",
         "The Feed temperature must be between 32 and 212 Deg F\r\n\r\n77.0 Deg F will be assumed!",
         25, "77.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("box ") + std::to_string(c.Box) + " typed " + c.Typed);
        dlgFeed& feed = OpenFeed();
        TypeIon(IonCa, 0, c.Box == 0 ? "121" : "120");
        QLineEdit* box = feed.editText[c.Box];
        box->setFocus();
        box->selectAll();
        for (QChar ch : QString(c.Typed))
            Type(box, ch);
        ASSERT_EQ(Text(box), c.Typed);
        boxes.clear();
        boxes.answer(MsgResult::OK);
        if (route.Menu)
            Menu(route.Menu);
        else
            feed.btnOk->click();
        Flush();
        ASSERT_FALSE(boxes.shown().empty()) << "nothing said of " << c.Typed;
        EXPECT_EQ(boxes.shown()[0].text, c.Message);
        EXPECT_EQ(boxes.shown().size(), 1u) << boxes.shown().back().text;
        const StreamInfo& stored = Projects[0].StreamCopy[0];
        EXPECT_DOUBLE_EQ(c.Box == 0 ? stored.pH : stored.Temperature, c.Stored);

        boxes.clear();
        const std::string path = dir.file(std::string(route.Name) + std::to_string(c.Box) + ".hyx");
        ScriptedFileDialogs files;
        files.choose(path);
        Menu("menuFileSaveAs");
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_FALSE(State.ProjectDirty);
        files.choose(path);
        Menu("menuFileOpen");
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_EQ(Text(OpenFeed().editText[c.Box]), c.Reopened);
    }
}

void PrintTo(const RangeRoute& r, std::ostream* os) {
    *os << r.Name;
}

INSTANTIATE_TEST_SUITE_P(Routes, FeedBoxRange,
                         ::testing::Values(RangeRoute{"ok", nullptr},
                                           RangeRoute{"product", "menuAnalyticalChemical"},
                                           RangeRoute{"flows", "menuSpecifyFlowRates"},
                                           RangeRoute{"results", "menuView"},
                                           RangeRoute{"concentrate", "menuResultsConc"},
                                           RangeRoute{"graphs", "menuGraphs"}),
                         [](const ::testing::TestParamInfo<RangeRoute>& info) {
                             return std::string(info.param.Name);
                         });
