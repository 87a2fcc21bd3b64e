// A point typed where the locale's decimal is a comma: every numeric box and grid cell keeps it
// and refuses the entry the same way, never reading "12.5" as 125.
#include "core/common/utilities.h"
#include "core/design/day_tank.h"
#include "core/water/ions.h"
#include "dialogs/flows_window.h"
#include "tests/shell/saved_design.h"
#include "tests/support/locale_guard.h"
#include "tools/dose_calc_window.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
class CommaLocalePoint : public SavedDesign {
  protected:
    void SetUp() override {
        comma_ = std::make_unique<LocaleGuard>(',', '.'); // as the program starts under it
        SavedDesign::SetUp();
        EnterFeed({{IonCa, "40,08"}, {IonCl, "70,9"}}, "7,5");
        ASSERT_TRUE(State.FeedApplied);
        boxes.clear();
    }
    void TearDown() override {
        SavedDesign::TearDown();
        comma_.reset();
    }

    // Keys typed over a box's text, one real key event each, and then the box left.
    static void TypeAndLeave(QLineEdit* box, const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        Leave(box);
        Flush();
    }

  private:
    std::unique_ptr<LocaleGuard> comma_;
};

struct PointCase {
    const char* name;
    const char* taken; // an entry the box takes, typed with the comma
    double meant;      // its value
    // Types the text into the box or cell the engineer would and leaves it.
    std::function<void(const char*)> type;
    // What the box or cell shows afterwards, and the value in force.
    std::function<std::string()> shown;
    std::function<double()> inForce;
};
} // namespace

TEST_F(CommaLocalePoint, PointIsRefusedInEveryBoxAndCellAlike) {
    const PointCase cases[] = {
        {"flows Feed", "120,5", 120.5,
         [this](const char* text) {
             Menu("menuSpecifyFlowRates");
             TypeAndLeave(forms::Get<dlgFlows>().txtFeed, text);
         },
         [] { return Text(forms::Get<dlgFlows>().txtFeed); },
         [] { return Flows.FeedFlow; }}, // in the box's unit
        {"dose calculator feed dose", "2,5", 2.5,
         [this](const char* text) {
             Menu("menuAnalyticalDose");
             TypeAndLeave(forms::Get<frmDoseCalc>().editPPM, text);
         },
         [] { return Text(forms::Get<frmDoseCalc>().editPPM); }, [] { return DoseValues.FeedPpm; }},
        {"feed pH", "8,5", 8.5,
         [this](const char* text) {
             Menu("menuSpecifyFeed");
             TypeAndLeave(Feed().editText[0], text);
         },
         [] { return Text(forms::Get<dlgFeed>().editText[0]); },
         [] { return ReadTypedNumber(Text(forms::Get<dlgFeed>().editText[0])).value_or(-1); }},
        {"feed grid cell", "8,5", 8.5,
         [this](const char* text) {
             Menu("menuSpecifyFeed");
             TypeIon(IonMg, 0, text);
             Flush();
         },
         [] { return forms::Get<dlgFeed>().GetCellText(0, 0, IonMg); },
         [] { return forms::Get<dlgFeed>().IonValues[IonMg]; }},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        c.type(""); // opens the window
        const double before = c.inForce();

        // Typed with a point, the entry is refused with the grid's words and the value kept:
        // never "12" or 125 without a word. (A box worked in on every change refuses at the
        // point itself.)
        boxes.answer(MsgResult::OK);
        c.type("12.");
        ASSERT_EQ(boxes.shown().size(), 1u) << "the point was dropped without a word";
        EXPECT_EQ(boxes.shown()[0].text.rfind(NonNumericProblem(), 0), 0u) << boxes.shown()[0].text;
        EXPECT_DOUBLE_EQ(c.inForce(), before);
        // The box shows the value kept, rounded as the window shows it.
        EXPECT_NEAR(ReadTypedNumber(c.shown()).value_or(-1), before, 1e-3 * std::max(1.0, before))
            << c.shown();

        // Typed with the comma, the entry is taken: the value the engineer means.
        boxes.clear();
        c.type(c.taken);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_DOUBLE_EQ(c.inForce(), c.meant);
        EXPECT_DOUBLE_EQ(ReadTypedNumber(c.shown()).value_or(-1), c.meant) << c.shown();
    }
}
