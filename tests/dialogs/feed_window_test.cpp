#include "dialogs/feed_window.h"

#include "core/common/app_paths.h"
#include "core/common/utilities.h"
#include "core/design/conc_results.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/feed_analysis.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/files/water_file.h"
#include "core/water/saturation.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "dialogs/chemicals_window.h"
#include "platform/core/fixed_text.h"
#include "platform/qt/grid.h"
#include "reports/conc_window.h"
#include "reports/results_window.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "tests/core/design/recording_views.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/locale_guard.h"
#include "tests/support/scripted_file_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace {
// The feed window as the program opens it at start-up, temperatures in deg C.
class FeedWindow : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallFeedWindow();
        Hooks().ApplyFlows = [this] { ++flowsApplied; };
        main = &StartProgram();
        feed = forms::Find<dlgFeed>();
        ASSERT_NE(feed, nullptr);
        savedTempUnit_ = TemperatureUnit;
        TemperatureUnit = 1;
        feed->LoadFormData();
    }
    void TearDown() override {
        TemperatureUnit = savedTempUnit_;
        ClearFeedBalance();
        ShellTest::TearDown();
    }

    // Types text into a cell of grid g and ends the edit with Enter, as the engineer does.
    void Type(int g, int row, int col, const QString& text) {
        Grid* grid = feed->gridIons[g];
        grid->setCurrentCell(row, col);
        for (QChar ch : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(grid, &key);
        }
        PressKey(g, Qt::Key_Return, "\r");
    }
    void PressKey(int g, int key, const QString& text = QString()) {
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(feed->gridIons[g], &ev);
    }
    // Types into a cation (ion 0..8) or anion (9..15) row.
    void TypeIon(int ion, int col, const QString& text) {
        Type(ion < 9 ? 0 : 1, ion < 9 ? ion : ion - 9, col, text);
    }
    QString Cell(int ion, int col) {
        const int g = ion < 9 ? 0 : 1;
        return QString::fromStdString(feed->GetCellText(g, col, ion < 9 ? ion : ion - 9));
    }
    QStringList Row(int ion) { return {Cell(ion, 0), Cell(ion, 1), Cell(ion, 2)}; }
    // Writes a box and leaves it, as the Tab key does.
    void Leave(int box, const QString& text) {
        feed->editText[box]->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(feed->editText[box], &out);
    }
    // Clears the start-up analysis (Na 1, Cl 1.54, HCO3 0.01).
    void ClearDefaultWater() {
        for (int ion : {IonNa, IonCl, IonHCO3})
            TypeIon(ion, 0, "0");
    }
    QColor ButtonColour() const { return feed->btnBalance->palette().color(QPalette::Button); }
    bool PrintEnabled() const { return main->menuItem("menuFilePrint")->isEnabled(); }

    wndMain* main = nullptr;
    dlgFeed* feed = nullptr;
    int flowsApplied = 0;

  private:
    int16_t savedTempUnit_ = 0;
};

const QStringList Empty{"", "", ""};
} // namespace

TEST_F(FeedWindow, StartUpShowsASmallBalancedWaterForAnEmptyFeed) {
    EXPECT_TRUE(FeedLoaded);
    EXPECT_TRUE(FeedActive);
    EXPECT_TRUE(feed->isShown());
    EXPECT_EQ(feed->windowTitle(), "Supply/Feed Water");
    EXPECT_EQ(feed->txtIonName[IonCa]->text(), "Calcium");
    EXPECT_EQ(feed->txtIonName[IonCO2]->text(), "CO2");
    EXPECT_EQ(feed->gridIons[0]->ColWidth(2), 1035); // 1030 twips to the nearest pixel
    EXPECT_EQ(feed->gridIons[1]->ColAlignment(0), 1);
    EXPECT_EQ(Row(IonNa), (QStringList{"1.00", "0.0435", "2.18"}));
    EXPECT_EQ(Row(IonCl), (QStringList{"1.54", "0.0434", "2.17"}));
    EXPECT_EQ(Row(IonHCO3), (QStringList{"0.01", "0.0002", "0.01"}));
    for (int ion : {IonCa, IonMg, IonBa, IonSO4, IonSiO2})
        EXPECT_EQ(Row(ion), Empty) << ion;
    EXPECT_EQ(feed->txtStreamName->text(), "Custom File");
    EXPECT_EQ(feed->editText[0]->text(), "7.00");
    EXPECT_EQ(feed->editText[1]->text(), "25.0");
    EXPECT_EQ(feed->txtTempUnits->text(), "Deg C");
    EXPECT_EQ(feed->btnBalance->text(), "Charges are balanced OK!");
    EXPECT_EQ(ButtonColour(), QColor(128, 255, 128));
    EXPECT_EQ(feed->txtIons[2]->text(), "0.0000"); // CO2 carries no charge
    EXPECT_EQ(feed->txtCACO3[2]->text(), "0.00");
    // The program's views see the window.
    ProgramViews views;
    EXPECT_TRUE(views.IsLoaded(DesignWindow::Feed));
    EXPECT_TRUE(views.IsActive(DesignWindow::Feed));
    EXPECT_EQ(views.FeedTemperatureText(), "25.0");
    EXPECT_EQ(views.FeedTemperatureUnitLabel(), "Deg C");
}

// Hand-worked: Ca 2 meq/l = 40.08 mg/l; Mg 25 ppm as CaCO3 = 0.49955 meq/l = 6.0708 mg/l; SO4
// 120 mg/l = 2.49844 meq/l. Cations 40.08 + 6.0708 + 1 (Na) = 47.1508 mg/l, 2.54305 meq/l,
// 127.267 as CaCO3; anions 120 + 1.54 + 0.01 = 121.55 mg/l, 2.54204 meq/l, 127.217.
TEST_F(FeedWindow, AnalysisEnteredInThreeUnitsWithItsTotals) {
    TypeIon(IonCa, 1, "2");
    TypeIon(IonMg, 2, "25");
    TypeIon(IonSO4, 0, "120");
    EXPECT_EQ(Row(IonCa), (QStringList{"40.08", "2.0000", "100.09"}));
    EXPECT_EQ(Row(IonMg), (QStringList{"6.07", "0.4996", "25.00"}));
    EXPECT_EQ(Row(IonSO4), (QStringList{"120.00", "2.4984", "125.03"}));
    EXPECT_NEAR(feed->IonValues[IonCa], 40.08, 1e-12);
    EXPECT_NEAR(feed->IonValues[IonMg], 25 / 50.045 * 12.1525, 1e-12); // not the rounded text
    EXPECT_EQ(feed->txtTDS[0]->text(), "47.15");
    EXPECT_EQ(feed->txtIons[0]->text(), "2.5430");
    EXPECT_EQ(feed->txtCACO3[0]->text(), "127.27");
    EXPECT_EQ(feed->txtTDS[1]->text(), "121.55");
    EXPECT_EQ(feed->txtIons[1]->text(), "2.5420");
    EXPECT_EQ(feed->txtCACO3[1]->text(), "127.22");
    EXPECT_EQ(feed->editText[2]->text(), "168.70");
    EXPECT_EQ(feed->btnBalance->text(), "Charges are balanced OK!");
    // Typing alone changes nothing but the cell; a key clears the applied mark.
    State.FeedApplied = true;
    feed->gridIons[0]->setCurrentCell(IonCa, 0);
    QKeyEvent five(QEvent::KeyPress, 0, Qt::NoModifier, "5");
    QApplication::sendEvent(feed->gridIons[0], &five);
    EXPECT_TRUE(feed->EditPending);
    EXPECT_EQ(Cell(IonCa, 0), "5");
    EXPECT_EQ(feed->txtTDS[0]->text(), "47.15");
    EXPECT_FALSE(State.FeedApplied);
    PressKey(0, Qt::Key_Backspace);
    QKeyEvent eight(QEvent::KeyPress, 0, Qt::NoModifier, "8");
    QApplication::sendEvent(feed->gridIons[0], &eight);
    // Moving to another cell ends the edit and takes the value.
    feed->gridIons[0]->setCurrentCell(IonMg, 1);
    EXPECT_FALSE(feed->EditPending);
    EXPECT_EQ(Row(IonCa), (QStringList{"8.00", "0.3992", "19.98"}));
    EXPECT_EQ(feed->txtTDS[0]->text(), "15.07");
}

TEST_F(FeedWindow, ZeroOrEmptyCellEmptiesTheRow) {
    TypeIon(IonCa, 0, "40");
    ASSERT_EQ(Cell(IonCa, 0), "40.00");
    TypeIon(IonCa, 1, "0");
    EXPECT_EQ(Row(IonCa), Empty);
    EXPECT_EQ(feed->IonValues[IonCa], 0.0);
    // A first Backspace starts an empty edit, which commits as 0.
    TypeIon(IonCa, 0, "40");
    feed->gridIons[0]->setCurrentCell(IonCa, 0);
    PressKey(0, Qt::Key_Backspace);
    PressKey(0, Qt::Key_Return, "\r");
    EXPECT_EQ(Row(IonCa), Empty);
    EXPECT_TRUE(boxes.shown().empty());
}

// A typo over a value is refused in one box that says the value stays, and it stays.
TEST_F(FeedWindow, NonNumericCellIsRefusedAndKeepsItsValue) {
    TypeIon(IonMg, 0, "35");
    const QStringList before = Row(IonMg);
    const double mg = feed->IonValues[IonMg];
    const QString totals = feed->txtTDS[0]->text();
    for (const char* typo : {"abc", "3S", "1.2.3"}) {
        for (int col : {0, 1}) {
            SCOPED_TRACE(testing::Message() << typo << " in column " << col);
            boxes.clear();
            boxes.answer(MsgResult::OK);
            TypeIon(IonMg, col, typo);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].title, "HYX Dose System Information");
            EXPECT_EQ(boxes.shown()[0].text, "You have entered a non-numeric character in a "
                                             "numeric input field.  The cell keeps its previous "
                                             "value.");
            EXPECT_FALSE(feed->EditPending);
            EXPECT_EQ(Row(IonMg), before);
            EXPECT_EQ(feed->IonValues[IonMg], mg);
            EXPECT_EQ(feed->txtTDS[0]->text(), totals);
        }
    }
    // Moving to another cell ends the edit the same way.
    boxes.clear();
    boxes.answer(MsgResult::OK);
    feed->gridIons[0]->setCurrentCell(IonMg, 2);
    QKeyEvent x(QEvent::KeyPress, 0, Qt::NoModifier, "x");
    QApplication::sendEvent(feed->gridIons[0], &x);
    feed->gridIons[0]->setCurrentCell(IonK, 0);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(Row(IonMg), before);
    EXPECT_EQ(feed->gridIons[0]->Row(), IonK); // the engineer's move stands
}

// A negative amount (the grid takes the minus key) is no water: in every column, however the
// edit ends, it is refused in one box that says the cell keeps its value, the row keeps it, and
// nothing is applied; the grid takes no paste past this. The applied feed never holds it.
TEST_F(FeedWindow, NegativeAmountIsRefusedAndTheCellKeepsItsValue) {
    TypeIon(IonMg, 0, "35");
    TypeIon(IonAl, 0, "2");
    TypeIon(IonCl, 0, "111.5"); // in balance: OK balances nothing
    feed->btnOk->click();
    ASSERT_TRUE(boxes.shown().empty());
    ASSERT_TRUE(State.FeedApplied);
    const IonArray applied = Streams[AppliedFeedStream].IonConc;
    const struct {
        const char* way;
        int ion; // the Down arrow leaves the last cation row only
        std::function<void()> end;
        bool applies; // the way would apply the analysis it took
    } ways[] = {
        {"Enter", IonMg, [this] { PressKey(0, Qt::Key_Return, "\r"); }, false},
        {"Tab out of the grid", IonMg,
         [this] {
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(feed->gridIons[0], &out);
         },
         false},
        {"click on another cell", IonMg, [this] { feed->gridIons[0]->setCurrentCell(IonK, 0); },
         false},
        {"Down arrow into the anions", IonAl, [this] { PressKey(0, Qt::Key_Down); }, false},
        {"Balance", IonMg, [this] { feed->btnBalance->click(); }, false},
        {"OK", IonMg, [this] { feed->btnOk->click(); }, true},
        {"another window needs the feed", IonMg, [] { Hooks().ApplyFeed(); }, true},
    };
    const struct {
        int column;
        const char* typed;
    } entries[] = {{0, "-35"}, {1, "-2.5"}, {2, "-1e-3"}};
    for (const auto& w : ways) {
        for (const auto& e : entries) {
            SCOPED_TRACE(testing::Message()
                         << e.typed << " in column " << e.column << ", " << w.way);
            Hooks().ShowFeed();
            Flush();
            const QStringList row = Row(w.ion);
            const double mg = feed->IonValues[w.ion];
            const int flows = flowsApplied;
            boxes.clear();
            boxes.answer(MsgResult::OK);
            feed->gridIons[0]->setCurrentCell(w.ion, e.column);
            for (QChar ch : QString(e.typed)) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(feed->gridIons[0], &key);
            }
            w.end();
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].title, "HYX Dose System Information");
            EXPECT_EQ(boxes.shown()[0].text, std::string("The number ") + e.typed +
                                                 " is below zero, which this input cannot be.  "
                                                 "The cell keeps its previous value.");
            EXPECT_FALSE(feed->EditPending);
            EXPECT_EQ(Row(w.ion), row);
            EXPECT_EQ(feed->IonValues[w.ion], mg);
            if (w.applies) {
                EXPECT_TRUE(feed->isShown());
                EXPECT_FALSE(State.FeedApplied); // the key cleared it
                EXPECT_EQ(flowsApplied, flows);
            }
            EXPECT_EQ(Streams[AppliedFeedStream].IonConc[w.ion], applied[w.ion]);
        }
    }
    // A paste reaches no cell: the grid takes characters one key at a time.
    QApplication::clipboard()->setText("-35");
    feed->gridIons[0]->setCurrentCell(IonMg, 0);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
    QApplication::sendEvent(feed->gridIons[0], &paste);
    EXPECT_FALSE(feed->EditPending);
    EXPECT_EQ(Cell(IonMg, 0), "35.00");
    // Nor does a negative TDS pasted past the box's key filter rescale the analysis: it is
    // refused in one box, left or taken by OK, and the box shows the analysis's TDS again.
    const IonArray analysis = feed->IonValues;
    const std::string tds = feed->editText[2]->text().toStdString();
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "TDS by OK" : "TDS left");
        boxes.clear();
        boxes.answer(MsgResult::OK);
        QApplication::clipboard()->setText("-1000");
        feed->editText[2]->selectAll();
        feed->editText[2]->paste();
        if (ok) {
            feed->btnOk->click();
            Hooks().ShowFeed();
            Flush();
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(feed->editText[2], &out);
        }
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "The number -1000 is below zero, which this input cannot "
                                         "be.  The box keeps its value of " +
                                             tds + ".");
        EXPECT_EQ(feed->editText[2]->text().toStdString(), tds);
        EXPECT_EQ(feed->IonValues, analysis);
    }
    // What OK applies in the end holds no negative amount.
    boxes.clear();
    feed->btnOk->click();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(State.FeedApplied);
    for (int i = 0; i < IonCount; ++i)
        EXPECT_GE(Streams[AppliedFeedStream].IonConc[i], 0.0) << i;
    EXPECT_EQ(Streams[AppliedFeedStream].IonConc[IonMg], 35.0);
}

TEST_F(FeedWindow, EscapeCancelsTheCellEdit) {
    TypeIon(IonMg, 0, "35");
    const QStringList before = Row(IonMg);
    feed->gridIons[0]->setCurrentCell(IonMg, 1);
    for (const char* key : {"9", "9"}) {
        QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(feed->gridIons[0], &ev);
    }
    ASSERT_EQ(Cell(IonMg, 1), "99");
    PressKey(0, Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(feed->EditPending);
    EXPECT_EQ(Row(IonMg), before);
    EXPECT_EQ(feed->IonValues[IonMg], 35.0);
    // Enter afterwards takes nothing.
    PressKey(0, Qt::Key_Return, "\r");
    EXPECT_EQ(Row(IonMg), before);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(FeedWindow, CancelPutsTheCellsPreviousTextBack) {
    TypeIon(IonK, 0, "12");
    feed->gridIons[0]->setCurrentCell(IonK, 0);
    QKeyEvent nine(QEvent::KeyPress, 0, Qt::NoModifier, "9");
    QApplication::sendEvent(feed->gridIons[0], &nine);
    feed->btnCancel_Click();
    EXPECT_FALSE(feed->EditPending);
    EXPECT_EQ(Cell(IonK, 0), "12.00");
    EXPECT_EQ(feed->IonValues[IonK], 12.0);
}

TEST_F(FeedWindow, ArrowKeysCrossBetweenTheGridsInTheSameColumn) {
    feed->gridIons[0]->setCurrentCell(8, 2);
    PressKey(0, Qt::Key_Down);
    EXPECT_EQ(feed->gridIons[1]->Row(), 0);
    EXPECT_EQ(feed->gridIons[1]->Col(), 2);
    EXPECT_EQ(feed->EditGrid, 1);
    feed->gridIons[1]->setCurrentCell(0, 1);
    PressKey(1, Qt::Key_Up);
    EXPECT_EQ(feed->gridIons[0]->Row(), 8);
    EXPECT_EQ(feed->gridIons[0]->Col(), 1);
    EXPECT_EQ(feed->EditGrid, 0);
    // A pending edit is taken on the way.
    feed->gridIons[0]->setCurrentCell(8, 0);
    QKeyEvent three(QEvent::KeyPress, 0, Qt::NoModifier, "3");
    QApplication::sendEvent(feed->gridIons[0], &three);
    PressKey(0, Qt::Key_Down);
    EXPECT_FALSE(feed->EditPending);
    EXPECT_EQ(Cell(IonAl, 0), "3.00");
}

struct IndicatorCase {
    int ion;
    const char* meq;
    const char* caption;
    QColor colour;
};

TEST_F(FeedWindow, BalanceIndicatorShowsWhichSideToAddTo) {
    ClearDefaultWater();
    EXPECT_EQ(feed->btnBalance->text(), "Charges are balanced OK!");
    const IndicatorCase cases[] = {
        {IonCa, "1", "Cations>Anions - Click to Balance", QColor(192, 255, 255)},
        {IonCl, "0.95", "Cations>Anions - Click to Balance", QColor(192, 255, 255)}, // 0.0256
        {IonCl, "0.96", "Charges are balanced OK!", QColor(128, 255, 128)},          // 0.0204
        {IonCl, "1.06", "Anions>Cations - Click to Balance", QColor(224, 224, 224)}, // 0.0291
        {IonCa, "0", "Anions>Cations - Click to Balance", QColor(224, 224, 224)},    // anions only
    };
    for (const IndicatorCase& c : cases) {
        TypeIon(c.ion, 1, c.meq);
        EXPECT_EQ(feed->btnBalance->text(), c.caption) << c.meq;
        EXPECT_EQ(ButtonColour(), c.colour) << c.meq;
    }
}

// Anions 1.0002 meq/l (Cl 1 + HCO3 0.0002) against Na 0.0435: the Na meq/l cell becomes 1.0002,
// NaAdded (1.0002 - 0.0435) x 22.99 = 21.994533 mg/l.
TEST_F(FeedWindow, BalancingAddsSodiumWhenAnionsExceed) {
    TypeIon(IonCl, 0, "35.45");
    EXPECT_EQ(feed->btnBalance->text(), "Anions>Cations - Click to Balance");
    State.FeedApplied = true;
    feed->btnBalance->click();
    EXPECT_EQ(Row(IonNa), (QStringList{"22.99", "1.0002", "50.06"}));
    EXPECT_NEAR(feed->IonValues[IonNa], 1.0002 * 22.99, 1e-9);
    EXPECT_NEAR(NaAdded, 21.994533, 1e-6);
    EXPECT_EQ(ClAdded, -1.0);
    EXPECT_TRUE(FeedBalanced);
    EXPECT_EQ(feed->btnBalance->text(), "Charges are balanced OK!");
    // Balance stores nothing, and leaves the balanced water to be applied.
    EXPECT_FALSE(State.FeedApplied);
    EXPECT_TRUE(feed->analysisEdited());
    EXPECT_EQ(Streams[AppliedFeedStream].IonConc[IonNa], 0.0);
    EXPECT_EQ(feed->EditColumn, 1);
}

// Cations 2.0435 (Ca 2 + Na 0.0435) against anions 0.0436 (Cl 0.0434 + HCO3 0.0002): the Cl
// meq/l cell becomes 2.0435 - 0.0436 + 0.0434 = 2.0433, ClAdded 2.0 x 35.45 = 70.896455 mg/l.
TEST_F(FeedWindow, BalancingAddsChlorideWhenCationsExceedAndTakesAPendingEditFirst) {
    feed->gridIons[0]->setCurrentCell(IonCa, 1);
    QKeyEvent two(QEvent::KeyPress, 0, Qt::NoModifier, "2");
    QApplication::sendEvent(feed->gridIons[0], &two);
    ASSERT_TRUE(feed->EditPending);
    feed->btnBalance_Click();
    EXPECT_FALSE(feed->EditPending);
    EXPECT_EQ(Row(IonCl), (QStringList{"72.43", "2.0433", "102.26"}));
    EXPECT_NEAR(ClAdded, 70.896455, 1e-6);
    EXPECT_EQ(NaAdded, -1.0);
    EXPECT_EQ(feed->btnBalance->text(), "Charges are balanced OK!");
    // An analysis already balanced: nothing changes, chloride recorded as 0.
    feed->BalanceCharges();
    EXPECT_EQ(Cell(IonCl, 1), "2.0433");
    EXPECT_EQ(ClAdded, 0.0);
    EXPECT_EQ(NaAdded, -1.0);
}

// A carbonate-rich water: Ca 2 meq/l, HCO3 4 meq/l at pH 9.8, whose CO3 (93.50 mg/l after the two
// refreshes of typing and leaving the pH box, each with the ionic strength of the one before)
// grows as the added sodium raises the ionic strength. Worked pass by pass from the displayed
// totals: anions exceed by 5.1162, 0.1784 and 0.0158 meq/l; the Na meq/l cell ends at 5.310400,
// CO3 at 99.37 mg/l, and the totals at 7.3104 cations against 7.3118 anions.
TEST_F(FeedWindow, BalancingACarbonateRichWaterTakesUpTheGrowingCarbonate) {
    ClearDefaultWater();
    TypeIon(IonCa, 0, "40.08");
    TypeIon(IonHCO3, 0, "244.04");
    Leave(0, "9.8");
    EXPECT_EQ(feed->txtTDS[3]->text(), "93.50");
    feed->btnBalance->click();
    EXPECT_EQ(Row(IonNa), (QStringList{"122.09", "5.3104", "265.76"}));
    EXPECT_NEAR(NaAdded, 5.3104 * 22.99, 1e-9);
    EXPECT_EQ(ClAdded, -1.0);
    EXPECT_EQ(feed->txtTDS[3]->text(), "99.37");
    EXPECT_EQ(feed->txtIons[0]->text(), "7.3104");
    EXPECT_EQ(feed->txtIons[1]->text(), "7.3118");
    EXPECT_EQ(feed->btnBalance->text(), "Charges are balanced OK!");
}

struct BalanceCase {
    int ion;
    const char* meq;   // the only ion entered, in meq/l
    int addedIon;      // the ion the balancing adds
    const char* added; // its meq/l cell afterwards
    double naAdded;
    double clAdded;
};

// One side only: the other side's ion takes the whole difference in the first pass.
TEST_F(FeedWindow, BalancingOneSidedAnalysisAddsTheWholeDifference) {
    const BalanceCase cases[] = {
        // Anions 0.5 meq/l, no sodium: 0.5 x 22.99 mg/l of Na.
        {IonCl, "0.5", IonNa, "0.5000", 0.5 * 22.99, -1.0},
        // Cations only (Ca 2 meq/l): 2 x 35.45 mg/l of Cl.
        {IonCa, "2", IonCl, "2.0000", -1.0, 2 * 35.45},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.meq);
        for (int ion : {IonCa, IonNa, IonCl, IonHCO3})
            TypeIon(ion, 0, "0");
        TypeIon(c.ion, 1, c.meq);
        feed->btnBalance->click();
        EXPECT_EQ(Cell(c.addedIon, 1), c.added);
        EXPECT_NEAR(feed->IonValues[c.addedIon], std::max(c.naAdded, c.clAdded), 1e-9);
        EXPECT_NEAR(NaAdded, c.naAdded, 1e-9);
        EXPECT_NEAR(ClAdded, c.clAdded, 1e-9);
        EXPECT_EQ(feed->btnBalance->text(), "Charges are balanced OK!");
    }
}

struct CarbonateCase {
    const char* hco3;
    const char* pH;
    bool warns;
};

TEST_F(FeedWindow, BicarbonateAgainstPHWarnsAndApplyGoesOn) {
    // Na 23 (1.0004 meq/l) and Cl 35.45 (1 meq/l): no balancing gets in the way.
    TypeIon(IonNa, 0, "23");
    TypeIon(IonCl, 0, "35.45");
    const CarbonateCase cases[] = {
        {"1", "4.0", false},     {"1.01", "4.5", false},  {"1.01", "4.49", true},
        {"1.01", "10.3", false}, {"1.01", "10.31", true}, {"1.01", "7.0", false},
    };
    for (const CarbonateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hco3 << " at pH " << c.pH);
        TypeIon(IonHCO3, 0, c.hco3);
        feed->editText[0]->setText(c.pH);
        boxes.clear();
        if (c.warns) boxes.answer(MsgResult::OK);
        Hooks().ApplyFeed();
        ASSERT_EQ(boxes.shown().size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(boxes.shown()[0].title, "Carbonate equilibrium information");
        }
        EXPECT_TRUE(State.FeedApplied);
        EXPECT_DOUBLE_EQ(Streams[AppliedFeedStream].pH, std::stod(c.pH));
    }
}

// HCO3 300 mg/l at pH 4.2: message 5 comes once whenever the feed is applied, by the engineer
// or by the command that needs it, and never when a window only shows the design: a window
// that applied the feed again on being shown would warn again.
TEST_F(FeedWindow, CarbonateMessageOnlyWhenTheFeedIsApplied) {
    ProgramViews views;
    DesignViews* previous = SetDesignViews(&views);
    InstallChemicalsWindow();
    InstallConcWindow();
    InstallResultsWindow();
    ClearDefaultWater();
    TypeIon(IonNa, 1, "4.9164"); // balances the bicarbonate
    TypeIon(IonHCO3, 0, "300");
    feed->editText[0]->setText("4.2");
    struct Action {
        const char* name;
        std::function<void()> act;
        long warnings;
    };
    const Action actions[] = {
        {"Product Selection", [this] { main->menuItem("menuAnalyticalChemical")->trigger(); }, 1},
        {"Concentrate", [this] { main->menuItem("menuResultsConc")->trigger(); }, 0},
        {"feed pH 4.3, Apply",
         [this] {
             Leave(0, "4.3");
             feed->btnApply->click();
         },
         1},
        {"View and Print", [this] { main->menuItem("menuView")->trigger(); }, 0},
        {"Product Selection again", [this] { main->menuItem("menuAnalyticalChemical")->trigger(); },
         0},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        boxes.clear();
        // The engineer's click, then the command it chooses.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main, &press);
        for (long i = 0; i < a.warnings; ++i)
            boxes.answer(MsgResult::OK);
        a.act();
        Flush();
        const auto shown =
            std::count_if(boxes.shown().begin(), boxes.shown().end(), [](const auto& b) {
                return b.title == "Carbonate equilibrium information";
            });
        EXPECT_EQ(shown, static_cast<long>(boxes.shown().size())); // nothing else was said
        EXPECT_EQ(shown, a.warnings);
    }
    boxes.clear();
    forms::DestroyAll();
    Flush();
    SetDesignViews(previous);
}

TEST_F(FeedWindow, ChargeErrorAboveFivePercentIsBalancedWithMessage11) {
    ClearDefaultWater();
    TypeIon(IonNa, 1, "1.05");
    TypeIon(IonCl, 1, "0.95");
    Hooks().ApplyFeed(); // exactly 5 %: stored as typed
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_NEAR(Streams[AppliedFeedStream].IonConc[IonCl], 0.95 * 35.45, 1e-9);
    EXPECT_FALSE(FeedBalanced);

    TypeIon(IonNa, 1, "1.0501");
    boxes.answer(MsgResult::OK);
    Hooks().ApplyFeed();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The charge balance error exceeds 5%.  Na+ or Cl- has been "
                                     "added to correct the charge balance.");
    // Chloride up by 0.1001 meq/l, and the balanced analysis is what was stored.
    EXPECT_EQ(Cell(IonCl, 1), "1.0501");
    EXPECT_NEAR(ClAdded, 0.1001 * 35.45, 1e-9);
    EXPECT_NEAR(Streams[AppliedFeedStream].IonConc[IonCl], 1.0501 * 35.45, 1e-9);
    EXPECT_TRUE(State.FeedApplied);
}

// Chloride typed over a balancing that added it ends the balancing's claim once applied, in any
// column; typed too low, the Apply that balances it again makes a claim of its own.
TEST_F(FeedWindow, TypingTheBalancedIonEndsTheClaimAndRebalancingMakesItsOwn) {
    ClearDefaultWater();
    TypeIon(IonCa, 1, "2");
    feed->btnBalance->click(); // chloride 2 meq/l added
    Hooks().ApplyFeed();
    ASSERT_TRUE(FeedBalanced);
    ASSERT_NEAR(ClAdded, 2 * 35.45, 1e-9);

    TypeIon(IonCl, 1, "1");
    boxes.answer(MsgResult::OK); // message 11: chloride 1 meq/l added again
    Hooks().ApplyFeed();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(FeedBalanced);
    EXPECT_NEAR(ClAdded, 1 * 35.45, 1e-9);
    EXPECT_EQ(NaAdded, -1.0);

    // Sodium was not added: typed, it leaves the claim.
    TypeIon(IonNa, 2, "0");
    Hooks().ApplyFeed();
    EXPECT_TRUE(FeedBalanced);
    TypeIon(IonCl, 2, "100.09");
    EXPECT_TRUE(FeedBalanced); // only storing the analysis ends it
    Hooks().ApplyFeed();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(FeedBalanced);
    EXPECT_EQ(ClAdded, 0.0);
}

TEST_F(FeedWindow, ApplyStoresTheAnalysisAndRecalculates) {
    RecordingViews views;
    TemperatureUnit = 0; // deg F in the box
    feed->LoadFormData();
    TypeIon(IonCa, 0, "80.16"); // 4 meq/l
    TypeIon(IonCl, 1, "4");
    TypeIon(IonNa, 0, "0");
    TypeIon(IonHCO3, 0, "0");
    feed->editText[0]->setText("7.8");
    feed->editText[1]->setText("95.0"); // 35 deg C
    feed->txtStreamName->setText("Well 3");
    State.ProjectDirty = false;
    Hooks().ApplyFeed();

    const StreamInfo& applied = Streams[AppliedFeedStream];
    EXPECT_DOUBLE_EQ(applied.IonConc[IonCa], 80.16);
    EXPECT_DOUBLE_EQ(applied.IonConc[IonCl], 4 * 35.45);
    EXPECT_DOUBLE_EQ(applied.pH, 7.8);
    EXPECT_NEAR(applied.Temperature, 35.0, 1e-12);
    EXPECT_EQ(applied.SS, 0.0);
    EXPECT_EQ(applied.Name, PadFixed("Well 3", 30));
    // Every stream of the plant runs at the feed's temperature, product and recycle too.
    for (int s : {RawFeedStream, NetROFeedStream, SoftenedFeedStream, TreatedFeedStream,
                  RecycleStream, ProductStream, ConcentrateStream})
        EXPECT_NEAR(Streams[s].Temperature, 35.0, 1e-12) << s;
    EXPECT_NEAR(FeedTemperature, 35.0, 1e-12);
    EXPECT_EQ(Projects[0].StreamCopy[0].Name, applied.Name);
    EXPECT_EQ(Projects[0].StreamCopy[0].IonConc, applied.IonConc);
    EXPECT_EQ(Projects[0].FeedAnalysisName, PadFixed("Well 3", 30));
    EXPECT_EQ(Projects[0].StreamCopy[0].pH, 7.8);
    EXPECT_EQ(Streams[RawFeedStream].IonConc[IonCa], 80.16);
    EXPECT_EQ(Streams[RawFeedStream].pH, 7.8);
    EXPECT_TRUE(State.FeedEntered);
    EXPECT_TRUE(State.FeedApplied);
    EXPECT_TRUE(State.ProjectDirty);
    EXPECT_TRUE(PrintEnabled());
    // The whole design was recalculated (the product selection re-applied), then the flows.
    EXPECT_NE(std::find(views.calls.begin(), views.calls.end(), "LoadProductSelection"),
              views.calls.end());
    EXPECT_EQ(flowsApplied, 1);
    EXPECT_FALSE(feed->btnApply->isEnabled());
}

// A calcium bicarbonate water at 10 deg C, worked by hand through the carbonate split at 10 deg C,
// the mass balance at 75 % recovery with the table's rejections, the concentrate's and the
// permeate's pH from their carbonate at 10 deg C and the concentrate's LSI at 10 deg C. At 25 deg C
// the concentrate's LSI would be 2.30; with the carbonate split at 10 but the pH worked at 25,
// the concentrate's pH would be 8.262.
TEST_F(FeedWindow, TenDegreeFeedIsWorkedAtTenDegrees) {
    ClearDefaultWater();
    TypeIon(IonCa, 0, "80.16");
    TypeIon(IonHCO3, 0, "244.04");
    Leave(0, "7.8");
    Leave(1, "10.0");
    Hooks().ApplyFeed();
    for (int s :
         {AppliedFeedStream, RawFeedStream, NetROFeedStream, SoftenedFeedStream, ConcentrateStream})
        EXPECT_EQ(Streams[s].Temperature, 10.0) << s;
    EXPECT_EQ(FeedTemperature, 10.0);
    EXPECT_NEAR(Streams[RawFeedStream].IonConc[IonCO2], 7.504297, 1e-5);
    EXPECT_NEAR(Streams[RawFeedStream].IonConc[IonCO3], 0.646506, 1e-5);
    EXPECT_NEAR(Streams[ConcentrateStream].pH, 8.366961, 1e-5);
    EXPECT_NEAR(Streams[ProductStream].pH, 6.130899, 1e-5);
    EXPECT_NEAR(Streams[ConcentrateStream].IonConc[IonCa], 320.1131, 1e-3);
    EXPECT_NEAR(Streams[ConcentrateStream].IonConc[IonCO3], 12.07657, 1e-4);
    // The concentrate verdict judges the LSI at 10 deg C.
    EXPECT_NEAR(SatResult[ScaleLSI], 2.070876, 1e-5);
    EXPECT_EQ(LastConcVerdict.Species[ScaleLSI][0].Caption, "2.07");

    // Sulfuric acid chosen by the program against the concentrate LSI of 2.0: one step to pH 7.7
    // does at 10 deg C (LSI 1.9658), with N = 0.04430 mmol/l, 98.06 x N / 2 = 2.1719 mg/l.
    // At 25 deg C it would take three steps to pH 7.5 and 6.53 mg/l.
    Projects[0].AcidChoice = {false, true, false, false, false, false, false};
    Hooks().ApplyFeed();
    EXPECT_NEAR(Projects[0].ChemDose[1], 2.1718513, 1e-4);
    EXPECT_NEAR(Projects[0].TargetFeedPH, 7.7, 1e-9);
    EXPECT_NEAR(GetStreamLSI(ConcentrateStream), 1.9657587, 1e-4);
}

TEST_F(FeedWindow, EmptyAnalysisIsStoredButNotAppliedAndTheEngineerIsSentBack) {
    ProgramViews views;
    DesignViews* previous = SetDesignViews(&views);
    ClearDefaultWater();
    State.FeedApplied = true;
    EnablePrintMenu();
    boxes.answer(MsgResult::OK);
    Hooks().ApplyFeed();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Please enter Feedwater!");
    EXPECT_FALSE(State.FeedEntered);
    EXPECT_FALSE(State.FeedApplied);
    EXPECT_FALSE(PrintEnabled());
    EXPECT_TRUE(feed->isShown()); // hidden for the message, shown again
    EXPECT_EQ(flowsApplied, 1);
    EXPECT_EQ(Streams[AppliedFeedStream].IonConc[IonNa], 0.0);

    // Silica only: no charges, but a TDS, so the feed counts as entered.
    TypeIon(IonSiO2, 0, "20");
    Hooks().ApplyFeed();
    EXPECT_TRUE(State.FeedEntered);
    EXPECT_TRUE(State.FeedApplied);
    SetDesignViews(previous);
}

// OK, and the Apply another window runs, straight after typing (Alt+O, or a click in a window
// that needs the feed, leaves the cell being edited): the cell is taken and the analysis with it
// is applied. A typo pending then is refused: nothing is applied and the window keeps the edit's
// old value.
namespace {
struct PendingEditStore {
    const char* Name;
    std::function<void(dlgFeed&)> Store;
    bool Hides; // the window is hidden once the analysis is applied
};
void PrintTo(const PendingEditStore& store, std::ostream* os) {
    *os << store.Name;
}
class FeedWindowPendingEdit : public FeedWindow,
                              public testing::WithParamInterface<PendingEditStore> {};
} // namespace

TEST_P(FeedWindowPendingEdit, TakesTheCellAndApplies) {
    const PendingEditStore& store = GetParam();
    RecordingViews views;
    TypeIon(IonCl, 0, "35.45");
    feed->gridIons[0]->setCurrentCell(IonNa, 0);
    for (const char* key : {"2", "3"}) {
        QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(feed->gridIons[0], &ev);
    }
    ASSERT_FALSE(State.FeedApplied);
    store.Store(*feed);
    EXPECT_FALSE(feed->EditPending);
    EXPECT_EQ(Cell(IonNa, 0), "23.00");
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(State.FeedApplied);
    EXPECT_DOUBLE_EQ(Streams[AppliedFeedStream].IonConc[IonNa], 23.0);
    EXPECT_DOUBLE_EQ(Streams[AppliedFeedStream].IonConc[IonCl], 35.45);
    EXPECT_EQ(feed->isShown(), !store.Hides);
    EXPECT_NE(std::find(views.calls.begin(), views.calls.end(), "LoadProductSelection"),
              views.calls.end());
    EXPECT_EQ(flowsApplied, 1);

    // A typo pending at the store is refused: nothing applied, the window stays.
    Hooks().ShowFeed();
    Flush();
    feed->gridIons[0]->setCurrentCell(IonNa, 0);
    QKeyEvent s(QEvent::KeyPress, 0, Qt::NoModifier, "s");
    QApplication::sendEvent(feed->gridIons[0], &s);
    boxes.answer(MsgResult::OK);
    store.Store(*feed);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(Cell(IonNa, 0), "23.00");
    EXPECT_TRUE(feed->isShown());
    EXPECT_FALSE(State.FeedApplied); // the key cleared it
    EXPECT_EQ(flowsApplied, 1);
}

INSTANTIATE_TEST_SUITE_P(
    OkAndApply, FeedWindowPendingEdit,
    testing::Values(PendingEditStore{"Ok", [](dlgFeed& f) { f.btnOk->click(); }, true},
                    PendingEditStore{"ApplyFromAnotherWindow",
                                     [](dlgFeed&) { Hooks().ApplyFeed(); }, false}),
    [](const testing::TestParamInfo<PendingEditStore>& info) { return info.param.Name; });

// OK takes the box as Apply does: the box never shows a flag the design does not have.
TEST_F(FeedWindow, SeawaterBoxIsTakenByApplyAndOk) {
    EXPECT_FALSE(State.SeawaterFlag);
    State.FeedApplied = true;
    feed->btnApply->setEnabled(false);
    feed->chkSeawater->click();
    EXPECT_FALSE(State.FeedApplied);
    EXPECT_TRUE(feed->btnApply->isEnabled());
    EXPECT_FALSE(State.SeawaterFlag);

    feed->btnOk->click();
    EXPECT_FALSE(feed->isShown());
    EXPECT_FALSE(FeedActive);
    EXPECT_TRUE(State.SeawaterFlag);
    EXPECT_TRUE(State.FeedApplied);
    EXPECT_EQ(flowsApplied, 1);

    feed->chkSeawater->click();
    Hooks().ApplyFeed();
    EXPECT_FALSE(State.SeawaterFlag);
    EXPECT_EQ(flowsApplied, 2);
}

TEST_F(FeedWindow, ActivationShowsTheAppliedAnalysisAgain) {
    TypeIon(IonCa, 0, "40.08"); // 2 meq/l against 2 meq/l of chloride
    TypeIon(IonCl, 0, "70.9");
    Hooks().ApplyFeed();
    TypeIon(IonMg, 0, "0.3"); // not applied
    feed->btnOk->click();     // OK applies it...
    Flush();
    TypeIon(IonK, 0, "7"); // ...this one is not
    Hooks().ShowFeed();
    Flush();
    // The window was hidden; showing it again activates it from the applied feed.
    EXPECT_EQ(Cell(IonMg, 0), "0.30");
    EXPECT_EQ(Cell(IonCa, 0), "40.08");
    EXPECT_EQ(Row(IonK), Empty);
    EXPECT_TRUE(FeedActive);
}

TEST_F(FeedWindow, ApplyFromAnotherWindowBeforeTheFeedWindowIsOpenKeepsTheAppliedFeed) {
    TypeIon(IonCa, 0, "40.08");
    TypeIon(IonCl, 0, "70.9");
    Hooks().ApplyFeed();
    const IonArray applied = Streams[AppliedFeedStream].IonConc;
    UnloadDataForms();
    EXPECT_FALSE(FeedLoaded);
    Hooks().ApplyFeed();
    ASSERT_TRUE(FeedLoaded);
    EXPECT_FALSE(forms::Find<dlgFeed>()->isShown());
    for (int i = 0; i < IonCount; ++i) // CO3 and CO2 recomputed: equal to rounding
        EXPECT_NEAR(Streams[AppliedFeedStream].IonConc[i], applied[i], 1e-12) << i;
    EXPECT_TRUE(State.FeedApplied);
}

TEST_F(FeedWindow, PHBoxOutsideTwoToThirteenIsReplacedBySeven) {
    for (const char* ok : {"2", "13", "8.2"}) {
        Leave(0, ok);
        EXPECT_EQ(feed->editText[0]->text(), ok);
    }
    EXPECT_TRUE(boxes.shown().empty());
    for (const char* bad : {"1.9", "13.1"}) {
        boxes.clear();
        boxes.answer(MsgResult::OK);
        Leave(0, bad);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  "The Feed pH must be between 2 and 13\r\n\r\npH 7.0 will be assumed!");
        EXPECT_EQ(boxes.shown()[0].title, "HYX Tarnvel");
        EXPECT_EQ(feed->editText[0]->text(), "7.0");
    }

    // Under a comma locale the assumed pH is written as that locale reads it.
    LocaleGuard comma(',', '.');
    boxes.clear();
    boxes.answer(MsgResult::OK);
    Leave(0, "1,5");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(feed->editText[0]->text(), "7,0");
    EXPECT_EQ(ParseNumber(feed->editText[0]->text().toStdString()), 7);
    EXPECT_EQ(boxes.shown().size(), 1u); // and reads back without a complaint
}

// A temperature no liquid water has is replaced by 25 deg C in the box's unit, with a message
// in the pH box's shape; the bounds themselves are taken.
TEST_F(FeedWindow, TemperatureBoxOutsideLiquidWaterIsReplacedByTwentyFive) {
    const char* const degF = "The Feed temperature must be between 32 and 212 Deg F\r\n\r\n"
                             "77.0 Deg F will be assumed!";
    const char* const degC = "The Feed temperature must be between 0 and 100 Deg C\r\n\r\n"
                             "25.0 Deg C will be assumed!";
    const struct {
        int16_t unit;
        const char* text;
        const char* message; // empty: taken as typed
    } cases[] = {
        {0, "32", ""}, {0, "212", ""}, {0, "5000", degF},  {0, "31.9", degF},
        {1, "0", ""},  {1, "100", ""}, {1, "100.1", degC}, {1, "-5", degC},
    };
    TypeIon(IonHCO3, 0, "100");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.unit == 0 ? " deg F" : " deg C"));
        TemperatureUnit = c.unit;
        feed->LoadFormData();
        boxes.clear();
        const bool refused = *c.message != '\0';
        if (refused) boxes.answer(MsgResult::OK);
        Leave(1, c.text);
        if (!refused) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(feed->editText[1]->text(), c.text);
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_EQ(boxes.shown()[0].title, "HYX Tarnvel");
        EXPECT_EQ(feed->editText[1]->text(), c.unit == 0 ? "77.0" : "25.0");
        // The carbonate rows are those of 25 deg C, and 25 deg C is what the window stores.
        IonArray at25 = feed->IonValues;
        UpdateFeedCarbonate(at25, ParseNumber(feed->editText[0]->text().toStdString()), 25.0);
        EXPECT_EQ(feed->txtTDS[3]->text(),
                  QString::fromStdString(FormatPattern(at25[IonCO3], "0.00")));
        feed->SaveData();
        EXPECT_EQ(GetStreamTemp(AppliedFeedStream), 25.0);
    }
}

// A pH, temperature or TDS that is no number is refused in one box that says the box keeps its
// value, whether the box is left or OK takes it: the box shows the value in force again, and
// neither a pH or temperature of 0 nor the assumed pH 7.0 takes its place.
TEST_F(FeedWindow, EntriesThatAreNoNumberAreRefusedAndKeepTheirValue) {
    ClearDefaultWater();
    TypeIon(IonCa, 0, "40.08");
    TypeIon(IonCl, 0, "70.9");
    Leave(0, "8.2");
    Leave(1, "30");
    const IonArray analysis = feed->IonValues;
    const std::string tds = feed->editText[2]->text().toStdString();
    const struct {
        int box;
        const char* kept;
    } cases[] = {{0, "8.20"}, {1, "30.0"}, {2, tds.c_str()}};
    for (const auto& c : cases) {
        for (bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << "box " << c.box << (ok ? " by OK" : " left"));
            boxes.clear();
            boxes.answer(MsgResult::OK);
            if (ok) {
                feed->editText[c.box]->setText("abc");
                feed->btnOk->click();
            } else {
                Leave(c.box, "abc");
            }
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].title, "HYX Dose System Information");
            EXPECT_EQ(boxes.shown()[0].text,
                      std::string("You have entered a non-numeric character in a numeric input "
                                  "field.  The box keeps its value of ") +
                          c.kept + ".");
            EXPECT_EQ(feed->editText[c.box]->text().toStdString(), c.kept);
            EXPECT_EQ(feed->IonValues, analysis);
            feed->SaveData();
            EXPECT_DOUBLE_EQ(GetStreamPH(AppliedFeedStream), 8.2);
            EXPECT_DOUBLE_EQ(GetStreamTemp(AppliedFeedStream), 30);
        }
    }
}

TEST_F(FeedWindow, EnteredTdsRescalesEveryIonAndLeavingTheBoxUntouchedChangesNothing) {
    TypeIon(IonCa, 0, "10.004");
    TypeIon(IonCl, 0, "10.004");
    TypeIon(IonNa, 0, "0");
    TypeIon(IonHCO3, 0, "0");
    // 10.004 + 10.004 shows 20.01 against the totals' 10.00 + 10.00: leaving the box as the
    // window wrote it keeps the analysis.
    ASSERT_EQ(feed->editText[2]->text(), "20.01");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(feed->editText[2], &out);
    EXPECT_EQ(feed->IonValues[IonCa], 10.004);

    Leave(2, "0"); // nothing happens
    EXPECT_EQ(feed->IonValues[IonCa], 10.004);
    Leave(2, "40"); // twice the shown totals (20.00)
    EXPECT_EQ(Cell(IonCa, 0), "20.01");
    EXPECT_EQ(Cell(IonCl, 0), "20.01");
    // The cells show the scaled water rounded; the analysis keeps it exact.
    EXPECT_NEAR(feed->IonValues[IonCa], 20.008, 1e-12);
    EXPECT_NEAR(Streams[WorkingFeedStream].IonConc[IonCa], 20.008, 1e-12);
}

TEST_F(FeedWindow, EmptyTdsBoxRescalesNothing) {
    TypeIon(IonCa, 0, "10");
    Leave(2, "");
    EXPECT_EQ(feed->IonValues[IonCa], 10.0);
    EXPECT_EQ(Cell(IonCa, 0), "10.00");
    EXPECT_TRUE(boxes.shown().empty());
}

// Loading shows each ion rounded to its load text (two decimals, four for Ba and Sr) and keeps
// the value itself, so that applying the shown analysis again stores the same water.
TEST_F(FeedWindow, LoadingShowsTheStreamsIonsRoundedAndKeepsThem) {
    SetStreamIon(WorkingFeedStream, IonCa, 0.004);
    SetStreamIon(WorkingFeedStream, IonBa, 0.01234);
    SetStreamIon(WorkingFeedStream, IonMg, 12.346);
    SetStreamIon(WorkingFeedStream, IonCl, 35.45);
    feed->LoadFormData();
    EXPECT_EQ(Row(IonCa), Empty);
    EXPECT_EQ(feed->IonValues[IonCa], 0.004);
    EXPECT_EQ(Cell(IonBa, 0), "0.0123");
    EXPECT_DOUBLE_EQ(feed->IonValues[IonBa], 0.01234);
    EXPECT_EQ(Cell(IonMg, 0), "12.35");
    EXPECT_DOUBLE_EQ(feed->IonValues[IonMg], 12.346);
    EXPECT_DOUBLE_EQ(Streams[WorkingFeedStream].IonConc[IonMg], 12.346); // the stream keeps it
}

// An empty name is stored as 30 blanks and loads back as the window's stand-in name.
TEST_F(FeedWindow, EmptyNameIsStoredAsBlanksAndShownAsUserDefined) {
    feed->txtStreamName->setText("");
    feed->SaveData();
    EXPECT_EQ(Streams[AppliedFeedStream].Name, std::string(30, ' '));
    EXPECT_EQ(Projects[0].StreamCopy[0].Name, std::string(30, ' '));
    EXPECT_EQ(Projects[0].FeedAnalysisName, std::string(30, ' '));
    CopyStream(AppliedFeedStream, WorkingFeedStream);
    SetStreamName(WorkingFeedStream, GetStreamName(AppliedFeedStream));
    feed->LoadFormData();
    EXPECT_EQ(feed->txtStreamName->text(), "User Defined Analayis");
}

TEST_F(FeedWindow, NumericBoxesDropKeysThatAreNoNumber) {
    QLineEdit* box = feed->editText[1];
    box->clear();
    for (const char* key : {"2", "a", "-", "5", ".", "5"}) {
        QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(box, &ev);
    }
    EXPECT_EQ(box->text(), "25.5");
}

// The gypsum water of the calculation's tests at pH 7.5 and 25 deg C, membrane rejection 0.9925:
// CaSO4 s = 0.219534 (recovery 0.781753), BaSO4 s = 12.0189, silica 62.5 of 125 mg/l (recovery
// 1 / (2 - 0.0075) = 0.50188), iron 0.025 / 0.1 (3 / (4 - 0.0075) = 0.75141).
TEST_F(FeedWindow, SaturationPanelOfTheWindowsAnalysis) {
    ClearDefaultWater();
    TypeIon(IonCa, 0, "200.4");
    TypeIon(IonSO4, 0, "480.3");
    TypeIon(IonBa, 0, "0.1");
    TypeIon(IonSiO2, 0, "62.5");
    TypeIon(IonFe, 0, "0.025");
    Leave(0, "7.5");
    EXPECT_EQ(feed->txtCaSO4Sat->text(), "22.0%");
    EXPECT_EQ(feed->lblRCaSO4->text(), "78.2%");
    EXPECT_EQ(feed->txtBaSO4Sat->text(), "1,201.9%");
    EXPECT_EQ(feed->lblRBaSO4->text(), "Sat'd");
    EXPECT_EQ(feed->lblRBaSO4->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(feed->txtSiO2Sat->text(), "50.0%");
    EXPECT_EQ(feed->lblRSiO2->text(), "50.2%");
    EXPECT_EQ(feed->txtFeSat->text(), "25.0%");
    EXPECT_EQ(feed->lblRIron->text(), "75.1%");
    EXPECT_EQ(feed->txtCaF2Sat->text(), "0.0%");
    EXPECT_EQ(feed->lblRCaF2->text(), "100%");
    EXPECT_EQ(feed->txtPO4Sat->text(), "0%");
    EXPECT_EQ(feed->txtLSI->text(), "-3.43");
    EXPECT_EQ(feed->txtSDSI->text(), "-7.00");
    EXPECT_EQ(feed->lblIonicStr->text(), QString::fromStdString(FormatNumber(0.02000235154)));
    // Without barium the row is black again with a recovery of 100%.
    TypeIon(IonBa, 0, "0");
    EXPECT_EQ(feed->txtBaSO4Sat->text(), "0.0%");
    EXPECT_EQ(feed->lblRBaSO4->text(), "100%");
    EXPECT_EQ(feed->lblRBaSO4->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // A membrane type outside the table takes R = 0.98: 3 / (4 - 0.02) = 0.75377.
    Projects[0].Membrane.Type = 9;
    feed->RefreshTotals();
    EXPECT_EQ(feed->lblRIron->text(), "75.4%");
    // Iron at 0.1 mg/l is exactly saturated (s = 1.0): saturated text in red, no recovery.
    TypeIon(IonFe, 0, "0.1");
    EXPECT_EQ(feed->txtFeSat->text(), "100.0%");
    EXPECT_EQ(feed->lblRIron->text(), "Sat'd");
    EXPECT_EQ(feed->lblRIron->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(FeedWindow, WaterFileSavedAndLoadedBack) {
    ScriptedFileDialogs dialogs;
    TypeIon(IonCa, 0, "40.08");
    TypeIon(IonSO4, 0, "96.06");
    feed->editText[0]->setText("7.25");
    feed->txtStreamName->setText("Lake intake");
    feed->chkSeawater->setChecked(true);
    const std::string path = dir.file("lake.h2o");
    dialogs.choose(path);
    feed->btnSave->click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Save Water Analysis");
    EXPECT_TRUE(dialogs.asked()[0].overwritePrompt);
    EXPECT_EQ(WaterFile, path);
    ASSERT_TRUE(std::filesystem::exists(path));

    // Change the window and the balance record, then load the file back.
    feed->chkSeawater->setChecked(false);
    TypeIon(IonCa, 0, "1");
    feed->txtStreamName->setText("other");
    NaAdded = 5;
    FeedBalanced = true;
    State.FeedApplied = true;
    const IonArray applied = Streams[AppliedFeedStream].IonConc;
    dialogs.choose(path);
    feed->btnLoad->click();
    EXPECT_EQ(dialogs.asked()[1].title, "Load Water Analysis");
    EXPECT_EQ(Cell(IonCa, 0), "40.08");
    EXPECT_EQ(Cell(IonSO4, 1), "2.0000");
    EXPECT_EQ(feed->editText[0]->text(), "7.25");
    EXPECT_EQ(feed->txtStreamName->text(), "Lake intake");
    EXPECT_TRUE(State.SeawaterFlag);
    EXPECT_TRUE(feed->chkSeawater->isChecked());
    EXPECT_EQ(NaAdded, 0.0);
    EXPECT_FALSE(FeedBalanced);
    EXPECT_TRUE(State.FeedApplied); // shown, not applied
    EXPECT_EQ(Streams[AppliedFeedStream].IonConc, applied);
}

// A file of water type 0 clears the flag and the box with it: the next Apply keeps it clear.
TEST_F(FeedWindow, FreshWaterFileClearsTheFlagAndTheBox) {
    ScriptedFileDialogs dialogs;
    const std::string path = dir.file("fresh.h2o");
    dialogs.choose(path);
    feed->btnSave->click(); // box clear: water type 0
    ASSERT_TRUE(std::filesystem::exists(path));
    feed->chkSeawater->setChecked(true);
    State.SeawaterFlag = true;
    dialogs.choose(path);
    feed->btnLoad->click();
    EXPECT_FALSE(State.SeawaterFlag);
    EXPECT_FALSE(feed->chkSeawater->isChecked());
    Hooks().ApplyFeed();
    EXPECT_FALSE(State.SeawaterFlag);
}

TEST_F(FeedWindow, WaterFileErrorsChangeNothing) {
    ScriptedFileDialogs dialogs;
    TypeIon(IonCa, 0, "40");
    // Cancel: nothing happens; the project keeps its analysis file name.
    WaterFile = "old.h2o";
    dialogs.cancel();
    feed->btnLoad->click();
    EXPECT_EQ(WaterFile, "old.h2o");
    // A file that is not there.
    dialogs.choose(dir.file("missing.h2o"));
    boxes.answer(MsgResult::OK);
    feed->btnLoad->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "ReadStreamFile Error");
    EXPECT_EQ(boxes.shown()[0].title, "HYX Tarnvel");
    EXPECT_EQ(Cell(IonCa, 0), "40.00");
    EXPECT_EQ(WaterFile, "old.h2o");
    // A save into a folder that does not exist.
    dialogs.choose(dir.file("no/such/folder/w.h2o"));
    boxes.answer(MsgResult::OK);
    feed->btnSave->click();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, "WriteStreamFile Error");
    EXPECT_EQ(WaterFile, "old.h2o");
}

// Loads of what is no water file fail with the usual message instead of blocking, reading
// without end or ending the program; saves keep a protected file and follow a link.
TEST_F(FeedWindow, SpecialWaterFilesFailAndProtectedFilesAreKept) {
    ScriptedFileDialogs dialogs;
    TypeIon(IonCa, 0, "40");
    const std::string fifo = dir.file("pipe.h2o");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path :
         {fifo, std::string("/dev/zero"), std::string("/proc/self/mem")}) {
        dialogs.choose(path);
        boxes.answer(MsgResult::OK);
        feed->btnLoad->click();
        ASSERT_FALSE(boxes.shown().empty()) << path;
        EXPECT_EQ(boxes.shown().back().text, "ReadStreamFile Error") << path;
        EXPECT_EQ(Cell(IonCa, 0), "40.00") << path;
    }

    const std::string locked = dir.file("locked.h2o");
    WriteBytes(locked, "[STREAM]\r\nName=Kept\r\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    dialogs.choose(locked);
    boxes.answer(MsgResult::OK);
    feed->btnSave->click();
    EXPECT_EQ(boxes.shown().back().text, "WriteStreamFile Error");
    EXPECT_EQ(ReadBytes(locked), "[STREAM]\r\nName=Kept\r\n");

    const std::string real = dir.file("real.h2o");
    const std::string link = dir.file("link.h2o");
    WriteBytes(real, "[STREAM]\r\nName=Old\r\n");
    std::filesystem::create_symlink(real, link);
    const size_t before = boxes.shown().size();
    dialogs.choose(link);
    feed->btnSave->click();
    EXPECT_EQ(boxes.shown().size(), before);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(ReadBytes(real).find("Calcium=40"), std::string::npos);
}

// An ion beyond what a litre of water can hold, in any column, is refused with a message and
// the row keeps its value: left in, it made results no project file can hold.
TEST_F(FeedWindow, IonsBeyondAnyWaterAreRefused) {
    TypeIon(IonCa, 0, "40");
    const QStringList row = Row(IonCa);
    const struct {
        const char* text;
        int column;
    } cases[] = {{"1e308", 0}, {"1e307", 1}, {"2000000", 0}, {"1e300", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.clear();
        boxes.answer(MsgResult::OK);
        TypeIon(IonCa, c.column, c.text);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.shown()[0].text.find("1,000,000 mg/l"), std::string::npos)
            << boxes.shown()[0].text;
        EXPECT_EQ(Row(IonCa), row);
    }
    // A TDS beyond any water does not scale the analysis.
    boxes.clear();
    boxes.answer(MsgResult::OK);
    Leave(2, "1e300");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(Row(IonCa), row);
}

// A water file holding a value beyond any water is not loaded, with a message that says why; a
// lone CR in its name is cleaned, so the analysis can be saved again.
TEST_F(FeedWindow, WaterFileValuesBeyondAnyWaterAreRefusedAndNamesCleaned) {
    ScriptedFileDialogs dialogs;
    TypeIon(IonCa, 0, "40");
    const std::string bad = dir.file("bad.h2o");
    WriteBytes(bad, "[STREAM]\r\nName=Bad\r\n[IONS]\r\nCalcium=1E+308\r\nSodium=5\r\n");
    dialogs.choose(bad);
    boxes.answer(MsgResult::OK);
    feed->btnLoad->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Calcium"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find(bad), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(Cell(IonCa, 0), "40.00");

    const std::string cr = dir.file("cr.h2o");
    WriteBytes(cr, "[STREAM]\r\nName=Well\r7\r\n[IONS]\r\nCalcium=12\r\n");
    dialogs.choose(cr);
    feed->btnLoad->click();
    EXPECT_EQ(feed->txtStreamName->text(), "Well 7");
    EXPECT_EQ(Cell(IonCa, 0), "12.00");
    dialogs.choose(dir.file("again.h2o"));
    feed->btnSave->click(); // no "WriteStreamFile Error"
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(ReadBytes(dir.file("again.h2o")).find("Name=Well 7\r\n"), std::string::npos);
}

// What the window saves, its Load takes back: an inconsistent HCO3 and pH is kept with the CO2
// worked out from them; a temperature or pH no water has, typed and saved before its box was
// left, is refused naming it and nothing is written.
TEST_F(FeedWindow, WaterFileSavedIsOneItsLoadTakes) {
    ScriptedFileDialogs dialogs;
    const struct {
        const char* name;
        std::function<void()> enter;
        const char* named; // empty: saved and loaded back
    } cases[] = {
        {"HCO3 1000 at pH 3",
         [this] {
             TypeIon(IonHCO3, 0, "1000");
             Leave(0, "3");
         },
         ""},
        {"5000 deg F typed",
         [this] {
             TemperatureUnit = 0;
             feed->LoadFormData();
             feed->editText[1]->setText("5000");
         },
         "5,000.0 Deg F"},
        {"pH 20 typed", [this] { feed->editText[0]->setText("20"); }, "pH of 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        TemperatureUnit = 1;
        ResetStream(WorkingFeedStream);
        feed->LoadFormData();
        c.enter();
        const IonArray shown = feed->IonValues;
        const QString co2Row = feed->txtTDS[2]->text();
        const std::string path = dir.file(std::string(c.name) + ".h2o");
        dialogs.choose(path);
        if (*c.named) boxes.answer(MsgResult::OK);
        feed->btnSave->click();
        if (*c.named) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_NE(boxes.shown()[0].text.find(c.named), std::string::npos)
                << boxes.shown()[0].text;
            EXPECT_NE(boxes.shown()[0].text.find(path), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        TypeIon(IonHCO3, 0, "5");
        dialogs.choose(path);
        feed->btnLoad->click();
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_EQ(feed->IonValues, shown);
        EXPECT_EQ(feed->txtTDS[2]->text(), co2Row);
    }
}

// A file that holds no value of a water analysis (no key of its STREAM and IONS sections) is
// refused naming the file; the analysis on screen stays as it was.
TEST_F(FeedWindow, FileThatIsNoWaterAnalysisIsRefusedAndTheAnalysisKept) {
    ScriptedFileDialogs dialogs;
    TypeIon(IonCa, 0, "40");
    feed->txtStreamName->setText("On screen");
    feed->chkSeawater->setChecked(false);
    State.SeawaterFlag = false;
    WaterFile = "old.h2o";
    const QStringList row = Row(IonCa);
    static const char pdf[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                              "\0\x01\x02stream\nx\x9c\x03\0\nendstream\n%%EOF\n";
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"report.pdf", std::string(pdf, sizeof pdf - 1)},
        {"notes.txt", "Feed water of well 7\r\nCalcium 40 mg/l\r\n"},
        {"empty.h2o", ""},
        {"other.ini", "[MAIN]\r\nState=0\r\n[IONS2]\r\nCalcium=10\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        WriteBytes(path, c.bytes);
        boxes.clear();
        boxes.answer(MsgResult::OK);
        dialogs.choose(path);
        feed->btnLoad->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.shown()[0].text.find(path), std::string::npos) << boxes.shown()[0].text;
        EXPECT_NE(boxes.shown()[0].text.find("no water analysis"), std::string::npos)
            << boxes.shown()[0].text;
        EXPECT_EQ(Row(IonCa), row);
        EXPECT_EQ(feed->txtStreamName->text(), "On screen");
        EXPECT_FALSE(feed->chkSeawater->isChecked());
        EXPECT_FALSE(State.SeawaterFlag);
        EXPECT_EQ(WaterFile, "old.h2o");
    }
}

TEST_F(FeedWindow, NewProjectClearsTheSeawaterBoxAndTheBalanceRecord) {
    feed->chkSeawater->setChecked(true);
    State.SeawaterFlag = true;
    NaAdded = 3;
    ClAdded = -1;
    FeedBalanced = true;
    State.ProjectDirty = false;
    NewProject();
    EXPECT_FALSE(State.SeawaterFlag);
    EXPECT_EQ(NaAdded, 0.0);
    EXPECT_EQ(ClAdded, 0.0);
    EXPECT_FALSE(FeedBalanced);
    // New closes the data windows; the window opened again starts with the box clear.
    Hooks().ShowFeed();
    EXPECT_FALSE(forms::Find<dlgFeed>()->chkSeawater->isChecked());
}

TEST_F(FeedWindow, FeedwaterCommandShowsTheWindowAgainAfterOk) {
    feed->btnOk->click();
    Flush();
    ASSERT_FALSE(feed->isShown());
    main->menuItem("menuSpecifyFeed")->trigger();
    EXPECT_TRUE(feed->isShown());
    EXPECT_TRUE(FeedActive);
    EXPECT_TRUE(feed->btnApply->isEnabled());
}

TEST_F(FeedWindow, ChangeOfUnitsConvertsTheTemperatureBox) {
    ProgramViews views;
    DesignViews* previous = SetDesignViews(&views);
    TypeIon(IonNa, 0, "1.5");
    TypeIon(IonCl, 0, "2.31");
    Hooks().ApplyFeed();
    ASSERT_TRUE(State.FeedApplied);
    ASSERT_EQ(feed->editText[1]->text(), "25.0");
    TemperatureUnit = 0;
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(feed->editText[1]->text(), "77.0");
    EXPECT_EQ(feed->txtTempUnits->text(), "Deg F");
    TemperatureUnit = 1;
    RecalcAll(RecalcCaller::Units);
    EXPECT_EQ(feed->editText[1]->text(), "25.0");
    EXPECT_EQ(feed->txtTempUnits->text(), "Deg C");
    SetDesignViews(previous);
}
