#include "reports/print_failure.h"

#include "platform/core/message_service.h"
#include "platform/qt/printer_service.h"
#include "shell/program.h"

#include <QPrinter>

void ShowPrintFailure(const std::string& document) {
    const PrintFailure f = Printers().lastFailure();
    std::string text =
        "The " + document + " could not be printed on " + Printers().currentPrinter();
    if (!f.File.empty()) text += " " + f.File;
    if (!f.Cause.empty()) text += ": " + f.Cause;
    ShowBox(ProgramTitle, text + ".", MsgButtons::OK, MsgIcon::Exclamation);
}

std::unique_ptr<QPrinter> NewPrintDocument(const std::string& document) {
    bool cancelled = false;
    std::unique_ptr<QPrinter> printer = Printers().newDocument(cancelled);
    if (!printer && !cancelled) ShowPrintFailure(document);
    return printer;
}
