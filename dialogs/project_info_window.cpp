/*
 * Shows and edits the five texts that identify a project, plus a line with the feed's name and
 * TDS. The record shown is the current project, or, while a project file is loading, the record
 * being read. In that preview the boxes are disabled and OK and Cancel are hidden. OK copies the
 * boxes into the current project, closes the window and marks the project dirty. An event filter
 * tells a focus given by a click from one given by a key, so that only a key focus selects the
 * whole text.
 */
#include "dialogs/project_info_window.h"

#include "core/water/carbonate.h"
#include "core/design/design_state.h"
#include "platform/core/fixed_text.h"
#include "core/design/project.h"
#include "core/files/project_file.h"
#include "core/common/utilities.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"

#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

bool ProjectInfoLoaded = false;
bool ProjectInfoActive = false;

namespace {
constexpr int DesignWidth = 7600;
constexpr int DesignHeight = 4000;

// TextFields, TextLabels and editText are parallel by index: the constructor, LoadFormData and
// SaveFormData all pair member i with caption i and box i.
std::string ProjectData::*const TextFields[5] = {
    &ProjectData::ProjectName, &ProjectData::ClientName, &ProjectData::PlantLocation,
    &ProjectData::PreparedBy, &ProjectData::Comments};

const char* const TextLabels[5] = {
    "Project Name/Number:", "Client Name:", "Plant Location:", "Prepared by:", "Comments:"};

// The record the window shows: the file being read while a project is loading.
const ProjectData& ShownProject() {
    // Projects[1] holds the file being read while State.LoadingProject is set; otherwise
    // Projects[0], the current project, is shown.
    return State.LoadingProject ? Projects[1] : Projects[0];
}
} // namespace

std::string ProjectInfoFeedLine(const ProjectData& p, bool preview) {
    const StreamInfo& feed = p.StreamCopy[RawFeedStream];
    const std::string tds = FormatNumber(CalcTDS(feed.IonConc, 17)); // all ions but CO2
    return Trim(feed.Name) + " - Feed TDS = " + tds + (preview ? " ppm" : "  ppm");
}

dlgProjectInfo::dlgProjectInfo() : Form(FormKind::MdiChild) {
    setWindowTitle("HYX Tarnvel - System Info");
    bindFlags(&ProjectInfoLoaded, &ProjectInfoActive);
    QWidget* area = centralWidget();
    // The narrow 8-point face of the other input windows.
    QFont face("Liberation Sans");
    face.setPixelSize(11);
    area->setFont(face);
    auto* grid = new QGridLayout(area);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QLineEdit(area);
        box->setObjectName(QString("editText%1").arg(i));
        // This window filters each box's events, so eventFilter sees its focus-in and can decide
        // whether to select the text.
        box->installEventFilter(this);
        auto* label = new QLabel(TextLabels[i], area);
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        editText[i] = box;
    }
    auto* heading = new QLabel("Feed Water Data", area);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 5, 0);
    lblWater = new QLabel("Water data", area);
    lblWater->setObjectName("lblWater");
    grid->addWidget(lblWater, 5, 1);

    btnOk = new QPushButton("&Ok/Close", area);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton("&Cancel", area);
    btnCancel->setObjectName("btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnOk, btnCancel}) {
        b->setAutoDefault(true);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 6, 0, 1, 2);
    // Row 7 takes all spare height, which keeps the boxes and buttons packed at the top when the
    // window grows.
    grid->setRowStretch(7, 1);
    connect(btnOk, &QPushButton::clicked, this, &dlgProjectInfo::btnOk_Click);
    connect(btnCancel, &QPushButton::clicked, this, &dlgProjectInfo::btnCancel_Click);
}

void dlgProjectInfo::formLoad() {
    moveTwips(1, 1);
}

void dlgProjectInfo::formActivate() {
    resizeTwips(DesignWidth, DesignHeight);
    // The boxes are reloaded on every activation, so a switch between the preview and the current
    // project shows the right record.
    LoadFormData();
    // The preview of a file being opened can be neither edited nor stored.
    const bool editing = !State.LoadingProject;
    for (QLineEdit* box : editText)
        box->setEnabled(editing);
    ProjectInfoActive = true;
}

void dlgProjectInfo::formResize() {
    if (windowStateCode() == 0) resizeTwips(DesignWidth, DesignHeight);
}

void dlgProjectInfo::LoadFormData() {
    const bool preview = State.LoadingProject;
    const ProjectData& p = ShownProject();
    for (int i = 0; i < 5; ++i)
        editText[i]->setText(QString::fromStdString(Trim(p.*TextFields[i])));
    lblWater->setText(QString::fromStdString(ProjectInfoFeedLine(p, preview)));
    // In the preview nothing can be stored: with no buttons and the boxes disabled, the window
    // only shows the file's texts.
    btnOk->setVisible(!preview);
    btnCancel->setVisible(!preview);
}

void dlgProjectInfo::SaveFormData() {
    for (int i = 0; i < 5; ++i)
        Projects[0].*TextFields[i] = editText[i]->text().toStdString();
    unloadForm();
}

void dlgProjectInfo::btnOk_Click() {
    const ChangeMarkGuard mark;
    SaveFormData();
    // The dirty mark is set only after the texts are stored and the window is unloaded.
    State.ProjectDirty = true;
}

void dlgProjectInfo::btnCancel_Click() {
    unloadForm();
}

void dlgProjectInfo::editText_GotFocus(int index) {
    // The flag is cleared when read, so only the one focus that follows a press keeps the caret
    // where the click put it.
    if (BoxClicked)
        BoxClicked = false;
    else
        editText[index]->selectAll();
}

void dlgProjectInfo::editText_MouseDown(int) {
    BoxClicked = true;
}

bool dlgProjectInfo::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 5; ++i) {
        if (watched != editText[i]) continue;
        // The focus reaches the box before the press that gave it: a focus that comes from a
        // click is read as the click's mouse-down, so a later focus by key selects the text.
        if (event->type() == QEvent::FocusIn) {
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                editText_MouseDown(i);
            editText_GotFocus(i);
        }
        break;
    }
    // The event is never consumed here: every event reaches Form::eventFilter, so the box still
    // takes the focus as usual.
    return Form::eventFilter(watched, event);
}

void InstallProjectInfoWindow() {
    Hooks().ShowProjectInfo = [] { forms::Get<dlgProjectInfo>().showForm(); };
    // When a project loads, this callback unloads the window and clears both flags, so the next
    // show rebuilds the window from the new record.
    RegisterDataForm(DataForm::ProjectInfo, [] {
        forms::Unload<dlgProjectInfo>();
        ProjectInfoLoaded = false;
        ProjectInfoActive = false;
    });
}
