#pragma once
// The whole program as main() puts it together: every window installed, the program's views,
// started through the start window. Tests drive it as the engineer does: menu commands, the
// feed window's grids and boxes, and read what the windows and the report text show.
#include "platform/core/message_service.h"
#include "core/design/recalc.h"
#include "core/design/recovery_search.h"
#include "core/water/units.h"
#include "dialogs/feed_window.h"
#include "dialogs/install_dialogs.h"
#include "platform/qt/grid.h"
#include "reports/install_reports.h"
#include "reports/report_context.h"
#include "reports/results_window.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "tests/shell/shell_fixture.h"
#include "tools/install_tools.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

class WholeProgram : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        savedUnits_ = {PressureUnit, TemperatureUnit, FlowUnit,    FluxUnit,
                       VolumeUnit,   MassUnit,        LastFlowUnit};
        previousViews_ = SetDesignViews(&views_);
        ReportSourceHooks() = ReportSources{};
        RecoverySearchHooks() = RecoverySearchWindows{};
        InstallProjectCommands();
        InstallDialogs();
        InstallReports();
        InstallTools();
        ReportSourceHooks().Today = [] { return QDate(2026, 12, 14); };
        main = &StartProgram();
        Flush();
    }
    void TearDown() override {
        ShellTest::TearDown();
        ReportSourceHooks() = ReportSources{};
        RecoverySearchHooks() = RecoverySearchWindows{};
        FlowsViews() = FlowsWindowViews{}; // else a later test's recalculation loads the window
        SetDesignViews(previousViews_);
        // The settings file chose the units: the tests after this one expect their own.
        std::tie(PressureUnit, TemperatureUnit, FlowUnit, FluxUnit, VolumeUnit, MassUnit,
                 LastFlowUnit) = savedUnits_;
    }

    // A menu command: a new user action, as the click on the menu is.
    void Menu(const char* name) {
        NewUserAction();
        main->menuItem(name)->trigger();
        Flush();
    }
    dlgFeed& Feed() { return forms::Get<dlgFeed>(); }

    // Types text into a feed grid cell (ion 0..8 cations, 9..15 anions) without ending the edit.
    void TypeInto(int ion, int col, const QString& text) {
        const int g = ion < 9 ? 0 : 1;
        Grid* grid = Feed().gridIons[g];
        grid->setCurrentCell(ion < 9 ? ion : ion - 9, col);
        for (QChar ch : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(grid, &key);
        }
    }
    void GridKey(int ion, int key, const QString& text = QString()) {
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(Feed().gridIons[ion < 9 ? 0 : 1], &ev);
    }
    // Types into a cell and ends the edit with Enter.
    void TypeIon(int ion, int col, const QString& text) {
        TypeInto(ion, col, text);
        GridKey(ion, Qt::Key_Return, "\r");
    }
    std::string Cell(int ion, int col) {
        return Feed().GetCellText(ion < 9 ? 0 : 1, col, ion < 9 ? ion : ion - 9);
    }
    void SetFeedPH(const char* pH) {
        Feed().editText[0]->setText(pH);
        Leave(Feed().editText[0]);
    }
    // The analysis entered from the feed window and applied with its OK.
    void EnterFeed(const std::vector<std::pair<int, const char*>>& mgPerL, const char* pH) {
        for (const auto& [ion, mg] : mgPerL)
            TypeIon(ion, 0, mg);
        SetFeedPH(pH);
        Feed().btnOk->click();
        Flush();
    }

    // The report as the results window shows it, line by line.
    std::vector<std::string> ReportLines() {
        Menu("menuView");
        wndResults* w = forms::Find<wndResults>();
        EXPECT_NE(w, nullptr);
        std::vector<std::string> lines;
        if (!w) return lines;
        std::istringstream in(w->resultsText());
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
    static std::string LineStarting(const std::vector<std::string>& lines,
                                    const std::string& start) {
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) return l;
        return {};
    }

    wndMain* main = nullptr;

  private:
    ProgramViews views_;
    DesignViews* previousViews_ = nullptr;
    std::tuple<int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t> savedUnits_;
};
