#pragma once
// Profile (INI) files with the Windows rules: section and key names match without regard to
// case, the first match wins, a write replaces the value in place or appends the key to its
// section (or a new section at the end), and every other line is kept as it was. Files are
// Windows-1252 with CRLF line ends; names and values are UTF-8 inside the program.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// No settings or water-analysis file comes near this size: anything larger is refused unread.
constexpr size_t MaxProfileFileBytes = 1024 * 1024;

class ProfileFile {
  public:
    // Reads the file. False, leaving the object empty, when it is missing, unreadable, not a
    // regular file or larger than MaxProfileFileBytes. A leading UTF-8 byte-order mark is
    // skipped and the text after it read as UTF-8.
    bool load(const std::string& path);

    // The value of the first key of that name in the first section of that name, trimmed of
    // blanks and tabs and stripped of one pair of surrounding quotes. nullopt when missing.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;

    // True when the file holds a section of that name.
    bool hasSection(std::string_view section) const;

    // Replaces or adds a value in memory. False, changing nothing, when a name is empty or a
    // name or the value holds CR, LF or NUL (it would split into further lines of the file).
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the whole file by the rules of every save (ReplaceFileContents): a failed write
    // leaves the old file whole, a read-only file is refused, a link is followed. False on any
    // failure.
    bool save(const std::string& path) const;

    // The file's lines in Windows-1252, without line ends.
    const std::vector<std::string>& lines() const { return lines_; }

    // True when the text may go into a profile file (no CR, LF or NUL).
    static bool Storable(std::string_view text);

  private:
    std::vector<std::string> lines_;
};

// One value from a file; nullopt when the file, the section or the key is missing.
std::optional<std::string> ReadProfileString(const std::string& path, std::string_view section,
                                             std::string_view key);

// Writes one value into a file, creating it when missing. False when the text is refused, an
// existing file cannot be read, or the file cannot be written.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);
