/*
 * Keeps the shared report buffer: a fixed array of styled 80-column lines, plus a count, a page
 * number and an overflow flag that ClearLines resets and every append reads. AddLine and NewPage
 * both pass through roomForLine, so once the buffer is full, further lines are dropped and message
 * 99 is shown only once until the next ClearLines. PadRight and PadLeft build the columns,
 * counting UTF-8 characters rather than bytes so multi-byte text lines up.
 */
#include "core/report/report_lines.h"

#include "platform/core/fixed_text.h"
#include "core/common/utilities.h"

#include <algorithm>

std::array<ReportLine, ReportLineCapacity> ReportLines;
int16_t ReportLineCount = 0;
int16_t ReportPageNumber = 1;
bool ReportOverflowWarned = false;

namespace {
const char* const PageBreakMarker =
    "= = = = = = = = = = = = = = = = = =  New Page  = = = = = = = = = = = = = = = = = = =";

// A byte of the form 10xxxxxx continues a UTF-8 character, so counting only the other bytes counts
// characters; a two-byte degree sign counts once.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t characterCount(std::string_view s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

// True when there is room; otherwise warns once and says the line is to be dropped.
bool roomForLine() {
    if (ReportLineCount < ReportLineCapacity) return true;
    if (!ReportOverflowWarned) ShowMessage(99);
    ReportOverflowWarned = true;
    return false;
}
} // namespace

void ClearLines() {
    ReportLineCount = 0;
    ReportPageNumber = 1;
    ReportOverflowWarned = false;
    // Slots past the new count go back to blank, unstyled lines, so no flag from an earlier build
    // lingers in them.
    ReportLines.fill(ReportLine{});
}

void AddLine(std::string_view text, bool bold, bool italic, bool underline) {
    if (!roomForLine()) return;
    ReportLine& line = ReportLines[ReportLineCount];
    line.Text = PadFixed(text, ReportLineWidth);
    line.Bold = bold;
    line.Italic = italic;
    line.Underline = underline;
    line.PageBreak = false;
    ++ReportLineCount;
}

void NewPage() {
    if (!roomForLine()) return;
    ReportLine& line = ReportLines[ReportLineCount];
    // The slot may still hold a styled line from earlier, so it is reset first and the marker line
    // keeps every style flag false.
    line = ReportLine{};
    line.Text = PadFixed(PageBreakMarker, ReportLineWidth);
    line.PageBreak = true;
    ++ReportLineCount;
    ++ReportPageNumber;
}

std::string PadRight(std::string_view s, int n) {
    return PadFixed(s, static_cast<size_t>(std::max(n, 0)));
}

std::string PadLeft(std::string_view s, int n) {
    const size_t width = static_cast<size_t>(std::max(n, 0));
    const std::string trimmed = TrimRight(s);
    size_t count = characterCount(trimmed);
    if (count <= width) return std::string(width - count, ' ') + trimmed;
    // Keep the last `width` characters.
    size_t begin = 0;
    // Each pass steps past one whole character and its continuation bytes. For example, "12345" in
    // width 3 moves begin to 2 and returns "345".
    while (count > width) {
        ++begin;
        while (begin < trimmed.size() && isContinuation(trimmed[begin]))
            ++begin;
        --count;
    }
    return trimmed.substr(begin);
}
