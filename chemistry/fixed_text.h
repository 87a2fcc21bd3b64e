/*
 * Cuts or blank-pads text to a record width and strips blanks from its ends; only the space
 * character counts as a blank.
 */
#pragma once
// Fixed-width texts of the records: padded with blanks or cut to their width.
#include <string>
#include <string_view>

// For example, "ab" at width 4 gives "ab  ", and "abcdef" at width 4 gives "abcd".
inline std::string PadFixed(std::string_view text, size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

inline std::string TrimRight(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// Text that is empty or all blanks gives an empty string.
inline std::string Trim(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::string();
    size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}
