#include "reports/results_window.h"

#include "core/design/recalc.h"
#include "core/report/report_lines.h"
#include "platform/core/codepage.h"
#include "platform/core/whole_file.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "tests/core/design/design_fixture.h"
#include "tests/support/scripted_file_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
std::string FileBytes(const std::string& path) {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes, 1 << 20), "");
    return bytes;
}

class OtherWindow : public Form {
  public:
    OtherWindow() : Form(FormKind::TopLevel) {}
};

class ResultsWindow : public testing::Test {
  protected:
    void SetUp() override {
        design_fixture::FreshDesign();
        Hooks() = ShellHooks{};
        InstallResultsWindow();
        Hooks().ApplyFeed = [this] { ++feedApplied; };
        Hooks().ShowPrintDialog = [this] { ++printDialogs; };
        previousViews = SetDesignViews(&views);
        ResultsViewed = false;
        RecalcAll(RecalcCaller::Main);
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
        SetDesignViews(previousViews);
        RegisterDataForm(DataForm::Results, nullptr);
        Hooks() = ShellHooks{};
    }

    ProgramViews views;
    DesignViews* previousViews = nullptr;
    int feedApplied = 0;
    int printDialogs = 0;
};
} // namespace

TEST(ResultsText, JoinsTheLinesWrittenWithoutPageBreaks) {
    std::array<ReportLine, 5> lines{};
    lines[0].Text = std::string(79, 'a') + "1";
    lines[1].Text = "page break marker";
    lines[1].PageBreak = true;
    lines[2].Text = std::string(80, 'b');
    lines[3].Text = std::string(10, 'c') + std::string(70, ' ');
    lines[4].Text = "never written";
    const std::string text = ResultsTextOf(lines.data(), 4);
    EXPECT_EQ(text, "\r\n" + lines[0].Text + "\r\n" + lines[2].Text + "\r\n" + lines[3].Text);
    EXPECT_EQ(ResultsTextOf(lines.data(), 0), "");
}

TEST_F(ResultsWindow, RefreshBuildsTheReportTextAndLoadsHidden) {
    EXPECT_FALSE(ResultsLoaded);
    Hooks().RefreshResults();
    wndResults* w = forms::Find<wndResults>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(ResultsLoaded);
    EXPECT_FALSE(w->isShown());
    EXPECT_EQ(w->windowTitle(), "Results Summary");

    const std::string& text = w->resultsText();
    ASSERT_GT(ReportLineCount, 10);
    ASSERT_EQ(text.size(), static_cast<size_t>(ReportLineCount) * 82)
        << "every line written, each 80 characters after its CR LF, nothing after the last";
    EXPECT_EQ(text.substr(0, 2), "\r\n");
    EXPECT_EQ(text.find("New Page"), std::string::npos);
    EXPECT_NE(text.find("HYX Tarnvel"), std::string::npos);
    // The box shows the same lines.
    QString shown = w->Text1->toPlainText();
    EXPECT_EQ(shown, QString::fromStdString(text).replace("\r\n", "\n"));
    EXPECT_EQ(w->Text1->font().family(), "Liberation Mono");
}

TEST_F(ResultsWindow, ShowOkCloseAndRecalculation) {
    // The feed window holds a change: activation applies it first.
    Hooks().FeedEdited = [] { return true; };
    Hooks().ShowResults();
    wndResults* w = forms::Find<wndResults>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isShown());
    EXPECT_TRUE(ResultsActive);
    EXPECT_EQ(feedApplied, 1) << "activation applies the changed feed";
    EXPECT_TRUE(views.IsLoaded(DesignWindow::Results));
    EXPECT_TRUE(views.IsActive(DesignWindow::Results));
    EXPECT_EQ(w->leftTwips(), 0) << "placed at the top left";

    // While it is active a recalculation rebuilds the text; the copy takes the text as built.
    const std::string before = w->resultsText();
    Projects[0].ProjectName = "Plant Two";
    RecalcAll(RecalcCaller::Main);
    EXPECT_NE(w->resultsText(), before);
    EXPECT_NE(w->resultsText().find("Plant Two"), std::string::npos);

    w->btnPrint->click();
    EXPECT_EQ(printDialogs, 1);

    w->btnOK->click();
    EXPECT_FALSE(w->isShown());
    EXPECT_FALSE(ResultsActive);
    EXPECT_TRUE(ResultsViewed);
    EXPECT_TRUE(ResultsLoaded) << "OK/Close only hides";
    const std::string hidden = w->resultsText();
    Projects[0].ProjectName = "Plant Three";
    RecalcAll(RecalcCaller::Main);
    EXPECT_EQ(w->resultsText(), hidden) << "a hidden window is not refreshed";

    forms::Get<OtherWindow>().showForm(); // activation moves away and comes back
    Hooks().ShowResults();
    EXPECT_TRUE(ResultsActive);
    w->close();
    Flush();
    EXPECT_FALSE(ResultsLoaded);
    EXPECT_FALSE(ResultsActive);

    // New and Open close it with the other data windows.
    Hooks().RefreshResults();
    UnloadDataForms();
    Flush();
    EXPECT_FALSE(forms::IsLoaded<wndResults>());
}

TEST_F(ResultsWindow, CopiesTheTextAsLastBuilt) {
    Projects[0].ProjectName = "Plant One";
    Hooks().RefreshResults();
    wndResults& w = *forms::Find<wndResults>();
    Projects[0].ProjectName = "Changed after the refresh";
    w.Text1->setPlainText("typed over");
    QGuiApplication::clipboard()->setText("something else");
    w.btnCopy->click();
    // The report as built: lines of 80 characters, each after a line break, the project's name
    // of the time among them; neither the later name nor the typing.
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    ASSERT_GT(copied.size(), 20 * 82u);
    EXPECT_EQ(copied.size() % 82, 0u);
    for (size_t at = 0; at < copied.size(); at += 82)
        ASSERT_EQ(copied.substr(at, 2), "\r\n") << at;
    EXPECT_NE(copied.find("Plant One"), std::string::npos);
    EXPECT_NE(copied.find("System Information"), std::string::npos);
    EXPECT_EQ(copied.find("Changed after the refresh"), std::string::npos);
    EXPECT_EQ(copied.find("typed over"), std::string::npos);
}

TEST_F(ResultsWindow, SavesTheTextAndProposesTheLastNameWithoutItsEnding) {
    Hooks().RefreshResults();
    wndResults& w = *forms::Find<wndResults>();
    ScriptedFileDialogs dialogs;

    // The name the dialog holds from its last use, its project or analysis ending (in any
    // letter case) replaced by the text file's: never the project file's own name.
    const std::pair<const char*, const char*> proposals[] = {
        {"C:\\data\\plant.hyx", "C:\\data\\plant.txt"},
        {"x.h2o", "x.txt"},
        {".h2o", ".h2o.txt"},
        {"PLANT.HYX", "PLANT.txt"},
        {"/data/Well.H2O", "/data/Well.txt"},
        {"results.txt", "results.txt"},
        {"notes", "notes.txt"},
    };
    for (const auto& [held, proposed] : proposals) {
        SCOPED_TRACE(held);
        dialogs.choose(held);
        AskFileDialog(FileDialogRequest{});
        dialogs.cancel();
        w.btnSave->click();
        const FileDialogRequest& r = dialogs.asked().back();
        EXPECT_EQ(r.fileName, proposed);
        EXPECT_EQ(r.mode, FileDialogRequest::Mode::Save);
        EXPECT_EQ(r.filter, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
        EXPECT_EQ(r.defaultExt, "txt");
    }

    // The text as built, followed by one line end, in the files' code page.
    TempDir dir;
    const std::string path = dir.file("results.txt");
    dialogs.choose(path);
    w.Text1->setPlainText("typed over");
    w.btnSave->click();
    EXPECT_EQ(FileBytes(path), Utf8ToCp1252(w.resultsText() + "\r\n"));
}

TEST_F(ResultsWindow, FailedSaveIsReportedAndLosesNothing) {
    Hooks().RefreshResults();
    wndResults& w = *forms::Find<wndResults>();
    const std::string built = w.resultsText();
    TempDir dir;
    ScriptedFileDialogs dialogs;
    ScriptedMessages boxes;

    // A folder that does not exist.
    dialogs.choose(dir.file("missing/results.txt"));
    boxes.answer(MsgResult::OK);
    w.btnSave->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "HYX Tarnvel");
    EXPECT_EQ(boxes.shown()[0].text.rfind("Error saving file = ", 0), 0u);
    EXPECT_GT(boxes.shown()[0].text.size(), std::string("Error saving file = ").size())
        << "the reason follows";
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

    // A read-only file keeps its contents; the window keeps its text.
    const std::string kept = dir.file("kept.txt");
    ASSERT_EQ(ReplaceFileContents(kept, "old report\r\n"), "");
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
    dialogs.choose(kept);
    boxes.answer(MsgResult::OK);
    w.btnSave->click();
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(FileBytes(kept), "old report\r\n");
    EXPECT_EQ(w.resultsText(), built);
    EXPECT_TRUE(w.isLoadedForm());
}

TEST_F(ResultsWindow, ResizeKeepsAMinimumAndFitsTheText) {
    Hooks().ShowResults();
    wndResults& w = *forms::Find<wndResults>();
    w.resizeTwips(8000, 800);
    EXPECT_NEAR(w.heightTwips(), 1000, TwipsPerPixel);
    EXPECT_NEAR(PixelsToTwips(w.Text1->height()), 100, TwipsPerPixel);
    w.resizeTwips(600, 6000);
    EXPECT_NEAR(w.widthTwips(), 1000, TwipsPerPixel);
    EXPECT_NEAR(PixelsToTwips(w.Text1->width()), 800, TwipsPerPixel);
    EXPECT_NEAR(PixelsToTwips(w.Text1->height()), 5100, TwipsPerPixel);
}
