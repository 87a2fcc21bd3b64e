#include "shell/main_window.h"

#include "core/common/utilities.h"
#include "core/design/design_state.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/water/streams.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"
#include "shell/contact_window.h"
#include "shell/controls_window.h"
#include "shell/customize_window.h"
#include "shell/init_program.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/shell_hooks.h"
#include "shell/specs_window.h"
#include "shell/splash_window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {
std::function<QDateTime()> clockSource;

// Status strip design (twips).
constexpr int StripHeight = 330;
constexpr int SloganLeft = 60;
constexpr int SloganWidth = 1800;
constexpr int DateTimeWidth = 2400;

void SetTwipsGeometry(QWidget* w, int left, int width) {
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(30), TwipsToPixels(width),
                   TwipsToPixels(StripHeight - 60));
}
} // namespace

QString FormatClock(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    int hour = t.hour() % 12;
    if (hour == 0) hour = 12;
    return QString("%1-%2-%3   %4:%5 %6")
        .arg(d.day())
        .arg(QLocale().monthName(d.month(), QLocale::ShortFormat))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(hour)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? "AM" : "PM");
}

void SetClockSource(std::function<QDateTime()> now) {
    clockSource = std::move(now);
}

void ShowDateTime() {
    wndMain* main = forms::Find<wndMain>();
    if (!main) return;
    main->txtDateTime->setText(
        FormatClock(clockSource ? clockSource() : QDateTime::currentDateTime()));
}

void DisablePrintMenu() {
    forms::Get<wndMain>().menuItem("menuFilePrint")->setEnabled(false);
}
void EnablePrintMenu() {
    forms::Get<wndMain>().menuItem("menuFilePrint")->setEnabled(true);
}

wndMain::wndMain() : Form(FormKind::TopLevel) {
    setWindowTitle("HYX Tarnvel - HYX Inc. Web Version");

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdi_ = new QMdiArea(body);
    mdi_->setObjectName("mdiArea");
    // A main window made smaller than a work window still reaches all of it.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->viewport()->installEventFilter(this);
    // The menu's shortcut keys: see eventFilter.
    qApp->installEventFilter(this);
    layout->addWidget(mdi_, 1);

    wndStatus = new QWidget(body);
    wndStatus->setObjectName("wndStatus");
    wndStatus->setFixedHeight(TwipsToPixels(StripHeight));
    txtSlogan = new QLabel("HYX Water Pros", wndStatus);
    txtSlogan->setObjectName("txtSlogan");
    SetTwipsGeometry(txtSlogan, SloganLeft, SloganWidth);
    txtStatus = new QLabel(wndStatus);
    txtStatus->setObjectName("txtStatus");
    Line = new QFrame(wndStatus);
    Line->setObjectName("Line");
    Line->setFrameShape(QFrame::VLine);
    txtDateTime = new QLabel("Date/Time Display", wndStatus);
    txtDateTime->setObjectName("txtDateTime");
    txtDateTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(wndStatus);
    setCentralWidget(body);
    setHostedArea(mdi_);
    setMdiHost(mdi_);

    QMenuBar* bar = menuBar();
    auto addMenu = [&](const std::string& name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QString::fromStdString(name));
        menus_[name] = m;
        return m;
    };
    const QKeySequence none;
    QMenu* file = addMenu("menuFile", "&File");
    addItem(file, "menuFileNew", "&New", none, &wndMain::menuFileNew_Click);
    addItem(file, "menuFileOpen", "&Open...", QKeySequence("Ctrl+O"), &wndMain::menuFileOpen_Click);
    file->addSeparator();
    addItem(file, "menuFileSave", "&Save", QKeySequence("Ctrl+S"), &wndMain::menuFileSave_Click);
    addItem(file, "menuFileSaveAs", "Save &As...", QKeySequence("Ctrl+A"),
            &wndMain::menuFileSaveAs_Click);
    file->addSeparator();
    addItem(file, "menuFilePrintPreview", "Print Pre&view", none,
            &wndMain::menuFilePrintPreview_Click);
    addItem(file, "menuFilePrint", "&Print...", QKeySequence("Ctrl+P"),
            &wndMain::menuFilePrint_Click);
    file->addSeparator();
    addItem(file, "menuFileExit", "E&xit", none, &wndMain::menuFileExit_Click);
    // Print follows the applied feed each time the menu opens.
    connect(file, &QMenu::aboutToShow, this,
            [this] { menuItem("menuFilePrint")->setEnabled(State.FeedApplied); });

    QMenu* specify = addMenu("menuSpecify", "&Input Info");
    addItem(specify, "menuSpecifyProject", "Project &Information", none,
            &wndMain::menuSpecifyProject_Click);
    addItem(specify, "menuOptionsUnits", "&Units - Flow/Pressure/Temperature/Mass...",
            QKeySequence("Ctrl+U"), &wndMain::menuOptionsUnits_Click);
    addItem(specify, "menuSpecifyFeed", "&Feedwater", none, &wndMain::menuSpecifyFeed_Click);
    addItem(specify, "menuSpecifyFlowRates", "Flow, Recovery, &Salt Passage", none,
            &wndMain::menuSpecifyFlowRates_Click);
    addItem(specify, "menuAnalyticalChemical", "&HYX Product Selection", none,
            &wndMain::menuAnalyticalChemical_Click);
    addItem(specify, "menuAnalyticalOptimize", "&Optimize/Maximize Recovery", none,
            &wndMain::menuAnalyticalOptimize_Click);

    QMenu* results = addMenu("menuResults", "&Results/Reports");
    addItem(results, "menuView", "&View and Print", none, &wndMain::menuView_Click);
    addItem(results, "menuGraphs", "&Graphical Displays", none, &wndMain::menuGraphs_Click);
    addItem(results, "menuResultsTreated", "&Treated Feed with Acid and Pretreatment", none,
            nullptr)
        ->setVisible(false);
    addItem(results, "menuResultsConc", "&Concentrate Analysis and Warnings", none,
            &wndMain::menuResultsConc_Click);
    addItem(results, "menuAnalyticalDose", "&Dose Data Calculator", none,
            &wndMain::menuAnalyticalDose_Click);
    addItem(results, "menuOptionsCustomize", "&Customize", none,
            &wndMain::menuOptionsCustomize_Click);
    addItem(results, "menuOptionsWindows", "Cascade &Windows", none, nullptr)->setEnabled(false);

    addItem(nullptr, "menuSpecs", "S&pecs", none, &wndMain::menuSpecs_Click);
    addItem(nullptr, "menuHelp", "&About", none, &wndMain::menuHelp_Click);
    addItem(nullptr, "mnuContact", "&Contact Us", none, &wndMain::mnuContact_Click);

    resizeTwips(12000, 9000);
    centerOnScreen();
    // The design layout of the strip: it stays in place while the window is not in its normal
    // state (a window that starts maximised), so the separator must not lie over the slogan.
    layOutStatusStrip();
}

QAction* wndMain::addItem(QMenu* menu, const std::string& name, const QString& caption,
                          const QKeySequence& shortcut, void (wndMain::*command)()) {
    QAction* action = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
    action->setObjectName(QString::fromStdString(name));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (command)
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    items_[name] = action;
    return action;
}

QAction* wndMain::menuItem(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QMenu* wndMain::menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void wndMain::formLoad() {
    forms::Get<wndControls>();
    DoEvents();
    ShowDateTime();
    DoEvents();
    if (!InitProgram(this)) {
        // The database could not be used: end here, before anything is written or shown.
        EndProgram(1);
        return;
    }
    DoEvents();
    DoEvents();
    MainWindowState = windowStateCode();
    RunHook(Hooks().ShowFeed);
}

void wndMain::formResize() {
    if (MainWindowState == 0 && windowStateCode() == 0) {
        layOutStatusStrip();
        return;
    }
    MainWindowState = windowStateCode();
}

void wndMain::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    fitTheScreenOnce();
}

void wndMain::moveEvent(QMoveEvent* event) {
    Form::moveEvent(event);
    fitTheScreenOnce();
}

void wndMain::fitTheScreenOnce() {
    // The frame is known only once the window system has put one around the shown window;
    // until then the size set is that inside the frame, and its title bar can push the status
    // strip below the edge of a small screen.
    if (!fitPending_ || !isVisible() || frameGeometry() == geometry()) return;
    fitPending_ = false;
    if (windowStateCode() != 0 || !screen()) return;
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (area.contains(frame)) return;
    const QSize margins = frame.size() - size();
    const QSize inside = size().boundedTo(area.size() - margins);
    resize(inside);
    const QSize outside = inside + margins;
    move(std::clamp(frame.x(), area.left(), area.x() + area.width() - outside.width()),
         std::clamp(frame.y(), area.top(), area.y() + area.height() - outside.height()));
    // The fit is this screen's, not the engineer's placement: the next start may have more room.
    NoteProgramPlacement(*this);
}

void wndMain::layOutStatusStrip() {
    const int width = widthTwips();
    const int dateLeft = width - 120 - DateTimeWidth;
    SetTwipsGeometry(txtDateTime, dateLeft, DateTimeWidth);
    const int w = width - 240 - SloganWidth - DateTimeWidth;
    // The status text ends 60 twips before the clock; the separator stands in that gap.
    SetTwipsGeometry(txtStatus, SloganLeft + SloganWidth, std::max(w, 0));
    Line->setGeometry(TwipsToPixels(dateLeft - 45), 0, 2, TwipsToPixels(StripHeight));
}

bool wndMain::ConfirmSaveChanges() {
    // A typed entry refused on the way keeps the program running. The question covers what the
    // windows hold and have not applied, as Save would save it; only Yes applies it.
    if (!TakeEntriesBeforeLeaving()) return false;
    if (!State.ProjectDirty && !EntriesWaiting()) return true;
    const int16_t answer = ShowMessage(20);
    if (answer == 2) return false; // Cancel
    if (answer == 6) return Hooks().SaveProjectAs && Hooks().SaveProjectAs();
    return true; // No
}

void wndMain::formQueryUnload(UnloadMode mode, bool& cancel) {
    // File > Exit asked before it unloads; the close box asks here.
    if (mode == UnloadMode::CloseBox && !ConfirmSaveChanges()) cancel = true;
}

void wndMain::formUnload() {
    WriteSettings(this);
    for (Form* form : forms::All())
        if (form != this) form->unloadForm(UnloadMode::Code);
    EndProgram(0);
}

void wndMain::menuFileExit_Click() {
    if (!ConfirmSaveChanges()) return;
    ExitProgram();
}

bool wndMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_->viewport() && event->type() == QEvent::MouseButtonPress)
        sendToBackIfMaximized();
    // The menu's keys win over a text box or grid of this window or its children, which would
    // take some of them for their own (Ctrl+A to select all, Ctrl+U under X11 to clear a line).
    // The boxes keep every other key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        if (widget && widget->window() == this && isMenuShortcut(keys)) return true;
    }
    return Form::eventFilter(watched, event);
}

bool wndMain::isMenuShortcut(const QKeySequence& keys) const {
    for (const auto& [name, action] : items_)
        if (!action->shortcut().isEmpty() && action->shortcut() == keys) return true;
    return false;
}

void wndMain::sendToBackIfMaximized() {
    // Keeps the program's separate windows in front of a maximised frame.
    if (windowStateCode() == 2) lower();
}

void wndMain::menuFileNew_Click() {
    RunHook(Hooks().NewProject);
}
void wndMain::menuFileOpen_Click() {
    sendToBackIfMaximized();
    RunHook(Hooks().OpenProject);
}
void wndMain::menuFileSave_Click() {
    sendToBackIfMaximized();
    RunHook(Hooks().SaveProject);
}
void wndMain::menuFileSaveAs_Click() {
    sendToBackIfMaximized();
    RunHook(Hooks().SaveProjectAs);
}
void wndMain::menuFilePrintPreview_Click() {
    sendToBackIfMaximized();
    RunHook(Hooks().ShowResults);
}
void wndMain::menuFilePrint_Click() {
    // The print dialog's OK applies what the windows hold; its Cancel leaves it typed.
    RunHook(Hooks().ShowPrintDialog);
}
void wndMain::menuSpecifyProject_Click() {
    sendToBackIfMaximized();
    RunHook(Hooks().ShowProjectInfo);
}
void wndMain::menuOptionsUnits_Click() {
    RunHook(Hooks().ShowUnits);
}

void wndMain::menuSpecifyFeed_Click() {
    CopyStream(RawFeedStream, AppliedFeedStream);
    if (windowStateCode() == 1) setWindowStateCode(0);
    RunHook(Hooks().ShowFeed);
    CopyStream(AppliedFeedStream, RawFeedStream);
}

void wndMain::menuSpecifyFlowRates_Click() {
    if (!State.FeedApplied) ApplyDesign();
    RunHook(Hooks().ShowFlows);
}

void wndMain::menuAnalyticalChemical_Click() {
    if (!State.FeedApplied) ApplyDesign();
    RunHook(Hooks().ShowChemicals);
}

void wndMain::menuAnalyticalOptimize_Click() {
    const ProjectData& project = Projects[0];
    std::string name;
    // The product the search calculates with: today's list, not the name saved with the project.
    if (project.ProductIndex >= 0 &&
        project.ProductIndex < static_cast<int>(ProductWorkList.size()))
        name = Trim(ProductWorkList[project.ProductIndex].Name);
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "none" || name.empty()) {
        ShowBox(ProgramTitle, "You must select a HYX product first!", MsgButtons::OK,
                MsgIcon::None);
        return;
    }
    const std::string text = name + " is the currently selected or default HYX product.\r\n" +
                             "Maximize Recovery based on current feedwater using " +
                             "selected HYX Product? OK/Cancel";
    if (ShowBox(ProgramTitle, text, MsgButtons::OKCancel, MsgIcon::None) != MsgResult::OK) return;
    // The search starts from the design the windows show, taken only once the engineer said OK.
    if (!ApplyDesign()) return;
    RunHook(Hooks().StartOptimize);
}

// A result window shows the design with what is typed taken: an entry refused stops the command
// before its window comes up over the refusal.
void wndMain::menuView_Click() {
    sendToBackIfMaximized();
    if (!ApplyPendingEntries()) return;
    RunHook(Hooks().ShowResults);
}

void wndMain::menuGraphs_Click() {
    sendToBackIfMaximized();
    if (!ApplyPendingEntries()) return;
    if (!State.FeedApplied) ApplyDesign();
    RunHook(Hooks().ShowGraphs);
}

void wndMain::menuResultsConc_Click() {
    sendToBackIfMaximized();
    if (!ApplyPendingEntries()) return;
    RunHook(Hooks().ShowConc);
}

void wndMain::menuAnalyticalDose_Click() {
    sendToBackIfMaximized();
    RunHook(Hooks().ShowDoseCalc);
}

void wndMain::menuOptionsCustomize_Click() {
    forms::Get<dlgCustomize>().showForm();
    if (Hooks().ResultsActive && Hooks().ResultsActive()) RunHook(Hooks().RefreshResults);
}

void wndMain::menuSpecs_Click() {
    frmSpecs& specs = forms::Get<frmSpecs>();
    specs.showForm();
    if (specs.windowStateCode() == 1) specs.setWindowStateCode(0);
}

void wndMain::menuHelp_Click() {
    sendToBackIfMaximized();
    AboutMode = true;
    forms::Get<wndSplash>().showForm();
}

void wndMain::mnuContact_Click() {
    forms::Get<frmContact>().showForm();
}
