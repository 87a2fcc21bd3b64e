#include "core/design/product_database.h"

#include "built_in_password.h"
#include "core/common/stored_number.h"
#include "platform/core/codepage.h"
#include "platform/core/message_service.h"
#include "platform/core/number_text.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

std::vector<ProductInfo> Products(1);
int16_t ProductCount = 0;
std::vector<double> ProductRatio(1, 0.0);
std::vector<SpecInfo> SpecList(1);
int16_t SpecCount = 0;
ContactInfo ContactRecord;
std::string DbVersion;
std::string DbLastUpdate;
std::string DbPassword;
double BaseSI = 0;
double SIIncrement = 0;

std::string BuiltInDbPassword() {
    const char* value = std::getenv("HYX_DB_PASSWORD");
    if (value && *value) return value;
    const std::string encoded(std::begin(BuiltInPasswordCodes), std::end(BuiltInPasswordCodes));
    return DecodeIniPassword(Cp1252ToUtf8(encoded), "");
}

std::string DecodeIniPassword(const std::string& encoded, const std::string& builtInPassword) {
    // The settings file keeps its text in Windows-1252; the rule works on those codes.
    std::string bytes = Utf8ToCp1252(encoded);
    const int n = static_cast<int>(bytes.size());
    std::string plain(n, '\0');
    for (int i = 1; i <= n; ++i) {
        int code = static_cast<unsigned char>(bytes[i - 1]) - (n + i);
        if (code < 0) return builtInPassword; // no character has that code
        plain[i - 1] = static_cast<char>(code);
    }
    return Cp1252ToUtf8(plain);
}

std::string DecodeIniPassword(const std::string& encoded) {
    return DecodeIniPassword(encoded, BuiltInDbPassword());
}

namespace {
const char* const ProgramTitle = "HYX Tarnvel";
// Day number (from 30 December 1899) of 3 June 2003: databases dated before it carry no
// RatioVeridax column.
constexpr int FirstRatioColumnDay = 37775;
// Days between 30 December 1899 and 1 January 1970.
constexpr int UnixEpochDay = 25569;

int OpenCount = 0;

struct DbFailure {
    int number;
    std::string description;
};

class Database {
  public:
    ~Database() { close(); }
    // Opens read-only with the key and proves the key right by reading the schema. An empty
    // password is no key at all: the schema read then fails as for any wrong key.
    std::optional<DbFailure> open(const std::string& path, const std::string& key) {
        close();
        ++OpenCount;
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK && !key.empty())
            rc = sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        // SQLite takes a file of no bytes for an empty database; no product database is one.
        if (rc == SQLITE_OK && pageCount() == 0) rc = SQLITE_NOTADB;
        if (rc == SQLITE_OK) return std::nullopt;
        // The failing step's own error: a step that fails without setting the handle's error
        // would otherwise read as "not an error".
        const bool handleHoldsIt = db_ && sqlite3_errcode(db_) == rc;
        DbFailure failure{rc, handleHoldsIt ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
        close();
        return failure;
    }
    void close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3* handle() const { return db_; }

  private:
    int pageCount() const {
        sqlite3_stmt* stmt = nullptr;
        int pages = -1;
        if (sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            pages = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return pages;
    }
    sqlite3* db_ = nullptr;
};

// One result set of a SELECT: rows in query order, columns found by name as Jet does
// (without regard to case).
class Rows {
  public:
    Rows(Database& db, const char* sql) : db_(db.handle()) {
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) throw DbFailure{rc, sqlite3_errmsg(db_)};
        for (int c = 0; c < sqlite3_column_count(stmt_); ++c)
            columns_.emplace(lower(sqlite3_column_name(stmt_, c)), c);
    }
    ~Rows() { sqlite3_finalize(stmt_); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // Moves to the next row; false at the end of rows.
    bool next() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw DbFailure{rc, sqlite3_errmsg(db_)};
    }
    bool has(const std::string& name) const { return columns_.count(lower(name)) != 0; }
    bool isNull(const std::string& name) const {
        return sqlite3_column_type(stmt_, column(name)) == SQLITE_NULL;
    }
    std::string text(const std::string& name) const {
        int c = column(name);
        requireValue(c, name);
        const unsigned char* value = sqlite3_column_text(stmt_, c);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    }
    double number(const std::string& name) const {
        int c = column(name);
        requireValue(c, name);
        if (!textual(name)) return storable(sqlite3_column_double(stmt_, c), name);
        // A number kept as text (or as the bytes of one) reads as that number; any other text
        // does not, nor do bytes a number only begins with.
        const unsigned char* bytes = sqlite3_column_text(stmt_, c);
        const std::string value(bytes ? reinterpret_cast<const char*>(bytes) : "",
                                bytes ? static_cast<size_t>(sqlite3_column_bytes(stmt_, c)) : 0);
        const char* first = value.c_str();
        const char* last = first + value.size();
        while (first < last && std::isspace(static_cast<unsigned char>(*first)))
            ++first;
        while (last > first && std::isspace(static_cast<unsigned char>(last[-1])))
            --last;
        // SQLite's own conversion takes one plus sign before the number, as it takes a minus.
        if (last - first > 1 && *first == '+' && first[1] != '+' && first[1] != '-') ++first;
        double result = 0;
        auto [end, ec] = std::from_chars(first, last, result);
        // A number too small for a double reads as 0, as SQLite reads it.
        if (ec == std::errc::result_out_of_range && end == last && belowDoubleRange(first, last)) {
            ec = std::errc();
            result = 0;
        }
        if (ec != std::errc() || end != last || first == last)
            throw DbFailure{SQLITE_MISMATCH, "column " + name + " does not hold a number"};
        return storable(result, name);
    }
    bool boolean(const std::string& name) const { return number(name) != 0; }
    // A text, or binary data, which is read as the text of its bytes.
    bool textual(const std::string& name) const {
        const int type = sqlite3_column_type(stmt_, column(name));
        return type == SQLITE_TEXT || type == SQLITE_BLOB;
    }

  private:
    // For a decimal number text outside the double range: whether it lies below that range
    // rather than above it.
    static bool belowDoubleRange(const char* first, const char* last) {
        std::string_view text(first, static_cast<size_t>(last - first));
        if (!text.empty() && text.front() == '-') text.remove_prefix(1);
        const size_t mark = text.find_first_of("eE");
        const std::string_view digits = text.substr(0, mark);
        const size_t dot = std::min(digits.find('.'), digits.size());
        const size_t lead = digits.find_first_of("123456789");
        if (lead == std::string_view::npos) return true; // all zeros
        // The power of ten of the first significant digit, before the exponent.
        long magnitude =
            lead < dot ? static_cast<long>(dot - lead) - 1 : -static_cast<long>(lead - dot);
        long exponent = 0;
        if (mark != std::string_view::npos) {
            std::string_view e = text.substr(mark + 1);
            const bool negative = !e.empty() && e.front() == '-';
            if (!e.empty() && (e.front() == '-' || e.front() == '+')) e.remove_prefix(1);
            for (char ch : e)
                exponent = std::min(exponent * 10 + (ch - '0'), 100000L);
            if (negative) exponent = -exponent;
        }
        return magnitude + exponent < 0;
    }
    // Every save copies the product list into the project: a value the project file would
    // refuse (NaN, an infinity, a magnitude beyond its limit) would make every save fail.
    static double storable(double value, const std::string& name) {
        if (!std::isfinite(value))
            throw DbFailure{SQLITE_MISMATCH, "column " + name + " does not hold a finite number"};
        if (!SaneStoredNumber(value))
            throw DbFailure{SQLITE_MISMATCH,
                            "column " + name + " holds " + DefaultNumberText(value) +
                                ", beyond the largest magnitude a project keeps (" +
                                DefaultNumberText(MaxStoredMagnitude) + ")"};
        return value;
    }
    static std::string lower(std::string s) {
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    }
    int column(const std::string& name) const {
        auto it = columns_.find(lower(name));
        if (it == columns_.end()) throw DbFailure{SQLITE_ERROR, "no such column: " + name};
        return it->second;
    }
    void requireValue(int c, const std::string& name) const {
        if (sqlite3_column_type(stmt_, c) == SQLITE_NULL)
            throw DbFailure{SQLITE_MISMATCH, "column " + name + " is Null"};
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::map<std::string, int> columns_;
};

// A date column: an ISO text "yyyy-mm-dd" (a time after it is ignored) or a day number
// counted from 30 December 1899. Returns the day number.
std::optional<int> readDate(const Rows& rows, const std::string& name) {
    if (rows.isNull(name)) return std::nullopt;
    if (!rows.textual(name)) {
        double day = rows.number(name);
        if (!(day >= 1 && day < 2958466)) return std::nullopt; // up to 31 December 9999
        return static_cast<int>(std::floor(day));
    }
    std::string text = rows.text(name);
    int y = 0, m = 0, d = 0;
    auto field = [&](size_t pos, size_t len, int& out) {
        if (text.size() < pos + len) return false;
        auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, out);
        return ec == std::errc() && end == text.data() + pos + len;
    };
    if (!field(0, 4, y) || text[4] != '-' || !field(5, 2, m) || text[7] != '-' || !field(8, 2, d))
        return std::nullopt;
    if (text.size() > 10 && text[10] != ' ' && text[10] != 'T') return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m),
                                     std::chrono::day(d)};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date).time_since_epoch().count() + UnixEpochDay;
}

// "dd-mmm-yyyy" with the locale's abbreviated month name.
std::string formatDay(int dayNumber) {
    std::chrono::year_month_day date{
        std::chrono::sys_days(std::chrono::days(dayNumber - UnixEpochDay))};
    std::tm tm{};
    tm.tm_year = static_cast<int>(date.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    char buffer[64];
    size_t n = std::strftime(buffer, sizeof buffer, "%d-%b-%Y", &tm);
    return std::string(buffer, n);
}

double ratioFromName(const std::string& name) {
    bool family = name.find("MORVA") != std::string::npos;
    bool sc = name.find("SC") != std::string::npos;
    if (family && sc) return 1.025;
    if (family) return 1.03;
    return 1.0;
}

ProductInfo readProduct(const Rows& r) {
    ProductInfo p;
    p.ChemName = r.text("ChemName");
    p.DryPowder = r.boolean("DryPowder");
    p.SpecSheetName = r.text("SpecSheetName");
    p.SpecSheetURL = r.text("SpecSheetURL");
    p.SpecificGravity = r.number("SpecificGravity");
    p.MinimumDose = r.number("MinimumDose");
    p.MaximumDose = r.number("MaximumDose");
    p.MaxLSI = r.number("MaxLSI");
    p.MaxCaSO4 = r.number("MaxCaSO4");
    p.MaxBaSO4 = r.number("MaxBaSO4");
    p.MaxSrSO4 = r.number("MaxSrSO4");
    p.MaxSiO2 = r.number("MaxSiO2");
    p.MaxCaF2 = r.number("MaxCaF2");
    p.MaxCaPO4 = r.number("MaxCaPO4");
    p.MaxFe = r.number("MaxFe");
    p.MaxSDSI = r.number("MaxSDSI");
    auto group = [&](std::array<double, 5>& values, const char* prefix, int columns) {
        for (int c = 0; c < 5; ++c)
            values[c] = c < columns ? r.number(prefix + std::to_string(c)) : 0.0;
    };
    group(p.CS, "CS", 5);
    group(p.CF, "CF", 5);
    group(p.CL, "CL", 5);
    group(p.CSDSI, "CSDSI", 5);
    group(p.CSi, "CSi", 5);
    group(p.CBa, "CBa", 2);
    group(p.CSr, "CSr", 2);
    group(p.CP, "CP", 2);
    group(p.CFe, "CFe", 2);
    return p;
}

void showOpenFailure(const DbFailure& f) {
    ShowBox(ProgramTitle,
            "Error opening database. Err Number = " + std::to_string(f.number) + " " +
                f.description + "\r\n" +
                "Please contact HYX with this error information. Program will terminate now.",
            MsgButtons::OK, MsgIcon::None);
}

// The serious read error. True when the user chose to go on.
bool continueAfterReadFailure(const DbFailure& f, const std::string& dbFile) {
    MsgResult answer = ShowBox(
        ProgramTitle,
        "A serious database error has occurred, please be sure you have the correct database "
        "file\r\nThe error is: " +
            std::to_string(f.number) + " - " + f.description +
            "\r\n\r\nYou may try to continue but the results may be erratic.\r\n"
            "The database the program used or tried to open should be found at \r\n>>> " +
            dbFile,
        MsgButtons::OKCancel, MsgIcon::None);
    return answer != MsgResult::Cancel;
}

void readContact(Database& db) {
    // Whatever is missing reads as empty text.
    try {
        Rows rows(db, "SELECT * FROM contact");
        if (!rows.next()) return;
        auto field = [&](std::string& target, const char* name) {
            if (rows.has(name) && !rows.isNull(name)) target = rows.text(name);
        };
        field(ContactRecord.Name, "Name");
        field(ContactRecord.Address1, "Address1");
        field(ContactRecord.Address2, "Address2");
        field(ContactRecord.ph, "ph");
        field(ContactRecord.fax, "fax");
        field(ContactRecord.internet, "internet");
        field(ContactRecord.Email, "Email");
    } catch (const DbFailure&) {
    }
}

// Version and last update; returns the date's day number when there is one.
std::optional<int> readVersionAndDate(Database& db) {
    DbVersion = "No version available";
    DbLastUpdate = "No Date Found";
    std::optional<int> day;
    try {
        Rows rows(db, "SELECT * FROM contact");
        if (!rows.next()) return std::nullopt;
        try {
            std::string version = rows.text("Version");
            if (!version.empty()) DbVersion = version;
        } catch (const DbFailure&) {
        }
        day = readDate(rows, "LastUpdate");
        if (day) DbLastUpdate = formatDay(*day);
    } catch (const DbFailure&) {
    }
    return day;
}

// Reads the product rows; rows beyond the slots of the project record are counted only.
void readProducts(Database& db, bool oldDatabase, int& rowsRead) {
    Rows rows(db, "SELECT * FROM ChemData ORDER BY DisplayOrder");
    int total = 0;
    while (rows.next()) {
        ++total;
        if (total > MaxProducts) continue;
        ProductInfo p = readProduct(rows);
        double ratio = oldDatabase ? ratioFromName(p.ChemName) : rows.number("RatioVeridax");
        Products.push_back(std::move(p));
        ProductRatio.push_back(ratio);
        ProductCount = static_cast<int16_t>(++rowsRead);
    }
    if (total == 0) throw DbFailure{SQLITE_NOTFOUND, "ChemData holds no products"};
    if (total > MaxProducts)
        ShowBox(ProgramTitle,
                "The product database holds " + std::to_string(total) + " products; only the " +
                    "first " + std::to_string(MaxProducts) + " are used, the rest are ignored.",
                MsgButtons::OK, MsgIcon::Exclamation);
}

void readSpecs(Database& db) {
    Rows rows(db, "SELECT * FROM Specs ORDER BY DisplayOrder");
    // The count is a 16-bit Integer: rows beyond its range are left out.
    while (SpecList.size() <= static_cast<size_t>(INT16_MAX) && rows.next()) {
        SpecInfo s;
        s.ChemName = rows.text("ChemName");
        s.SpecSheetPath = rows.text("SpecSheetPath");
        s.MSDSPath = rows.text("MSDSPath");
        SpecList.push_back(std::move(s));
        SpecCount = static_cast<int16_t>(SpecList.size() - 1);
    }
    if (SpecCount == 0) throw DbFailure{SQLITE_NOTFOUND, "Specs holds no rows"};
}

void readBase(Database& db) {
    if (!db.handle()) return;
    try {
        Rows rows(db, "SELECT * FROM Base");
        if (rows.next()) {
            // Each value on its own: one that cannot be read leaves the other.
            auto value = [&](const char* name) {
                try {
                    return rows.has(name) && !rows.isNull(name) ? rows.number(name) : 0.0;
                } catch (const DbFailure&) {
                    return 0.0;
                }
            };
            BaseSI = value("BaseSI");
            SIIncrement = value("Increment");
        }
    } catch (const DbFailure&) {
    }
}

void clearLoadedData() {
    Products.assign(1, ProductInfo{});
    ProductRatio.assign(1, 0.0);
    ProductCount = 0;
    SpecList.assign(1, SpecInfo{});
    SpecCount = 0;
    ContactRecord = ContactInfo{};
    DbVersion.clear();
    DbLastUpdate.clear();
    BaseSI = 0;
    SIIncrement = 0;
}
} // namespace

int ProductDatabaseOpenCount() {
    return OpenCount;
}

// One open serves every phase: each open derives the key anew, which costs more than the
// whole rest of start-up.
DbLoadOutcome LoadProductDatabase(const std::string& dbFile, const std::string& settingsPassword,
                                  const std::string& builtInPassword) {
    clearLoadedData();
    Database db;
    DbPassword = settingsPassword;
    if (db.open(dbFile, DbPassword)) {
        DbPassword = builtInPassword;
        if (auto failure = db.open(dbFile, DbPassword)) {
            showOpenFailure(*failure);
            return DbLoadOutcome::EndWithoutSettings;
        }
    }

    readContact(db);
    std::optional<int> day = readVersionAndDate(db);

    try {
        if (!day) throw DbFailure{SQLITE_MISMATCH, "the database carries no last-update date"};
        bool oldDatabase = *day < FirstRatioColumnDay;

        int rowsRead = 0;
        try {
            readProducts(db, oldDatabase, rowsRead);
        } catch (...) {
            // Rows already read stay; nothing after them is listed.
            Products.resize(rowsRead + 1);
            ProductRatio.resize(rowsRead + 1);
            if (rowsRead > 0) Products[0] = Products[1];
            throw;
        }
        Products[0] = Products[1];
        readSpecs(db);
    } catch (const DbFailure& failure) {
        db.close();
        if (!continueAfterReadFailure(failure, dbFile)) return DbLoadOutcome::EndWithoutSettings;
        return DbLoadOutcome::Loaded;
    }

    // Dose-adder base: anything missing, unreadable or not positive gives the defaults.
    readBase(db);
    db.close();
    if (BaseSI <= 0) BaseSI = 0.65;
    if (SIIncrement <= 0) SIIncrement = 0.03;
    return DbLoadOutcome::Loaded;
}
