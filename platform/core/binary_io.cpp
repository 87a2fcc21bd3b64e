/*
 * Builds little-endian records by appending to a string and reads them back from a borrowed view.
 * Every reader method goes through take, the only bounds check, and its failure mark sticks, so a
 * caller can read a whole record and test ok() once. Texts pass through the Windows-1252
 * conversions on both sides.
 */
#include "platform/core/binary_io.h"

#include "platform/core/codepage.h"

#include <bit>
#include <limits>

void BinaryWriter::Int16(int16_t value) {
    UInt16(static_cast<uint16_t>(value));
}

// Low byte first: 0x1234 appends 0x34, then 0x12.
void BinaryWriter::UInt16(uint16_t value) {
    bytes_ += static_cast<char>(value & 0xFF);
    bytes_ += static_cast<char>(value >> 8);
}

// bit_cast keeps the exact bit pattern, so NaN payloads and -0 come back unchanged.
void BinaryWriter::Double(double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        bytes_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void BinaryWriter::Text(std::string_view utf8) {
    std::string ansi = Utf8ToCp1252(utf8);
    // The limit is checked after conversion, on Windows-1252 bytes, which hold one byte per
    // character.
    if (ansi.size() > std::numeric_limits<uint16_t>::max())
        ansi.resize(std::numeric_limits<uint16_t>::max());
    UInt16(static_cast<uint16_t>(ansi.size()));
    bytes_ += ansi;
}

void BinaryWriter::FixedText(std::string_view utf8, size_t width) {
    std::string ansi = Utf8ToCp1252(utf8);
    ansi.resize(width, ' ');
    bytes_ += ansi;
}

std::string_view BinaryReader::take(size_t n) {
    if (failed_) return {};
    // After a failure the position is parked at the end, so atEnd() is true and remaining() is 0.
    if (n > remaining()) {
        failed_ = true;
        failedAt_ = pos_;
        pos_ = bytes_.size();
        return {};
    }
    std::string_view part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
}

uint16_t BinaryReader::UInt16() {
    std::string_view b = take(2);
    if (b.empty()) return 0;
    return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
}

int16_t BinaryReader::Int16() {
    return static_cast<int16_t>(UInt16());
}

double BinaryReader::Double() {
    std::string_view b = take(8);
    if (b.empty()) return 0;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(static_cast<uint8_t>(b[i])) << (8 * i);
    return std::bit_cast<double>(bits);
}

std::string BinaryReader::Text() {
    // A count of 0 gives "" without failing. A count longer than the bytes left fails the reader
    // and also gives "".
    const uint16_t count = UInt16();
    std::string_view b = take(count);
    return Cp1252ToUtf8(b);
}

std::string BinaryReader::FixedText(size_t width) {
    return Cp1252ToUtf8(take(width));
}
