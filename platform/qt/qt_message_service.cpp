/*
 * UserActionWatcher is an event filter that calls NewUserAction once for each key or mouse press
 * the user makes. One physical press reaches the window first and then the widget under it. The
 * watcher remembers the type and timestamp of the window's press, and a spontaneous widget press
 * that matches both counts as the same action. QtMessageService shows a MessageRequest as a modal
 * QMessageBox and maps the button pressed back to MsgResult, choosing an answer when the box is
 * closed without one.
 */
#include "platform/qt/qt_message_service.h"

#include <QApplication>
#include <QInputEvent>
#include <QMessageBox>

bool UserActionWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress: {
        // Answering a box opened while a press was being handled continues that press.
        if (QApplication::activeModalWidget()) break;
        // KeyPress and MouseButtonPress both arrive as QInputEvent, so the cast holds in both
        // cases.
        const quint64 time = static_cast<QInputEvent*>(event)->timestamp();
        // A window press at timestamp 5000 followed by a spontaneous button press of the same type
        // at 5000 gives passedOn true, so only the window's press starts an action.
        const bool passedOn = event->spontaneous() && watched->isWidgetType() &&
                              event->type() == windowPressType_ && time == windowPressTime_;
        // Only a window updates the remembered press, so a widget's press never matches itself.
        if (watched->isWindowType()) {
            windowPressType_ = event->type();
            windowPressTime_ = time;
        }
        if (!passedOn) NewUserAction();
        break;
    }
    default:
        break;
    }
    // The event is never consumed; the watcher only observes.
    return QObject::eventFilter(watched, event);
}

namespace {
// A value outside the cases falls through to a single OK button.
QMessageBox::StandardButtons ButtonsOf(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK:
        return QMessageBox::Ok;
    case MsgButtons::OKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// None and any value outside the cases give no icon.
QMessageBox::Icon IconOf(MsgIcon i) {
    switch (i) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A button code maps to the result of the same name; any other code means the box closed without a
// button.
MsgResult ResultOf(int button, MsgButtons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return MsgResult::OK;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    case QMessageBox::Abort:
        return MsgResult::Abort;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    case QMessageBox::Ignore:
        return MsgResult::Ignore;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    default:
        break;
    }
    // Closed without a button: the answer a Windows box gives to Escape.
    switch (buttons) {
    // A YesNoCancel or OKCancel box closed this way falls to the default and gives Cancel.
    case MsgButtons::OK:
        return MsgResult::OK;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::AbortRetryIgnore:
        return MsgResult::Abort;
    default:
        return MsgResult::Cancel;
    }
}
} // namespace

MsgResult QtMessageService::show(const MessageRequest& request) {
    // Parented to the active window; exec() below blocks in its own event loop until the box
    // closes.
    QMessageBox box(IconOf(request.icon), QString::fromStdString(request.title),
                    QString::fromStdString(request.text), ButtonsOf(request.buttons),
                    QApplication::activeWindow());
    return ResultOf(box.exec(), request.buttons);
}
