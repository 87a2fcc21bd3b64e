/*
 * Keeps the installed service pointer, a fallback that prints to standard error, and the set of
 * once-per-action keys. NewUserAction empties that set and counts the actions.
 */
#include "platform/core/message_service.h"

#include <cstdio>
#include <set>

namespace {
class FallbackMessages final : public MessageService {
public:
    MsgResult show(const MessageRequest& r) override {
        std::fprintf(stderr, "[%s] %s\n", r.title.c_str(), r.text.c_str());
        // OK and OKCancel fall to the default and are answered OK.
        switch (r.buttons) {
        case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
        case MsgButtons::YesNoCancel:
        case MsgButtons::YesNo: return MsgResult::Yes;
        case MsgButtons::RetryCancel: return MsgResult::Retry;
        default: return MsgResult::OK;
        }
    }
};
FallbackMessages fallback;
MessageService* current = nullptr;
std::set<std::string> shownThisAction;
uint64_t userAction = 0;
} // namespace

MessageService& Messages() { return current ? *current : fallback; }

MessageService* SetMessageService(MessageService* service) {
    MessageService* previous = current;
    current = service;
    return previous;
}

MsgResult ShowBoxOncePerAction(const std::string& key, const MessageRequest& request) {
    // The key is recorded before the box is shown. A repeat within the same action gets OK without
    // the service being asked.
    if (!shownThisAction.insert(key).second) return MsgResult::OK;
    return Messages().show(request);
}

void NewUserAction() {
    shownThisAction.clear();
    ++userAction;
}

uint64_t CurrentUserAction() {
    return userAction;
}
