#pragma once
// Message boxes of the program: QMessageBox over the active window.
#include "platform/core/message_service.h"

#include <QObject>

// Tells the message service each time the user acts: a key or mouse press that is not
// answering a modal box (closing a box continues the same action). The window system hands a
// press to the window, which passes it on to the widget under it: that is still one action.
class UserActionWatcher final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The last press a window received: its kind and time.
    int windowPressType_ = 0;
    quint64 windowPressTime_ = 0;
};

class QtMessageService final : public MessageService {
  public:
    MsgResult show(const MessageRequest& request) override;
};
