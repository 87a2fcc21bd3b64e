#pragma once
// Message boxes reach the user through one service: the program installs a Qt one,
// tests install a scripted one. The calculation only sees this interface.
#include <cstdint>
#include <string>

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// Values are the ones the program's callers compare against (1 OK, 2 Cancel, 6 Yes, 7 No).
enum class MsgResult : int16_t { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    std::string title;
    std::string text; // UTF-8
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgResult show(const MessageRequest& request) = 0;
};

// The service in force. Without one installed, boxes are answered with their first button
// and written to standard error, so a stray box never blocks a batch run.
MessageService& Messages();
// Installs a service (not owned); nullptr restores the fallback. Returns the previous one.
MessageService* SetMessageService(MessageService* service);

// A box that repeated runs of one calculation within a single user action must show only
// once (e.g. a softening search that did not settle): shown the first time its key comes up
// after NewUserAction, answered OK without a box after that.
MsgResult ShowBoxOncePerAction(const std::string& key, const MessageRequest& request);
// The program calls this when the user acts (a key or mouse press outside a modal box).
void NewUserAction();
// The user action in progress: a number NewUserAction moves on.
uint64_t CurrentUserAction();

inline MsgResult ShowBox(const std::string& title, const std::string& text, MsgButtons buttons,
                         MsgIcon icon) {
    return Messages().show(MessageRequest{title, text, buttons, icon});
}
