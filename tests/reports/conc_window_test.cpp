#include "reports/conc_window.h"

#include "core/common/app_paths.h"
#include "core/design/conc_results.h"
#include "platform/core/fixed_text.h"
#include "core/design/recalc.h"
#include "core/report/report_lines.h"
#include "core/report/report_pages.h"
#include "core/common/utilities.h"
#include "core/files/water_file.h"
#include "platform/qt/grid.h"
#include "reports/report_context.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "tests/core/design/design_fixture.h"
#include "tests/support/locale_guard.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {
QString Cell(dlgConc& w, int g, int row, int col) {
    QTableWidgetItem* item = w.gridIons[g]->item(row, col);
    return item ? item->text() : QString("<none>");
}
QColor Fore(QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}
QColor Back(QLabel* l) {
    return l->palette().color(QPalette::Window);
}

const QColor Red(255, 0, 0), Blue(0, 0, 255), White(255, 255, 255), Black(0, 0, 0);
const QColor PaleYellow(255, 255, 192), PaleGreen(192, 255, 192), Yellow(255, 255, 128);

class OtherWindow : public Form {
  public:
    OtherWindow() : Form(FormKind::TopLevel) {}
};

class ConcWindow : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        Hooks() = ShellHooks{};
        InstallConcWindow();
        Hooks().ApplyFeed = [this] { ++feedApplied; };
        previousViews = SetDesignViews(&views);
        WaterFile.clear();
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
        SetDesignViews(previousViews);
        RegisterDataForm(DataForm::Conc, nullptr);
        Hooks() = ShellHooks{};
        WaterFile.clear();
    }

    // A concentrate worked by hand: Ca 1.234 (shown and totalled as 1.23), Mg 0.004 (rounds
    // to an empty row), Na 46, Cl 71, SiO2 30, CO3 6, CO2 5; pH 8.123 at 25 deg C.
    void HandWorkedConcentrate() {
        StreamInfo& s = Streams[ConcentrateStream];
        s.IonConc = {};
        s.IonConc[IonCa] = 1.234;
        s.IonConc[IonMg] = 0.004;
        s.IonConc[IonNa] = 46;
        s.IonConc[IonCl] = 71;
        s.IonConc[IonSiO2] = 30;
        s.IonConc[IonCO3] = 6;
        s.IonConc[IonCO2] = 5;
        s.pH = 8.123;
        s.Temperature = 25;
    }

    // A concentrate judged against the selected product: NaCl with a little silica at pH 7.5,
    // I < 0.3, recovery 75 % confirmed, product "Test" at 12.34 mg/L.
    void VerdictDesign() {
        StreamInfo& s = Streams[ConcentrateStream];
        s.IonConc = {};
        s.IonConc[IonNa] = 393.4;
        s.IonConc[IonCl] = 606.6;
        s.IonConc[IonSiO2] = 25;
        s.pH = 7.5;
        Streams[RawFeedStream].Temperature = 25;
        Projects[0].SysRecoveryPct = 75;
        Projects[0].ConcDose = 12.34;
        Projects[0].ProductIndex = 1;
        State.FlowsDefined = true;
        ProductOK = true;
    }

    ProgramViews views;
    DesignViews* previousViews = nullptr;
    int feedApplied = 0;
};
} // namespace

TEST_F(ConcWindow, ShowsTheConcentrateRoundedWithItsTotals) {
    HandWorkedConcentrate();
    for (int16_t unit : {0, 1}) {
        SCOPED_TRACE(unit);
        TemperatureUnit = unit;
        dlgConc& w = forms::Get<dlgConc>();
        EXPECT_TRUE(ConcLoaded);
        EXPECT_FALSE(w.isShown()) << "a load leaves the window hidden";
        EXPECT_EQ(w.windowTitle(), "Concentrate Data");
        EXPECT_NEAR(w.widthTwips(), 9200, TwipsPerPixel);
        EXPECT_NEAR(w.heightTwips(), 6900, TwipsPerPixel);
        for (int g = 0; g < 2; ++g)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(w.gridIons[g]->ColAlignment(col), 1) << "numbers align right";
        EXPECT_EQ(w.gridIons[0]->Rows(), 9);
        EXPECT_EQ(w.gridIons[1]->Rows(), 7);
        EXPECT_EQ(w.txtIonName[0]->text(), "Calcium");
        EXPECT_EQ(w.txtIonName[16]->text(), "Carbonate");
        EXPECT_EQ(w.txtIonName[17]->text(), "CO2");

        // Ca: 1.23 mg/l; 1.23 / 20.04 = 0.0614 meq/l; 1.23 x 50.045 / 20.04 = 3.07 as CaCO3.
        EXPECT_EQ(Cell(w, 0, 0, 0), "1.23");
        EXPECT_EQ(Cell(w, 0, 0, 1), "0.0614");
        EXPECT_EQ(Cell(w, 0, 0, 2), "3.07");
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(Cell(w, 0, 1, col), "") << "Mg 0.004 shows as an empty row";
            EXPECT_EQ(Cell(w, 0, 3, col), "") << "K 0 shows as an empty row";
        }
        // Na 46: 2.0009 meq/l, 100.13 as CaCO3; Cl 71 (anion row 1): 2.0028, 100.23.
        EXPECT_EQ(Cell(w, 0, 2, 1), "2.0009");
        EXPECT_EQ(Cell(w, 0, 2, 2), "100.13");
        EXPECT_EQ(Cell(w, 1, 1, 0), "71.00");
        EXPECT_EQ(Cell(w, 1, 1, 1), "2.0028");
        EXPECT_EQ(Cell(w, 1, 1, 2), "100.23");
        // Silica: 30 mg/l in its row (its equivalent weight is its molecular weight).
        EXPECT_EQ(Cell(w, 1, 6, 0), "30.00");

        // Cations 1.23 + 46 = 47.23 mg/l, 2.0622 meq/l, 103.21 as CaCO3.
        EXPECT_EQ(w.txtTDS[0]->text(), "47.23");
        EXPECT_EQ(w.txtIons[0]->text(), "2.0622");
        EXPECT_EQ(w.txtCACO3[0]->text(), "103.21");
        // Anions: Cl + SiO2 + CO3 = 107 mg/l; silica left out of 2.0028 + 0.2000 = 2.2028
        // meq/l and 100.23 + 10.01 = 110.24 as CaCO3; CO2 in none.
        EXPECT_EQ(w.txtTDS[1]->text(), "107.00");
        EXPECT_EQ(w.txtIons[1]->text(), "2.2028");
        EXPECT_EQ(w.txtCACO3[1]->text(), "110.24");
        EXPECT_EQ(w.txtTDS[2]->text(), "5.00");
        EXPECT_EQ(w.txtIons[2]->text(), "0.0000");
        EXPECT_EQ(w.txtCACO3[2]->text(), "0.00");
        EXPECT_EQ(w.txtTDS[3]->text(), "6.00");
        EXPECT_EQ(w.txtIons[3]->text(), "0.2000");
        EXPECT_EQ(w.txtCACO3[3]->text(), "10.01");
        EXPECT_EQ(w.lblText[2]->text(), "154.23");

        EXPECT_EQ(w.lblText[0]->text(), "8.12");
        EXPECT_EQ(w.lblText[1]->text(), unit == 0 ? "77.0" : "25.0");
        EXPECT_EQ(w.txtTempUnits->text(), unit == 0 ? "Deg F" : "Deg C");
        EXPECT_EQ(w.editConc->text(), "Concentrate");
        EXPECT_EQ(w.editConc->toolTip(), "You can save this analysis to use later as a Feedwater");
        forms::Unload<dlgConc>();
        Flush();
        EXPECT_FALSE(ConcLoaded);
    }
}

// The totals of a seawater concentrate and of a brackish water at 99 % recovery are each
// read whole in their columns, never run together with the neighbouring value.
TEST_F(ConcWindow, TotalsOfStrongConcentratesAreReadable) {
    IonArray seawater{};
    seawater[IonNa] = 19600;
    seawater[IonMg] = 2350;
    seawater[IonCa] = 750;
    seawater[IonK] = 700;
    seawater[IonSr] = 14;
    seawater[IonCl] = 35200;
    seawater[IonSO4] = 4900;
    seawater[IonHCO3] = 260;
    seawater[IonSiO2] = 2;
    IonArray brackish99 = design_fixture::BrackishWater();
    for (double& c : brackish99)
        c *= 100;
    struct Case {
        const char* name;
        IonArray ions;
    };
    for (const Case& c : {Case{"seawater", seawater}, Case{"brackish at 99 %", brackish99}}) {
        SCOPED_TRACE(c.name);
        Streams[ConcentrateStream].IonConc = c.ions;
        Streams[ConcentrateStream].pH = 7.9;
        dlgConc& w = forms::Get<dlgConc>();
        w.LoadFormData();
        for (int k = 0; k < 4; ++k) {
            const std::array<QLabel*, 3> row{w.txtTDS[k], w.txtIons[k], w.txtCACO3[k]};
            for (int col = 0; col < 3; ++col) {
                QLabel* l = row[col];
                SCOPED_TRACE(l->text().toStdString());
                ASSERT_FALSE(l->text().isEmpty());
                // Right-aligned: the text takes the right end of its own label, with room.
                const double text = QFontMetricsF(l->font()).horizontalAdvance(l->text());
                EXPECT_LE(text + 2, l->width());
                if (col > 0) {
                    EXPECT_LE(row[col - 1]->geometry().right(), l->geometry().left());
                }
            }
        }
        const double tds = ParseNumber(w.lblText[2]->text().toStdString());
        EXPECT_GT(tds, 20000);
        EXPECT_LE(QFontMetricsF(w.lblText[2]->font()).horizontalAdvance(w.lblText[2]->text()),
                  w.lblText[2]->width());
        forms::Unload<dlgConc>();
        Flush();
    }
}

// Focus on the window's own area shows the concentrate again; a mouse move over it takes a
// wait cursor left behind away.
TEST_F(ConcWindow, GotFocusReloadsAndMouseMoveRestoresTheArrow) {
    HandWorkedConcentrate();
    TemperatureUnit = 1;
    dlgConc& w = forms::Get<dlgConc>();
    ASSERT_EQ(w.txtTDS[0]->text(), "47.23");
    Streams[ConcentrateStream].IonConc[IonNa] = 92;
    TemperatureUnit = 0;
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(w.centralWidget(), &in);
    EXPECT_EQ(w.txtTDS[0]->text(), "93.23");
    EXPECT_EQ(w.txtTempUnits->text(), "Deg F");

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 300), QPointF(20, 300), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.centralWidget(), &move);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ConcWindow, FeedNotAppliedLeavesDesignTexts) {
    HandWorkedConcentrate();
    State.FeedApplied = false;
    dlgConc& w = forms::Get<dlgConc>();
    EXPECT_EQ(Cell(w, 0, 0, 0), "");
    EXPECT_EQ(w.txtTDS[0]->text(), "");
    EXPECT_EQ(w.lblWarnings->text(), "Please Complete the Data Entry to See Warnings");
    EXPECT_EQ(w.lblRecov->text(), "No Data");
    EXPECT_EQ(w.txtBaSO4Sat[0]->text(), "No Data");
    EXPECT_EQ(w.frSaturation->title(), "Concentrate SATURATION DATA");
    EXPECT_EQ(w.txtTDS[2]->text(), "0.00");
    EXPECT_EQ(w.txtIons[2]->text(), "0.0000");

    // The CO2 row's designed zeros are written as the locale writes numbers.
    forms::Unload<dlgConc>();
    Flush();
    LocaleGuard comma(',', '.');
    dlgConc& c = forms::Get<dlgConc>();
    EXPECT_EQ(c.txtTDS[2]->text(), "0,00");
    EXPECT_EQ(c.txtIons[2]->text(), "0,0000");
    EXPECT_EQ(c.txtCACO3[2]->text(), "0,00");
}

// The verdict reaches the panel through the design views; the window, not loaded before,
// loads hidden to show it.
TEST_F(ConcWindow, ShowsTheVerdictForNoneOneAndSeveralWarnings) {
    const QColor buttonFace = QApplication::palette("QPushButton").button().color();
    struct Case {
        const char* name;
        double fe, silica, ba, so4;
        int count;
        const char* sentence;
        QColor fore, back;
    };
    const Case cases[] = {
        {"none", 0, 25, 0, 0, 0, "No Warnings Noted.", Black, buttonFace},
        {"iron", 0.3, 25, 0, 0, 1, "There was 1 warning. Please verify system!", Red, Yellow},
        {"three", 0.3, 400, 2, 3000, 3, "There were 3 warnings. Please verify system!", Red,
         Yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VerdictDesign();
        // Product "None": every limit 1, so each ratio is the saturation itself.
        Projects[0].ProductIndex = 0;
        ProductWorkList[0].Max.fill(1.0);
        ProductWorkList[0].Name = "None";
        StreamInfo& s = Streams[ConcentrateStream];
        s.IonConc[IonFe] = c.fe;
        s.IonConc[IonSiO2] = c.silica;
        s.IonConc[IonBa] = c.ba;
        s.IonConc[IonSO4] = c.so4;
        DisplayConcResults(Projects[0].ProductIndex);
        dlgConc* w = forms::Find<dlgConc>();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isShown());
        EXPECT_EQ(WarningCount, c.count);
        EXPECT_EQ(w->lblWarnings->text(), c.sentence);
        EXPECT_EQ(Fore(w->lblWarnings), c.fore);
        EXPECT_EQ(Back(w->lblWarnings), c.back);
        EXPECT_EQ(w->lblRecov->text(), "75.00%");
        EXPECT_EQ(w->lblChemHYX->text(), "None");
        EXPECT_EQ(w->lblConcPPM->text(), "12.3");
        // Iron at pH 7.5: 0.3 mg/l is 300 % of saturation, red on white in both columns;
        // no iron gives 0.0 % in blue on pale green.
        for (int e = 0; e < 2; ++e) {
            EXPECT_EQ(w->txtFeSat[e]->text(), c.fe > 0 ? "300.0%" : "0.0%");
            EXPECT_EQ(Fore(w->txtFeSat[e]), c.fe > 0 ? Red : Blue);
            EXPECT_EQ(Back(w->txtFeSat[e]), c.fe > 0 ? White : PaleGreen);
        }
        // Silica at 25 deg C, pH 7.5 dissolves 125 mg/l: 25 is 20.0 %, 400 is 320.0 %.
        EXPECT_EQ(w->txtSiO2Sat[0]->text(), c.silica > 100 ? "320.0%" : "20.0%");
        EXPECT_EQ(Back(w->txtSiO2Sat[0]), c.silica > 100 ? White : PaleGreen);
        EXPECT_EQ(Fore(w->txtBaSO4Sat[1]), c.ba > 0 ? Red : Blue);
        EXPECT_EQ(Back(w->txtBaSO4Sat[1]), c.ba > 0 ? White : PaleYellow);
        // Calcium phosphate is never judged.
        EXPECT_EQ(w->txtAlSat[0]->text(), "No Data");
        EXPECT_EQ(w->txtAlSat[1]->text(), "No Data");
        // Below an ionic strength of 0.3 the LSI is the judged index.
        EXPECT_TRUE(w->lblLSI->font().bold());
        EXPECT_TRUE(w->txtLSI[0]->font().bold());
        EXPECT_FALSE(w->lblSDSI->font().bold());
        EXPECT_FALSE(w->txtSDSI[1]->font().bold());
    }
}

TEST_F(ConcWindow, ProductCaptionsAndSeawaterEmphasis) {
    VerdictDesign();
    State.FlowsDefined = false;
    DisplayConcResults(Projects[0].ProductIndex);
    dlgConc& w = *forms::Find<dlgConc>();
    EXPECT_EQ(w.lblRecov->text(), "75.00% not confirmed.");
    EXPECT_EQ(w.lblChemHYX->text(), "Test");
    // Silica 20 % against a limit of 100: 0.2 %.
    EXPECT_EQ(w.txtSiO2Sat[1]->text(), "0.2%");

    ProductOK = false;
    // Twenty times the salt: I = 7868 / 22990 = 0.342, so the SDSI is the judged, bold index.
    Streams[ConcentrateStream].IonConc[IonNa] = 7868;
    Streams[ConcentrateStream].IonConc[IonCl] = 12132;
    DisplayConcResults(Projects[0].ProductIndex);
    EXPECT_EQ(w.lblChemHYX->text(), "No recommendation - check the design");
    EXPECT_EQ(w.lblConcPPM->text(), "No data");
    EXPECT_TRUE(w.lblSDSI->font().bold());
    EXPECT_TRUE(w.txtSDSI[0]->font().bold());
    EXPECT_FALSE(w.lblLSI->font().bold());
    EXPECT_FALSE(w.txtLSI[1]->font().bold());
    EXPECT_TRUE(w.lblIonstr->text().startsWith("Ionic Strength = 0.34"));
}

// A fit product's dose too wide for its caption (1e5 mg/l and more, up to the largest a project
// keeps) is shown in scientific form that fits the caption, never cut by it.
TEST_F(ConcWindow, LargeDoseCaptionIsFittedNotCut) {
    struct Case {
        double dose;
        const char* shown;
    };
    const Case cases[] = {
        {99999.94, "99999.9"}, {1e5, "100000."}, {123456.7, "1.2E+05"},
        {8.4e28, "8.4E+28"},   {1e30, "1E+30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        VerdictDesign();
        Projects[0].ConcDose = c.dose;
        Projects[0].FeedDose = c.dose / 4;
        DisplayConcResults(Projects[0].ProductIndex);
        dlgConc& w = *forms::Find<dlgConc>();
        EXPECT_EQ(w.lblChemHYX->text(), "Test");
        EXPECT_EQ(w.lblConcPPM->text().toStdString(), c.shown);
        const QFontMetricsF metrics(w.lblConcPPM->font());
        EXPECT_LE(metrics.horizontalAdvance(w.lblConcPPM->text()),
                  w.lblConcPPM->contentsRect().width());
    }
}

// A window loaded after the calculation shows the verdict it left, not one of its own.
TEST_F(ConcWindow, LoadShowsTheLastVerdictWithoutComputingAgain) {
    VerdictDesign();
    SetDesignViews(nullptr);
    DisplayConcResults(Projects[0].ProductIndex);
    SetDesignViews(&views);
    EXPECT_FALSE(ConcLoaded);
    Streams[ConcentrateStream].IonConc[IonFe] = 0.3;
    const int16_t before = WarningCount;

    dlgConc& w = forms::Get<dlgConc>();
    EXPECT_EQ(w.lblWarnings->text(), "No Warnings Noted.");
    EXPECT_EQ(w.txtFeSat[0]->text(), "0.0%");
    EXPECT_EQ(WarningCount, before);
    EXPECT_EQ(Cell(w, 0, 7, 0), "0.30") << "the analysis itself is the stream's";
}

TEST_F(ConcWindow, ShowHideCloseAndFlags) {
    VerdictDesign();
    // The feed window holds a change: activation applies it first.
    Hooks().FeedEdited = [] { return true; };
    Hooks().ShowConc();
    dlgConc* w = forms::Find<dlgConc>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isShown());
    EXPECT_TRUE(ConcActive);
    EXPECT_EQ(feedApplied, 1) << "activation applies the changed feed";
    EXPECT_TRUE(views.IsLoaded(DesignWindow::Conc));
    EXPECT_TRUE(views.IsActive(DesignWindow::Conc));

    w->btnOk->click();
    EXPECT_FALSE(w->isShown());
    EXPECT_FALSE(ConcActive);
    EXPECT_TRUE(ConcLoaded) << "Ok/Close only hides";
    EXPECT_FALSE(views.IsActive(DesignWindow::Conc));

    // Shown without the command that asks for it: it hides itself again at once.
    forms::Get<OtherWindow>().showForm();
    w->showForm();
    EXPECT_FALSE(w->isShown());

    // The recalculation reloads a loaded window from the new concentrate.
    RecalcAll(RecalcCaller::Main);
    EXPECT_GT(GetStreamIon(ConcentrateStream, IonCa), 100);
    EXPECT_EQ(Cell(*w, 0, 0, 0), QString::fromStdString(FormatPattern(
                                     GetStreamIon(ConcentrateStream, IonCa), "0.00")));

    Hooks().ShowConc();
    EXPECT_TRUE(w->isShown());
    w->close();
    Flush();
    EXPECT_FALSE(ConcLoaded);
    EXPECT_FALSE(ConcActive);
    EXPECT_FALSE(forms::IsLoaded<dlgConc>());

    // New and Open close it with the other data windows.
    forms::Get<dlgConc>();
    ConcActive = true;
    UnloadDataForms();
    Flush();
    EXPECT_FALSE(forms::IsLoaded<dlgConc>());
    EXPECT_FALSE(ConcLoaded);
    EXPECT_FALSE(ConcActive);
}

TEST_F(ConcWindow, SavesTheConcentrateAsAWaterFile) {
    HandWorkedConcentrate();
    TempDir dir;
    ScriptedFileDialogs dialogs;
    ScriptedMessages boxes;
    dlgConc& w = forms::Get<dlgConc>();
    WaterFile = "feed.h2o";

    // The report header names the analysis file the feed came from, before and after.
    auto headerAnalysisFile = [] {
        ClearLines();
        AddPageHeader(CurrentReportContext());
        for (int i = 0; i < ReportLineCount; ++i) {
            const std::string& t = ReportLines[i].Text;
            const size_t at = t.find("Analysis File");
            if (at != std::string::npos) return TrimRight(t.substr(at));
        }
        return std::string("<none>");
    };
    const std::string header = headerAnalysisFile();
    EXPECT_NE(header.find("feed.h2o"), std::string::npos) << header;
    const std::string before = GetStreamName(ConcentrateStream);

    // Cancel changes nothing: neither the stream's name nor the project's analysis file.
    w.editConc->setText("Brine of line 2");
    dialogs.cancel();
    w.btnSave->click();
    EXPECT_EQ(GetStreamName(ConcentrateStream), before);
    EXPECT_EQ(WaterFile, "feed.h2o");
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Save Water Analysis");
    EXPECT_TRUE(dialogs.asked()[0].overwritePrompt);
    EXPECT_EQ(dialogs.asked()[0].mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialogs.asked()[0].defaultExt, "h2o");

    // The file holds the stream's own values, not the rounded ones shown.
    const std::string path = dir.file("brine.h2o");
    dialogs.choose(path);
    w.btnSave->click();
    EXPECT_EQ(TrimRight(GetStreamName(ConcentrateStream)), "Brine of line 2");
    EXPECT_EQ(WaterFile, "feed.h2o");
    EXPECT_EQ(headerAnalysisFile(), header);
    ASSERT_TRUE(ReadStreamFile(WorkingFeedStream, path));
    EXPECT_DOUBLE_EQ(GetStreamIon(WorkingFeedStream, IonCa), 1.234);
    EXPECT_DOUBLE_EQ(GetStreamIon(WorkingFeedStream, IonMg), 0.004);
    EXPECT_DOUBLE_EQ(GetStreamPH(WorkingFeedStream), 8.123);
    EXPECT_EQ(TrimRight(GetStreamName(WorkingFeedStream)), "Brine of line 2");
    EXPECT_TRUE(boxes.shown().empty());

    // A failed write is reported and changes nothing else.
    w.editConc->setText("Brine of line 3");
    dialogs.choose(dir.file("no-such-folder/brine.h2o"));
    boxes.answer(MsgResult::OK);
    w.btnSave->click();
    EXPECT_EQ(TrimRight(GetStreamName(ConcentrateStream)), "Brine of line 2");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "WriteStreamFile Error");
    EXPECT_EQ(boxes.shown()[0].title, "HYX Tarnvel");
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OK);
    EXPECT_EQ(WaterFile, "feed.h2o");
}
