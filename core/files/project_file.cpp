/*
 * Encodes and decodes the project file, and tracks whether the project differs from the last save.
 * One template, visitProject, walks the record's fields in file order and hands each to an IO
 * object. FieldWriter appends the field's bytes. FieldReader reads them back and notes the first
 * unusable number. FieldSplitter keeps numbers apart from the other bytes for the changed mark.
 * Decoding fills a scratch record and checks its ranges before the caller sees anything.
 * ChangeMarkGuard compares the split record before and after a command, and against the one
 * remembered at the last save or open.
 */
#include "core/files/project_file.h"

#include "core/design/design_state.h"
#include "core/design/product_work.h"
#include "core/water/units.h"
#include "platform/core/binary_io.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

double ProjectDate = 0;

bool SanePH(double pH) {
    return pH >= 0 && pH <= 14;
}

namespace {

// Writing and reading walk the same member list, so the two can never drift apart.
class FieldWriter {
  public:
    void i16(const int16_t& v) { w.Int16(v); }
    void f64(const double& v) { w.Double(v); }
    void flag(const bool& v) { w.Boolean(v); }
    void text(const std::string& v) { w.Text(v); }
    void fixed(const std::string& v, size_t width) { w.FixedText(v, width); }
    BinaryWriter w;
};

class FieldReader {
  public:
    explicit FieldReader(std::string_view bytes) : r(bytes) {}
    void i16(int16_t& v) { v = r.Int16(); }
    // Only the first bad number's offset is kept, and only for a read that stayed inside the
    // bytes.
    void f64(double& v) {
        const size_t at = r.offset();
        v = r.Double();
        if (r.ok() && !SaneStoredNumber(v) && !badNumber) {
            badNumber = true;
            badNumberAt = at;
        }
    }
    void flag(bool& v) { v = r.Boolean(); }
    void text(std::string& v) { v = r.Text(); }
    void fixed(std::string& v, size_t width) { v = r.FixedText(width); }
    BinaryReader r;
    bool badNumber = false;
    size_t badNumberAt = 0;
};

template <class IO, class Array> void each16(IO& io, Array& a) {
    for (auto& v : a)
        io.i16(v);
}
template <class IO, class Array> void each64(IO& io, Array& a) {
    for (auto& v : a)
        io.f64(v);
}
template <class IO, class Array> void eachFlag(IO& io, Array& a) {
    for (auto& v : a)
        io.flag(v);
}

// Reordering any line here moves the file layout for writing and reading alike. With two kinds of
// three coefficients, the coefficient block runs Coef[0][0], Coef[1][0], Coef[0][1], Coef[1][1],
// Coef[0][2], Coef[1][2].
template <class IO, class W> void visitProductWork(IO& io, W& r) {
    io.i16(r.SpareInt0);
    io.text(r.Name);
    io.text(r.SpecSheetURL);
    io.text(r.SpareText);
    io.f64(r.ActiveFraction);
    io.text(r.SpecSheetName);
    each64(io, r.Max);
    io.f64(r.SpecificGravity);
    io.f64(r.MaximumDose);
    io.f64(r.MinimumDose);
    io.i16(r.SpareInt1);
    io.flag(r.SpareFlag);
    // The kind index runs fastest on disk.
    for (size_t c = 0; c < r.Coef[0].size(); ++c)
        for (size_t k = 0; k < r.Coef.size(); ++k)
            io.f64(r.Coef[k][c]);
    each64(io, r.SpareValues1);
    each16(io, r.SpareInts);
    each64(io, r.SpareValues2);
    each64(io, r.SpareValues3);
}

template <class IO, class S> void visitStream(IO& io, S& s) {
    io.f64(s.Flow);
    io.f64(s.Temperature);
    io.f64(s.Pressure);
    io.f64(s.pH);
    io.f64(s.SS);
    io.f64(s.SDI);
    each64(io, s.IonConc);
    io.fixed(s.Name, 30);
    io.i16(s.WaterType);
}

// These calls are the file layout after the header. A field inserted here shifts where every later
// field is read, so files written before the change no longer decode into the same fields.
template <class IO, class P> void visitProject(IO& io, P& p) {
    io.text(p.ProjectName);
    io.text(p.ClientName);
    io.text(p.PlantLocation);
    io.text(p.PreparedBy);
    io.text(p.Comments);
    io.i16(p.UnitTemperature);
    io.i16(p.UnitFlow);
    io.i16(p.UnitPressure);
    io.i16(p.UnitFlux);
    io.f64(p.FeedFlow);
    io.f64(p.ConcFlow);
    io.f64(p.PermFlow);
    io.f64(p.RecycleFlow);
    io.f64(p.SysRecoveryPct);
    io.f64(p.RORecoveryPct);
    io.f64(p.DesignFlux);
    io.f64(p.NominalRejection);

    io.i16(p.Membrane.Type);
    io.fixed(p.Membrane.Name, 40);
    io.f64(p.Membrane.NaClRejection);
    each64(io, p.Membrane.Reserved1);
    io.f64(p.Membrane.DesignFlux);
    each64(io, p.Membrane.Reserved2);

    eachFlag(io, p.AcidChoice);
    each64(io, p.ChemDose);
    eachFlag(io, p.PHControlMode);
    io.f64(p.TargetFeedPH);
    io.f64(p.TargetConcPH);
    io.f64(p.TargetConcLSI);
    io.f64(p.ResidualHardness);
    io.flag(p.ChemSelectionPending);
    for (auto& slot : p.ProductSnapshot)
        visitProductWork(io, slot);

    io.f64(p.Spare1);
    io.i16(p.Spare2);
    io.i16(p.ProductIndex);
    io.i16(p.ProductIndex2);
    io.f64(p.ConcDose);
    io.f64(p.Spare3);
    io.f64(p.FeedDose);
    io.f64(p.Spare4);
    io.i16(p.Spare5);
    for (auto& tank : p.DayTanks) {
        io.f64(tank.Volume);
        io.f64(tank.ActiveFraction);
        each64(io, tank.Reserved);
    }
    for (auto& record : p.SpareRecords)
        each64(io, record);
    io.i16(p.Spare6);
    io.text(p.FeedAnalysisName);

    eachFlag(io, p.PretreatFlags);
    each64(io, p.SofteningResult);
    each64(io, p.FeedIons);
    each64(io, p.SoftenedIons);
    each64(io, p.TreatedIons);
    each64(io, p.ConcIons);
    each64(io, p.PermIons);
    each64(io, p.RecycleIons);
    each64(io, p.IonRejection);
    io.f64(p.AvgFeedTDS);
    io.flag(p.MassBalanceWarn);
    for (auto& stream : p.StreamCopy)
        visitStream(io, stream);
    io.i16(p.Spare7);
}

bool inRow(int16_t row, int kind) {
    return row >= 0 && row <= UnitTableMaxRow(kind);
}

// Returns the first failure as a clause, or an empty string when the record passes. The checks run
// in this order: header, units, membrane, pH, product indexes.
std::string checkRanges(const ProjectFileHeader& h, const ProjectData& p) {
    // The date type spans the years 100 to 9999; versions are a 16-bit major number.
    if (!(h.ProgramVersion >= 0 && h.ProgramVersion < 10000))
        return "its version field holds no program version";
    if (!(h.ProjectDate >= -657434.0 && h.ProjectDate < 2958466.0))
        return "its date field holds no date";
    // The count is read as the highest usable slot: it must stay below ProductSlots, and the
    // product indexes checked below may equal it.
    if (h.ProductWorkCount < 0 || h.ProductWorkCount >= ProductSlots)
        return "its product count " + std::to_string(h.ProductWorkCount) + " is outside the 0 to " +
               std::to_string(ProductSlots - 1) + " products a project holds";
    struct Unit {
        const char* what;
        int16_t row;
        int kind;
    } units[] = {{"temperature", p.UnitTemperature, 2},
                 {"flow", p.UnitFlow, 3},
                 {"pressure", p.UnitPressure, 1},
                 {"flux", p.UnitFlux, 4}};
    for (const Unit& u : units)
        if (!inRow(u.row, u.kind))
            return std::string("its ") + u.what + " unit " + std::to_string(u.row) +
                   " is outside the unit table";
    if (p.Membrane.Type < 0 || p.Membrane.Type >= static_cast<int>(Membranes.size()))
        return "its membrane type " + std::to_string(p.Membrane.Type) +
               " is outside the membrane table";
    // The pH turns into powers of ten: outside its scale they overflow.
    for (double pH : {p.TargetFeedPH, p.TargetConcPH})
        if (!SanePH(pH)) return "its target pH " + std::to_string(pH) + " is outside 0 to 14";
    for (const StreamInfo& s : p.StreamCopy)
        if (!SanePH(s.pH)) return "a stream's pH " + std::to_string(s.pH) + " is outside 0 to 14";
    for (int16_t index : {p.ProductIndex, p.ProductIndex2})
        if (index < 0 || index > h.ProductWorkCount)
            return "its product index " + std::to_string(index) +
                   " is outside its own product list of " + std::to_string(h.ProductWorkCount);
    return std::string();
}

} // namespace

// Both ProductWorkCount and the list's last index bound the copy, and the result stays inside the
// slots. With ProductWorkCount 5, a list of four entries and enough slots, count is min(5, 3) = 3:
// slots 0 to 3 are copied and the rest are reset. The return is that last index.
int16_t TakeProductSnapshot(ProjectData& p) {
    const int count = std::clamp<int>(
        std::min<int>(ProductWorkCount, static_cast<int>(ProductWorkList.size()) - 1), 0,
        ProductSlots - 1);
    for (int i = 0; i <= count; ++i)
        p.ProductSnapshot[i] = ProductWorkList[i];
    for (int i = count + 1; i < ProductSlots; ++i)
        ResetProductWork(p.ProductSnapshot[i]);
    return static_cast<int16_t>(count);
}

// The seawater flag comes last, after the header numbers and the record. A reader can therefore
// take a file that ends right after the record as one without the flag.
std::string EncodeProjectFile(const ProjectFileHeader& header, const ProjectData& project,
                              bool seawater) {
    FieldWriter io;
    io.f64(header.ProgramVersion);
    io.f64(header.ProjectDate);
    io.i16(header.ProductWorkCount);
    visitProject(io, project);
    io.flag(seawater);
    return io.w.bytes();
}

std::string DecodeProjectFile(std::string_view bytes, ProjectFileContents& contents) {
    if (bytes.empty()) return "the file is empty";
    FieldReader io(bytes);
    // Read into a scratch record: a refused file must leave the caller's record as it was.
    auto scratch = std::make_unique<ProjectFileContents>();
    io.f64(scratch->Header.ProgramVersion);
    io.f64(scratch->Header.ProjectDate);
    io.i16(scratch->Header.ProductWorkCount);
    visitProject(io, scratch->Project);
    // A truncated file is reported before any bad number. Ranges are checked only on a record read
    // completely with usable numbers, so checkRanges never sees values from past the end.
    if (!io.r.ok())
        return "it ends at byte " + std::to_string(bytes.size()) +
               ", inside the project record (at least " + std::to_string(io.r.failedAt() + 1) +
               " bytes expected)";
    if (io.badNumber)
        return "it holds a value that is not a number or far beyond any quantity at byte " +
               std::to_string(io.badNumberAt);
    if (std::string why = checkRanges(scratch->Header, scratch->Project); !why.empty()) return why;
    // A file that stops exactly after the record is accepted with SeawaterFlagRead false. A single
    // trailing byte fails the 16-bit flag read and refuses the file.
    if (io.r.atEnd()) {
        scratch->SeawaterFlagRead = false;
    } else {
        io.flag(scratch->SeawaterFlag);
        if (!io.r.ok())
            return "it ends at byte " + std::to_string(bytes.size()) + ", inside the seawater flag";
        scratch->SeawaterFlagRead = true;
    }
    contents = std::move(*scratch);
    return std::string();
}

// Works from the local calendar date and time of day, so the result follows the machine's time
// zone.
double DateFromTime(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // Days from 1970-01-01 to the local civil date (proleptic Gregorian).
    int y = local.tm_year + 1900;
    const unsigned m = static_cast<unsigned>(local.tm_mon + 1);
    const unsigned d = static_cast<unsigned>(local.tm_mday);
    // Counting years from March puts the leap day last, and era counts 400-year cycles of 146097
    // days, negative years included. Tracing 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306,
    // doe 135080, and 4*146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days1970 = era * 146097L + static_cast<long>(doe) - 719468L;
    // 1970-01-01 is day 25569 of the date type.
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return static_cast<double>(days1970 + 25569) + seconds / 86400.0;
}

// An empty text, any character besides digits and dots, or a text from_chars cannot parse to its
// end gives 1.0. "12", with no dot, is read whole as 12.
double ProgramVersionNumber(const std::string& version) {
    // Major and minor only: "3.4.0" gives 3.4.
    size_t end = version.find('.');
    if (end != std::string::npos) end = version.find('.', end + 1);
    const std::string majorMinor = version.substr(0, end);
    if (majorMinor.empty()) return 1.0;
    for (char c : majorMinor)
        if (!(c == '.' || (c >= '0' && c <= '9'))) return 1.0;
    double value = 0;
    const char* first = majorMinor.data();
    const char* last = first + majorMinor.size();
    const auto [stop, err] = std::from_chars(first, last, value);
    if (err != std::errc() || stop != last) return 1.0;
    return value;
}

namespace {
// The record split as the changed mark compares it: the numbers apart, every other field's
// bytes as the file holds them.
class FieldSplitter {
  public:
    void i16(const int16_t& v) { w.Int16(v); }
    void f64(const double& v) { numbers.push_back(v); }
    void flag(const bool& v) { w.Boolean(v); }
    void text(const std::string& v) { w.Text(v); }
    void fixed(const std::string& v, size_t width) { w.FixedText(v, width); }
    BinaryWriter w;
    std::vector<double> numbers;
};

// Empty until RememberSavedRecord and after ForgetSavedRecord. While empty, the guard can only
// restore the mark, never clear it.
std::optional<RecordFields> savedRecord;
} // namespace

// The tolerance is 2^-42 times the larger magnitude, about 2.3e-13 near 1.0. A NaN never matches,
// even itself; equal infinities match through a == b.
bool SameWithinLastBits(double a, double b) {
    // The last ten of the 52 bits: a chain of a few dozen roundings stays well inside them,
    // while any value typed or stored differs far above them.
    return a == b || std::fabs(a - b) <= std::ldexp(std::max(std::fabs(a), std::fabs(b)), -42);
}

// The header, with its date and version, is left out, so neither ever counts as a change. The
// seawater flag is included.
RecordFields CurrentRecordFields() {
    FieldSplitter io;
    visitProject(io, Projects[0]);
    io.flag(State.SeawaterFlag);
    return {io.w.bytes(), std::move(io.numbers)};
}

// Numbers pair up by position: equal Other bytes and equal counts mean both lists came from the
// same field walk.
bool SameRecord(const RecordFields& a, const RecordFields& b) {
    if (a.Other != b.Other || a.Numbers.size() != b.Numbers.size()) return false;
    for (size_t i = 0; i < a.Numbers.size(); ++i)
        if (!SameWithinLastBits(a.Numbers[i], b.Numbers[i])) return false;
    return true;
}

std::string EncodedRecord() {
    return EncodeProjectFile(ProjectFileHeader{}, Projects[0], State.SeawaterFlag);
}

void RememberSavedRecord() {
    savedRecord = CurrentRecordFields();
}

void ForgetSavedRecord() {
    savedRecord.reset();
}

ChangeMarkGuard::ChangeMarkGuard() : before_(CurrentRecordFields()), dirty_(State.ProjectDirty) {}

// While a project loads, the mark is left alone. An unchanged record gets back the mark it had
// before the command. A record equal to the saved one clears the mark, and this second test wins
// when both hold.
ChangeMarkGuard::~ChangeMarkGuard() {
    if (State.LoadingProject) return;
    const RecordFields after = CurrentRecordFields();
    if (SameRecord(after, before_)) State.ProjectDirty = dirty_;
    if (savedRecord && SameRecord(after, *savedRecord)) State.ProjectDirty = false;
}
