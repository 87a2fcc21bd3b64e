#pragma once
// The base of every window of the program, with the rules the program's windows rely on:
// - a window exists at most once; referring to it (forms::Get) creates it and runs its load
//   step without showing it; unloading destroys it and the next reference loads it afresh;
// - its activate step runs when activation moves to it from another window of the program,
//   not when a message box closes over it or the program regains focus from another
//   application, and never while it is already running;
// - positions and sizes are in twips, 15 to a pixel.
// A window builds its controls on centralWidget() in its constructor, binds its global
// Loaded/Active flags with bindFlags, and overrides the steps it has (formLoad, formActivate,
// formResize, formQueryUnload, formUnload). Change handlers: see change_handlers.h.
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

class QEventLoop;
class QMdiArea;
class QMdiSubWindow;

constexpr int TwipsPerPixel = 15;
int PixelsToTwips(int pixels);
int TwipsToPixels(int twips); // rounded to the nearest pixel

int ScreenWidthTwips();
int ScreenHeightTwips();

// Lets paint and timer events through while a long step runs; user input waits.
void DoEvents();

// Shows the wait cursor for its lifetime.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

enum class FormKind {
    MdiChild, // shown inside the main window's MDI area (top-level while there is none)
    TopLevel, // a separate window of its own
};

// Why a window is being closed: its close box, or code (Unload).
enum class UnloadMode { CloseBox = 0, Code = 1 };

class Form : public QMainWindow {
    Q_OBJECT
  public:
    explicit Form(FormKind kind);
    ~Form() override;

    FormKind kind() const { return kind_; }
    // True from the load step until the window is unloaded.
    bool isLoadedForm() const { return loaded_; }

    // Global flags that follow this window: *loaded is set before the load step and cleared
    // at unload together with *active. Either may be null.
    void bindFlags(bool* loaded, bool* active);
    bool activeFlag() const { return active_ ? *active_ : ownActive_; }
    void setActiveFlag(bool value);

    // Modeless show: shows, brings to the front and, when activation moves here, runs the
    // activate step before returning.
    void showForm();
    // Modal show: returns once the window is hidden or unloaded.
    void showModal();
    void hideForm();
    bool isShown() const; // shown (not hidden), whether or not its parent is visible
    // Runs the query-unload step and, unless it cancels, unloads (destroys) the window.
    // Returns false when the window stays.
    bool unloadForm(UnloadMode mode = UnloadMode::Code);
    // A box that loses the focus (for the reason given) while the window closes, or to the
    // window's own frame by a press on its close box or title bar, is not being left: what it
    // holds is not taken.
    bool focusLeftForFrame(Qt::FocusReason reason) const;

    // How a box typed into and not left was taken: as typed (or as leaving silently brings it
    // into range), replaced by another value with a message, or refused with a message (the box
    // shows the value in force again).
    enum class EntryTaken { Taken, Replaced, Refused };
    // Takes the box the engineer typed into and has not left as leaving it takes it: what a
    // command runs before it applies what the windows hold.
    virtual EntryTaken takeTypedEntry() { return EntryTaken::Taken; }

    // Window state: 0 normal, 1 minimised, 2 maximised.
    int16_t windowStateCode() const;
    void setWindowStateCode(int16_t state);

    // Geometry in twips of the whole window (for an MDI child, of its frame in the MDI area).
    int leftTwips() const;
    int topTwips() const;
    int widthTwips() const;
    int heightTwips() const;
    void moveTwips(int left, int top);
    void resizeTwips(int width, int height);
    void setLeftTwips(int left) { moveTwips(left, topTwips()); }
    void setTopTwips(int top) { moveTwips(leftTwips(), top); }
    void setWidthTwips(int width) { resizeTwips(width, heightTwips()); }
    void setHeightTwips(int height) { resizeTwips(widthTwips(), height); }
    // Centres the window on the screen.
    void centerOnScreen();

    // The MDI frame in which MdiChild windows open (set by the main window).
    static void setMdiHost(QMdiArea* area);
    static QMdiArea* mdiHost();
    // The main window of the program registers its MDI area here so that activation of the
    // frame is read as activation of its current child.
    void setHostedArea(QMdiArea* area);
    QMdiArea* hostedArea() const { return hostedArea_; }
    QMdiSubWindow* subWindow() const { return sub_; }

    // The window whose activate step ran last (null after it was unloaded).
    static Form* currentForm();

    // Drops the window without its query-unload and unload steps (the end of the program).
    void discard();

    // Called by forms::Get; runs the load step.
    void runLoad();

  protected:
    virtual void formLoad() {}
    virtual void formActivate() {}
    virtual void formResize() {}
    // Set cancel to keep the window.
    virtual void formQueryUnload(UnloadMode mode, bool& cancel) {
        (void)mode;
        (void)cancel;
    }
    virtual void formUnload() {}

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    friend class ActivationTracker;
    QWidget* frameWidget() const; // the subwindow for an MDI child, else this
    // An MDI child moved, if need be, so that it opens whole inside the work area.
    void keepInsideWorkArea();
    void runActivate();
    void finishUnload();
    void ensureSubWindow();

    FormKind kind_;
    bool loaded_ = false;
    bool* loadedFlag_ = nullptr;
    bool* active_ = nullptr;
    bool ownActive_ = false;
    bool inActivate_ = false;
    bool inResize_ = false;
    bool unloading_ = false;
    bool closing_ = false; // asked to close (close box or unload), until the query keeps it
    QEventLoop* modalLoop_ = nullptr;
    QMdiSubWindow* sub_ = nullptr;
    QMdiArea* hostedArea_ = nullptr;
};

// The registry of loaded windows: one instance per window class.
namespace forms {
namespace detail {
Form* Find(std::type_index type);
void Add(std::type_index type, Form* form);
} // namespace detail

// The window, loaded (created, load step run, not shown) on first reference.
template <class T> T& Get() {
    if (Form* f = detail::Find(typeid(T))) return static_cast<T&>(*f);
    T* form = new T();
    detail::Add(typeid(T), form);
    form->runLoad();
    return *form;
}
// The window when it is loaded, else null; never loads it.
template <class T> T* Find() {
    return static_cast<T*>(detail::Find(typeid(T)));
}
template <class T> bool IsLoaded() {
    return detail::Find(typeid(T)) != nullptr;
}
// Unloads the window when it is loaded. Returns false when its query-unload step kept it.
template <class T> bool Unload() {
    T* form = Find<T>();
    return form ? form->unloadForm(UnloadMode::Code) : true;
}
// Every loaded window.
std::vector<Form*> All();
// Destroys every window at once without their query-unload or unload steps: the end of the
// program, and the clean slate between tests.
void DestroyAll();
} // namespace forms
