/*
 * Warns about texts that Windows-1252 cannot hold, and compares texts in their stored form. A
 * text's stored form is found by converting it to Windows-1252 and back. A static set keeps the
 * texts already reported in this run.
 */
#include "core/files/stored_texts.h"

#include "platform/core/message_service.h"
#include "platform/core/codepage.h"

#include <set>

namespace {
std::string AsStored(const std::string& text) {
    return Cp1252ToUtf8(Utf8ToCp1252(text));
}
} // namespace

void TellTextsNotStoredExactly(const std::vector<std::string>& texts, const std::string& file) {
    static std::set<std::string> told;
    std::string list;
    for (const std::string& text : texts) {
        const std::string stored = AsStored(text);
        // A text enters the set only when storing changes it, and is skipped once it is there.
        if (stored == text || !told.insert(text).second) continue;
        list += "\r\n\"" + text + "\" is stored as \"" + stored + "\"";
    }
    if (list.empty()) return;
    ShowBox(
        "HYX Dose System Information",
        "Some characters cannot be kept in " + file +
            ", which holds only the characters of Windows-1252; they are stored as \"?\":" + list,
        MsgButtons::OK, MsgIcon::Information);
}

bool SameStoredText(const std::string& a, const std::string& b) {
    return Utf8ToCp1252(a) == Utf8ToCp1252(b);
}
