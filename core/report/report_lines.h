#pragma once
// The report buffer: fixed-width lines of 80 characters, each with its own style, built from
// left- and right-aligned columns. The printed report and the results window's text are both
// built here; the buffer holds one build at a time.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int ReportLineWidth = 80;
constexpr int ReportLineCapacity = 1201;

struct ReportLine {
    std::string Text = std::string(ReportLineWidth, ' '); // 80 characters, UTF-8
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool PageBreak = false; // the line stands for a page break; its text is only a marker
};

extern std::array<ReportLine, ReportLineCapacity> ReportLines;
extern int16_t ReportLineCount;   // lines written by the current build
extern int16_t ReportPageNumber;  // 1 on the first page
extern bool ReportOverflowWarned; // the full-buffer message was shown in this build

// Empties the buffer and starts again at page 1.
void ClearLines();
// Appends a line filled or cut to 80 characters. On a full buffer the line is dropped and
// message 99 is shown, once per build.
void AddLine(std::string_view text, bool bold = false, bool italic = false, bool underline = false);
// Appends a page-break line and moves to the next page. On a full buffer the break is dropped
// like a line (the page number stays).
void NewPage();
// s left-aligned in n columns, cut on the right.
std::string PadRight(std::string_view s, int n);
// s without its trailing blanks, right-aligned in n columns; a longer text keeps its last n
// characters.
std::string PadLeft(std::string_view s, int n);
