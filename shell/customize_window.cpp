/*
 * Edits the printout header's company name and special program name, held in UserInfo and
 * ProgramName. formLoad shows their trimmed values. OK stores the typed text at the fixed lengths
 * and marks the header customised. Use Defaults stores the defaults and clears that mark. Cancel
 * only closes. A resize in state 0 snaps back to the design size.
 */
#include "shell/customize_window.h"

#include "platform/core/fixed_text.h"
#include "shell/settings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Only a label. Use Defaults stores DefaultProgramName, not this text.
constexpr const char* ShownDefaultProgramName = "HYX Tarnvel32";
constexpr int DesignWidth = 6930;
constexpr int DesignHeight = 3375;
} // namespace

dlgCustomize::dlgCustomize() : Form(FormKind::MdiChild) {
    setWindowTitle("Customize Printout Header");
    auto* grid = new QGridLayout(centralWidget());
    auto label = [&](const QString& text) { return new QLabel(text, centralWidget()); };
    txtUserName = new QLineEdit(centralWidget());
    txtUserName->setObjectName("txtUserName");
    txtUserName->setToolTip("You may enter your company name here to display in the printout.");
    txtProgramName = new QLineEdit(centralWidget());
    txtProgramName->setObjectName("txtProgramName");
    grid->addWidget(label("Company Name"), 0, 0);
    grid->addWidget(txtUserName, 0, 1, 1, 2);
    grid->addWidget(label("Default Company Name: "), 1, 0);
    grid->addWidget(label("HYX Incorporated"), 1, 1);
    grid->addWidget(label("Special Program Name"), 2, 0);
    grid->addWidget(txtProgramName, 2, 1, 1, 2);
    grid->addWidget(label("Default Program Name: "), 3, 0);
    grid->addWidget(label(ShownDefaultProgramName), 3, 1);
    Label1 = label("NOTES: You may use this form to customize the header on the printout portion "
                   "of Tarnvel32.  This will not affect the performance of the program nor will "
                   "it remove the HYX logos.");
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    grid->addWidget(Label1, 4, 0, 1, 3);
    btnOK = new QPushButton("OK/Close and Save", centralWidget());
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton("Cancel", centralWidget());
    btnCancel->setObjectName("btnCancel");
    btnRestore = new QPushButton("Use Defaults", centralWidget());
    btnRestore->setObjectName("btnRestore");
    for (QPushButton* b : {btnOK, btnCancel, btnRestore})
        b->setAutoDefault(true);
    grid->addWidget(btnOK, 5, 0);
    grid->addWidget(btnCancel, 5, 1);
    grid->addWidget(btnRestore, 5, 2);
    connect(btnOK, &QPushButton::clicked, this, &dlgCustomize::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgCustomize::btnCancel_Click);
    connect(btnRestore, &QPushButton::clicked, this, &dlgCustomize::btnRestore_Click);
}

void dlgCustomize::formLoad() {
    resizeTwips(DesignWidth, DesignHeight);
    // Trimming drops the padding, so the box shows only the text itself.
    txtUserName->setText(QString::fromStdString(Trim(UserInfo)));
    txtProgramName->setText(QString::fromStdString(Trim(ProgramName)));
    moveTwips(1, 1);
}

void dlgCustomize::formResize() {
    // Only state 0 is held to the design size, so the engineer cannot resize this window in that
    // state.
    if (windowStateCode() == 0) resizeTwips(DesignWidth, DesignHeight);
}

void dlgCustomize::btnOK_Click() {
    CustomizedState = true;
    // PadCharacters brings the text to UserInfoLength characters, the length the header uses.
    UserInfo = PadCharacters(txtUserName->text().toStdString(), UserInfoLength);
    ProgramName = PadCharacters(txtProgramName->text().toStdString(), ProgramNameLength);
    unloadForm();
}

void dlgCustomize::btnCancel_Click() {
    // Closing without storing leaves UserInfo, ProgramName and CustomizedState as they were.
    unloadForm();
}

void dlgCustomize::btnRestore_Click() {
    // Back to the header of a start without customisation, the settings file's defaults (the
    // program name the window shows is only its design label); the window closes.
    CustomizedState = false;
    UserInfo = PadCharacters(DefaultUserInfo, UserInfoLength);
    ProgramName = PadCharacters(DefaultProgramName, ProgramNameLength);
    unloadForm();
}
