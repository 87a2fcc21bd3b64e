/*
 * Tests of the project info window as the shell drives it. The fixture installs the window, starts
 * the program and clears the dirty flag, and each test opens the window through its menu command.
 * Tests then edit or read the five text boxes and the feed label, and check what reaches
 * Projects[0], State.ProjectDirty and the ProjectInfoLoaded and ProjectInfoActive flags. OK,
 * Cancel, the close box, the read-only preview shown while a project file loads, unloading the
 * data forms, focus selection and menu shortcut keys are each covered.
 */
#include "dialogs/project_info_window.h"

#include "core/common/app_paths.h"
#include "core/design/design_state.h"
#include "core/design/project.h"
#include "core/water/streams.h"
#include "shell/project_commands.h"
#include "tests/core/design/recording_views.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace {
class ProjectInfoWindow : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallProjectInfoWindow();
        main = &StartProgram();
        // Cleared after start-up so the dirty checks measure only what the window itself does.
        State.ProjectDirty = false;
    }
    void TearDown() override {
        ProjectFile.clear();
        ShellTest::TearDown();
    }

    // Finds the window the menu command loaded; the test is marked failed if none is found.
    dlgProjectInfo& Open() {
        main->menuItem("menuSpecifyProject")->trigger();
        dlgProjectInfo* w = forms::Find<dlgProjectInfo>();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // Reads the boxes in order so one QStringList comparison covers all five texts.
    static QStringList Texts(const dlgProjectInfo& w) {
        QStringList out;
        for (QLineEdit* box : w.editText)
            out << box->text();
        return out;
    }

    // Ca 1200.4 and Cl 1000 mg/l with 40 mg/l of CO2, which no TDS counts: 2,200.4 mg/l.
    static void SetFeed(ProjectData& p, const std::string& name) {
        StreamInfo& feed = p.StreamCopy[RawFeedStream];
        feed.Name = name;
        // Zeroes every ion first so only the three set below count toward the feed TDS.
        feed.IonConc = IonArray{};
        feed.IonConc[IonCa] = 1200.4;
        feed.IonConc[IonCl] = 1000;
        feed.IonConc[IonCO2] = 40;
    }

    // The array order matches the box order that Texts reads back: name, client, location, author,
    // comments.
    static void SetTexts(ProjectData& p, const std::array<std::string, 5>& t) {
        p.ProjectName = t[0];
        p.ClientName = t[1];
        p.PlantLocation = t[2];
        p.PreparedBy = t[3];
        p.Comments = t[4];
    }

    wndMain* main = nullptr;
};
} // namespace

// Blanks around the stored texts and the feed name are trimmed only for display. The 2,200.4 mg/l
// feed is shown as 2,200 with two blanks before ppm, while the load preview below shows one blank.
TEST_F(ProjectInfoWindow, ShowsTheCurrentProjectTrimmedWithItsFeedLine) {
    SetTexts(Projects[0], {"  P-17  ", "Orvenne", " Quay Road", "J. Smith ", ""});
    SetFeed(Projects[0], "  Well 3");
    dlgProjectInfo& w = Open();
    EXPECT_EQ(w.windowTitle(), "HYX Tarnvel - System Info");
    EXPECT_NE(w.subWindow(), nullptr) << "a child of the main window";
    // Compared after a round trip through pixels, because 7600 twips need not be a whole number of
    // pixels.
    EXPECT_EQ(w.widthTwips(), PixelsToTwips(TwipsToPixels(7600)));
    EXPECT_EQ(w.heightTwips(), PixelsToTwips(TwipsToPixels(4000)));
    EXPECT_TRUE(ProjectInfoLoaded);
    EXPECT_TRUE(ProjectInfoActive);
    EXPECT_EQ(Texts(w), (QStringList{"P-17", "Orvenne", "Quay Road", "J. Smith", ""}));
    EXPECT_EQ(w.lblWater->text(), "Well 3 - Feed TDS = 2,200  ppm");
    EXPECT_TRUE(w.btnOk->isVisible());
    EXPECT_TRUE(w.btnCancel->isVisible());
    for (QLineEdit* box : w.editText)
        EXPECT_TRUE(box->isEnabled());
}

// A fresh project's feed has no ions, so its label reads 0.0 ppm under the default feed name.
TEST_F(ProjectInfoWindow, NewProjectShowsItsDefaultFeed) {
    Open();
    dlgProjectInfo& w = *forms::Find<dlgProjectInfo>();
    EXPECT_EQ(w.lblWater->text(), "Custom File - Feed TDS = 0.0  ppm");
}

// OK stores each box exactly as typed, blanks included, marks the project dirty and unloads the
// window without asking the views to recalculate.
TEST_F(ProjectInfoWindow, OkStoresTheTextsAsTypedAndMarksTheProjectChanged) {
    RecordingViews views;
    dlgProjectInfo& w = Open();
    const char* typed[5] = {"  P-18 ", "Client", "Plant", "Author", "Two words  "};
    for (int i = 0; i < 5; ++i)
        w.editText[i]->setText(typed[i]);
    w.btnOk->click();
    const ProjectData& p = Projects[0];
    EXPECT_EQ(p.ProjectName, "  P-18 ");
    EXPECT_EQ(p.ClientName, "Client");
    EXPECT_EQ(p.PlantLocation, "Plant");
    EXPECT_EQ(p.PreparedBy, "Author");
    EXPECT_EQ(p.Comments, "Two words  ");
    EXPECT_TRUE(State.ProjectDirty);
    EXPECT_TRUE(views.calls.empty()) << "OK does not recalculate";
    EXPECT_FALSE(forms::IsLoaded<dlgProjectInfo>());
    EXPECT_FALSE(ProjectInfoLoaded);
    EXPECT_FALSE(ProjectInfoActive);

    EXPECT_EQ(Open().editText[0]->text(), "P-18") << "shown trimmed on the next opening";
}

TEST_F(ProjectInfoWindow, CancelAndTheCloseBoxStoreNothing) {
    SetTexts(Projects[0], {"Name", "Client", "", "", ""});
    // Runs the same edits once through Cancel and once through the close box, checking after each
    // that nothing was stored.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        dlgProjectInfo& w = Open();
        w.editText[0]->setText("Other");
        w.editText[4]->setText("Note");
        if (closeBox) {
            w.subWindow()->close();
            // The close-box path processes pending events before the checks run.
            Flush();
        } else {
            w.btnCancel->click();
        }
        EXPECT_EQ(Projects[0].ProjectName, "Name");
        EXPECT_EQ(Projects[0].Comments, "");
        EXPECT_FALSE(State.ProjectDirty);
        EXPECT_FALSE(forms::IsLoaded<dlgProjectInfo>());
        EXPECT_FALSE(ProjectInfoLoaded);
        EXPECT_FALSE(ProjectInfoActive);
    }
}

// The file is saved with one set of texts and then the in-memory project is overwritten. The load
// must then bring the file's texts into the preview and into Projects[0].
TEST_F(ProjectInfoWindow, OpeningAProjectFilePreviewsItsTextsReadOnly) {
    SetTexts(Projects[0], {" File project ", "File client", "Site", "Me", "Saved"});
    SetFeed(Projects[0], "Sea intake");
    const std::string path = dir.file("preview.hyx");
    ASSERT_TRUE(SaveProjectFile(path));
    SetTexts(Projects[0], {"Current", "", "", "", ""});
    SetFeed(Projects[0], "Current feed");
    Open(); // open before the load: the load closes it and shows it afresh

    struct Seen {
        QStringList texts;
        QString water;
        bool anyEnabled = true, okVisible = true, cancelVisible = true;
    } seen;
    int previews = 0;
    // Keeps the installed hook and calls it inside the wrapper, so the wrapper only records what
    // the window shows during the load.
    auto show = Hooks().ShowProjectInfo;
    Hooks().ShowProjectInfo = [&] {
        EXPECT_TRUE(State.LoadingProject);
        show();
        ++previews;
        const dlgProjectInfo& w = *forms::Find<dlgProjectInfo>();
        seen.texts = Texts(w);
        seen.water = w.lblWater->text();
        // Starts at false and ORs each box in, so it ends true if any box is enabled.
        seen.anyEnabled = false;
        for (QLineEdit* box : w.editText)
            seen.anyEnabled = seen.anyEnabled || box->isEnabled();
        seen.okVisible = w.btnOk->isVisible();
        seen.cancelVisible = w.btnCancel->isVisible();
    };
    ASSERT_TRUE(LoadProjectFile(path));

    EXPECT_EQ(previews, 1);
    EXPECT_EQ(seen.texts, (QStringList{"File project", "File client", "Site", "Me", "Saved"}));
    EXPECT_EQ(seen.water, "Sea intake - Feed TDS = 2,200 ppm") << "one blank before ppm";
    EXPECT_FALSE(seen.anyEnabled);
    EXPECT_FALSE(seen.okVisible);
    EXPECT_FALSE(seen.cancelVisible);
    EXPECT_EQ(Projects[0].ProjectName, " File project ");
    // The load shows no message boxes.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ProjectInfoWindow, UnloadDataFormsClosesItAndClearsItsFlags) {
    Open();
    ASSERT_TRUE(ProjectInfoActive);
    UnloadDataForms();
    EXPECT_FALSE(forms::IsLoaded<dlgProjectInfo>());
    EXPECT_FALSE(ProjectInfoLoaded);
    EXPECT_FALSE(ProjectInfoActive);
}

// Mouse focus leaves the text unselected and BoxClicked false, while focus for any other reason
// selects the whole text.
TEST_F(ProjectInfoWindow, FocusByKeySelectsTheTextAndFocusByClickDoesNot) {
    SetTexts(Projects[0], {"Name", "Client", "", "", ""});
    dlgProjectInfo& w = Open();
    QApplication::setActiveWindow(main);
    Flush();
    w.editText[0]->setFocus(Qt::MouseFocusReason);
    Flush();
    // Skipped where the platform gives no keyboard focus, since the checks below depend on it.
    if (!w.editText[0]->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    EXPECT_FALSE(w.editText[0]->hasSelectedText());
    EXPECT_FALSE(w.BoxClicked);
    w.editText[1]->setFocus(Qt::OtherFocusReason);
    Flush();
    EXPECT_EQ(w.editText[1]->selectedText(), "Client");
}

TEST_F(ProjectInfoWindow, MenuKeysInATextBoxAreLeftToTheMenu) {
    // A box that claims every key, as a line edit under X11 claims Ctrl+U to clear its line.
    struct GreedyBox : QLineEdit {
        using QLineEdit::QLineEdit;
        bool event(QEvent* e) override {
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            return QLineEdit::event(e);
        }
    };
    dlgProjectInfo& w = Open();
    auto* box = new GreedyBox(w.centralWidget());
    // The override is marked ignored before sending, so finding it accepted afterwards means the
    // box claimed the key.
    auto claimedByBox = [&](QKeyCombination keys) {
        QKeyEvent override(QEvent::ShortcutOverride, keys.key(), keys.keyboardModifiers());
        override.ignore();
        QCoreApplication::sendEvent(box, &override);
        return override.isAccepted();
    };
    // Although GreedyBox accepts every override, these two stay unaccepted, so something ahead of
    // the box's own handler leaves them to the menu.
    EXPECT_FALSE(claimedByBox(Qt::CTRL | Qt::Key_U)) << "the menu's Units key";
    EXPECT_FALSE(claimedByBox(Qt::CTRL | Qt::Key_A)) << "the menu's Save As key";
    EXPECT_TRUE(claimedByBox(Qt::CTRL | Qt::Key_Z)) << "the box keeps its other keys";
    EXPECT_TRUE(claimedByBox(Qt::CTRL | Qt::Key_C));
}
