/*
 * The start window shown before the main window, and also the About box while AboutMode is set.
 * Each activation sets it up for its mode: at start-up Continue and the terms button show, and in
 * About mode only OK and the database version do. Continue, or I Accept in the terms dialog, loads
 * the main window under a wait cursor, unloads the start window, shows the main window and clears
 * ProjectDirty. Declining the terms, or closing the start window at start-up, ends the program.
 */
#include "shell/splash_window.h"

#include "core/design/design_state.h"
#include "core/design/product_database.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

wndSplash::wndSplash() : Form(FormKind::TopLevel) {
    setWindowTitle(ProgramTitle);
    auto* layout = new QVBoxLayout(centralWidget());
    Image2 = new QLabel("HYX", centralWidget());
    Image2->setObjectName("Image2");
    QFont big = Image2->font();
    big.setPointSize(40);
    big.setBold(true);
    Image2->setFont(big);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setStyleSheet("color: white; background-color: #1f4e79; padding: 12px;");
    lblVersion = new QLabel(centralWidget());
    lblVersion->setObjectName("lblVersion");
    lblVersion->setAlignment(Qt::AlignCenter);
    lblCheminfo = new QLabel(centralWidget());
    lblCheminfo->setObjectName("lblCheminfo");
    lblCheminfo->setAlignment(Qt::AlignCenter);
    // Shown only in About mode, where formActivate fills it with the database version and update
    // date.
    lblCheminfo->hide();
    Command1 = new QPushButton("Continue", centralWidget());
    Command1->setObjectName("Command1");
    btnRead = new QPushButton("Read Terms and Conditions", centralWidget());
    btnRead->setObjectName("btnRead");
    for (QPushButton* b : {Command1, btnRead})
        b->setAutoDefault(true);
    layout->addWidget(Image2, 1);
    layout->addWidget(lblVersion);
    layout->addWidget(lblCheminfo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(btnRead);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &wndSplash::Command1_Click);
    connect(btnRead, &QPushButton::clicked, this, &wndSplash::btnRead_Click);
    resizeTwips(6000, 4200);
}

void wndSplash::formLoad() {
    centerOnScreen();
}

void wndSplash::formActivate() {
    // Runs on every activation, so the window is set up again each time it comes to the front.
    lblVersion->setText(QString::fromStdString(VersionLabel()));
    if (!AboutMode) {
        lblCheminfo->hide();
        Command1->setEnabled(false);
        Command1->setEnabled(true);
        // Focus goes to Continue, which is auto-default, so Enter goes on.
        Command1->setFocus();
        return;
    }
    btnRead->hide();
    Command1->setText("OK");
    lblCheminfo->setText(QString::fromStdString("Data File version " + DbVersion + "\n" +
                                                "Last Update on: " + DbLastUpdate));
    lblCheminfo->show();
}

void wndSplash::Command1_Click() {
    // As the About box, the window only closes; Find brings back a main window that exists without
    // creating one.
    if (AboutMode) {
        unloadForm();
        if (wndMain* main = forms::Find<wndMain>()) main->showForm();
        return;
    }
    wndMain* main = nullptr;
    {
        // forms::Get loads the main window, which can take a while; DoEvents lets pending painting
        // run before and after.
        WaitCursor busy;
        DoEvents();
        main = &forms::Get<wndMain>();
        // When the program ended while the main window loaded, nothing more is done with either
        // window.
        if (ProgramEnded()) return;
        DoEvents();
    }
    DoEvents();
    unloadForm();
    main->showForm();
    // Cleared after the main window loads and shows, so the start-up project counts as unchanged.
    State.ProjectDirty = false;
}

void wndSplash::btnRead_Click() {
    forms::Get<dlgDisclaimer>().showModal();
}

void wndSplash::formQueryUnload(UnloadMode mode, bool& cancel) {
    // Closing the start window without going on ends the program, as Quit does.
    if (mode == UnloadMode::CloseBox && !AboutMode) {
        cancel = true;
        ExitProgram();
    }
}

dlgDisclaimer::dlgDisclaimer() : Form(FormKind::TopLevel) {
    setWindowTitle("HYX Tarnvel - Terms and Conditions");
    auto* layout = new QVBoxLayout(centralWidget());
    lblDisclaimer = new QPlainTextEdit(centralWidget());
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setReadOnly(true); // key strokes are discarded
    btnOK = new QPushButton("I Accept", centralWidget());
    btnOK->setObjectName("btnOK");
    btnNo = new QPushButton("Quit - I don't accept these terms", centralWidget());
    btnNo->setObjectName("btnNo");
    for (QPushButton* b : {btnOK, btnNo})
        b->setAutoDefault(true);
    layout->addWidget(lblDisclaimer, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addStretch();
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &dlgDisclaimer::btnOK_Click);
    connect(btnNo, &QPushButton::clicked, this, &dlgDisclaimer::btnNo_Click);
    resizeTwips(7200, 5400);
}

void dlgDisclaimer::formLoad() {
    CenterForm(*this);
    // Kept in DisclaimerText; CRLF pairs become plain line breaks for the text box.
    DisclaimerText = BuildDisclaimerText();
    lblDisclaimer->setPlainText(QString::fromStdString(DisclaimerText).replace("\r\n", "\n"));
}

// Accepting closes this dialog and the start window, then loads and shows the main window as
// Continue does; ProjectDirty is cleared only at start-up, not in About mode.
void dlgDisclaimer::btnOK_Click() {
    unloadForm();
    forms::Unload<wndSplash>();
    wndMain& main = forms::Get<wndMain>();
    if (ProgramEnded()) return;
    main.showForm();
    if (!AboutMode) State.ProjectDirty = false;
}

// Declining the terms ends the program.
void dlgDisclaimer::btnNo_Click() {
    ExitProgram();
}
