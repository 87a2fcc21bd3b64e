#pragma once
// Every print of the program starts its document here and reports a print that cannot
// complete in the same words.
#include <memory>
#include <string>

class QPrinter;

// "The <document> could not be printed on <current printer>[ <PDF file>][: <cause>]."
void ShowPrintFailure(const std::string& document);
// A printer for a new document on the current printer. Null when there is none to be had:
// a printer that is gone is reported; a PDF file name the engineer cancelled is not.
std::unique_ptr<QPrinter> NewPrintDocument(const std::string& document);
