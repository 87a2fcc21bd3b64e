#include "reports/report_printer.h"

#include "core/design/conc_results.h"
#include "core/design/design_state.h"
#include "core/design/evaluation.h"
#include "core/design/project.h"
#include "core/design/recalc.h"
#include "core/report/report_lines.h"
#include "platform/core/whole_file.h"
#include "platform/qt/printer_service.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/shell_hooks.h"
#include "tests/core/design/design_fixture.h"
#include "tests/core/design/recording_views.h"
#include "tests/support/pdf_text.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"

#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QProcess>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace {
std::string PdfFonts(const std::string& file) {
    QProcess p;
    p.start("pdffonts", {QString::fromStdString(file)});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

class ReportPrinting : public testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        design_fixture::FreshDesign();
        InitDisclaimer();
        ProgramName = DefaultProgramName;
        // A brackish water with sulfuric acid to a feed pH of 7.0.
        ProjectData& p = Projects[0];
        p.ProductIndex = 1;
        p.ClientName = "Acme Water";
        p.AcidChoice.fill(false);
        p.AcidChoice[1] = true;
        p.PHControlMode = {false, true, false, false};
        p.TargetFeedPH = 7.0;
        {
            RecordingViews views;
            RecalcAll(RecalcCaller::Main);
            EvaluateProduct(1);
            DisplayConcResults(1);
        }
        previous_ = SetPrinterService(&printers);
        ASSERT_TRUE(printers.setCurrentPrinter(PdfPrinterName));
        printers.setPdfFileName(pdf);
        ReportSourceHooks().Today = [] { return QDate(2026, 12, 13); };
        Hooks().PaintChart = [this](int k, QPainter& painter, const QRectF& target) {
            charts.push_back(target);
            painter.drawText(target.topLeft() + QPointF(0, 200), QString("Chart number %1").arg(k));
            return true;
        };
        savedOptions_ = PrintOptions;
    }
    void TearDown() override {
        SetPrinterService(previous_);
        ReportSourceHooks() = ReportSources{};
        Hooks().PaintChart = nullptr;
        PrintOptions = savedOptions_;
        ClearLines();
    }
    TempDir dir;
    std::string pdf = dir.file("report.pdf");
    QtPrinterService printers;
    std::vector<QRectF> charts;

  private:
    PrinterService* previous_ = nullptr;
    std::array<bool, 4> savedOptions_{};
};
} // namespace

TEST_F(ReportPrinting, SectionsPrintOnTheirPagesToPdf) {
    // Full report with the graphs drawn: results, day tank with disclaimer, graph page.
    PrintOptions = {true, false, false, false};
    GraphDrawn = {true, true, true};
    ASSERT_TRUE(PrintReport(0));
    std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(PageHas(pages[0], "HYX Tarnvel32 by Orvenne, Inc"));
    EXPECT_TRUE(PageHas(pages[0], "Page: 1"));
    EXPECT_TRUE(PageHas(pages[0], "HYX Tarnvel v 3.4.1 (Disclaimer p. 2)"));
    EXPECT_TRUE(PageHas(pages[0], "Client: Acme Water"));
    EXPECT_TRUE(PageHas(pages[0], "Print Date: 13-Dec-26"));
    EXPECT_TRUE(PageHas(pages[0], "Product recommendation:"));
    EXPECT_TRUE(PageHas(pages[0], "Sulfuric Acid"));
    EXPECT_TRUE(PageHas(pages[0], "You specified a Feed pH of:"));
    EXPECT_TRUE(PageHas(pages[1], "Page: 2"));
    EXPECT_TRUE(PageHas(pages[1], "Day Tank and Dosing Pump Design and Information"));
    EXPECT_TRUE(PageHas(pages[1], "HYX Product and Program Disclaimer"));
    EXPECT_FALSE(PageHas(pages[1], "Comments:"));
    EXPECT_TRUE(PageHas(pages[2], "Page: 3"));
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(PageHas(pages[2], "Chart number " + std::to_string(k))) << k;
    for (const std::string& page : pages)
        EXPECT_FALSE(PageHas(page, "New Page"));
    const std::string fonts = PdfFonts(pdf);
    EXPECT_TRUE(PageHas(fonts, "LiberationMono")) << fonts;
    EXPECT_TRUE(PageHas(fonts, "LiberationMono-Bold")) << fonts;

    // The charts stand 6000 by 3250 twips at x 300 and y 2100, 5550, 9000 from the origin,
    // which is 360 twips in and 720 down.
    ASSERT_EQ(charts.size(), 3u);
    const double dot = 1200.0 / 1440; // the PDF printer's dots to a twip
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(charts[k].x(), (360 + 300) * dot, 0.5);
        EXPECT_NEAR(charts[k].y(), (720 + 2100 + 3450 * k) * dot, 0.5);
        EXPECT_NEAR(charts[k].width(), 6000 * dot, 0.5);
        EXPECT_NEAR(charts[k].height(), 3250 * dot, 0.5);
    }

    // Summary and dosing: two pages, no disclaimer, no graph page.
    charts.clear();
    PrintOptions = {false, true, false, true};
    ASSERT_TRUE(PrintReport(0));
    pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(PageHas(pages[0], "System Information"));
    EXPECT_FALSE(PageHas(pages[0], "(Disclaimer p. 2)"));
    EXPECT_TRUE(PageHas(pages[1], "Page: 2"));
    EXPECT_TRUE(PageHas(pages[1], "Volume Chemical to Fill Day Tank:"));
    EXPECT_FALSE(PageHas(pages[1], "Disclaimer"));
    EXPECT_TRUE(charts.empty());

    // Graphs alone: the graph page, numbered 1, with the comments line.
    PrintOptions = {false, false, true, false};
    ASSERT_TRUE(PrintReport(0));
    pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(PageHas(pages[0], "Page: 1"));
    EXPECT_TRUE(PageHas(pages[0], "Comments:"));
    EXPECT_TRUE(PageHas(pages[0], "Chart number 2"));
    EXPECT_FALSE(PageHas(pages[0], "System Information"));

    // The dose calculator's print: the day-tank page without header.
    ASSERT_TRUE(PrintReport(0, true));
    pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(PageHas(pages[0], "Day Tank and Dosing Pump Design and Information"));
    EXPECT_FALSE(PageHas(pages[0], "Orvenne"));
}

TEST_F(ReportPrinting, ResultsTextAndPrinterTrouble) {
    // The results window's text: header, results and day-tank page, nothing printed.
    PrintOptions = {false, true, false, false};
    ASSERT_TRUE(PrintReport(1));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(ReportLines[0].Text.substr(0, 29), "HYX Tarnvel32 by Orvenne, Inc");
    EXPECT_EQ(ReportLines[2].Text.substr(50), PadLeft("Print Date: 13-Dec-26", 30));
    for (int i = 0; i < ReportLineCount; ++i)
        EXPECT_FALSE(ReportLines[i].PageBreak);
    EXPECT_EQ(ReportLines[ReportLineCount - 1].Text.substr(0, 33),
              "Volume Chemical to Fill Day Tank:");
    // Any other mode only empties the buffer.
    PrintReport(2);
    EXPECT_EQ(ReportLineCount, 0);

    // No file name for the PDF printer: asked for; Cancel prints nothing.
    printers.setPdfFileName("");
    {
        ScriptedFileDialogs dialogs;
        dialogs.cancel();
        EXPECT_FALSE(PrintReport(0));
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].mode, FileDialogRequest::Mode::Save);
        EXPECT_EQ(dialogs.asked()[0].defaultExt, "pdf");
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));
    {
        ScriptedFileDialogs dialogs;
        dialogs.choose(dir.file("chosen.pdf"));
        EXPECT_TRUE(PrintReport(0));
    }
    EXPECT_EQ(PdfPageTexts(dir.file("chosen.pdf")).size(), 1u);

    // A file that cannot be written is reported with its cause, in the words a save would use,
    // not passed off as printed; a file that is there keeps its contents.
    namespace fs = std::filesystem;
    const fs::path kept = dir.file("kept.pdf");
    const fs::path closedFolder = dir.file("closed");
    {
        std::ofstream(kept) << "kept";
        fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read);
        fs::create_directory(closedFolder);
        fs::create_directory(dir.file("a folder.pdf"));
    }
    struct Case {
        std::string file;
        const char* cause;
    };
    std::vector<Case> cases = {
        {dir.file("missing/folder/report.pdf"), "No such file or directory"},
        {dir.file("a folder.pdf"), "a folder of that name exists"},
        {kept.string(), "the file is read-only"},
        // A folder the permissions allow and the file system refuses, even to the super-user.
        {"/sys/hyx-tarnvel-report.pdf", "Permission denied"},
    };
    // The owner of a folder without write permission (the super-user writes any folder).
    if (::geteuid() != 0) {
        fs::permissions(closedFolder, fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({(closedFolder / "report.pdf").string(), "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        printers.setPdfFileName(c.file);
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        EXPECT_FALSE(PrintReport(0));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].title, "HYX Tarnvel");
        EXPECT_EQ(messages.shown()[0].text,
                  "The report could not be printed on PDF file " + c.file + ": " + c.cause + ".");
    }
    fs::permissions(closedFolder, fs::perms::owner_all);
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

namespace {
// An office printer the print dialog offered that has since been taken away.
class GonePrinter : public QtPrinterService {
  public:
    std::vector<std::string> printerNames() override { return {"Office Laser", PdfPrinterName}; }
};
} // namespace

// A printer that disappeared: the report and the day-tank page each say they were not printed.
TEST_F(ReportPrinting, PrinterThatDisappearedIsReported) {
    GonePrinter gone;
    PrinterService* previous = SetPrinterService(&gone);
    ASSERT_TRUE(gone.setCurrentPrinter("Office Laser"));
    PrintOptions = {true, false, false, false};
    for (bool dayTankOnly : {false, true}) {
        SCOPED_TRACE(dayTankOnly);
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        EXPECT_FALSE(PrintReport(0, dayTankOnly));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].title, "HYX Tarnvel");
        EXPECT_EQ(messages.shown()[0].text,
                  "The report could not be printed on Office Laser: the printer is no longer "
                  "installed.");
    }
    SetPrinterService(previous);
}

TEST(PrinterService, PdfPrinterIsAlwaysOffered) {
    QtPrinterService printers;
    const std::vector<std::string> names = printers.printerNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), PdfPrinterName);
    EXPECT_FALSE(printers.setCurrentPrinter("No such printer"));
    EXPECT_TRUE(printers.setCurrentPrinter(PdfPrinterName));
    EXPECT_EQ(printers.currentPrinter(), PdfPrinterName);
}

namespace {
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

// A PDF file is written whole when the print ends: an older PDF of that name is untouched while
// the report prints (a kill then leaves it as it was), and a disk that fills up is reported and
// leaves it whole, not emptied or cut.
TEST_F(ReportPrinting, PdfFileIsWrittenWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    const std::string old = "%PDF-1.4 an older report\n%%EOF\n";
    std::ofstream(pdf, std::ios::binary) << old;
    PrintOptions = {true, false, false, false};
    GraphDrawn = {true, true, true};
    std::vector<std::string> seenWhilePrinting;
    Hooks().PaintChart = [&](int, QPainter&, const QRectF&) {
        seenWhilePrinting.push_back(FileBytes(pdf));
        return true;
    };

    {
        // The disk is full until the block ends, whatever the checks in it find.
        struct DiskFullHere {
            DiskFullHere() : previous(SetFileWriteCall(DiskFull)) {}
            ~DiskFullHere() { SetFileWriteCall(previous); }
            FileWriteCall previous;
        } full;
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        EXPECT_FALSE(PrintReport(0));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "The report could not be printed on PDF file " + pdf +
                                                ": No space left on device.");
    }
    EXPECT_EQ(FileBytes(pdf), old);
    ASSERT_EQ(seenWhilePrinting.size(), 3u);
    for (const std::string& seen : seenWhilePrinting)
        EXPECT_EQ(seen, old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "a temporary was left";

    // With room on the disk the new report replaces it.
    seenWhilePrinting.clear();
    ASSERT_TRUE(PrintReport(0));
    EXPECT_EQ(PdfPageTexts(pdf).size(), 3u);
    EXPECT_EQ(seenWhilePrinting, std::vector<std::string>(3, old));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

// A named pipe of the PDF file's name, with a reader that takes nothing, is refused before it
// is opened: the print does not wait on it and puts nothing into it.
TEST_F(ReportPrinting, PipeIsRefusedWithoutWaiting) {
    const std::string pipe = dir.file("pipe.pdf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{reader};
    // Should the print block on the pipe, the guard drains it after a while so that the test
    // ends and fails rather than hangs.
    struct Guard {
        explicit Guard(int fd)
            : thread([this, fd] {
                  const auto start = std::chrono::steady_clock::now();
                  char buffer[65536];
                  while (!done) {
                      const bool late =
                          std::chrono::steady_clock::now() - start >= std::chrono::seconds(5);
                      const ssize_t n = late ? ::read(fd, buffer, sizeof buffer) : 0;
                      if (n > 0)
                          drained += static_cast<size_t>(n);
                      else
                          std::this_thread::sleep_for(std::chrono::milliseconds(10));
                  }
              }) {}
        ~Guard() {
            done = true;
            thread.join();
        }
        std::atomic<bool> done{false};
        std::atomic<size_t> drained{0};
        std::thread thread;
    } guard(reader);
    printers.setPdfFileName(pipe);
    PrintOptions = {true, false, false, false};
    const auto start = std::chrono::steady_clock::now();
    {
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        EXPECT_FALSE(PrintReport(0));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "The report could not be printed on PDF file " + pipe +
                                                ": it is not a regular file.");
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(guard.drained, 0u);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// A caller that only drops its PDF document (as a chart print does) gets the same whole write:
// the file appears when the document goes, and a full disk is told and keeps the old file.
TEST_F(ReportPrinting, DroppedPdfDocumentIsWrittenWholeOrTold) {
    const std::string old = "%PDF-1.4 an older chart\n%%EOF\n";
    std::ofstream(pdf, std::ios::binary) << old;
    auto print = [] {
        std::unique_ptr<QPrinter> printer = NewPrintDocument("chart");
        ASSERT_NE(printer, nullptr);
        QPainter painter;
        ASSERT_TRUE(painter.begin(printer.get()));
        painter.drawText(QPointF(100, 100), "Chart number 1");
        ASSERT_TRUE(painter.end());
    };
    {
        const FileWriteCall previous = SetFileWriteCall(DiskFull);
        ScriptedMessages messages;
        messages.answer(MsgResult::OK);
        print();
        SetFileWriteCall(previous);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "The chart could not be printed on PDF file " + pdf +
                                                ": No space left on device.");
    }
    EXPECT_EQ(FileBytes(pdf), old);
    print();
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(PageHas(pages[0], "Chart number 1"));
}
