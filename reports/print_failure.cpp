#include "reports/print_failure.h"

#include "platform/core/message_service.h"
#include "platform/qt/printer_service.h"
#include "shell/program.h"

#include <QPrinter>

void ShowPrintFailure(const std::string& document) {
    ShowBox(ProgramTitle,
            "The " + document + " could not be printed on " + Printers().currentPrinter() + ".",
            MsgButtons::OK, MsgIcon::Exclamation);
}

std::unique_ptr<QPrinter> NewPrintDocument(const std::string& document) {
    bool cancelled = false;
    std::unique_ptr<QPrinter> printer = Printers().newDocument(cancelled);
    if (!printer && !cancelled) ShowPrintFailure(document);
    return printer;
}
