#pragma once
// The binary project file "*.hyx": the header, the project record and the seawater flag,
// encoded field by field (little-endian, Windows-1252 texts, 16-bit Booleans), and the
// checks a file passes before it may replace the current project.
#include "core/common/stored_number.h"
#include "core/design/project.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Time of the last save, in days since 30 December 1899 (local time).
extern double ProjectDate;

struct ProjectFileHeader {
    double ProgramVersion = 0; // not interpreted on reading
    double ProjectDate = 0;
    int16_t ProductWorkCount = 0; // not used on reading beyond its range check
};

// The largest project file accepted: five texts and 84 product texts of the full 16-bit
// length would be a little over 5.8 MB.
constexpr size_t MaxProjectFileBytes = 8u * 1024 * 1024;

// A pH on its scale, 0 to 14.
bool SanePH(double pH);

// Copies today's product list into the record's snapshot, as every save does, and resets the
// slots beyond it. Returns the number of products copied: the header's product count.
int16_t TakeProductSnapshot(ProjectData& project);

// The whole file's bytes.
std::string EncodeProjectFile(const ProjectFileHeader& header, const ProjectData& project,
                              bool seawater);

struct ProjectFileContents {
    ProjectFileHeader Header;
    ProjectData Project;
    bool SeawaterFlag = false;
    bool SeawaterFlagRead = false; // False when the file ends right before the flag
};

// Reads and checks a whole file. On success fills contents and returns ""; otherwise
// returns why the file was refused (UTF-8, one sentence) and leaves contents untouched.
// Refused: a file that ends inside the record, a value that is not a finite number or beyond
// MaxStoredMagnitude, a pH (target or stream) outside 0 to 14, a
// unit row or membrane type outside its table, a product index outside the file's own
// product list, a product count above the record's slots. Bytes after the seawater flag
// are ignored, as an older save over a longer file leaves them there.
std::string DecodeProjectFile(std::string_view bytes, ProjectFileContents& contents);

// Days since 30 December 1899 for a point in local time.
double DateFromTime(int64_t unixSeconds);
// The version number the file stores: "3.4.0" gives 3.4; a text that is not a number 1.0.
double ProgramVersionNumber(const std::string& version);

// The current project record as a save would encode it, without the date.
std::string EncodedRecord();
// The record as it was last saved or opened; New forgets it.
void RememberSavedRecord();
void ForgetSavedRecord();

// Two numbers equal within their last bits: a value recomputed from the same inputs along
// another road of roundings is the same value.
bool SameWithinLastBits(double a, double b);

// A record as the changed mark compares it: its numbers, and every other field's bytes.
struct RecordFields {
    std::string Other;
    std::vector<double> Numbers;
};
// The current record (with the seawater flag) so split.
RecordFields CurrentRecordFields();
// Every field but the numbers byte for byte the same, each number the same within its last bits.
bool SameRecord(const RecordFields& a, const RecordFields& b);

// Held by a command that stores the windows' values and recalculates (an OK, an Apply): when
// the record comes out as it went in, nothing was changed and the changed mark stays as it was;
// when it comes out as last saved or opened, the project is unchanged. Both compare with
// SameRecord: a recalculation that only moves last bits changes nothing.
class ChangeMarkGuard {
  public:
    ChangeMarkGuard();
    ~ChangeMarkGuard();
    ChangeMarkGuard(const ChangeMarkGuard&) = delete;
    ChangeMarkGuard& operator=(const ChangeMarkGuard&) = delete;

  private:
    RecordFields before_;
    bool dirty_;
};
