/*
 * Keeps the printer service the program uses and implements it over Qt's printers plus a PDF-file
 * printer. Printers() returns an installed service, or else a function-static QtPrinterService
 * created on first use. For each document, newDocument resolves the current printer; for the PDF
 * printer it takes or asks for a file name and checks that the file can be written, and
 * makePrinter then builds a QPrinter carrying any page layout chosen in printerSetup. lastFailure
 * explains afterwards why that document was not had or printed.
 */
#include "platform/qt/printer_service.h"

#include "platform/core/whole_file.h"
#include "platform/qt/file_dialog_service.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

namespace {
// Not owned; null means the default Qt service is in force.
PrinterService* installed = nullptr;

QtPrinterService& DefaultService() {
    // A function-local static, so it is created on the first call and lives until exit.
    static QtPrinterService service;
    return service;
}

std::vector<std::string> PlatformPrinters() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}
} // namespace

PrinterService& Printers() {
    return installed ? *installed : DefaultService();
}

PrinterService* SetPrinterService(PrinterService* service) {
    PrinterService* previous = installed;
    installed = service;
    return previous;
}

std::vector<std::string> QtPrinterService::printerNames() {
    std::vector<std::string> names = PlatformPrinters();
    // Appended after the platform's names, so the PDF entry is always last and always present,
    // even on a machine with no printers.
    names.emplace_back(PdfPrinterName);
    return names;
}

std::string QtPrinterService::currentPrinter() {
    // With no explicit choice, the answer is worked out on each call: the platform default, or the
    // PDF printer when there is none.
    if (!current_.empty()) return current_;
    const QString platformDefault = QPrinterInfo::defaultPrinterName();
    return platformDefault.isEmpty() ? PdfPrinterName : platformDefault.toStdString();
}

bool QtPrinterService::setCurrentPrinter(const std::string& name) {
    // The list is fetched anew on each call, so only a name installed now (or the PDF printer) is
    // accepted.
    for (const std::string& known : printerNames()) {
        if (known == name) {
            current_ = name;
            return true;
        }
    }
    return false;
}

std::unique_ptr<QPrinter> QtPrinterService::makePrinter(const std::string& name) const {
    std::unique_ptr<QPrinter> printer;
    if (name == PdfPrinterName) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
        // A named printer that is no longer installed gives null.
        if (info.isNull()) return nullptr;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // A layout chosen in the set-up for this name is applied; otherwise the QPrinter keeps its own
    // defaults.
    const auto chosen = layouts_.find(name);
    if (chosen != layouts_.end()) printer->setPageLayout(chosen->second);
    return printer;
}

std::unique_ptr<QPrinter> QtPrinterService::newDocument(bool& cancelled) {
    cancelled = false;
    // Cleared so that lastFailure describes only this document.
    last_ = PrintFailure{};
    const std::string name = currentPrinter();
    std::string file;
    if (name == PdfPrinterName) {
        file = pdfFileName_;
        // Without a fixed file name, each document asks for one; a cancelled dialog or an empty
        // name counts as a cancel and leaves last_ empty.
        if (file.empty()) {
            FileDialogRequest request;
            request.mode = FileDialogRequest::Mode::Save;
            request.title = "Print to PDF File";
            request.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
            request.defaultExt = "pdf";
            const FileDialogResult chosen = FileDialogs().ask(request);
            if (!chosen.accepted || chosen.fileName.empty()) {
                cancelled = true;
                return nullptr;
            }
            file = chosen.fileName;
        }
        // Known before anything is printed, the reason is the one a save would give.
        last_.File = file;
        last_.Cause = FileWriteRefusal(file);
        // A file that cannot be written stops the document here, with both File and Cause set.
        if (!last_.Cause.empty()) return nullptr;
    }
    std::unique_ptr<QPrinter> printer = makePrinter(name);
    if (!printer) {
        // makePrinter always builds the PDF printer, so only a platform printer can reach this.
        last_.Cause = "the printer is no longer installed";
        return nullptr;
    }
    // Only the PDF printer has a file name to write to.
    if (!file.empty()) printer->setOutputFileName(QString::fromStdString(file));
    return printer;
}

PrintFailure QtPrinterService::lastFailure() {
    PrintFailure f = last_;
    // Failed on the way: the file may have become one that cannot be written since.
    if (f.Cause.empty() && !f.File.empty()) f.Cause = FileWriteRefusal(f.File);
    // With neither a cause nor a file, a platform printer refused the document after it was
    // created.
    if (f.Cause.empty() && f.File.empty()) f.Cause = "the printer did not take the document";
    return f;
}

void QtPrinterService::printerSetup(const std::string& name, QWidget* parent) {
    std::unique_ptr<QPrinter> printer = makePrinter(name);
    if (!printer) return;
    QPageSetupDialog dialog(printer.get(), parent);
    // The layout is kept only when the dialog is accepted; the QPrinter itself is discarded either
    // way.
    if (dialog.exec() == QDialog::Accepted) layouts_[name] = printer->pageLayout();
}
