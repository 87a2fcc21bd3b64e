/*
 * A window listing the product names from SpecList twice, once for spec sheets and once for safety
 * data sheets, filled when the window loads. A double-click in either list only shows a message
 * telling the user to ask for the document, and OK/Close unloads the window.
 */
#include "shell/specs_window.h"

#include "platform/core/message_service.h"
#include "core/design/product_database.h"
#include "shell/program.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

frmSpecs::frmSpecs() : Form(FormKind::TopLevel) {
    setWindowTitle("HYX Specifications. MSDS, and Literature");
    auto* layout = new QVBoxLayout(centralWidget());
    Label1 = new QLabel("Double Click to Display SPEC SHEETS", centralWidget());
    Label1->setObjectName("Label1");
    lstChem = new QListWidget(centralWidget());
    lstChem->setObjectName("lstChem");
    Label2 = new QLabel("Double Click to Display MSDS SHEETS", centralWidget());
    Label2->setObjectName("Label2");
    lstMSDS = new QListWidget(centralWidget());
    lstMSDS->setObjectName("lstMSDS");
    btnOK = new QPushButton("OK/Close", centralWidget());
    btnOK->setObjectName("btnOK");
    btnOK->setAutoDefault(true);
    layout->addWidget(Label1);
    layout->addWidget(lstChem, 1);
    layout->addWidget(Label2);
    layout->addWidget(lstMSDS, 1);
    layout->addWidget(btnOK);
    connect(lstChem, &QListWidget::itemDoubleClicked, this, &frmSpecs::lstChem_DblClick);
    connect(lstMSDS, &QListWidget::itemDoubleClicked, this, &frmSpecs::lstMSDS_DblClick);
    connect(btnOK, &QPushButton::clicked, this, &frmSpecs::btnOK_Click);
    resizeTwips(6000, 6000);
}

void frmSpecs::formLoad() {
    centerOnScreen();
    // Entries 1..SpecCount; an empty table leaves both lists empty.
    const int count = std::min<int>(SpecCount, static_cast<int>(SpecList.size()) - 1);
    // SpecList entry 0 is skipped, and count is capped at its last index so a short table is never
    // read past its end: SpecCount 5 with a SpecList of size 4 gives count 3, entries 1 to 3.
    for (int i = 1; i <= count; ++i) {
        const QString name = QString::fromStdString(SpecList[i].ChemName);
        lstChem->addItem(name);
        lstMSDS->addItem(name);
    }
    // Both lists get the same names, so both have rows exactly when lstChem does; the first row of
    // each is selected only then.
    if (lstChem->count() > 0) {
        lstChem->setCurrentRow(0);
        lstMSDS->setCurrentRow(0);
    }
}

static void AskForTheSpecs() {
    ShowBox(ProgramTitle, "Please Contact HYX Inc. to receive a copy of the specs.  Thank you.",
            MsgButtons::OK, MsgIcon::None);
}

// Neither list opens a document; both double-clicks show the same message.
void frmSpecs::lstChem_DblClick() {
    AskForTheSpecs();
}
void frmSpecs::lstMSDS_DblClick() {
    AskForTheSpecs();
}
void frmSpecs::btnOK_Click() {
    unloadForm();
}
