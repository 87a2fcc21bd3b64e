#include "platform/qt/change_handlers.h"
#include "platform/qt/form.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/widget_input.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
struct Counts {
    int load = 0;
    int activate = 0;
    int unload = 0;
};

template <int N> class TestForm : public Form {
  public:
    explicit TestForm(FormKind kind = FormKind::TopLevel) : Form(kind) {
        setWindowTitle(QString("form %1").arg(N));
        bindFlags(&loadedFlag, &activeFlag);
    }
    static inline Counts counts;
    static inline bool loadedFlag = false;
    static inline bool activeFlag = false;
    static inline bool keep = false; // the query-unload step cancels
    std::function<void()> onActivate;

  protected:
    void formLoad() override { ++counts.load; }
    void formActivate() override {
        ++counts.activate;
        if (onActivate) onActivate();
    }
    void formQueryUnload(UnloadMode, bool& cancel) override { cancel = keep; }
    void formUnload() override { ++counts.unload; }
};
using A = TestForm<1>;
using B = TestForm<2>;

class ChildForm : public TestForm<3> {
  public:
    ChildForm() : TestForm<3>(FormKind::MdiChild) {}
};
class ChildForm2 : public TestForm<4> {
  public:
    ChildForm2() : TestForm<4>(FormKind::MdiChild) {}
};

class Frame : public Form {
  public:
    Frame() : Form(FormKind::TopLevel) {
        auto* area = new QMdiArea(this);
        setCentralWidget(area);
        setHostedArea(area);
        setMdiHost(area);
    }
};

class FormBase : public testing::Test {
  protected:
    void SetUp() override {
        A::counts = {};
        B::counts = {};
        ChildForm::counts = {};
        ChildForm2::counts = {};
        A::keep = B::keep = false;
    }
    void TearDown() override {
        forms::DestroyAll();
        Flush();
    }
};
} // namespace

TEST_F(FormBase, ReferenceLoadsOnceAndUnloadDestroys) {
    EXPECT_FALSE(forms::IsLoaded<A>());
    A& first = forms::Get<A>();
    EXPECT_EQ(A::counts.load, 1);
    EXPECT_TRUE(A::loadedFlag);
    EXPECT_FALSE(first.isShown()) << "a reference loads without showing";
    EXPECT_EQ(&forms::Get<A>(), &first);
    EXPECT_EQ(A::counts.load, 1);

    first.setActiveFlag(true);
    EXPECT_TRUE(A::activeFlag);
    QPointer<A> gone(&first);
    EXPECT_TRUE(forms::Unload<A>());
    EXPECT_EQ(A::counts.unload, 1);
    EXPECT_FALSE(A::loadedFlag);
    EXPECT_FALSE(A::activeFlag);
    EXPECT_FALSE(forms::IsLoaded<A>());
    Flush();
    EXPECT_TRUE(gone.isNull()) << "unloading destroys the window";

    forms::Get<A>();
    EXPECT_EQ(A::counts.load, 2) << "the next reference loads afresh";
}

TEST_F(FormBase, AWindowUnloadedAndLoadedAgainBeforeTheOldOneGoesKeepsItsFlags) {
    // A project load unloads the feed window and shows it again at once: the old window's
    // late destruction must not clear the flags the new one has set.
    forms::Get<A>();
    EXPECT_TRUE(forms::Unload<A>());
    A& again = forms::Get<A>();
    again.setActiveFlag(true);
    ASSERT_TRUE(A::loadedFlag);
    Flush();
    EXPECT_TRUE(forms::IsLoaded<A>());
    EXPECT_TRUE(A::loadedFlag);
    EXPECT_TRUE(A::activeFlag);
}

TEST_F(FormBase, QueryUnloadCanKeepTheWindow) {
    A& a = forms::Get<A>();
    a.showForm();
    A::keep = true;
    EXPECT_FALSE(a.close());
    EXPECT_TRUE(forms::IsLoaded<A>());
    EXPECT_FALSE(forms::Unload<A>());
    EXPECT_EQ(A::counts.unload, 0);
    A::keep = false;
    EXPECT_TRUE(a.close()) << "the close box unloads";
    EXPECT_FALSE(forms::IsLoaded<A>());
    EXPECT_EQ(A::counts.unload, 1);
}

TEST_F(FormBase, ActivationRunsOnlyWhenItMovesBetweenProgramWindows) {
    A& a = forms::Get<A>();
    B& b = forms::Get<B>();
    a.showForm();
    EXPECT_EQ(A::counts.activate, 1) << "showing activates before returning";
    a.showForm();
    EXPECT_EQ(A::counts.activate, 1) << "already active";
    b.showForm();
    EXPECT_EQ(B::counts.activate, 1);
    a.showForm();
    EXPECT_EQ(A::counts.activate, 2);
    Flush();
    EXPECT_EQ(Form::currentForm(), &a);

    // A window that is not a form of the program (a message box, another application)
    // takes activation and gives it back: no activate step.
    QWidget stranger;
    stranger.show();
    stranger.activateWindow();
    Flush();
    a.activateWindow();
    Flush();
    EXPECT_EQ(A::counts.activate, 2);
    EXPECT_EQ(Form::currentForm(), &a);

    // Activation moved by the window system to another form runs its step.
    b.activateWindow();
    Flush();
    ASSERT_EQ(QApplication::activeWindow(), &b);
    EXPECT_EQ(B::counts.activate, 2);
    EXPECT_EQ(A::counts.activate, 2);
}

// A key or a click that reaches a window whose activation the window system has delivered but
// the program not yet run comes after the window's activate step, so that step's refresh never
// undoes what the key or the click did.
TEST_F(FormBase, InputWaitsForAPendingActivation) {
    struct Case {
        const char* name;
        std::function<void(QLineEdit*, QCheckBox*)> input;
        const char* text; // the box afterwards
        bool checked;
    };
    const Case cases[] = {
        {"key",
         [](QLineEdit* box, QCheckBox*) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
             QApplication::sendEvent(box, &key);
         },
         "shownx", false},
        {"click",
         [](QLineEdit*, QCheckBox* check) {
             const QPointF at(4, check->height() / 2);
             for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                 QMouseEvent click(type, at, check->mapToGlobal(at), Qt::LeftButton,
                                   type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier);
                 QApplication::sendEvent(check, &click);
             }
         },
         "shown", true},
    };
    A& a = forms::Get<A>();
    auto* box = new QLineEdit(a.centralWidget());
    auto* check = new QCheckBox(a.centralWidget());
    check->setGeometry(0, 30, 100, 20);
    a.onActivate = [&] {
        box->setText("shown");
        check->setChecked(false);
    };
    B& b = forms::Get<B>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.showForm();
        b.showForm();
        Flush();
        ASSERT_EQ(Form::currentForm(), &b);
        const int activations = A::counts.activate;
        QApplication::setActiveWindow(&a); // delivered; the activate step waits for the loop
        c.input(box, check);
        Flush();
        EXPECT_EQ(A::counts.activate, activations + 1);
        EXPECT_EQ(box->text().toStdString(), c.text);
        EXPECT_EQ(check->isChecked(), c.checked);
    }
}

// A long step that lets paint and timer events through (a project load, a graph sweep) reads its
// window's boxes after yielding: an activation the window system delivered meanwhile runs its
// step after the handler, never inside it, so that the step's refresh does not change a box under
// the handler.
TEST_F(FormBase, AnActivationWaitsForAHandlerThatYields) {
    A& a = forms::Get<A>();
    auto* box = new QLineEdit(a.centralWidget());
    a.onActivate = [&] { box->setText("shown"); };
    B& b = forms::Get<B>();
    a.showForm();
    b.showForm();
    Flush();
    ASSERT_EQ(Form::currentForm(), &b);
    const int activations = A::counts.activate;
    box->setText("typed");
    QApplication::setActiveWindow(&a); // delivered; the activate step waits for the loop
    // The handler (this test) yields, then reads its box.
    DoEvents();
    EXPECT_EQ(Text(box), "typed");
    Flush();
    EXPECT_EQ(A::counts.activate, activations + 1) << "the step runs after the handler";
    EXPECT_EQ(Text(box), "shown");
}

TEST_F(FormBase, AWindowHiddenAndShownAgainIsActivatedAgain) {
    A& a = forms::Get<A>();
    a.showForm();
    a.hideForm();
    a.showForm(); // no other window was activated in between
    EXPECT_EQ(A::counts.activate, 2);
}

TEST_F(FormBase, ActivateStepNeverReentersItself) {
    A& a = forms::Get<A>();
    B& b = forms::Get<B>();
    a.onActivate = [&] {
        if (A::counts.activate == 1) {
            b.showForm();
            a.showForm(); // would run this step again
        }
    };
    a.showForm();
    Flush();
    EXPECT_EQ(A::counts.activate, 1);
    EXPECT_EQ(B::counts.activate, 1);
}

TEST_F(FormBase, MdiChildrenActivateInsideTheirFrame) {
    Frame& frame = forms::Get<Frame>();
    frame.showForm();
    ChildForm& c1 = forms::Get<ChildForm>();
    ChildForm2& c2 = forms::Get<ChildForm2>();
    ASSERT_NE(c1.subWindow(), nullptr);
    EXPECT_FALSE(c1.isShown());
    c1.showForm();
    c2.showForm();
    EXPECT_EQ(ChildForm::counts.activate, 1);
    EXPECT_EQ(ChildForm2::counts.activate, 1);
    Flush();
    EXPECT_EQ(ChildForm::counts.activate, 1);
    EXPECT_EQ(Form::currentForm(), &c2);

    // The user picks the other child in the frame.
    static_cast<QMdiArea*>(frame.centralWidget())->setActiveSubWindow(c1.subWindow());
    Flush();
    EXPECT_EQ(ChildForm::counts.activate, 2);

    // Geometry of a child is that of its frame in the MDI area.
    c1.moveTwips(150, 300);
    c1.resizeTwips(6930, 3375);
    EXPECT_EQ(c1.subWindow()->pos(), QPoint(10, 20));
    EXPECT_EQ(c1.widthTwips(), 6930);
    EXPECT_EQ(c1.heightTwips(), 3375);

    // Unloading a child destroys its frame window too.
    QPointer<QMdiSubWindow> sub(c1.subWindow());
    EXPECT_TRUE(c1.unloadForm());
    Flush();
    EXPECT_TRUE(sub.isNull());
}

TEST_F(FormBase, GeometryInTwips) {
    EXPECT_EQ(PixelsToTwips(480), 7200);
    EXPECT_EQ(TwipsToPixels(7200), 480);
    EXPECT_EQ(TwipsToPixels(3375), 225);
    EXPECT_EQ(TwipsToPixels(22), 1);
    A& a = forms::Get<A>();
    a.showForm();
    a.resizeTwips(7200, 5700);
    a.moveTwips(1500, 3000);
    Flush();
    EXPECT_EQ(a.widthTwips(), 7200);
    EXPECT_EQ(a.heightTwips(), 5700);
    EXPECT_EQ(a.leftTwips(), 1500);
    EXPECT_EQ(a.topTwips(), 3000);
    a.centerOnScreen();
    EXPECT_EQ(a.leftTwips(), (ScreenWidthTwips() - 7200) / 2 / 15 * 15);
}

TEST_F(FormBase, ModalShowReturnsWhenTheWindowGoes) {
    A& a = forms::Get<A>();
    bool ranInside = false;
    QTimer::singleShot(0, [&] {
        ranInside = true;
        EXPECT_TRUE(a.isModal());
        forms::Unload<A>();
    });
    a.showModal();
    EXPECT_TRUE(ranInside);
    EXPECT_FALSE(forms::IsLoaded<A>());
}

TEST(ChangeHandlers, CodeWritesRunTheHandler) {
    QLineEdit box;
    int changes = 0;
    OnChange(&box, [&] { ++changes; });
    box.setText("12");
    EXPECT_EQ(changes, 1);
}
