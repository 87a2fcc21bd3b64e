#pragma once
// Records every message box and answers from a queue. A box with no queued answer fails
// the running test (nobody expected it) and is answered with OK.
#include "platform/core/message_service.h"

#include <deque>
#include <vector>

class ScriptedMessages final : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // Queues the answer for the next box.
    void answer(MsgResult result) { answers_.push_back(result); }
    MsgResult show(const MessageRequest& request) override;

    const std::vector<MessageRequest>& shown() const { return shown_; }
    size_t unanswered() const { return answers_.size(); }
    void clear() {
        shown_.clear();
        answers_.clear();
    }

private:
    std::deque<MsgResult> answers_;
    std::vector<MessageRequest> shown_;
    MessageService* previous_ = nullptr;
};
