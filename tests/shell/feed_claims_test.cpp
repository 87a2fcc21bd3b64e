// What the report says of the feed is what the applied feed holds: a negative amount typed
// into the grid never reaches the design, and a balancing the engineer has typed over is no
// longer claimed. Driven through the whole program as the engineer meets it.
#include "platform/core/fixed_text.h"
#include "reports/results_window.h"
#include "tests/shell/saved_design.h"

#include <QMdiSubWindow>
#include <QPushButton>

#include <functional>

namespace {
class FeedClaims : public SavedDesign {
  protected:
    // The report as View and Print shows it; the engineer closes it with its OK.
    std::vector<std::string> Report() {
        std::vector<std::string> lines = ReportLines();
        forms::Get<wndResults>().btnOK->click();
        Flush();
        return lines;
    }
};

// The Sys Feed column of the report's line for an ion.
std::string SysFeed(const std::string& line) {
    return Trim(line.substr(11, 12));
}

} // namespace

// A saved brackish design at 75 %, -35 typed over Magnesium and Enter: refused in one box, and
// OK applies the design as it was.
TEST_F(FeedClaims, NegativeAmountTypedIntoTheGridNeverReachesTheDesign) {
    EnterDesign(Brackish());
    const std::vector<std::string> before = Report();
    dlgFeed& feed = OpenFeed();
    boxes.answer(MsgResult::OK);
    TypeIon(IonMg, 0, "-35");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The number -35 is below zero, which this input cannot be.  "
                                     "The cell keeps its previous value.");
    EXPECT_EQ(Cell(IonMg, 0), "30.00");
    boxes.clear();
    feed.btnOk->click();
    Flush();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(Projects[0].StreamCopy[RawFeedStream].IonConc[IonMg], 30.0);
    const std::vector<std::string> after = Report();
    EXPECT_EQ(SysFeed(LineStarting(after, "Magnesium")), "30.00");
    EXPECT_EQ(LineStarting(after, "Calcium"), LineStarting(before, "Calcium"));
    EXPECT_EQ(LineStarting(after, "TDS"), LineStarting(before, "TDS"));
}

// A feed balanced with sodium or chloride (by the Balance button, or by OK for an error above
// 5 %), then that ion typed and applied: the report no longer marks the ion nor says the feed
// was balanced. Typed and discarded (the window shown again from another one before it was
// applied), the claim stays with the balanced feed that stays applied; another ion typed leaves
// the claim alone.
TEST_F(FeedClaims, TheBalancedIonTypedEndsTheBalancingsClaim) {
    struct Case {
        const char* name;
        std::map<int, std::string> ions;
        bool seawater;
        bool pressBalance; // else OK balances it
        const char* claim;
        int ion;           // the ion the balancing added
        const char* label; // its report line
        const char* typed;
        const char* shown; // the report's Sys Feed of the ion after it
    };
    std::map<int, std::string> brackish = BrackishIons();
    brackish[IonNa] = "118.7";
    std::map<int, std::string> seawater = SeawaterIons();
    seawater[IonNa] = "8252.4";
    std::map<int, std::string> brackishLowCl = BrackishIons();
    brackishLowCl[IonCl] = "198.9";
    const Case cases[] = {
        {"brackish", brackish, false, true, "Feed water Balanced with 32.0 ppm Na", IonNa, "Sodium",
         "160", "160.00"},
        {"seawater, its original sodium typed back", seawater, true, false,
         "Feed water Balanced with 2503.5 ppm Na", IonNa, "Sodium", "10770", "10,770.00"},
        {"brackish balanced with chloride", brackishLowCl, false, true,
         "Feed water Balanced with 50.0 ppm Cl", IonCl, "Chloride", "250", "250.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string marked = std::string(c.label) + " **";
        DesignEntry d;
        d.Name = c.name;
        d.Ions = c.ions;
        d.Seawater = c.seawater;
        EnterDesign(d);
        if (c.pressBalance) {
            dlgFeed& feed = OpenFeed();
            feed.btnBalance->click();
            feed.btnOk->click();
            Flush();
        }
        std::vector<std::string> lines = Report();
        ASSERT_EQ(Trim(LineStarting(lines, "Feed water Balanced")), c.claim);
        ASSERT_TRUE(HasLineStarting(lines, marked));
        const std::string balanced = SysFeed(LineStarting(lines, marked));

        // Typed and discarded: the applied feed is the balanced one, and so is the report.
        OpenFeed();
        TypeIon(c.ion, 0, c.typed);
        ASSERT_TRUE(boxes.shown().empty());
        Menu("menuSpecifyProject");
        OpenFeed().btnOk->click();
        Flush();
        lines = Report();
        EXPECT_EQ(Trim(LineStarting(lines, "Feed water Balanced")), c.claim);
        EXPECT_EQ(SysFeed(LineStarting(lines, marked)), balanced);

        // Another ion typed: the balancing still stands.
        OpenFeed();
        TypeIon(IonCa, 0, QString::fromStdString(c.ions.at(IonCa)));
        Feed().btnOk->click();
        Flush();
        lines = Report();
        EXPECT_EQ(Trim(LineStarting(lines, "Feed water Balanced")), c.claim);
        EXPECT_TRUE(HasLineStarting(lines, marked));

        dlgFeed& feed = OpenFeed();
        TypeIon(c.ion, 0, c.typed);
        EXPECT_EQ(feed.btnBalance->text(), "Charges are balanced OK!");
        feed.btnOk->click();
        Flush();
        EXPECT_TRUE(boxes.shown().empty());
        lines = Report();
        EXPECT_FALSE(HasLineStarting(lines, marked));
        EXPECT_EQ(SysFeed(LineStarting(lines, c.label)), c.shown);
        EXPECT_FALSE(HasLineStarting(lines, "Feed water Balanced"))
            << LineStarting(lines, "Feed water Balanced");
        boxes.answer(MsgResult::No); // Save Changes?
        Menu("menuFileNew");
        boxes.clear();
    }
}

// A balancing the engineer made and then discarded (the window closed with its close box, or
// shown again from another window before it was applied) claims nothing: the applied feed is
// the one typed, and the report neither marks sodium nor says the feed was balanced.
TEST_F(FeedClaims, DiscardedBalancingClaimsNothing) {
    struct Case {
        const char* name;
        std::function<void(dlgFeed&)> discard;
    };
    const Case cases[] = {
        {"close box",
         [](dlgFeed& feed) {
             QMdiSubWindow* sub = feed.subWindow();
             ASSERT_NE(sub, nullptr);
             sub->setFocus(Qt::MouseFocusReason);
             sub->close();
         }},
        {"shown again from another window",
         [this](dlgFeed&) {
             Menu("menuSpecifyProject");
             OpenFeed().btnOk->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignEntry d = Brackish();
        d.Ions[IonNa] = "118.7";
        EnterDesign(d);
        std::vector<std::string> lines = Report();
        ASSERT_FALSE(HasLineStarting(lines, "Feed water Balanced"));
        const std::string sodium = LineStarting(lines, "Sodium");

        dlgFeed& feed = OpenFeed();
        feed.btnBalance->click();
        ASSERT_EQ(feed.btnBalance->text(), "Charges are balanced OK!");
        c.discard(feed);
        Flush();
        EXPECT_TRUE(boxes.shown().empty());
        lines = Report();
        EXPECT_FALSE(HasLineStarting(lines, "Feed water Balanced"))
            << LineStarting(lines, "Feed water Balanced");
        EXPECT_FALSE(HasLineStarting(lines, "Sodium **"));
        EXPECT_EQ(LineStarting(lines, "Sodium"), sodium);
        if (State.ProjectDirty) boxes.answer(MsgResult::No); // Save Changes?
        Menu("menuFileNew");
        boxes.clear();
    }
}
