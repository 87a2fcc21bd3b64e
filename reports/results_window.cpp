/*
 * Shows the report as plain text in a top-level window. Each activation applies the design and
 * calls RefreshResults, which has PrintReport mode 1 fill the shared ReportLines buffer, then
 * joins those lines into resultsText_. Copy and Save use resultsText_, not the box, so the CR LF
 * line ends stay as built. The three global flags record load, activation and a close by OK.
 * InstallResultsWindow exposes showing, refreshing and the flags through the shell hooks.
 */
#include "reports/results_window.h"

#include "platform/core/message_service.h"
#include "core/report/report_lines.h"
#include "platform/core/codepage.h"
#include "platform/core/whole_file.h"
#include "platform/qt/file_dialog_service.h"
#include "reports/report_printer.h"
#include "shell/program.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

bool ResultsLoaded = false;
bool ResultsActive = false;
bool ResultsViewed = false;

namespace {
// The smallest height and width, in twips, that formResize lets the window shrink to.
constexpr int MinimumTwips = 1000;
constexpr int DesignWidth = 11400;
constexpr int DesignHeight = 9000;
constexpr int ButtonHeightPx = 24;

// File endings compare without regard to letter case: PLANT.HYX is a project file.
bool EndsWith(const std::string& s, const char* tail) {
    return QString::fromStdString(s).endsWith(QLatin1String(tail), Qt::CaseInsensitive);
}

// The name the dialog holds with the text file's ending in place of a project or
// water-analysis ending: saving the text must never propose the project file itself.
std::string ProposedName(std::string name) {
    // An empty name stays empty, so the dialog proposes no name at all.
    if (name.empty()) return name;
    // Only a name longer than its ending is cut: "PLANT.HYX" becomes "PLANT.txt", while a bare
    // ".hyx" becomes ".hyx.txt".
    if (name.size() > 4 && (EndsWith(name, ".h2o") || EndsWith(name, ".hyx")))
        name.resize(name.size() - 4);
    if (!EndsWith(name, ".txt")) name += ".txt";
    return name;
}
} // namespace

std::string ResultsTextOf(const ReportLine* lines, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Page-break markers give no text. Lines "A" and "B" give "\r\nA\r\nB".
        if (lines[i].PageBreak) continue;
        text += "\r\n";
        text += lines[i].Text;
    }
    return text;
}

wndResults::wndResults() : Form(FormKind::TopLevel) {
    setWindowTitle("Results Summary");
    bindFlags(&ResultsLoaded, &ResultsActive);
    QWidget* c = centralWidget();
    Text1 = new QPlainTextEdit(c);
    Text1->setObjectName("Text1");
    QFont mono("Liberation Mono");
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    Text1->setFont(mono);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setPlainText("Print out form");
    auto button = [c](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, c);
        b->setObjectName(name);
        return b;
    };
    btnCopy = button("Copy to Clipboard", "btnCopy");
    btnSave = button("Save as File", "btnSave");
    btnPrint = button("Print This Now", "btnPrint");
    btnOK = button("OK/Close", "btnOK");
    connect(btnCopy, &QPushButton::clicked, this, &wndResults::btnCopy_Click);
    connect(btnSave, &QPushButton::clicked, this, &wndResults::btnSave_Click);
    connect(btnPrint, &QPushButton::clicked, this, &wndResults::btnPrint_Click);
    connect(btnOK, &QPushButton::clicked, this, &wndResults::btnOK_Click);
}

void wndResults::formLoad() {
    resizeTwips(DesignWidth, DesignHeight);
    moveTwips(1, 1);
    formResize(); // a hidden window gets its resize event only when shown
}

void wndResults::formActivate() {
    ResultsActive = true;
    ApplyDesign();
    RefreshResults();
}

void wndResults::formResize() {
    // The layout is redone only in window state 0. Any other state keeps the last geometry.
    if (windowStateCode() != 0) return;
    if (heightTwips() < MinimumTwips) setHeightTwips(MinimumTwips);
    if (widthTwips() < MinimumTwips) setWidthTwips(MinimumTwips);
    // The box leaves 900 twips of height for the button row and the frame, and 200 twips of width.
    const int textHeight = TwipsToPixels(heightTwips() - 900);
    const int textWidth = TwipsToPixels(widthTwips() - 200);
    Text1->setGeometry(6, 2, textWidth, textHeight);
    // The buttons in a row under the text.
    const int y = 2 + textHeight + 2;
    // Each button gets a quarter of the row less the gaps, held between 60 and 150 pixels. A
    // 700-pixel box gives (700-18)/4 = 170, so 150.
    const int width = std::max(60, std::min(150, (textWidth - 18) / 4));
    int x = 6;
    for (QPushButton* b : {btnCopy, btnSave, btnPrint, btnOK}) {
        b->setGeometry(x, y, width, ButtonHeightPx);
        x += width + 6;
    }
}

void wndResults::RefreshResults() {
    // Mode 1 fills ReportLines and ReportLineCount, which are read just below. Its result is not
    // checked.
    PrintReport(1);
    resultsText_.clear();
    Text1->setPlainText(" ");
    resultsText_ =
        ResultsTextOf(ReportLines.data(), std::min<int>(ReportLineCount, ReportLines.size()));
    // The box shows the lines; the text itself keeps its CR LF line ends.
    QString shown = QString::fromStdString(resultsText_);
    shown.replace("\r\n", "\n");
    Text1->setPlainText(shown);
}

void wndResults::btnCopy_Click() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(resultsText_));
}

void wndResults::btnSave_Click() {
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Save;
    r.title = "Save as File";
    r.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
    r.defaultExt = "txt";
    r.fileName = ProposedName(DialogFileName());
    r.overwritePrompt = true;
    r.fileMustExist = false;
    const std::string path = AskFileDialog(r);
    // An empty path means the dialog was cancelled, so nothing is written.
    if (path.empty()) return;
    // Written whole through a temporary file: a failure leaves an existing file as it was.
    const std::string error = ReplaceFileContents(path, Utf8ToCp1252(resultsText_ + "\r\n"));
    if (!error.empty())
        ShowBox(ProgramTitle, "Error saving file = " + error, MsgButtons::OK, MsgIcon::None);
}

void wndResults::btnPrint_Click() {
    // Printing goes through the print dialog's hook, not through the box's text.
    RunHook(Hooks().ShowPrintDialog);
}

void wndResults::btnOK_Click() {
    ResultsViewed = true;
    hideForm();
    ResultsActive = false;
}

void InstallResultsWindow() {
    ShellHooks& h = Hooks();
    h.ShowResults = [] { forms::Get<wndResults>().showForm(); };
    h.ResultsLoaded = [] { return ResultsLoaded; };
    h.ResultsActive = [] { return ResultsActive; };
    h.RefreshResults = [] { forms::Get<wndResults>().RefreshResults(); };
    // New and Open unload this window through this registration.
    RegisterDataForm(DataForm::Results, [] { forms::Unload<wndResults>(); });
}
