#include "reports/print_failure.h"

#include "platform/core/message_service.h"
#include "platform/core/whole_file.h"
#include "platform/qt/printer_service.h"
#include "shell/program.h"

#include <QPrinter>

#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

void ShowPrintFailure(const std::string& document, const std::string& cause) {
    PrintFailure f = Printers().lastFailure();
    if (!cause.empty()) f.Cause = cause;
    std::string text =
        "The " + document + " could not be printed on " + Printers().currentPrinter();
    if (!f.File.empty()) text += " " + f.File;
    if (!f.Cause.empty()) text += ": " + f.Cause;
    ShowBox(ProgramTitle, text + ".", MsgButtons::OK, MsgIcon::Exclamation);
}

namespace {
// A PDF document made in a memory file and written over its target only once it is whole, by
// the rules of every save: a full disk or a kill half-way leaves an old file of that name as it
// was, never an empty or cut one.
class PdfFileDocument final : public QPrinter {
  public:
    PdfFileDocument(const QPrinter& like, std::string document, int memory)
        : QPrinter(QPrinter::HighResolution), document_(std::move(document)),
          target_(like.outputFileName().toStdString()), memory_(memory) {
        setOutputFormat(QPrinter::PdfFormat);
        setPageLayout(like.pageLayout());
        setFullPage(like.fullPage());
        setResolution(like.resolution());
        setOutputFileName(QString("/proc/self/fd/%1").arg(memory_));
    }
    ~PdfFileDocument() override {
        // A print that failed on the way was reported by its caller; one that ended well but was
        // not finished (a caller that only drops its printer) is written now.
        if (!finished_ && printerState() != QPrinter::Error && !bytes().empty()) {
            const std::string why = finish();
            if (!why.empty()) ShowPrintFailure(document_, why);
        }
        ::close(memory_);
    }

    void discard() { finished_ = true; }

    std::string finish() {
        finished_ = true;
        if (printerState() == QPrinter::Error) return "the document could not be made";
        const std::string pdf = bytes();
        if (pdf.empty()) return "the document could not be made";
        return ReplaceFileContents(target_, pdf);
    }

  private:
    std::string bytes() const {
        std::string out;
        char buffer[65536];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(memory_, buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
            at += n;
        }
        return out;
    }

    std::string document_;
    std::string target_;
    int memory_;
    bool finished_ = false;
};
} // namespace

std::unique_ptr<QPrinter> NewPrintDocument(const std::string& document) {
    bool cancelled = false;
    std::unique_ptr<QPrinter> printer = Printers().newDocument(cancelled);
    if (!printer && !cancelled) ShowPrintFailure(document);
    if (!printer || printer->outputFormat() != QPrinter::PdfFormat ||
        printer->outputFileName().isEmpty())
        return printer;
    const int memory = ::memfd_create("hyxtarnvel-print", MFD_CLOEXEC);
    if (memory < 0) {
        ShowPrintFailure(document, std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<PdfFileDocument>(*printer, document, memory);
}

std::string FinishPrintDocument(QPrinter& printer) {
    if (auto* pdf = dynamic_cast<PdfFileDocument*>(&printer)) return pdf->finish();
    return printer.printerState() == QPrinter::Error ? "the printer did not take the document"
                                                     : std::string();
}

void DiscardPrintDocument(QPrinter& printer) {
    if (auto* pdf = dynamic_cast<PdfFileDocument*>(&printer)) pdf->discard();
}
