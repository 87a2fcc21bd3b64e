#pragma once
// Fixed-width texts of the records: padded with blanks or cut to their width.
#include <string>
#include <string_view>

// Widths count characters, not bytes: the text is UTF-8 here and one byte a character in
// the files, so a cut never splits a character.
inline std::string PadFixed(std::string_view text, size_t width) {
    size_t chars = 0, end = 0;
    while (end < text.size() && chars < width) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        ++chars;
    }
    std::string s(text.substr(0, end));
    s.append(width - chars, ' ');
    return s;
}

inline std::string TrimRight(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

inline std::string Trim(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::string();
    size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}
