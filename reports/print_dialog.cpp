#include "reports/print_dialog.h"

#include "core/design/design_state.h"
#include "platform/qt/change_handlers.h"
#include "platform/qt/dialog_keys.h"
#include "platform/qt/printer_service.h"
#include "reports/report_printer.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/shell_hooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string>

namespace {
constexpr int DialogWidth = 5850;  // twips
constexpr int DialogHeight = 3480; // twips

// Sections: full report, results summary, graphs, dosing and day tank.
constexpr int FullReport = 0;
constexpr int Graphs = 2;
constexpr int Dosing = 3;
} // namespace

dlgPrint::dlgPrint() : Form(FormKind::TopLevel) {
    setWindowTitle(" Print");
    QWidget* c = centralWidget();

    frOptions = new QGroupBox("Select Report Sections", c);
    frOptions->setObjectName("frOptions");
    frOptions->setGeometry(10, 8, 240, 134);
    const char* captions[4] = {"Full Report", "Results Summary and Warnings", "Graphs",
                               "Dosing and Day Tank Calculations"};
    for (int k = 0; k < 4; ++k) {
        chkPrintOption[k] = new QCheckBox(captions[k], frOptions);
        chkPrintOption[k]->setObjectName(QString("chkPrintOption%1").arg(k));
        chkPrintOption[k]->setGeometry(12, 24 + 26 * k, 222, 22);
        OnChange(chkPrintOption[k], [this, k] { chkPrintOption_Click(k); });
    }

    frDestination = new QGroupBox("Print Destination", c);
    frDestination->setObjectName("frDestination");
    frDestination->setGeometry(10, 150, 370, 66);
    rbPrinter = new QRadioButton("Printer", frDestination);
    rbPrinter->setObjectName("rbPrinter");
    rbPrinter->setGeometry(12, 26, 76, 22);
    rbPrinter->setChecked(true);
    cbPrinters = new QComboBox(frDestination);
    cbPrinters->setObjectName("cbPrinters");
    cbPrinters->setGeometry(90, 24, 190, 26);
    btnSetup = new QPushButton("Setup", frDestination);
    btnSetup->setObjectName("btnSetup");
    btnSetup->setGeometry(288, 23, 70, 28);
    rbClipboard = new QRadioButton("Clipboard", frDestination);
    rbClipboard->setObjectName("rbClipboard");
    rbFile = new QRadioButton("File Name:", frDestination);
    rbFile->setObjectName("rbFile");
    editFileName = new QLineEdit(frDestination);
    editFileName->setObjectName("editFileName");
    rbFile->setGeometry(12, 58, 90, 22);
    editFileName->setGeometry(104, 58, 254, 24);
    for (QWidget* w : std::initializer_list<QWidget*>{rbClipboard, rbFile, editFileName})
        w->hide();

    btnOk = new QPushButton("&Ok", c);
    btnOk->setObjectName("btnOk");
    btnOk->setGeometry(262, 16, 118, 30);
    btnOk->setDefault(true);
    btnCancel = new QPushButton("&Cancel", c);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(262, 54, 118, 30);
    // Enter is OK and Esc Cancel (keyPressEvent); a button with the focus takes Enter itself.
    for (QPushButton* b : {btnSetup, btnOk, btnCancel})
        b->setAutoDefault(true);
    btnPreview = new QPushButton("&Preview", c);
    btnPreview->setObjectName("btnPreview");
    btnPreview->setGeometry(262, 92, 118, 30);
    btnPreview->hide();

    connect(btnOk, &QPushButton::clicked, this, &dlgPrint::btnOk_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgPrint::btnCancel_Click);
    connect(btnSetup, &QPushButton::clicked, this, &dlgPrint::btnSetup_Click);
    connect(btnPreview, &QPushButton::clicked, this, &dlgPrint::btnPreview_Click);
    connect(rbPrinter, &QRadioButton::clicked, this, &dlgPrint::rbPrinter_Click);
    connect(rbClipboard, &QRadioButton::clicked, this, &dlgPrint::rbClipboard_Click);
    connect(rbFile, &QRadioButton::clicked, this, &dlgPrint::rbFile_Click);
}

void dlgPrint::formLoad() {
    resizeTwips(DialogWidth, DialogHeight);
    CenterForm(*this);

    // Which sections have their data: the summary needs the applied feed, the graphs all three
    // charts drawn, the dosing page a day tank stored by the dose calculator.
    unavailable_.fill(true);
    GraphsAllDrawn = GraphDrawn[0] && GraphDrawn[1] && GraphDrawn[2];
    if (GraphsAllDrawn) unavailable_[Graphs] = false;
    if (State.FeedApplied) unavailable_[0] = unavailable_[1] = false;
    if (State.DayTankValid) unavailable_[Dosing] = false;

    for (int k = 0; k < 4; ++k) {
        if (PrintOptions[k]) chkPrintOption[k]->setChecked(true);
        chkPrintOption[k]->setEnabled(true);
    }
    for (int k : {0, 1, 3, 2}) {
        if (!unavailable_[k]) continue;
        chkPrintOption[k]->setEnabled(false);
        chkPrintOption[k]->setChecked(false);
    }

    cbPrinters->clear();
    const std::string current = Printers().currentPrinter();
    for (const std::string& name : Printers().printerNames()) {
        cbPrinters->addItem(QString::fromStdString(name));
        if (name == current) cbPrinters->setCurrentIndex(cbPrinters->count() - 1);
    }
}

void dlgPrint::keyPressEvent(QKeyEvent* event) {
    if (!PressDialogButton(*event, btnOk, btnCancel)) Form::keyPressEvent(event);
}

void dlgPrint::chkPrintOption_Click(int index) {
    if (!chkPrintOption[index]->isChecked()) return;
    // The full report holds every section; each single section excludes it.
    if (index == FullReport) {
        for (int k = 1; k < 4; ++k)
            chkPrintOption[k]->setChecked(false);
    } else {
        chkPrintOption[FullReport]->setChecked(false);
    }
}

void dlgPrint::ReadPrintOptions() {
    if (cbPrinters->currentIndex() >= 0)
        Printers().setCurrentPrinter(cbPrinters->currentText().toStdString());
    for (int k = 0; k < 4; ++k)
        PrintOptions[k] = chkPrintOption[k]->isChecked() && chkPrintOption[k]->isEnabled();
}

void dlgPrint::btnOk_Click() {
    ReadPrintOptions();
    // Nothing chosen is nothing to print: no empty sheet, no empty file.
    const bool any = PrintOptions[0] || PrintOptions[1] || PrintOptions[2] || PrintOptions[3];
    // What the input windows hold and have not applied is printed with the design, and applied
    // only now that the print goes ahead; a refused entry prints nothing.
    if (any && ApplyPendingEntries()) {
        WaitCursor wait;
        PrintReport(0);
    }
    unloadForm();
}

void dlgPrint::btnCancel_Click() {
    unloadForm();
}

void dlgPrint::btnSetup_Click() {
    Printers().printerSetup(cbPrinters->currentText().toStdString(), this);
}

void dlgPrint::btnPreview_Click() {
    ReadPrintOptions();
    unloadForm();
}

void dlgPrint::rbPrinter_Click() {
    cbPrinters->setEnabled(true);
    editFileName->setEnabled(false);
}

void dlgPrint::rbClipboard_Click() {
    cbPrinters->setEnabled(false);
    editFileName->setEnabled(false);
}

void dlgPrint::rbFile_Click() {
    cbPrinters->setEnabled(false);
    editFileName->setEnabled(true);
}

void InstallPrintDialog() {
    Hooks().ShowPrintDialog = [] { forms::Get<dlgPrint>().showModal(); };
}
