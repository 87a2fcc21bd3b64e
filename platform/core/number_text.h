#pragma once
// Number texts in the locale's form, the reading of numbers, the key filter of numeric boxes,
// and the reading and writing of profile (INI) files: what every window and most calculations
// share below the program's own rules.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ProfileFile;

// Separators of the locale, derived by InitUnits from what start-up handed in.
extern std::string DecimalSeparator;
extern std::string OtherSeparator;
extern int16_t DecimalChar;

// Start-up hands in the system locale's separators before InitUnits (default "." and ",").
void SetLocaleSeparators(char decimal, char grouping);
char LocaleDecimalPoint();
char LocaleGroupSeparator();

// Text of a value in a format chosen by its magnitude (0.0, 1,234.0, 0.05, 123.5, 12,346,
// 1.23E-07 ...). Halves round away from zero. NaN and infinities are not numbers the program
// shows: they give the empty text, which reads back as 0.
std::string FormatNumber(double value);

// Text of a value with a format pattern: "0" a digit always shown, "#" a digit shown only when
// significant, "," thousands grouping, "." the locale's decimal separator, "%" multiplies by
// 100 and shows "%", "E+00"/"E-00" an exponent; or one of the named formats "general number",
// "scientific", "percent", "fixed", "standard". Halves round away from zero; a value that
// rounds to zero shows no minus sign. A pattern with optional decimals keeps its separator
// when none are shown ("##0.#" of 12 gives "12."). NaN and infinities give "".
std::string FormatPattern(double value, std::string_view pattern);

// The pattern's text of a value for a column of `width` characters: the pattern's own text
// when it fits; else the scientific form with up to five significant digits, as many as fit
// ("1.9392E+30", "-4.7E+08", "5.3E+65%" for a percent); else asterisks across the width. A
// column never shows a number cut to some of its digits, nor one that runs into its neighbour.
std::string FitPattern(double value, std::string_view pattern, size_t width);
// FormatNumber's text of a value, fitted to `width` characters the same way.
std::string FitNumber(double value, size_t width);

// The locale's general number form: the shortest text that reads back as exactly the same
// double, no grouping, the locale's decimal separator; fixed notation from 1E-05 up to
// 15 integer digits, otherwise scientific ("1.5E-07", "1E+20"). "" for NaN and infinities.
std::string GeneralNumber(double value);

// The text a box shows for a value written in the general number form: the same form cut to
// 15 significant digits, so that a value reached by arithmetic (3.9000000000000004) shows as
// the number the engineer expects (3.9). Boxes use it; files keep GeneralNumber's exact form.
std::string DefaultNumberText(double value);

// Reads a number in the locale's syntax: blanks around it, a sign, thousands groups of three
// digits, the decimal separator and an exponent are accepted; nan, inf, hex forms, an empty
// text and numbers beyond the double range are not numbers.
std::optional<double> ReadLocaleNumber(std::string_view text);

// The value ParseNumber gives, without its message: nullopt where ParseNumber would show
// message 3 (the text is no number).
std::optional<double> ReadTypedNumber(const std::string& text);
// The text's value rounded to the nearest integer (halves to even), clamped to the 16-bit
// range; 0 when the text is not a number. Shows no message.
int16_t ParseInteger(const std::string& text);
bool IsBlank(const std::string& text);

// The key when a numeric box accepts it (digits, Enter, Backspace, the decimal separator, the
// point also where the decimal is a comma, and, when allowMinus is given at all, the minus
// sign), else 0.
int16_t FilterNumericKey(int16_t key, std::optional<bool> allowMinus = std::nullopt);

// Profile-file routines. The readers take the default before the file, the writers the file
// before the value; the writers report whether the value reached the file.

// The most characters ReadIniString gives back (the Windows call's buffer of 50 less its NUL).
// The build reads this line for the longest database password it accepts.
constexpr size_t IniStringMaxChars = 49;
int16_t ReadIniInteger(const std::string& section, const std::string& key, int16_t def,
                       const std::string& file);
std::string ReadIniString(const std::string& section, const std::string& key,
                          const std::string& def, const std::string& file);
double ReadIniDouble(const std::string& section, const std::string& key, double def,
                     const std::string& file);
bool WriteIniInteger(const std::string& section, const std::string& key, const std::string& file,
                     int16_t value);
bool WriteIniDouble(const std::string& section, const std::string& key, const std::string& file,
                    double value);
bool WriteIniString(const std::string& section, const std::string& key, const std::string& file,
                    const std::string& value);

// The same readers over a file already loaded, for callers that read many keys at once.
int16_t ReadIniInteger(const ProfileFile& profile, const std::string& section,
                       const std::string& key, int16_t def);
std::string ReadIniString(const ProfileFile& profile, const std::string& section,
                          const std::string& key, const std::string& def);
double ReadIniDouble(const ProfileFile& profile, const std::string& section, const std::string& key,
                     double def);
