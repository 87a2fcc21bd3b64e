#pragma once
// Message boxes of the program: QMessageBox over the active window.
#include "platform/core/message_service.h"

#include <QObject>

// Tells the message service each time the user acts: a key or mouse press that is not
// answering a modal box (closing a box continues the same action).
class UserActionWatcher final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class QtMessageService final : public MessageService {
  public:
    MsgResult show(const MessageRequest& request) override;
};
