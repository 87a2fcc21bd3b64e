#pragma once
// Message boxes of the program: QMessageBox over the active window.
#include "chemistry/message_service.h"

class QtMessageService final : public MessageService {
  public:
    MsgResult show(const MessageRequest& request) override;
};
