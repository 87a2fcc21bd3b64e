// The report's day-tank page is the project's: worked out from the tank the project stores, its
// design's dose and flow, in the program's units, whatever the dose calculator did in this run
// or for another project. Driven through the whole program as the engineer meets it.
#include "core/design/day_tank.h"
#include "core/design/design_state.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/units.h"
#include "tests/shell/saved_design.h"
#include "tests/support/pdf_text.h"
#include "tools/dose_calc_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {
// A row of the day-tank page: label, value column (58..68) and unit column (68..80).
struct PageRow {
    std::string Value;
    std::string Unit;
};

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

class DayTankPage : public SavedDesign {
  protected:
    // The day-tank page of the report the results window shows: the product line, the title
    // and every row down to the last one of the make-up.
    std::vector<std::string> Page() {
        const std::vector<std::string> lines = ReportLines();
        std::vector<std::string> page;
        bool in = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!in && lines[i].rfind("Day Tank and Dosing Pump Design and Information", 0) == 0) {
                in = true;
                if (i > 0) page.push_back(lines[i - 1]);
            }
            if (!in) continue;
            page.push_back(lines[i]);
            if (lines[i].rfind("Volume Chemical to Fill Day Tank:", 0) == 0) break;
        }
        EXPECT_FALSE(page.empty()) << "no day-tank page in the report";
        return page;
    }
    // The row that starts with `label`; `nth` counts rows of the same label (the tank volume
    // has two).
    static PageRow Row(const std::vector<std::string>& page, const std::string& label,
                       int nth = 0) {
        for (const std::string& line : page) {
            if (line.rfind(label, 0) != 0 || nth-- > 0) continue;
            const std::string padded = line + std::string(80, ' ');
            return {Trimmed(padded.substr(58, 10)), Trimmed(padded.substr(68, 12))};
        }
        return {"<no row " + label + ">", ""};
    }

    // The dose calculator from its menu command.
    frmDoseCalc& Calculator() {
        Menu("menuAnalyticalDose");
        return forms::Get<frmDoseCalc>();
    }
    // A day tank set in the calculator in gallons, then OK.
    void SetTank(const char* gallons, const char* percentActive) {
        frmDoseCalc& calc = Calculator();
        calc.optVolume[1]->click();
        Enter(calc.editTankVolume, gallons);
        Enter(calc.EditDayActive, percentActive);
        calc.btnOK->click();
        Flush();
    }

    // Exit, and the program started again: a new run, whose calculator has never been opened.
    void Restart() {
        Menu("menuFileExit");
        ASSERT_TRUE(ProgramEnded());
        forms::DestroyAll();
        Flush();
        ResetProgramEnded();
        State = ProgramFlags{};
        DoseValues = LastDoseValues = DoseValueSet{};
        DoseProductName.clear();
        DoseProductSG = DayTankSG = DayTankSGResult = 0;
        PumpFlowUnit = DoseVolumeUnit = DoseMassUnit = 0;
        InitUnits();
        main = &StartProgram();
        Flush();
        boxes.clear();
    }

    // Days one tank of V m3 lasts at day-tank fraction f, for the design's feed dose and flow
    // and its product (active fraction a, gravity g): product a day Q x 86400 x dose / 1000 / a
    // kg, pumped as solution of gravity 1 / (1 - (f/a)(1 - 1/g)).
    static double TankDaysOf(double V, double f) {
        const ProjectData& p = Projects[0];
        const ProductWork& product = ProductWorkList[p.ProductIndex];
        const double a = product.ActiveFraction;
        const double g = product.SpecificGravity > 0 ? product.SpecificGravity : 1.155;
        const double s = 1 / (1 - f / a * (1 - 1 / g));
        const double perDay = p.FeedFlow * 86400 * p.FeedDose / 1000 / a;
        const double pumpPerDay = perDay * a / 1000 / f / s; // m3 of solution a day
        return V / pumpPerDay;
    }
};

// A tank of 50 gal at 20 % set and saved: the page after a restart and Open reads as it read
// when the tank was set, in the gallons and pounds of the program's units.
TEST_F(DayTankPage, ReadsTheSameAfterARestart) {
    EnterDesign(Brackish("tank"));
    SetTank("50", "20");
    Menu("menuFileSave");
    ASSERT_FALSE(State.ProjectDirty);
    const std::vector<std::string> set = Page();
    const ProjectData& p = Projects[0];
    ASSERT_GT(p.FeedDose, 0);
    EXPECT_EQ(Row(set, "Feed Dose:").Value, FormatNumber(p.FeedDose));
    EXPECT_EQ(Row(set, "System Feed Flow:").Value, "100.0");
    EXPECT_EQ(Row(set, "System Feed Flow:").Unit, "Gal/min");
    EXPECT_EQ(Row(set, "Day Tank Volume:").Value, "50.0");
    EXPECT_EQ(Row(set, "Day Tank Volume:").Unit, "Gal");
    const double days = TankDaysOf(50 * 0.003785, 0.2);
    EXPECT_EQ(Row(set, "Day Tank Volume:", 1).Value, FormatNumber(days));
    EXPECT_EQ(Row(set, "% Active in Day Tank").Value, "20.00%");

    Restart();
    Reopen(dir.file("tank.hyx"));
    EXPECT_EQ(Page(), set);
    // Still so once the calculator was opened and left with Cancel.
    Calculator().btnCancel->click();
    Flush();
    EXPECT_EQ(Page(), set);
}

// File > New and another design: its page has its own dose and flow and no tank of the project
// before it.
TEST_F(DayTankPage, NewProjectHasNoTankOfAnother) {
    EnterDesign(Brackish("tank"));
    SetTank("50", "20");
    Menu("menuFileSave");
    const std::string brackishDose = Row(Page(), "Feed Dose:").Value;

    Menu("menuFileNew");
    DesignEntry sea;
    sea.Name = "sea";
    sea.Ions = SeawaterIons();
    sea.Seawater = true;
    sea.SysRecovery = "40";
    EnterDesign(sea);
    const ProjectData& p = Projects[0];
    ASSERT_GT(p.FeedDose, 0);
    ASSERT_NE(FormatNumber(p.FeedDose), brackishDose);
    const std::vector<std::string> page = Page();
    EXPECT_EQ(Row(page, "Feed Dose:").Value, FormatNumber(p.FeedDose));
    EXPECT_EQ(Row(page, "Concentrate Dose:").Value, FormatNumber(p.FeedDose / 0.6));
    EXPECT_EQ(Row(page, "System Feed Flow:").Value,
              FormatNumber(FlowFromInternal(p.FeedFlow, FlowUnit)));
    // No tank stored: none printed.
    EXPECT_EQ(Row(page, "Day Tank Volume:").Value, "0.0");
    EXPECT_EQ(Row(page, "Day Tank Volume:").Unit, "Gal");
    EXPECT_EQ(Row(page, "% Active in Day Tank").Value, "0.00%");
}

// A design the program cannot judge has no dose: the calculator says so where the dose stands,
// Reset puts none in its place, and the page prints none.
TEST_F(DayTankPage, DesignThatCannotBeJudgedHasNoDose) {
    DesignEntry sea;
    sea.Name = "sea75";
    sea.Ions = SeawaterIons();
    sea.Seawater = true;
    sea.SysRecovery = "75";
    EnterDesign(sea);
    ASSERT_EQ(Projects[0].FeedDose, 0);

    frmDoseCalc& calc = Calculator();
    for (QLineEdit* box : {calc.editPPM, calc.editConcPPM, calc.EditPump, calc.editTankDays})
        EXPECT_EQ(Text(box), "No data") << box->objectName().toStdString();
    EXPECT_EQ(Text(calc.lblRawRate), "No data");
    calc.btnReset->click();
    Flush();
    EXPECT_EQ(Text(calc.editPPM), "No data");
    EXPECT_EQ(Text(calc.editConcPPM), "No data");
    EXPECT_EQ(DoseValues.FeedPpm, 0);
    // Its own print says the same.
    calc.btnPrint->click();
    Flush();
    const std::vector<std::string> printed = PdfPageTexts(dir.file("report.pdf"));
    ASSERT_EQ(printed.size(), 1u);
    std::istringstream rows(printed[0]);
    int noData = 0;
    for (std::string row; std::getline(rows, row);)
        if (row.find("Feed Dose:") != std::string::npos) {
            EXPECT_TRUE(PageHas(row, "No data")) << row;
            ++noData;
        }
    EXPECT_EQ(noData, 1);
    Enter(calc.editTankVolume, "50");
    calc.btnOK->click();
    Flush();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;

    const std::vector<std::string> page = Page();
    for (const char* label : {"Feed Dose:", "Concentrate Dose:", "Mass Flow of", "Dose Pump Rate:"})
        EXPECT_EQ(Row(page, label).Value, "No data") << label;
    EXPECT_EQ(Row(page, "Day Tank Volume:", 1).Value, "No data");
    EXPECT_EQ(Row(page, "Day Tank Volume:").Value, "50.0");
    Menu("menuFileSave");

    // Opened in a new run, before anything recalculates it: still no dose.
    Restart();
    Reopen(dir.file("sea75.hyx"));
    frmDoseCalc& opened = Calculator();
    EXPECT_EQ(Text(opened.editPPM), "No data");
    EXPECT_EQ(Row(Page(), "Feed Dose:").Value, "No data");

    // A dose the engineer types is the calculator's own, worked out as any other.
    frmDoseCalc& again = Calculator();
    Enter(again.editPPM, "2");
    EXPECT_EQ(Text(again.editPPM), "2.0");
    EXPECT_EQ(Text(again.editConcPPM), "8.0");
    EXPECT_NE(Text(again.lblRawRate), "No data");
    EXPECT_GT(DoseValues.PumpRate, 0);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}
} // namespace
