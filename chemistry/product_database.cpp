/*
 * Defines the product database's shared lists, counts and scale settings, and turns the settings
 * file's encoded database password back into text. When the encoded text cannot be turned back,
 * the password from the environment is used instead.
 */
#include "chemistry/product_database.h"

#include "platform/core/codepage.h"

#include <cstdlib>

// Each list starts with one default entry while its count is 0.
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

// Gives an empty string when HYX_DB_PASSWORD is not set.
std::string BuiltInDbPassword() {
    const char* value = std::getenv("HYX_DB_PASSWORD");
    return value ? std::string(value) : std::string();
}

std::string DecodeIniPassword(const std::string& encoded, const std::string& builtInPassword) {
    // The settings file keeps its text in Windows-1252; the rule works on those codes.
    std::string bytes = Utf8ToCp1252(encoded);
    const int n = static_cast<int>(bytes.size());
    std::string plain(n, '\0');
    // Each byte is reduced by the text's length plus its 1-based position. For a 3-byte text, the
    // first byte's code drops by 4 and the third byte's by 6.
    for (int i = 1; i <= n; ++i) {
        int code = static_cast<unsigned char>(bytes[i - 1]) - (n + i);
        // The first code that would fall below zero abandons the whole decoding and returns
        // builtInPassword.
        if (code < 0) return builtInPassword; // no character has that code
        plain[i - 1] = static_cast<char>(code);
    }
    return Cp1252ToUtf8(plain);
}

std::string DecodeIniPassword(const std::string& encoded) {
    return DecodeIniPassword(encoded, BuiltInDbPassword());
}
