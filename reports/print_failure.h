#pragma once
// Every print of the program starts its document here, ends it here, and reports a print that
// cannot complete in the same words.
#include <memory>
#include <string>

class QPrinter;

// "The <document> could not be printed on <current printer>[ <PDF file>][: <cause>]." The
// cause is the one given, else the one the printer service knows.
void ShowPrintFailure(const std::string& document, const std::string& cause = std::string());
// A printer for a new document on the current printer. Null when there is none to be had:
// a printer that is gone is reported; a PDF file name the engineer cancelled is not. A PDF
// file's document is made in memory: the file named is not touched before the document ends.
std::unique_ptr<QPrinter> NewPrintDocument(const std::string& document);
// Ends a document whose painter has ended: a PDF file is written whole over the file named (an
// old file of that name stays as it was when the new one cannot be written). "" when done, else
// the cause. A PDF document that is dropped without this or DiscardPrintDocument is ended the
// same way, and a failure reported, unless its print failed.
std::string FinishPrintDocument(QPrinter& printer);
// Drops a document whose print failed: a PDF file named keeps what it held.
void DiscardPrintDocument(QPrinter& printer);
