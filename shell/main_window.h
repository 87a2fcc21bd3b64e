#pragma once
// The program's MDI frame: the menu through which every work window opens, the status strip
// with the current file and the clock, and the close path that writes the settings.
#include "platform/qt/form.h"

#include <QDateTime>
#include <map>
#include <string>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QFrame;

class wndMain : public Form {
    Q_OBJECT
  public:
    wndMain();

    // A menu item by its name ("menuFileExit", "menuFile" for the menu itself...).
    QAction* menuItem(const std::string& name) const;
    QMenu* menu(const std::string& name) const;
    QMdiArea* mdiArea() const { return mdi_; }

    QLabel* txtSlogan = nullptr;
    QLabel* txtStatus = nullptr;
    QFrame* Line = nullptr;
    QLabel* txtDateTime = nullptr;
    QWidget* wndStatus = nullptr;

    // Asks "Save Changes" when the project has changed; false when the user stays (Cancel,
    // or Yes and the project was not saved).
    static bool ConfirmSaveChanges();

    // The menu commands.
    void menuFileNew_Click();
    void menuFileOpen_Click();
    void menuFileSave_Click();
    void menuFileSaveAs_Click();
    void menuFilePrintPreview_Click();
    void menuFilePrint_Click();
    void menuFileExit_Click();
    void menuSpecifyProject_Click();
    void menuOptionsUnits_Click();
    void menuSpecifyFeed_Click();
    void menuSpecifyFlowRates_Click();
    void menuAnalyticalChemical_Click();
    void menuAnalyticalOptimize_Click();
    void menuView_Click();
    void menuGraphs_Click();
    void menuResultsConc_Click();
    void menuAnalyticalDose_Click();
    void menuOptionsCustomize_Click();
    void menuSpecs_Click();
    void menuHelp_Click();
    void mnuContact_Click();

  protected:
    void formLoad() override;
    void formResize() override;
    void formQueryUnload(UnloadMode mode, bool& cancel) override;
    void formUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    QAction* addItem(QMenu* menu, const std::string& name, const QString& caption,
                     const QKeySequence& shortcut, void (wndMain::*command)());
    void sendToBackIfMaximized();
    // True when the keys are those of a menu item.
    bool isMenuShortcut(const QKeySequence& keys) const;
    void layOutStatusStrip();
    // Once the window system has framed the shown window: a window that with its frame does
    // not fit the screen's available area is made to fit it.
    void fitTheScreenOnce();

    bool fitPending_ = true;

    QMdiArea* mdi_ = nullptr;
    std::map<std::string, QAction*> items_;
    std::map<std::string, QMenu*> menus_;
};

void DisablePrintMenu();
void EnablePrintMenu();

// "d-mmm-yy   h:mm AM/PM" (3-Jun-03   2:05 PM), month names of the default locale.
QString FormatClock(const QDateTime& time);
// Writes the present time into the main window's clock label.
void ShowDateTime();
// Where the present time comes from (tests fix it); null restores the system clock.
void SetClockSource(std::function<QDateTime()> now);
