/*
 * Tests the contact, specifications and customize windows as reached from the main window's menu
 * or loaded directly. The fixture copies the global contact record, spec list and spec count in
 * SetUp and writes them back in TearDown, so each test may overwrite those globals. Each test sets
 * the globals, opens a window and checks its captions, sizes in twips, list contents and the
 * message boxes recorded by the boxes helper. The customize tests also check the header globals
 * left by OK, Cancel and Restore, and the settings file written at exit.
 */
#include "core/common/app_paths.h"
#include "platform/core/fixed_text.h"
#include "core/design/product_database.h"
#include "platform/core/profile_file.h"
#include "reports/report_context.h"
#include "shell/contact_window.h"
#include "shell/customize_window.h"
#include "shell/specs_window.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/recording_desktop.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {
class InfoWindows : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Copied after the base SetUp, so TearDown restores the values as that setup left them.
        savedContact_ = ContactRecord;
        savedSpecs_ = SpecList;
        savedSpecCount_ = SpecCount;
    }
    void TearDown() override {
        // Restored before the base TearDown runs, the reverse of the SetUp order.
        ContactRecord = savedContact_;
        SpecList = savedSpecs_;
        SpecCount = savedSpecCount_;
        ShellTest::TearDown();
    }

  private:
    ContactInfo savedContact_;
    std::vector<SpecInfo> savedSpecs_;
    int16_t savedSpecCount_ = 0;
};
} // namespace

TEST_F(InfoWindows, ContactShowsSevenLinesAndOpensTheWebPage) {
    wndMain& main = StartProgram();
    // The name's own outer spaces and the empty third field show how ContactText builds each line:
    // one leading space before the first field and two before each later one, with the name's
    // outer spaces dropped.
    ContactRecord = {" Orvenne, Inc ",      "12 Quay Road",        "", "555-0100", "555-0101",
                     "www.orvenne.example", "info@orvenne.example"};
    main.menuItem("mnuContact")->trigger();
    frmContact* contact = forms::Find<frmContact>();
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->windowTitle(), "Contact Us");
    EXPECT_NE(contact->subWindow(), nullptr) << "a child of the main window";
    // Seven fields give seven lines joined by CR LF, and there is no break after the last line;
    // the empty field still gives a line of two spaces.
    EXPECT_EQ(ContactText(), " Orvenne, Inc\r\n  12 Quay Road\r\n  \r\n  555-0100\r\n  555-0101\r\n"
                             "  www.orvenne.example\r\n  info@orvenne.example");
    // The label shows the same text with each CR LF turned into a single LF.
    EXPECT_EQ(contact->Label1->text(), QString::fromStdString(ContactText()).replace("\r\n", "\n"));
    EXPECT_EQ(contact->widthTwips(), 7200);
    EXPECT_EQ(contact->heightTwips(), 5700);
    EXPECT_EQ(contact->btnClose->text(), "OK/Close");

    // The recording desktop stands between the web button and the browser: opened keeps each
    // address the button asks for, and succeed sets the result the button gets back.
    RecordingDesktop desktop;
    contact->btnWeb->click();
    // The button opens MakerWebAddress, not the web field of ContactRecord.
    EXPECT_EQ(desktop.opened, std::vector<std::string>{MakerWebAddress});
    EXPECT_TRUE(contact->btnWeb->text().contains(MakerWebAddress));

    // A failure to start the browser is reported.
    desktop.succeed = false;
    // Answered in advance so the error box the failed open raises is closed at once.
    boxes.answer(MsgResult::OK);
    contact->btnWeb->click();
    EXPECT_EQ(boxes.shown().size(), 1u);

    contact->btnClose->click();
    // The close button unloads the window rather than only hiding it.
    EXPECT_FALSE(forms::IsLoaded<frmContact>());
}

TEST_F(InfoWindows, EmptyContactRowShowsBlankLines) {
    // A default-built record has every field empty, so the text is a single space and then six
    // lines of two spaces.
    ContactRecord = ContactInfo{};
    EXPECT_EQ(ContactText(), " \r\n  \r\n  \r\n  \r\n  \r\n  \r\n  ");
    // Get loads the form without the menu, and the label is already filled at load.
    frmContact& contact = forms::Get<frmContact>();
    EXPECT_EQ(contact.Label1->text(), " \n  \n  \n  \n  \n  \n  ");
}

TEST_F(InfoWindows, SpecsListsTheProductsTwiceAndAsksUsersToContactTheMaker) {
    wndMain& main = StartProgram();
    // Entry 0 is a blank placeholder. The lists read entries 1 to SpecCount, so a count of 2 gives
    // the two named products.
    SpecList = {SpecInfo{},
                {"HYX ALPHA", "specs/a.pdf", "msds/a.pdf"},
                {"HYX MORVA 20", "specs/b.pdf", "msds/b.pdf"}};
    SpecCount = 2;
    main.menuItem("menuSpecs")->trigger();
    frmSpecs* specs = forms::Find<frmSpecs>();
    ASSERT_NE(specs, nullptr);
    EXPECT_EQ(specs->windowTitle(), "HYX Specifications. MSDS, and Literature");
    // Unlike the contact window, the specs window is not a child window of the main window.
    EXPECT_EQ(specs->subWindow(), nullptr) << "a window of its own";
    EXPECT_EQ(specs->Label1->text(), "Double Click to Display SPEC SHEETS");
    EXPECT_EQ(specs->Label2->text(), "Double Click to Display MSDS SHEETS");
    // Both lists hold the same names, with the first row selected.
    for (QListWidget* list : {specs->lstChem, specs->lstMSDS}) {
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), "HYX ALPHA");
        EXPECT_EQ(list->item(1)->text(), "HYX MORVA 20");
        EXPECT_EQ(list->currentRow(), 0);
    }
    // One answer is queued for each double-click that follows.
    boxes.answer(MsgResult::OK);
    boxes.answer(MsgResult::OK);
    // Double-clicking any row of either list shows the same notice; no file named in the entry is
    // opened.
    emit specs->lstChem->itemDoubleClicked(specs->lstChem->item(1));
    emit specs->lstMSDS->itemDoubleClicked(specs->lstMSDS->item(0));
    ASSERT_EQ(boxes.shown().size(), 2u);
    for (const MessageRequest& box : boxes.shown()) {
        EXPECT_EQ(box.title, "HYX Tarnvel");
        EXPECT_EQ(box.text, "Please Contact HYX Inc. to receive a copy of the specs.  Thank you.");
        EXPECT_EQ(box.buttons, MsgButtons::OK);
    }
    // Handling the double-click leaves the current row where loading put it.
    EXPECT_EQ(specs->lstChem->currentRow(), 0);
    specs->btnOK->click();
    EXPECT_FALSE(forms::IsLoaded<frmSpecs>());
}

TEST_F(InfoWindows, EmptySpecsTableGivesEmptyLists) {
    // Only the placeholder entry is present, so both lists stay empty.
    SpecList = {SpecInfo{}};
    SpecCount = 0;
    frmSpecs& specs = forms::Get<frmSpecs>();
    EXPECT_EQ(specs.lstChem->count(), 0);
    EXPECT_EQ(specs.lstMSDS->count(), 0);
    // Unloaded so that the next Get builds a new form that reads SpecCount again.
    forms::Unload<frmSpecs>();
    // A count the list does not hold is not read past.
    SpecCount = 5;
    EXPECT_EQ(forms::Get<frmSpecs>().lstChem->count(), 0);
}

TEST_F(InfoWindows, CustomizeCutsStoresAndCancels) {
    wndMain& main = StartProgram();
    // The header globals are stored padded to 50 and 15 characters; the dialog shows them without
    // the padding.
    UserInfo = PadCharacters("HYX Incorporated", 50);
    ProgramName = PadCharacters("HYXTarnvel", 15);
    CustomizedState = false;
    int refreshed = 0;
    // The hooks make the command see an open results window and count each refresh it asks for.
    Hooks().ResultsActive = [] { return true; };
    Hooks().RefreshResults = [&] { ++refreshed; };

    main.menuItem("menuOptionsCustomize")->trigger();
    // The refresh is counted before either dialog button is pressed.
    EXPECT_EQ(refreshed, 1) << "an open results window shows the new header";
    dlgCustomize* dlg = forms::Find<dlgCustomize>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Customize Printout Header");
    EXPECT_EQ(dlg->txtUserName->text(), "HYX Incorporated");
    EXPECT_EQ(dlg->txtProgramName->text(), "HYXTarnvel");
    EXPECT_EQ(dlg->widthTwips(), 6930);
    EXPECT_EQ(dlg->heightTwips(), 3375);
    EXPECT_EQ(dlg->txtUserName->toolTip(),
              "You may enter your company name here to display in the printout.");

    // Cancel after editing both boxes keeps both values.
    dlg->txtUserName->setText("Someone else");
    dlg->txtProgramName->setText("Other");
    // Cancel unloads the dialog and stores nothing, so CustomizedState stays false.
    dlg->btnCancel->click();
    EXPECT_FALSE(forms::IsLoaded<dlgCustomize>());
    EXPECT_EQ(UserInfo, PadCharacters("HYX Incorporated", 50));
    EXPECT_FALSE(CustomizedState);

    // OK cuts to 50 and 15 characters.
    dlg = &forms::Get<dlgCustomize>();
    // 60 characters go in; OK keeps the first 50. The 20-character program name is cut to its
    // first 15, "Twenty characte".
    dlg->txtUserName->setText(QString(60, 'A'));
    dlg->txtProgramName->setText("Twenty characters...");
    dlg->btnOK->click();
    EXPECT_FALSE(forms::IsLoaded<dlgCustomize>());
    EXPECT_TRUE(CustomizedState);
    EXPECT_EQ(UserInfo, std::string(50, 'A'));
    EXPECT_EQ(ProgramName, "Twenty characte");

    // Shown again without the fill.
    ProgramName = PadCharacters("Plant 7", 15);
    dlg = &forms::Get<dlgCustomize>();
    EXPECT_EQ(dlg->txtUserName->text(), QString(50, 'A'));
    EXPECT_EQ(dlg->txtProgramName->text(), "Plant 7");
}

TEST_F(InfoWindows, UseDefaultsRestoresTheStartUpHeader) {
    // What a start with no header keys gives: the defaults to come back to.
    WriteBytes(settingsFile(), iniBytes);
    IniFile = settingsFile();
    ReadSettings(nullptr);
    const std::string startUserInfo = UserInfo;
    const std::string startProgramName = ProgramName;
    const bool startCustomized = CustomizedState;
    ASSERT_FALSE(startCustomized);

    wndMain& main = StartProgram();
    main.menuItem("menuOptionsCustomize")->trigger();
    dlgCustomize* dlg = forms::Find<dlgCustomize>();
    ASSERT_NE(dlg, nullptr);
    dlg->txtUserName->setText("Brackwater Engineering");
    dlg->txtProgramName->setText("Plant 7");
    dlg->btnOK->click();
    ASSERT_TRUE(CustomizedState);

    // Restore works on a newly loaded dialog, not only on the one that stored the custom header.
    forms::Get<dlgCustomize>().btnRestore->click();
    EXPECT_FALSE(forms::IsLoaded<dlgCustomize>()) << "closes in the same step";
    EXPECT_EQ(UserInfo, startUserInfo);
    EXPECT_EQ(ProgramName, startProgramName);
    EXPECT_EQ(CustomizedState, startCustomized);
    // The report's program name and the settings written at exit are those of a fresh start.
    EXPECT_EQ(CurrentReportContext().ProgramName, startProgramName);
    // Exit writes the settings file, so the file read back shows what Restore left.
    main.menuItem("menuFileExit")->trigger();
    ProfileFile written;
    ASSERT_TRUE(written.load(settingsFile()));
    EXPECT_EQ(written.get("OPTIONS", "Customized_State"), "0");
    // The program name is written to the file without its padding.
    EXPECT_EQ(written.get("OPTIONS", "Program_Name"), Trim(startProgramName));
}
