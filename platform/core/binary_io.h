#pragma once
// Little-endian binary records written and read field by field: 16-bit integers and
// Booleans (True = -1; any non-zero reads True), IEEE doubles, texts with a 16-bit byte
// count and blank-padded fixed texts, all texts in Windows-1252 on disk and UTF-8 in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class BinaryWriter {
  public:
    void Int16(int16_t value);
    void UInt16(uint16_t value);
    void Double(double value);
    void Boolean(bool value) { Int16(value ? -1 : 0); }
    // A 16-bit byte count, then the bytes. A text beyond 65,535 bytes is cut to that length
    // so the record stays readable.
    void Text(std::string_view utf8);
    // Exactly width bytes: cut or padded with blanks.
    void FixedText(std::string_view utf8, size_t width);

    const std::string& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

  private:
    std::string bytes_;
};

// Never reads past the end: a read that does not fit returns 0, False or "" and marks the
// reader failed; every later read fails too, so a caller may check once at the end.
class BinaryReader {
  public:
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}

    int16_t Int16();
    uint16_t UInt16();
    double Double();
    bool Boolean() { return Int16() != 0; }
    std::string Text();
    std::string FixedText(size_t width);

    bool ok() const { return !failed_; }
    // Where the first failing read began (meaningful when !ok()).
    size_t failedAt() const { return failedAt_; }
    size_t offset() const { return pos_; }
    size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

  private:
    // The next n bytes, or an empty view and the failed mark when fewer are left.
    std::string_view take(size_t n);

    std::string_view bytes_;
    size_t pos_ = 0;
    bool failed_ = false;
    size_t failedAt_ = 0;
};
