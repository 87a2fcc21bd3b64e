/*
 * Turns doubles into text and back under the program's separator settings. Pattern formats ('0',
 * '#', ',', '.', '%', E+/E-) are parsed into a Pattern and filled from a 15-significant-digit
 * Decimal. GeneralNumber instead uses the shortest digits that read back exactly, and FormatNumber
 * and the fitting helpers choose patterns on top of these. ReadLocaleNumber checks the grouping
 * and decimal syntax, rebuilds the number as plain C text and converts it with from_chars; the
 * profile readers run stored values through it. Formatting and parsing take the decimal character
 * from DecimalSeparator; only grouping consults the locale.
 */
#include "platform/core/number_text.h"

#include "platform/core/fixed_text.h"
#include "platform/core/profile_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

std::string DecimalSeparator = ".";
std::string OtherSeparator = ",";
int16_t DecimalChar = 46;

namespace {
char localeDecimal = '.';
char localeGroup = ',';
} // namespace

// Of the two values stored here, this file's formatting and parsing use only the grouping
// character; the decimal is only handed back by LocaleDecimalPoint.
void SetLocaleSeparators(char decimal, char grouping) {
    localeDecimal = decimal;
    localeGroup = grouping;
}
char LocaleDecimalPoint() { return localeDecimal; }
char LocaleGroupSeparator() { return localeGroup; }

namespace {
char decimalChar() {
    return DecimalSeparator.empty() ? '.' : DecimalSeparator[0];
}

char groupChar() {
    char g = LocaleGroupSeparator();
    // With a comma decimal and a comma locale group, grouping switches to OtherSeparator's first
    // character.
    if (g == decimalChar()) g = OtherSeparator.empty() ? ',' : OtherSeparator[0];
    return g;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// |value| as decimal digits d0.d1d2... x 10^exp. Formats work from 15 significant digits, the
// precision the program's numbers carry, so 1.005 shows as 1.01 and not as its binary
// neighbour 1.00499999999999989...
struct Decimal {
    std::string digits; // 15 digits, all '0' for zero
    int exp = 0;
};

Decimal toDecimal(double a) {
    Decimal d;
    a = std::fabs(a);
    if (a == 0) {
        d.digits.assign(15, '0');
        return d;
    }
    char buf[64];
    // Scientific to_chars with 14 decimals gives 15 significant digits as d.dddddddddddddde±xx, so
    // the exponent sign sits at offset 17. For 1.005 the digits are "100500000000000" and exp is
    // 0.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf)); // d.dddddddddddddde+xx
    d.digits = std::string(1, s[0]) + std::string(s.substr(2, 14));
    const char* e = s.data() + 17;
    if (*e == '+') ++e; // from_chars takes a minus sign only
    std::from_chars(e, s.data() + s.size(), d.exp);
    // Rounded up past the largest double, the text would read back as no number: cut instead.
    double back = 0;
    // An overflow here means the 15-digit rounding went past the largest double. The loop then
    // subtracts one in the last digit with borrow: digits ending 232 become 231, and digits ending
    // 2300 become 2299.
    if (std::from_chars(buf, r.ptr, back).ec == std::errc::result_out_of_range) {
        for (size_t i = d.digits.size(); i-- > 0;) {
            if (d.digits[i] != '0') {
                --d.digits[i];
                break;
            }
            d.digits[i] = '9';
        }
    }
    return d;
}

char digitAt(const Decimal& d, int index) {
    // Places before the first digit or past the fifteenth read as '0', so roundFixed can ask for
    // any place.
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

// Adds one to a string of decimal digits; true when it grew by a digit.
bool increment(std::string& s) {
    // For example "199" becomes "200" (false) and "999" becomes "1000" (true).
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return false;
        }
        s[i] = '0';
    }
    s.insert(s.begin(), '1');
    return true;
}

// Rounds to dec decimals, halves away from zero. intPart has no leading zeros ("" for zero).
void roundFixed(const Decimal& d, int dec, std::string& intPart, std::string& frac) {
    // Takes one digit per place, from the highest integer place (at least the units) down to the
    // dec-th decimal, and rounds on the digit after that. For 1.005 with two decimals, places 0,
    // -1 and -2 give "100"; the next digit is 5, so the result is "101", split into int "1" and
    // frac "01".
    std::string s;
    for (int place = std::max(d.exp, 0); place >= -dec; --place)
        s += digitAt(d, d.exp - place);
    // A carry can lengthen the integer part: 9.996 to two decimals gives "1000", so intPart
    // becomes "10".
    if (digitAt(d, d.exp + dec + 1) >= '5') increment(s);
    intPart = s.substr(0, s.size() - static_cast<size_t>(dec));
    frac = s.substr(s.size() - static_cast<size_t>(dec));
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Rounds to n significant digits, halves away from zero; exp follows a carry.
std::string roundSignificant(const Decimal& d, int n, int& exp) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += digitAt(d, i);
    exp = d.exp;
    // When a carry adds a digit (9.996 to three digits gives "1000"), the trailing zero is dropped
    // and the exponent is raised instead, so exactly n digits remain.
    if (digitAt(d, n) >= '5' && increment(s)) {
        s.pop_back();
        ++exp;
    }
    return s;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit whose remaining count is a multiple of three:
        // "1234567" becomes 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += groupChar();
        out += digits[i];
    }
    return out;
}

bool allZero(const std::string& s) {
    return s.find_first_not_of('0') == std::string::npos;
}

struct Pattern {
    std::string prefix, suffix; // literal text around the number
    int minInt = 0;             // '0' places before the decimal point
    bool group = false;
    bool point = false;
    int minDec = 0, maxDec = 0;
    bool percent = false;
    bool scientific = false;
    bool expPlus = false;
    char expChar = 'E';
    int expDigits = 0;
};

Pattern parsePattern(std::string_view p) {
    Pattern pt;
    enum { Int, Frac, Exp } part = Int;
    bool seenPlace = false;
    // Each character is '%' (percent, also kept as suffix text), a digit place, ',' in the integer
    // part (grouping in threes, wherever it stands), the first '.', or E/e directly followed by a
    // sign, which starts the exponent. Anything else is literal text: prefix before the first
    // place, suffix after it. minDec is the position of the last '0' after the point, so "0.0#0"
    // gives minDec 3.
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '%') {
            pt.percent = true;
            pt.suffix += '%';
        } else if (part == Exp) {
            if (c == '0' || c == '#')
                ++pt.expDigits;
            else
                pt.suffix += c;
        } else if ((c == 'E' || c == 'e') && i + 1 < p.size() &&
                   (p[i + 1] == '+' || p[i + 1] == '-')) {
            pt.scientific = true;
            pt.expChar = c;
            pt.expPlus = p[i + 1] == '+';
            part = Exp;
            ++i;
        } else if (c == '0' || c == '#') {
            seenPlace = true;
            if (part == Int) {
                if (c == '0') ++pt.minInt;
            } else {
                ++pt.maxDec;
                if (c == '0') pt.minDec = pt.maxDec;
            }
        } else if (c == ',' && part == Int) {
            pt.group = true;
        } else if (c == '.' && part == Int) {
            pt.point = true;
            part = Frac;
        } else {
            (seenPlace ? pt.suffix : pt.prefix) += c;
        }
    }
    return pt;
}

std::string formatScientific(double value, const Pattern& pt) {
    Decimal d = toDecimal(value);
    const int intDigits = std::max(pt.minInt, 1);
    int exp = 0;
    // The significand keeps intDigits + maxDec significant digits, with intDigits of them before
    // the point, and the exponent is lowered to match. 12345 with "0.00E+00" rounds to "123" with
    // exp 4 and prints 1.23E+04.
    std::string s = roundSignificant(d, intDigits + pt.maxDec, exp);
    // Zero has no leading digit to place; this makes its printed exponent 0.
    if (allZero(s)) exp = intDigits - 1;
    exp -= intDigits - 1;
    std::string intPart = s.substr(0, static_cast<size_t>(intDigits));
    std::string frac = s.substr(static_cast<size_t>(intDigits));
    while (static_cast<int>(frac.size()) > pt.minDec && frac.back() == '0')
        frac.pop_back();

    std::string out = pt.prefix;
    if (value < 0 && !allZero(s)) out += '-';
    out += pt.group ? groupThousands(intPart) : intPart;
    // The point is written whenever the pattern has one, even if trimming emptied the fraction
    // ("1.E+04"); fitted removes such a point.
    if (pt.point) out += decimalChar() + frac;
    out += pt.expChar;
    if (exp < 0)
        out += '-';
    else if (pt.expPlus)
        out += '+';
    std::string e = std::to_string(std::abs(exp));
    // Zero padding only brings the exponent up to expDigits; a longer exponent such as 308 keeps
    // all its digits.
    if (static_cast<int>(e.size()) < pt.expDigits) e.insert(0, pt.expDigits - e.size(), '0');
    return out + e + pt.suffix;
}

std::string formatFixed(double value, const Pattern& pt) {
    Decimal d = toDecimal(value);
    // Percent shifts the decimal exponent by two, which scales by exactly 100 with no
    // floating-point multiply.
    if (pt.percent && value != 0) d.exp += 2;
    std::string intPart, frac;
    roundFixed(d, pt.maxDec, intPart, frac);
    // Zero is judged after rounding, so -0.004 with two decimals prints 0.00, not -0.00.
    const bool zero = intPart.empty() && allZero(frac);
    while (static_cast<int>(frac.size()) > pt.minDec && frac.back() == '0')
        frac.pop_back();
    // The only integer zeros added are those the pattern asks for: 0.5 prints "0.5" with "0.0" but
    // ".5" with "#.0".
    if (static_cast<int>(intPart.size()) < pt.minInt)
        intPart.insert(0, static_cast<size_t>(pt.minInt) - intPart.size(), '0');

    std::string out = pt.prefix;
    if (value < 0 && !zero) out += '-';
    out += pt.group ? groupThousands(intPart) : intPart;
    if (pt.point) out += decimalChar() + frac;
    return out + pt.suffix;
}

// Shortest digits that read back as the same double.
Decimal shortestDecimal(double a, size_t& count) {
    char buf[64];
    // Scientific to_chars without a precision gives the shortest digits that read back exactly. A
    // one-digit mantissa has no point ("1e-01" for 0.1), hence the e > 2 test.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(a), std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    size_t e = s.find('e');
    Decimal d;
    d.digits = std::string(1, s[0]);
    if (e > 2) d.digits += std::string(s.substr(2, e - 2));
    const char* from = s.data() + e + 1;
    if (*from == '+') ++from;
    std::from_chars(from, s.data() + s.size(), d.exp);
    count = d.digits.size();
    return d;
}

std::optional<long> parseLong(std::string_view s) {
    long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trailing characters, or a value outside the long range, both give nullopt.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

int16_t clamp16(double v) {
    if (v <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (v >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    // Values in range are truncated toward zero: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int16_t>(v);
}

// First n characters of a UTF-8 text.
std::string cutChars(const std::string& s, size_t n) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only lead bytes count as characters, so the cut falls just before the lead byte of
        // character n+1.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == n) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

// What the integer profile reader makes of a stored text: leading blanks, a sign and the
// digits up to the first other character; no digits give 0.
int16_t profileInteger(const std::optional<std::string>& stored, int16_t def) {
    // A missing or empty value gives the default, but text with no digits, such as "abc", gives 0.
    if (!stored || stored->empty()) return def;
    std::string_view s = *stored;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double v = 0;
    for (char c : s) {
        if (!isDigit(c)) break;
        v = std::min(v * 10 + (c - '0'), 1e6); // far beyond the 16-bit range already
    }
    return clamp16(negative ? -v : v);
}

std::string profileString(const std::optional<std::string>& stored, const std::string& def) {
    // The Windows call fills a buffer of 50 characters: at most 49 come back, and any NUL
    // among them becomes a blank.
    std::string s = cutChars(stored ? *stored : def, IniStringMaxChars);
    for (char& c : s)
        if (c == '\0') c = ' ';
    return Trim(s);
}

double profileDouble(const std::optional<std::string>& stored, double def) {
    // A missing key's default goes through the same text path as a stored value, after
    // GeneralNumber has formatted it.
    std::string s = profileString(stored, GeneralNumber(def));
    // When the text has no DecimalSeparator, its first OtherSeparator becomes one. Under '.' and
    // ',', "2,5" reads 2.5 and "1,234" reads 1.234, not 1234.
    if (s.find(DecimalSeparator) == std::string::npos && !OtherSeparator.empty()) {
        size_t other = s.find(OtherSeparator);
        if (other != std::string::npos) s.replace(other, OtherSeparator.size(), DecimalSeparator);
    }
    // An unreadable value gives 0, not the default.
    return ReadLocaleNumber(s).value_or(0.0);
}
} // namespace

namespace {
// The pattern a named format stands for ("general number" has none and stays as it is).
std::string_view namedPattern(std::string_view pattern) {
    if (equalsNoCase(pattern, "scientific")) return "0.00E+00";
    if (equalsNoCase(pattern, "percent")) return "0.00%";
    if (equalsNoCase(pattern, "fixed")) return "0.00";
    if (equalsNoCase(pattern, "standard")) return "#,##0.00";
    return pattern;
}

size_t charCount(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// `text` when it fits `width` characters; else the value in scientific form with up to five
// significant digits, as many as fit (times 100 with "%" for a percent); else asterisks across
// the width.
std::string fitted(double value, const std::string& text, bool percent, size_t width) {
    if (charCount(text) <= width) return text;
    // '#' places drop trailing zeros, so each try is as short as it can be. With width 6 and ','
    // grouping, 1234567 moves from "1,234,567.0" through "1.2346E+06", "1.235E+06", "1.23E+06" and
    // "1.2E+06" to "1E+06".
    for (int dec = 4; dec >= 0; --dec) {
        std::string pattern = dec > 0 ? "0." + std::string(static_cast<size_t>(dec), '#') : "0";
        pattern += percent ? "E+00%" : "E+00";
        std::string s = FormatPattern(value, pattern);
        const size_t e = s.find('E');
        // A point left bare before the E by an emptied fraction ("1.E+04") is removed.
        if (e > 0 && e != std::string::npos && s[e - 1] == decimalChar()) s.erase(e - 1, 1);
        if (charCount(s) <= width) return s;
    }
    return std::string(width, '*');
}
} // namespace

std::string FitPattern(double value, std::string_view pattern, size_t width) {
    const std::string_view named = namedPattern(pattern);
    // Percent is read from the pattern so that the scientific fallback keeps the scaling and the %
    // sign; "general number" never counts as percent.
    const bool percent = !equalsNoCase(named, "general number") && parsePattern(named).percent;
    return fitted(value, FormatPattern(value, pattern), percent, width);
}

std::string FitNumber(double value, size_t width) {
    return fitted(value, FormatNumber(value), false, width);
}

std::string FormatPattern(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return "";
    if (equalsNoCase(pattern, "general number")) return GeneralNumber(value);
    pattern = namedPattern(pattern);
    Pattern pt = parsePattern(pattern);
    if (pt.scientific) {
        // Scientific percent scales the double itself; the fixed form shifts decimal digits
        // instead.
        if (pt.percent) value *= 100;
        return formatScientific(value, pt);
    }
    return formatFixed(value, pt);
}

std::string FormatNumber(double value) {
    if (!std::isfinite(value)) return "";
    // The pattern follows the magnitude, and whole numbers are tested first. They therefore take
    // "#,##0.0" at any size: 1234 gives 1,234.0, and 1e20 prints all 21 digits. Only non-whole
    // values of 1e9 and above, or below 1e-6, go scientific. Non-whole values from 1000 up lose
    // their decimals, so 1234.5 gives 1,235.
    const double a = std::fabs(value);
    const char* pattern;
    if (value == 0)
        pattern = "0.0";
    else if (std::floor(value) == value)
        pattern = "#,##0.0";
    else if (a < 0.000001)
        pattern = "scientific";
    else if (a < 0.0001)
        pattern = "0.0######";
    else if (a < 0.01)
        pattern = "0.0####";
    else if (a < 0.1)
        pattern = "0.0###";
    else if (a < 1)
        pattern = "0.0##";
    else if (a < 10)
        pattern = "0.0#";
    else if (a < 1000)
        pattern = "##0.0";
    else if (a < 1000000)
        pattern = "###,##0";
    else if (a < 1000000000)
        pattern = "###,###,##0";
    else
        pattern = "scientific";
    return FormatPattern(value, pattern);
}

std::string DefaultNumberText(double value) {
    if (!std::isfinite(value)) return "";
    char buf[64];
    // Rounding to 15 significant digits first hides binary noise. 0.1 + 0.2 reads back as 0.3 and
    // prints "0.3", where GeneralNumber alone would give 0.30000000000000004.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    double rounded = value;
    std::from_chars(buf, r.ptr, rounded);
    return GeneralNumber(rounded);
}

std::string GeneralNumber(double value) {
    if (!std::isfinite(value)) return "";
    if (value == 0) return "0";
    size_t n = 0;
    Decimal d = shortestDecimal(value, n);
    std::string out = value < 0 ? "-" : "";
    // Decimal exponents from -5 to 14 print in plain form; others print as d.ddd E±xx with at
    // least two exponent digits. So 0.00001234 stays plain, 1e15 gives 1E+15 and 1e-6 gives 1E-06.
    if (d.exp >= -5 && d.exp <= 14) {
        if (d.exp >= 0) {
            std::string digits = d.digits;
            // Fewer digits than integer places are padded with zeros: 1200 has digits "12" and exp
            // 3.
            if (digits.size() < static_cast<size_t>(d.exp) + 1) digits.resize(d.exp + 1, '0');
            out += digits.substr(0, d.exp + 1);
            if (digits.size() > static_cast<size_t>(d.exp) + 1)
                out += decimalChar() + digits.substr(d.exp + 1);
        } else {
            out += '0';
            out += decimalChar();
            out += std::string(static_cast<size_t>(-d.exp - 1), '0') + d.digits;
        }
        return out;
    }
    out += d.digits[0];
    if (n > 1) out += decimalChar() + d.digits.substr(1);
    std::string e = std::to_string(std::abs(d.exp));
    if (e.size() < 2) e.insert(0, "0");
    return out + "E" + (d.exp < 0 ? "-" : "+") + e;
}

std::optional<double> ReadLocaleNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // Accepts surrounding blanks or tabs, one sign, digits with optional grouping, an optional
    // fraction, an optional exponent and nothing else. It then rebuilds the number as plain C text
    // for from_chars: with ',' grouping and a '.' decimal, "1,234.5e2" becomes "1234.5e2", which
    // is 123450.
    const char dec = decimalChar(), grp = groupChar();
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

    std::string intDigits, fracDigits;
    int groupLen = 0;
    bool grouped = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (isDigit(c)) {
            intDigits += c;
            ++groupLen;
        } else if (c == grp) {
            // Groups of three digits after the first; "7,5" is not a number on a point locale.
            if (groupLen == 0 || groupLen > 3 || (grouped && groupLen != 3)) return std::nullopt;
            grouped = true;
            groupLen = 0;
        } else {
            break;
        }
    }
    // The last group must also have three digits. "1,234,567" passes and "12,34" fails here;
    // "1234,567" and ",5" already failed at their separator.
    if (grouped && groupLen != 3) return std::nullopt;
    // A point with no digits after it still counts: "5." reads 5, and ".5" reads 0.5.
    if (i < text.size() && text[i] == dec) {
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            fracDigits += text[i];
    }
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t start = ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        size_t digitsFrom = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == digitsFrom) return std::nullopt;
        std::string_view e = text.substr(start, i - start);
        if (e.front() == '+') e.remove_prefix(1);
        // An exponent too long for a long is far outside the double range either way.
        exponent = parseLong(e).value_or(e.front() == '-' ? -100000 : 100000);
        // The clamp keeps the rebuilt text short and keeps the magnitude sum below well inside the
        // long range.
        exponent = std::clamp(exponent, -100000L, 100000L);
    }
    if (i != text.size()) return std::nullopt;

    std::string normal = (intDigits.empty() ? "0" : intDigits) + "." +
                         (fracDigits.empty() ? "0" : fracDigits) + "e" + std::to_string(exponent);
    double v = 0;
    auto r = std::from_chars(normal.data(), normal.data() + normal.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Below the smallest double it is zero; above the largest it is no number.
        size_t firstInt = intDigits.find_first_not_of('0');
        // magnitude is the power of ten of the first significant digit: 1 for integer digits
        // "0012", and -4 for fraction digits "0005". Added to the exponent, it tells overflow from
        // underflow: "1e400" gives no number and "1e-400" gives 0.
        long magnitude = firstInt != std::string::npos
                             ? static_cast<long>(intDigits.size() - firstInt) - 1
                             : -static_cast<long>(fracDigits.find_first_not_of('0')) - 1;
        if (magnitude + exponent >= 0) return std::nullopt;
        v = 0;
    } else if (r.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

bool IsBlank(const std::string& text) {
    // Only the first character is checked, so " 12" counts as blank.
    return text.empty() || text[0] == ' ';
}

std::optional<double> ReadTypedNumber(const std::string& text) {
    // Blank text, or the decimal character alone, reads as 0. Text after the first '%' is ignored
    // and the value is divided by 100, so "12.5%" gives 0.125.
    if (IsBlank(text)) return 0.0;
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) == DecimalChar) return 0.0;
    std::string_view number = text;
    size_t percent = number.find('%');
    if (percent != std::string_view::npos) number = number.substr(0, percent);
    std::optional<double> v = ReadLocaleNumber(number);
    if (!v) return std::nullopt;
    return percent != std::string_view::npos ? *v / 100 : *v;
}

int16_t ParseInteger(const std::string& text) {
    // Non-numbers give 0 and out-of-range values are clamped; 2.5 gives 2 and 3.5 gives 4.
    std::optional<double> v = ReadLocaleNumber(text);
    if (!v) return 0;
    return clamp16(std::nearbyint(*v)); // the default rounding mode sends halves to even
}

int16_t FilterNumericKey(int16_t key, std::optional<bool> allowMinus) {
    // Carriage return, backspace, the decimal character and the digits pass; refused keys become
    // 0.
    if (key == 13 || key == 8 || key == DecimalChar || (key >= 48 && key <= 57)) return key;
    // A point typed where the decimal is a comma stays in the box: dropped, "12.5" would read
    // as 125 without a word. Kept, the entry is read in the locale's syntax like a grid cell's,
    // and "12.5" is refused as no number.
    if (key == 46) return key;
    // Minus passes whenever allowMinus holds a value, false included.
    if (allowMinus.has_value() && key == 45) return key;
    return 0;
}

int16_t ReadIniInteger(const ProfileFile& profile, const std::string& section,
                       const std::string& key, int16_t def) {
    // These overloads read a loaded ProfileFile; the ones below take a file name and call
    // ReadProfileString on each read.
    return profileInteger(profile.get(section, key), def);
}

std::string ReadIniString(const ProfileFile& profile, const std::string& section,
                          const std::string& key, const std::string& def) {
    return profileString(profile.get(section, key), def);
}

double ReadIniDouble(const ProfileFile& profile, const std::string& section, const std::string& key,
                     double def) {
    return profileDouble(profile.get(section, key), def);
}

int16_t ReadIniInteger(const std::string& section, const std::string& key, int16_t def,
                       const std::string& file) {
    return profileInteger(ReadProfileString(file, section, key), def);
}

std::string ReadIniString(const std::string& section, const std::string& key,
                          const std::string& def, const std::string& file) {
    return profileString(ReadProfileString(file, section, key), def);
}

double ReadIniDouble(const std::string& section, const std::string& key, double def,
                     const std::string& file) {
    return profileDouble(ReadProfileString(file, section, key), def);
}

bool WriteIniString(const std::string& section, const std::string& key, const std::string& file,
                    const std::string& value) {
    return WriteProfileString(file, section, key, value);
}

bool WriteIniInteger(const std::string& section, const std::string& key, const std::string& file,
                     int16_t value) {
    // to_string writes the plain decimal form, which profileInteger reads back.
    return WriteIniString(section, key, file, std::to_string(value));
}

bool WriteIniDouble(const std::string& section, const std::string& key, const std::string& file,
                    double value) {
    // A NaN or an infinity is no value to keep: nothing is written and the caller hears so.
    if (!std::isfinite(value)) return false;
    // GeneralNumber writes the current DecimalSeparator, and profileDouble also accepts
    // OtherSeparator in its place.
    return WriteIniString(section, key, file, GeneralNumber(value));
}
