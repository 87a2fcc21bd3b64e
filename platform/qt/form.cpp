/*
 * Implements the Form window base: twip conversions, a registry of loaded windows, and an
 * ActivationTracker that decides when a window's activate step runs. forms::Get creates a window,
 * registers it and calls runLoad. showForm and showModal display it, placing an MDI child in a
 * subwindow of the host area. unloadForm and closeEvent run the query-unload step and, unless it
 * cancels, finishUnload, which runs formUnload and then discard. The tracker, the registry and the
 * MDI host are file-wide state shared by every form.
 */
#include "platform/qt/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

int PixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

static QRect ScreenRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024×768 screen is assumed, that is 15360×11520 twips.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

int ScreenWidthTwips() {
    return PixelsToTwips(ScreenRect().width());
}
int ScreenHeightTwips() {
    return PixelsToTwips(ScreenRect().height());
}

namespace {
int doEventsDepth = 0;
}

// The depth counter lets ActivationTracker::evaluate see that it runs inside a DoEvents call and
// put itself off; nested calls stack the count. User input is excluded, so clicks and keys wait
// until the long step returns.
void DoEvents() {
    ++doEventsDepth;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --doEventsDepth;
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

// Follows which of the program's windows is active. Window-system activation (a window
// raised, a message box closed, the program given focus again) is read after the event has
// been handled, and a window's activate step runs only when the result is another form of
// the program than the one that was active.
class ActivationTracker final : public QObject {
  public:
    // Created on first use with the application as parent and installed as an application-wide
    // event filter. The Form constructor calls this so the filter exists before any window is
    // shown.
    static ActivationTracker& instance() {
        static ActivationTracker* tracker = [] {
            auto* t = new ActivationTracker(qApp);
            qApp->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }

    // Only a loaded form other than the current one is taken. A form already inside its activate
    // step is recorded as current but not entered again.
    void activate(Form* form) {
        if (!form || form == current_ || !form->loaded_) return;
        current_ = form;
        if (!form->inActivate_) form->runActivate();
    }
    void forget(Form* form) {
        if (current_ == form) current_ = nullptr;
    }
    Form* current() const { return current_; }
    // Several activation signals in one turn of the event loop collapse into one queued evaluate,
    // so the active window is read once, after all of them are handled.
    void schedule() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { evaluate(); }, Qt::QueuedConnection);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) schedule();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            // The click or key that activated a window comes after its activate step: the
            // window's refresh must never overwrite what the click does.
            if (pending_ && watched->isWidgetType()) evaluate();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    using QObject::QObject;

    // The main window that hosts the MDI area stands for its visible current child, so activating
    // the frame activates that child. With no visible current subwindow, the main window itself is
    // taken.
    static Form* formOfWindow(QWidget* window) {
        auto* form = qobject_cast<Form*>(window);
        if (!form) return nullptr; // a message box, a file dialog: not one of ours
        if (QMdiArea* area = form->hostedArea()) {
            QMdiSubWindow* sub = area->currentSubWindow();
            if (sub && !sub->isHidden())
                if (auto* child = qobject_cast<Form*>(sub->widget())) return child;
        }
        return form;
    }

    void evaluate() {
        // Never in the middle of a handler that lets paint and timer events through: its
        // window's controls would be refreshed under it. The next user input or the event
        // loop runs it.
        if (doEventsDepth > 0) {
            // Queued again rather than dropped: pending_ stays true, so schedule adds nothing
            // meanwhile. The queued call checks pending_ because user input may already have run
            // the evaluation.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (pending_) evaluate();
                },
                Qt::QueuedConnection);
            return;
        }
        pending_ = false;
        // With no active window of the program, the current form stays as it was.
        if (QWidget* window = QApplication::activeWindow()) activate(formOfWindow(window));
    }

    QPointer<Form> current_;
    bool pending_ = false;
};

namespace {
QPointer<QMdiArea> mdiHostArea;
// Pairs of class type and window, in the order of loading, which All and DestroyAll follow.
std::vector<std::pair<std::type_index, Form*>>& Registry() {
    static std::vector<std::pair<std::type_index, Form*>> registry;
    return registry;
}
void RemoveFromRegistry(Form* form) {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [form](const auto& e) { return e.second == form; }),
            r.end());
}
} // namespace

namespace forms {
namespace detail {
Form* Find(std::type_index type) {
    for (const auto& e : Registry())
        if (e.first == type) return e.second;
    return nullptr;
}
void Add(std::type_index type, Form* form) {
    Registry().emplace_back(type, form);
}
} // namespace detail

std::vector<Form*> All() {
    std::vector<Form*> out;
    for (const auto& e : Registry())
        out.push_back(e.second);
    return out;
}

void DestroyAll() {
    // Iterates over the copy from All() because discard removes each form from the registry.
    for (Form* form : All())
        form->discard();
}
} // namespace forms

Form::Form(FormKind kind) : QMainWindow(nullptr), kind_(kind) {
    ActivationTracker::instance();
    // Created here so that derived constructors can build their controls on centralWidget().
    setCentralWidget(new QWidget(this));
}

Form::~Form() {
    // Ends a showModal loop that is still running when the window is deleted.
    if (modalLoop_) modalLoop_->quit();
    RemoveFromRegistry(this);
    ActivationTracker::instance().forget(this);
    // A window already unloaded cleared its flags then; by now a new window of the same kind
    // may own them.
    if (loaded_) {
        if (loadedFlag_) *loadedFlag_ = false;
        if (active_) *active_ = false;
    }
    if (mdiHostArea == hostedArea_) mdiHostArea = nullptr;
}

void Form::bindFlags(bool* loaded, bool* active) {
    loadedFlag_ = loaded;
    active_ = active;
    // Copies the current loaded state into a newly bound flag at once.
    if (loadedFlag_) *loadedFlag_ = loaded_;
}

void Form::setActiveFlag(bool value) {
    // Without a bound flag, the value is kept in ownActive_, which activeFlag reads.
    if (active_)
        *active_ = value;
    else
        ownActive_ = value;
}

void Form::setMdiHost(QMdiArea* area) {
    mdiHostArea = area;
}
QMdiArea* Form::mdiHost() {
    return mdiHostArea;
}
Form* Form::currentForm() {
    return ActivationTracker::instance().current();
}

void Form::setHostedArea(QMdiArea* area) {
    hostedArea_ = area;
    // Each change of the current subwindow schedules an evaluation, so switching MDI children runs
    // the new child's activate step.
    if (area)
        connect(area, &QMdiArea::subWindowActivated, this,
                [] { ActivationTracker::instance().schedule(); });
}

void Form::ensureSubWindow() {
    // Created once, only for an MdiChild and only while a host area exists; otherwise the form
    // stays top-level. It is hidden at once so that it appears only through showForm.
    if (sub_ || kind_ != FormKind::MdiChild || !mdiHostArea) return;
    sub_ = mdiHostArea->addSubWindow(this);
    sub_->hide();
}

void Form::runLoad() {
    // loaded_ and the flag are set, and the subwindow made, before formLoad runs, so the load step
    // already sees the window as loaded and placed.
    loaded_ = true;
    if (loadedFlag_) *loadedFlag_ = true;
    ensureSubWindow();
    formLoad();
}

void Form::runActivate() {
    // The window may be gone once formActivate returns; the guard keeps inActivate_ from being
    // written then.
    QPointer<Form> self(this);
    inActivate_ = true;
    formActivate();
    if (self) inActivate_ = false;
}

QWidget* Form::frameWidget() const {
    return sub_ ? static_cast<QWidget*>(sub_) : const_cast<Form*>(this);
}

void Form::showForm() {
    if (!loaded_) return;
    ensureSubWindow();
    // An MDI child shows both the form and its subwindow, is moved into view and becomes the
    // area's active subwindow. The tracker is then told directly, so the activate step runs before
    // return instead of waiting for the queued activation event.
    if (sub_) {
        show();
        sub_->show();
        keepInsideWorkArea();
        sub_->raise();
        if (QMdiArea* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
    } else {
        show();
        raise();
        activateWindow();
    }
    ActivationTracker::instance().activate(this);
}

void Form::keepInsideWorkArea() {
    QMdiArea* area = sub_ ? sub_->mdiArea() : nullptr;
    if (!area || sub_->isMaximized() || sub_->isMinimized()) return;
    // A window the area's automatic placement put partly out of sight moves in; one larger
    // than the area stands at its top left, the rest reached through the area's scroll bars.
    const QSize room = area->viewport()->size();
    const QRect frame = sub_->geometry();
    // Example: in an area 800 wide, a frame 300 wide at x 650 moves to min(650, 500) = 500; a
    // frame 900 wide gives min(650, -100) = -100 and is raised to 0.
    const int x = std::max(0, std::min(frame.x(), room.width() - frame.width()));
    const int y = std::max(0, std::min(frame.y(), room.height() - frame.height()));
    if (x != frame.x() || y != frame.y()) sub_->move(x, y);
}

void Form::showModal() {
    if (!loaded_) return;
    QPointer<Form> self(this);
    QWidget* frame = frameWidget();
    // Set before showing, since Qt applies a change of modality to a visible window only after
    // hiding and showing it again.
    frame->setWindowModality(Qt::ApplicationModal);
    showForm();
    // The activate step run by showForm may hide, unload or delete the window; then no loop is
    // started.
    if (!self || !self->loaded_ || !self->isShown()) return;
    QEventLoop loop;
    modalLoop_ = &loop;
    // Runs until hideEvent, discard or the destructor quits it.
    loop.exec(QEventLoop::DialogExec);
    if (self) {
        self->modalLoop_ = nullptr;
        // Resets modality once the window is hidden, so a later showForm opens it modeless.
        if (self->isHidden()) self->frameWidget()->setWindowModality(Qt::NonModal);
    }
}

void Form::hideForm() {
    frameWidget()->hide();
    // A hidden window is no longer the active one: showing it again activates it.
    ActivationTracker::instance().forget(this);
}

bool Form::isShown() const {
    return !frameWidget()->isHidden() && !isHidden();
}

bool Form::focusLeftForFrame(Qt::FocusReason reason) const {
    // closing_ covers any loss of focus while closing. The second case is a mouse press that gives
    // the focus to the MDI subwindow's own frame.
    return closing_ ||
           (sub_ && reason == Qt::MouseFocusReason && QApplication::focusWidget() == sub_);
}

bool Form::unloadForm(UnloadMode mode) {
    // An unloaded window, or one already unloading, counts as unloaded without being asked again.
    if (!loaded_ || unloading_) return true;
    bool cancel = false;
    // Set before the query so that focus lost to the query's own message box is not taken as
    // leaving; it is cleared again only when the query cancels.
    closing_ = true;
    formQueryUnload(mode, cancel);
    if (cancel) {
        closing_ = false;
        return false;
    }
    finishUnload();
    return true;
}

void Form::discard() {
    // Cleared here, before the deferred deletion, so the destructor (which checks loaded_) cannot
    // clear flags that a new window of the same class may own by then. Leaving the registry at
    // once lets the next forms::Get create a fresh window.
    loaded_ = false;
    if (loadedFlag_) *loadedFlag_ = false;
    if (active_) *active_ = false;
    RemoveFromRegistry(this);
    ActivationTracker::instance().forget(this);
    if (modalLoop_) modalLoop_->quit();
    // Deferred: the caller may be a handler of this window.
    QWidget* frame = frameWidget();
    frame->hide();
    // For an MDI child the subwindow is deleted, and the form goes with it as its child widget.
    frame->deleteLater();
}

void Form::finishUnload() {
    // Set first so that a close or unloadForm reached during formUnload is accepted without a new
    // query. The schedule afterwards passes activation on to the window that becomes active.
    unloading_ = true;
    formUnload();
    ownActive_ = false;
    discard();
    ActivationTracker::instance().schedule();
}

void Form::closeEvent(QCloseEvent* event) {
    // A close event for a window that is unloaded, or already unloading, is simply accepted.
    if (!loaded_ || unloading_) {
        event->accept();
        return;
    }
    bool cancel = false;
    closing_ = true;
    formQueryUnload(UnloadMode::CloseBox, cancel);
    if (cancel) {
        closing_ = false;
        event->ignore();
        return;
    }
    event->accept();
    finishUnload();
}

void Form::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // inResize_ keeps a formResize that resizes the window from entering itself again.
    if (!loaded_ || inResize_) return;
    inResize_ = true;
    formResize();
    inResize_ = false;
}

void Form::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // For a top-level window only: minimising, maximising or restoring also runs the resize step.
    if (event->type() == QEvent::WindowStateChange && loaded_ && !inResize_ && !sub_) {
        inResize_ = true;
        formResize();
        inResize_ = false;
    }
}

void Form::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // Only a hide done by the program, not one reported by the window system, ends the modal loop.
    if (modalLoop_ && !event->spontaneous()) modalLoop_->quit();
}

int16_t Form::windowStateCode() const {
    Qt::WindowStates s = frameWidget()->windowState();
    // Minimised is checked first, so a window that is both minimised and maximised reports 1.
    if (s & Qt::WindowMinimized) return 1;
    if (s & Qt::WindowMaximized) return 2;
    return 0;
}

void Form::setWindowStateCode(int16_t state) {
    QWidget* frame = frameWidget();
    // Other state bits, such as full screen, are kept; any state other than 1 or 2 gives normal.
    Qt::WindowStates s = frame->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1) s |= Qt::WindowMinimized;
    if (state == 2) s |= Qt::WindowMaximized;
    frame->setWindowState(s);
}

int Form::leftTwips() const {
    // For an MDI child, the subwindow's position inside the area; otherwise frameGeometry, which
    // includes the window system's frame.
    return PixelsToTwips(sub_ ? sub_->x() : frameGeometry().x());
}
int Form::topTwips() const {
    return PixelsToTwips(sub_ ? sub_->y() : frameGeometry().y());
}
int Form::widthTwips() const {
    return PixelsToTwips(sub_ ? sub_->width() : frameGeometry().width());
}
int Form::heightTwips() const {
    return PixelsToTwips(sub_ ? sub_->height() : frameGeometry().height());
}

void Form::moveTwips(int left, int top) {
    frameWidget()->move(TwipsToPixels(left), TwipsToPixels(top));
}

void Form::resizeTwips(int width, int height) {
    QSize target(std::max(0, TwipsToPixels(width)), std::max(0, TwipsToPixels(height)));
    if (sub_) {
        sub_->resize(target);
        return;
    }
    // The target is the outer size, so the decoration is subtracted before resizing the client.
    // Example: a frame of 810×639 around a client of 800×600 gives 10×39, and a 600×400 pixel
    // target becomes resize(590, 361).
    QSize frame = frameGeometry().size() - size();
    resize(std::max(0, target.width() - frame.width()),
           std::max(0, target.height() - frame.height()));
}

void Form::centerOnScreen() {
    // Integer halves of the free room; a window larger than the screen gets a negative position.
    moveTwips((ScreenWidthTwips() - widthTwips()) / 2, (ScreenHeightTwips() - heightTwips()) / 2);
}
