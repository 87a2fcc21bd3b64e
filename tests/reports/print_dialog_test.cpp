/*
 * Tests the print dialog from end to end. SetUp builds a fresh design, recalculates and evaluates
 * product 1, installs the dialog into the shell hooks, and swaps in a printer service that lists
 * an office printer ahead of the PDF file. Each test either loads the dialog directly or drives
 * the modal dialog through ShowDialog. It then checks the stored PrintOptions, the current printer
 * and the text of each page in the written PDF. Charts are painted as a text stamp so chart pages
 * can be recognised by their text. TearDown restores the service, the hooks and the options saved
 * in SetUp, so no case sees another's choices.
 */
#include "reports/print_dialog.h"

#include "core/design/conc_results.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/report/report_lines.h"
#include "platform/qt/printer_service.h"
#include "reports/report_context.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/shell_hooks.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/recording_views.h"
#include "tests/support/pdf_text.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// The program's printers with an office printer ahead of the PDF file; the set-up is recorded
// instead of shown.
class OfficePrinters : public QtPrinterService {
  public:
    // Index 0 is "Office Laser" and index 1 is the PDF file; every test that selects index 1
    // relies on this order to print to the PDF.
    std::vector<std::string> printerNames() override { return {"Office Laser", PdfPrinterName}; }
    // Only records the name passed at each Setup click, so a test can compare the list with its
    // clicks in order.
    void printerSetup(const std::string& name, QWidget*) override { setups.push_back(name); }
    std::vector<std::string> setups;
};

class PrintDialog : public testing::Test {
  protected:
    // The C locale keeps number and date text fixed in the pages that tests search.
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        design_fixture::FreshDesign();
        InitDisclaimer();
        ProgramName = DefaultProgramName;
        // Product 1 is the one evaluated and displayed below, so the report has results to print.
        Projects[0].ProductIndex = 1;
        {
            RecordingViews views;
            RecalcAll(RecalcCaller::Main);
            EvaluateProduct(1);
            DisplayConcResults(1);
        }
        // Hooks are reset before InstallPrintDialog, so only the dialog's own hook and the chart
        // painter set below are active.
        Hooks() = ShellHooks{};
        InstallPrintDialog();
        // Draws "Chart number k" 200 units below the target's top-left corner, so the page text
        // shows which charts printed; returning true reports the chart as drawn.
        Hooks().PaintChart = [](int k, QPainter& painter, const QRectF& target) {
            painter.drawText(target.topLeft() + QPointF(0, 200), QString("Chart number %1").arg(k));
            return true;
        };
        // The earlier service is kept so TearDown can put it back.
        previous_ = SetPrinterService(&printers);
        // The dialog must open on the office printer, so a test that picks the PDF file shows a
        // real change of printer.
        ASSERT_TRUE(printers.setCurrentPrinter("Office Laser"));
        printers.setPdfFileName(pdf);
        // A fixed date keeps the printed date the same on every run.
        ReportSourceHooks().Today = [] { return QDate(2026, 12, 13); };
        savedOptions_ = PrintOptions;
        // With the day tank valid and all three graphs drawn, every section box starts enabled
        // unless a case changes these flags.
        State.DayTankValid = true;
        GraphDrawn = {true, true, true};
    }
    void TearDown() override {
        // Dialogs are destroyed and pending events flushed before the service, hooks and options
        // are restored.
        forms::DestroyAll();
        Flush();
        SetPrinterService(previous_);
        ReportSourceHooks() = ReportSources{};
        Hooks() = ShellHooks{};
        PrintOptions = savedOptions_;
        ClearLines();
    }

    // File > Print: the modal dialog, in which `act` runs once it is shown.
    void ShowDialog(const std::function<void(dlgPrint&)>& act) {
        // singleShot(0) queues `act` on the event loop, so it runs only once the modal
        // ShowPrintDialog is processing events, that is, while the dialog is shown.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            act(forms::Get<dlgPrint>());
        });
        Hooks().ShowPrintDialog();
        // `ran` fails the test if the hook returned without ever running its loop. IsLoaded then
        // checks that OK or Cancel unloaded the dialog.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(forms::IsLoaded<dlgPrint>());
    }

    // Box states in index order: 0 Full Report, 1 the summary, 2 Graphs, 3 the day tank and dosing
    // page.
    static std::vector<bool> Checked(const dlgPrint& d) {
        std::vector<bool> out;
        for (QCheckBox* box : d.chkPrintOption)
            out.push_back(box->isChecked());
        return out;
    }
    static std::vector<bool> Enabled(const dlgPrint& d) {
        std::vector<bool> out;
        for (QCheckBox* box : d.chkPrintOption)
            out.push_back(box->isEnabled());
        return out;
    }

    TempDir dir;
    // Declared after `dir`, so the temporary folder exists when the file name is made.
    std::string pdf = dir.file("report.pdf");
    OfficePrinters printers;

  private:
    PrinterService* previous_ = nullptr;
    std::array<bool, 4> savedOptions_{};
};
} // namespace

// The dialog is loaded without being shown. Example "feed not applied": boxes 0 and 1 are
// disabled, so the stored {1,1,1,1} loads as {0,0,1,1}. Example "no day tank stored": box 3 is
// disabled, so {0,1,0,1} loads as {0,1,0,0}.
TEST_F(PrintDialog, LoadOffersTheSectionsWhoseDataExist) {
    struct Case {
        const char* what;
        std::array<bool, 4> stored;
        bool feedApplied, dayTankValid;
        std::array<bool, 3> drawn;
        std::vector<bool> checked, enabled;
    };
    const Case cases[] = {
        // Full Report is checked first, then Graphs takes its place.
        {"full and graphs stored",
         {true, false, true, false},
         true,
         true,
         {true, true, true},
         {false, false, true, false},
         {true, true, true, true}},
        {"every section stored",
         {true, true, true, true},
         true,
         true,
         {true, true, true},
         {false, true, true, true},
         {true, true, true, true}},
        {"feed not applied",
         {true, true, true, true},
         false,
         true,
         {true, true, true},
         {false, false, true, true},
         {false, false, true, true}},
        {"no day tank stored",
         {false, true, false, true},
         true,
         false,
         {true, true, true},
         {false, true, false, false},
         {true, true, true, false}},
        {"a graph not drawn",
         {false, false, true, false},
         true,
         true,
         {true, false, true},
         {false, false, false, false},
         {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintOptions = c.stored;
        State.FeedApplied = c.feedApplied;
        State.DayTankValid = c.dayTankValid;
        GraphDrawn = c.drawn;
        dlgPrint& d = forms::Get<dlgPrint>();
        EXPECT_EQ(d.windowTitle(), " Print");
        EXPECT_EQ(Checked(d), c.checked);
        EXPECT_EQ(Enabled(d), c.enabled);
        // In the case "a graph not drawn", GraphDrawn is {1,0,1}, so GraphsAllDrawn is false and
        // the Graphs box is disabled and unchecked.
        EXPECT_EQ(GraphsAllDrawn, c.drawn[0] && c.drawn[1] && c.drawn[2]);
        // The printers in the service's order, the current one selected.
        ASSERT_EQ(d.cbPrinters->count(), 2);
        EXPECT_EQ(d.cbPrinters->itemText(1), "PDF file");
        EXPECT_EQ(d.cbPrinters->currentText(), "Office Laser");
        // Unloading makes the next case's Get load a fresh dialog that reads that case's state.
        forms::Unload<dlgPrint>();
    }
}

TEST_F(PrintDialog, FullReportAndTheSingleSectionsExcludeEachOther) {
    // The trace below: {0,1,0,1}, Graphs gives {0,1,1,1}, Full Report gives {1,0,0,0}, Graphs
    // gives {0,0,1,0}, and a second Graphs click gives all false.
    PrintOptions = {false, true, false, true};
    dlgPrint& d = forms::Get<dlgPrint>();
    d.chkPrintOption[2]->click(); // the single sections combine
    EXPECT_EQ(Checked(d), (std::vector<bool>{false, true, true, true}));
    // Checking Full Report clears every single section.
    d.chkPrintOption[0]->click();
    EXPECT_EQ(Checked(d), (std::vector<bool>{true, false, false, false}));
    d.chkPrintOption[2]->click();
    EXPECT_EQ(Checked(d), (std::vector<bool>{false, false, true, false}));
    d.chkPrintOption[2]->click(); // unchecking changes nothing else
    EXPECT_EQ(Checked(d), (std::vector<bool>{false, false, false, false}));
}

TEST_F(PrintDialog, OkPrintsTheChosenSectionsOnTheChosenPrinter) {
    struct Case {
        const char* what;
        std::array<bool, 4> stored;
        bool feedApplied;
        std::vector<int> clicks; // boxes clicked in the dialog
        std::array<bool, 4> options;
        std::vector<std::vector<std::string>> pages; // texts each printed page shows
        std::vector<std::string> absent;             // texts no page shows
    };
    // Example "graphs alone": Full Report is stored, then clicking Graphs replaces it, so the
    // options become {0,0,1,0} and the PDF has one page numbered 1.
    const Case cases[] = {
        {"full report",
         {false, false, false, false},
         true,
         {0},
         {true, false, false, false},
         {{"Page: 1", "(Disclaimer p. 2)", "System Information"},
          {"Page: 2", "Day Tank and Dosing Pump", "HYX Product and Program Disclaimer"},
          {"Page: 3", "Chart number 0", "Chart number 2"}},
         {}},
        {"summary and dosing",
         {false, true, false, true},
         true,
         {},
         {false, true, false, true},
         {{"Page: 1", "System Information"}, {"Page: 2", "Volume Chemical to Fill Day Tank:"}},
         {"Disclaimer", "Chart number"}},
        {"graphs alone",
         {true, false, false, false},
         true,
         {2},
         {false, false, true, false},
         {{"Page: 1", "Comments:", "Chart number 1"}},
         {"System Information", "Day Tank"}},
        // Without the feed the full report stored cannot be chosen: the dosing page alone.
        {"dosing without feed",
         {true, true, false, true},
         false,
         {},
         {false, false, false, true},
         {{"Page: 1", "Day Tank and Dosing Pump"}},
         {"System Information", "Disclaimer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed first, so a file from the previous case cannot pass the page checks.
        std::filesystem::remove(pdf);
        ASSERT_TRUE(printers.setCurrentPrinter("Office Laser"));
        PrintOptions = c.stored;
        State.FeedApplied = c.feedApplied;
        ShowDialog([&](dlgPrint& d) {
            for (int k : c.clicks)
                d.chkPrintOption[k]->click();
            d.cbPrinters->setCurrentIndex(1);
            d.btnOk->click();
        });
        // OK stores the boxes' final states and makes the listed printer current.
        EXPECT_EQ(PrintOptions, c.options);
        EXPECT_EQ(printers.currentPrinter(), "PDF file");
        const std::vector<std::string> pages = PdfPageTexts(pdf);
        // The page count must match before the page-by-page text checks index into both lists.
        ASSERT_EQ(pages.size(), c.pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            for (const std::string& text : c.pages[i])
                EXPECT_TRUE(PageHas(pages[i], text)) << "page " << i + 1 << ": " << text;
            for (const std::string& text : c.absent)
                EXPECT_FALSE(PageHas(pages[i], text)) << "page " << i + 1 << ": " << text;
        }
    }
}

// The current printer is the second in the list: the dialog opens on it and OK prints on it.
TEST_F(PrintDialog, OpensOnTheCurrentPrinterWhereverItStandsInTheList) {
    // The PDF printer is current before the dialog loads, so the list must open on index 1 without
    // the test selecting it.
    ASSERT_TRUE(printers.setCurrentPrinter(PdfPrinterName));
    PrintOptions = {false, true, false, false};
    ShowDialog([&](dlgPrint& d) {
        EXPECT_EQ(d.cbPrinters->currentIndex(), 1);
        EXPECT_EQ(d.cbPrinters->currentText(), "PDF file");
        d.btnOk->click();
    });
    EXPECT_EQ(printers.currentPrinter(), "PDF file");
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(PageHas(pages[0], "System Information"));
}

TEST_F(PrintDialog, CancelAndNothingChosenPrintNothing) {
    // Cancel keeps the choices and the printer from before, whatever was clicked.
    PrintOptions = {false, true, false, false};
    ShowDialog([](dlgPrint& d) {
        d.chkPrintOption[0]->click();
        d.cbPrinters->setCurrentIndex(1);
        d.btnCancel->click();
    });
    // The clicked Full Report box and the PDF selection are both dropped by Cancel.
    EXPECT_EQ(PrintOptions, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(printers.currentPrinter(), "Office Laser");
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // No section left checked: the empty choice is kept, no sheet goes to the printer.
    ShowDialog([](dlgPrint& d) {
        // Unchecking the only checked box leaves no section, yet OK still stores that empty
        // choice.
        d.chkPrintOption[1]->click();
        d.cbPrinters->setCurrentIndex(1);
        d.btnOk->click();
    });
    EXPECT_EQ(PrintOptions, (std::array<bool, 4>{false, false, false, false}));
    // No page was produced, so no PDF file is created.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintDialog, SetupOpensThePlatformSetupOfTheListedPrinter) {
    ShowDialog([](dlgPrint& d) {
        d.btnSetup->click();
        d.cbPrinters->setCurrentIndex(1);
        d.btnSetup->click();
        d.btnCancel->click();
    });
    // Each Setup click uses the printer selected at that moment: first index 0, then index 1.
    EXPECT_EQ(printers.setups, (std::vector<std::string>{"Office Laser", "PDF file"}));
    // The set-up chooses no printer: printing still goes to the one listed at OK.
    EXPECT_EQ(printers.currentPrinter(), "Office Laser");
}

// The keyboard, as in every other dialog: Enter is OK and Esc is Cancel from the section boxes
// and the printer list; a button with the focus takes Enter itself.
TEST_F(PrintDialog, EnterIsOkAndEscIsCancel) {
    // The target selects which widget holds the focus when the key is sent.
    enum class Target { Section, Printers, CancelButton };
    struct Case {
        const char* what;
        Target target;
        int key;
        bool prints;
    };
    const Case cases[] = {
        {"Enter in a section box", Target::Section, Qt::Key_Return, true},
        {"keypad Enter in the printer list", Target::Printers, Qt::Key_Enter, true},
        {"Esc in a section box", Target::Section, Qt::Key_Escape, false},
        {"Esc in the printer list", Target::Printers, Qt::Key_Escape, false},
        {"Enter on the Cancel button", Target::CancelButton, Qt::Key_Return, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(pdf);
        ASSERT_TRUE(printers.setCurrentPrinter("Office Laser"));
        PrintOptions = {false, true, false, false};
        ShowDialog([&](dlgPrint& d) {
            // Checking dosing and picking the PDF file makes a print visible as {0,1,0,1} and a
            // two-page PDF, which Cancel would leave as {0,1,0,0}.
            d.chkPrintOption[3]->click();
            d.cbPrinters->setCurrentIndex(1);
            QWidget* target = d.btnCancel;
            if (c.target == Target::Section) target = d.chkPrintOption[3];
            if (c.target == Target::Printers) target = d.cbPrinters;
            target->setFocus();
            // Key_Enter is sent with the keypad modifier, as the keypad key produces it.
            const Qt::KeyboardModifiers keypad =
                c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            // Press and release go straight to the focused widget, and Flush processes any close
            // or print they queue.
            QKeyEvent press(QEvent::KeyPress, c.key, keypad);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, c.key, keypad);
            QCoreApplication::sendEvent(target, &release);
            Flush();
            // A key the dialog did not take leaves it open: close it for the next case.
            if (forms::IsLoaded<dlgPrint>()) {
                ADD_FAILURE() << "the dialog is still open";
                // Calls the Cancel handler directly, so the dialog closes and ShowDialog can
                // return for the next case.
                forms::Get<dlgPrint>().btnCancel_Click();
            }
        });
        if (c.prints) {
            EXPECT_EQ(PrintOptions, (std::array<bool, 4>{false, true, false, true}));
            EXPECT_EQ(printers.currentPrinter(), "PDF file");
            const std::vector<std::string> pages = PdfPageTexts(pdf);
            EXPECT_EQ(pages.size(), 2u);
            // The size check comes first, so pages[1] is read only when two pages exist.
            EXPECT_TRUE(pages.size() == 2 &&
                        PageHas(pages[1], "Volume Chemical to Fill Day Tank:"));
        } else {
            EXPECT_EQ(PrintOptions, (std::array<bool, 4>{false, true, false, false}));
            EXPECT_EQ(printers.currentPrinter(), "Office Laser");
            EXPECT_FALSE(std::filesystem::exists(pdf));
        }
    }
}

// A PDF file in a folder the permissions allow but the file system refuses (a file under /sys,
// which even the super-user cannot create): OK says why the report was not printed, in the
// words of the file system, and leaves no file.
TEST_F(PrintDialog, PrintOnAFileTheSystemRefusesNamesTheCause) {
    const std::string refused = "/sys/hyx-tarnvel-report.pdf";
    printers.setPdfFileName(refused);
    PrintOptions = {false, true, false, false};
    ScriptedMessages messages;
    messages.answer(MsgResult::OK);
    ShowDialog([](dlgPrint& d) {
        d.cbPrinters->setCurrentIndex(1);
        d.btnOk->click();
    });
    // Exactly one message is shown. Its text names the file and gives the file system's own
    // wording for the refusal.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "HYX Tarnvel");
    EXPECT_EQ(messages.shown()[0].text,
              "The report could not be printed on PDF file " + refused + ": Permission denied.");
    // The refused path must not exist after the failed print.
    EXPECT_FALSE(std::filesystem::exists(refused));
}
