#pragma once
// The results window: the report's header, results summary and day-tank page as plain text,
// copied to the clipboard, saved as a text file or printed.
#include "platform/qt/form.h"

#include <string>

class QPlainTextEdit;
class QPushButton;
struct ReportLine;

extern bool ResultsLoaded;
extern bool ResultsActive;
extern bool ResultsViewed;

// The text of the report lines written, page breaks left out: each line as its full 80
// characters after a CR LF, so the text begins with a line end and has none after the last.
std::string ResultsTextOf(const ReportLine* lines, int count);

class wndResults : public Form {
    Q_OBJECT
  public:
    wndResults();

    // Rebuilds the report text and shows it.
    void RefreshResults();
    // The text last built, which Copy and Save use (not the box's contents).
    const std::string& resultsText() const { return resultsText_; }

    void btnCopy_Click();
    void btnSave_Click();
    void btnPrint_Click();
    void btnOK_Click();

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnOK = nullptr;

  protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;

  private:
    std::string resultsText_;
};

// Puts the window into the shell's hooks and the data windows that New and Open close.
void InstallResultsWindow();
