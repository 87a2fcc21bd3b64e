/*
 * Swaps itself in as the message service on construction, keeping the one it replaced; each box is
 * recorded first, then answered from the queue's front in the order queued.
 */
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

ScriptedMessages::ScriptedMessages() { previous_ = SetMessageService(this); }

ScriptedMessages::~ScriptedMessages() {
    // The replaced service comes back before the check for answers left unused.
    SetMessageService(previous_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " expected message box(es) never shown";
}

MsgResult ScriptedMessages::show(const MessageRequest& request) {
    shown_.push_back(request);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: [" << request.title << "] " << request.text;
        return MsgResult::OK;
    }
    MsgResult r = answers_.front();
    answers_.pop_front();
    return r;
}
