#pragma once
// The printers behind one service: the platform's printers and a "PDF file" printer that is
// always in the list, so a report can be printed on a machine without a printer. The program
// keeps one current printer, chosen by the print dialog.
#include <QPageLayout>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

constexpr const char* PdfPrinterName = "PDF file";

// What is known of why a document could not be printed.
struct PrintFailure {
    std::string File;  // the file the PDF printer was to write; empty for a printer
    std::string Cause; // "" when no cause is known
};

class PrinterService {
  public:
    virtual ~PrinterService() = default;
    // Device names in the platform's order, "PDF file" last.
    virtual std::vector<std::string> printerNames() = 0;
    virtual std::string currentPrinter() = 0;
    // False (and no change) for a name that is not in the list.
    virtual bool setCurrentPrinter(const std::string& name) = 0;
    // A printer set up for a new document on the current printer; nullptr when there is none
    // to be had. `cancelled` then tells the engineer's choice (no name given for the PDF
    // file) from a failure (a printer that is no longer there).
    virtual std::unique_ptr<QPrinter> newDocument(bool& cancelled) = 0;
    // The platform's printer set-up (paper, orientation) for the named printer; what is chosen
    // there applies to that printer's next documents.
    virtual void printerSetup(const std::string& name, QWidget* parent) = 0;
    // Why the last document could not be had or printed.
    virtual PrintFailure lastFailure() = 0;
};

// The service in force; without one installed, the program's Qt printers.
PrinterService& Printers();
// Installs a service (not owned); nullptr restores the default. Returns the previous one.
PrinterService* SetPrinterService(PrinterService* service);

class QtPrinterService : public PrinterService {
  public:
    std::vector<std::string> printerNames() override;
    std::string currentPrinter() override;
    bool setCurrentPrinter(const std::string& name) override;
    std::unique_ptr<QPrinter> newDocument(bool& cancelled) override;
    void printerSetup(const std::string& name, QWidget* parent) override;
    PrintFailure lastFailure() override;

    // The file the "PDF file" printer writes. When empty, each document asks for a name through
    // the file-dialog service.
    void setPdfFileName(const std::string& path) { pdfFileName_ = path; }
    const std::string& pdfFileName() const { return pdfFileName_; }

  private:
    std::unique_ptr<QPrinter> makePrinter(const std::string& name) const;

    std::map<std::string, QPageLayout> layouts_; // chosen in the set-up, by printer
    std::string current_; // empty: the platform's default printer, else "PDF file"
    std::string pdfFileName_;
    PrintFailure last_; // of the last document asked for
};
