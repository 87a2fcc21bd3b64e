/*
 * Shows the maker's contact details from ContactRecord in a child window, with a button that opens
 * the maker's web page and one that closes the window. formLoad fixes the size and fills the
 * label.
 */
#include "shell/contact_window.h"

#include "platform/core/fixed_text.h"
#include "core/design/product_database.h"
#include "platform/qt/desktop_service.h"
#include "shell/program.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::string ContactText() {
    const ContactInfo& c = ContactRecord;
    // Each field is trimmed, but an empty field still adds its line, so the text always has seven
    // lines.
    std::string text = " " + Trim(c.Name);
    for (const std::string* field :
         {&c.Address1, &c.Address2, &c.ph, &c.fax, &c.internet, &c.Email})
        text += "\r\n  " + Trim(*field);
    return text;
}

frmContact::frmContact() : Form(FormKind::MdiChild) {
    setWindowTitle("Contact Us");
    auto* layout = new QVBoxLayout(centralWidget());
    auto* top = new QHBoxLayout;
    Image1 = new QLabel("HYX", centralWidget());
    Image1->setObjectName("Image1");
    QFont big = Image1->font();
    big.setPointSize(24);
    big.setBold(true);
    Image1->setFont(big);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet("color: white; background-color: #1f4e79; padding: 8px;");
    Label1 = new QLabel(centralWidget());
    Label1->setObjectName("Label1");
    // Mouse selection lets the engineer copy the details.
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(Image1);
    top->addWidget(Label1, 1);
    // The stretch factor gives the image and text row the window's spare height above the buttons.
    layout->addLayout(top, 1);
    btnWeb =
        new QPushButton(QString("Visit our web page: %1").arg(MakerWebAddress), centralWidget());
    btnWeb->setObjectName("btnWeb");
    btnClose = new QPushButton("OK/Close", centralWidget());
    btnClose->setObjectName("btnClose");
    for (QPushButton* b : {btnWeb, btnClose})
        b->setAutoDefault(true);
    layout->addWidget(btnWeb);
    layout->addWidget(btnClose);
    connect(btnWeb, &QPushButton::clicked, this, &frmContact::btnWeb_Click);
    connect(btnClose, &QPushButton::clicked, this, &frmContact::btnClose_Click);
}

void frmContact::formLoad() {
    resizeTwips(7200, 5700);
    // The label takes LF line ends, so CR LF is replaced.
    Label1->setText(QString::fromStdString(ContactText()).replace("\r\n", "\n"));
}

void frmContact::btnWeb_Click() {
    OpenWebPage(MakerWebAddress, ProgramTitle);
}

void frmContact::btnClose_Click() {
    unloadForm();
}
