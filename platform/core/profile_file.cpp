#include "platform/core/profile_file.h"

#include "platform/core/codepage.h"
#include "platform/core/whole_file.h"

#include <filesystem>

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Case folding of Windows-1252 letters, as the profile functions compare names.
unsigned char fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
        return 0x9A; // S caron
    case 0x8C:
        return 0x9C; // OE
    case 0x8E:
        return 0x9E; // Z caron
    case 0x9F:
        return 0xFF; // Y diaeresis
    default:
        return c;
    }
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The name of a section header line ("[name]"), or nullopt for any other line.
std::optional<std::string_view> headerName(std::string_view line) {
    std::string_view t = trimBlanks(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    t.remove_prefix(1);
    size_t close = t.find(']');
    if (close != std::string_view::npos) t = t.substr(0, close);
    return trimBlanks(t);
}

// Splits a "key=value" line; comments (";") and lines without "=" hold no key.
bool splitKey(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = trimBlanks(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = trimBlanks(t.substr(0, eq));
    value = trimBlanks(t.substr(eq + 1));
    return true;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<size_t> findSection(const std::vector<std::string>& lines, std::string_view name) {
    for (size_t i = 0; i < lines.size(); ++i) {
        auto h = headerName(lines[i]);
        if (h && sameName(*h, name)) return i;
    }
    return std::nullopt;
}

// Index of the line after the last line of the section that starts at header.
size_t sectionEnd(const std::vector<std::string>& lines, size_t header) {
    size_t i = header + 1;
    while (i < lines.size() && !headerName(lines[i]))
        ++i;
    return i;
}

std::optional<size_t> findKey(const std::vector<std::string>& lines, size_t header,
                              std::string_view name) {
    size_t end = sectionEnd(lines, header);
    for (size_t i = header + 1; i < end; ++i) {
        std::string_view k, v;
        if (splitKey(lines[i], k, v) && sameName(k, name)) return i;
    }
    return std::nullopt;
}

bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}
} // namespace

bool ProfileFile::Storable(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool ProfileFile::load(const std::string& path) {
    lines_.clear();
    std::string data;
    if (!ReadWholeFile(path, data, MaxProfileFileBytes).empty()) return false;
    // Many editors start a file with a UTF-8 byte-order mark: left in place it would hide the
    // first section's header. The text after it is UTF-8 when it reads as such (else it is
    // taken in the code page as it stands); it is kept in the code page of the program's files
    // and written back without the mark.
    // A mark repeated, or one that reads as its three characters, goes too: written back in
    // the code page it would be taken for a mark, and the file would read differently next time.
    constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
    auto skipMarks = [&](std::string_view s) {
        while (s.substr(0, Utf8Bom.size()) == Utf8Bom)
            s.remove_prefix(Utf8Bom.size());
        return s;
    };
    if (std::string_view(data).substr(0, Utf8Bom.size()) == Utf8Bom) {
        const std::string_view text = skipMarks(data);
        const std::string decoded = validUtf8(text) ? Utf8ToCp1252(text) : std::string(text);
        data = std::string(skipMarks(decoded));
    }
    size_t start = 0;
    while (start < data.size()) {
        size_t nl = data.find('\n', start);
        size_t stop = nl == std::string::npos ? data.size() : nl;
        std::string line = data.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(std::move(line));
        start = stop + 1;
    }
    return true;
}

std::optional<std::string> ProfileFile::get(std::string_view section, std::string_view key) const {
    auto header = findSection(lines_, Utf8ToCp1252(section));
    if (!header) return std::nullopt;
    auto at = findKey(lines_, *header, Utf8ToCp1252(key));
    if (!at) return std::nullopt;
    std::string_view k, v;
    splitKey(lines_[*at], k, v);
    return Cp1252ToUtf8(unquote(v));
}

bool ProfileFile::hasSection(std::string_view section) const {
    return findSection(lines_, Utf8ToCp1252(section)).has_value();
}

bool ProfileFile::set(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || key.empty() || !Storable(section) || !Storable(key) || !Storable(value))
        return false;
    const std::string sec = Utf8ToCp1252(section);
    const std::string name = Utf8ToCp1252(key);
    const std::string val = Utf8ToCp1252(value);

    auto header = findSection(lines_, sec);
    if (!header) {
        if (!lines_.empty() && !trimBlanks(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + sec + "]");
        lines_.push_back(name + "=" + val);
        return true;
    }
    if (auto at = findKey(lines_, *header, name)) {
        std::string_view k, v;
        splitKey(lines_[*at], k, v);
        lines_[*at] = std::string(k) + "=" + val; // the key keeps its spelling
        return true;
    }
    // After the section's last non-blank line, so a blank line before the next header stays.
    size_t insert = sectionEnd(lines_, *header);
    while (insert > *header + 1 && trimBlanks(lines_[insert - 1]).empty())
        --insert;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), name + "=" + val);
    return true;
}

bool ProfileFile::save(const std::string& path) const {
    std::string data;
    for (const std::string& line : lines_) {
        data += line;
        data += "\r\n";
    }
    // The rules of every save: a read-only file is kept, a link leads to its file.
    return ReplaceFileContents(path, data).empty();
}

std::optional<std::string> ReadProfileString(const std::string& path, std::string_view section,
                                             std::string_view key) {
    ProfileFile file;
    if (!file.load(path)) return std::nullopt;
    return file.get(section, key);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    ProfileFile file;
    if (!file.load(path)) {
        // Only a missing file may start empty: one that exists but cannot be read must not be
        // replaced by a file holding the new key alone.
        std::error_code ec;
        if (std::filesystem::exists(path, ec) || ec) return false;
    }
    return file.set(section, key, value) && file.save(path);
}
