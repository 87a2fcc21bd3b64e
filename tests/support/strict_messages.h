#pragma once
#include "platform/core/message_service.h"

#include <gtest/gtest.h>

// Installed for the whole test run: a box that no test scripted fails the test.
class StrictMessages final : public MessageService {
public:
    MsgResult show(const MessageRequest& r) override {
        ADD_FAILURE() << "message box outside a scripted test: [" << r.title << "] " << r.text;
        return MsgResult::OK;
    }
};
