#pragma once
// The five texts that identify the project, with the name and TDS of the applied feed. While a
// project file is being opened it previews the file's texts, read-only.
#include "platform/qt/form.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

extern bool ProjectInfoLoaded;
extern bool ProjectInfoActive;

struct ProjectData;

// The feed line: "name - Feed TDS = tds  ppm" for the current project, one blank before "ppm"
// for a record being read from a file.
std::string ProjectInfoFeedLine(const ProjectData& p, bool preview);

class dlgProjectInfo : public Form {
    Q_OBJECT
  public:
    dlgProjectInfo();

    // Project name or number, client, plant location, prepared by, comments.
    std::array<QLineEdit*, 5> editText{};
    QLabel* lblWater = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // A mouse button went down in a text box, so its focus came from a click.
    bool BoxClicked = false;

    void LoadFormData();
    void SaveFormData();

    void btnOk_Click();
    void btnCancel_Click();
    void editText_GotFocus(int index);
    void editText_MouseDown(int index);

  protected:
    void formLoad() override;
    void formActivate() override;
    void formResize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Puts the Project Information command into the main window's hooks and the window among the
// data windows that a project load closes.
void InstallProjectInfoWindow();
