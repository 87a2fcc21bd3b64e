#pragma once
// The maker's product database: contact texts, version, product rows, specification list
// and the dose-adder constants, read once at start-up from the encrypted database file.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ProductInfo {
    std::string ChemName;
    bool DryPowder = false;
    std::string SpecSheetName;
    std::string SpecSheetURL;
    double SpecificGravity = 0;
    double MinimumDose = 0; // mg/L
    double MaximumDose = 0; // mg/L
    // The nine limits in the database's column order.
    double MaxLSI = 0;
    double MaxCaSO4 = 0;
    double MaxBaSO4 = 0;
    double MaxSrSO4 = 0;
    double MaxSiO2 = 0;
    double MaxCaF2 = 0;
    double MaxCaPO4 = 0;
    double MaxFe = 0;
    double MaxSDSI = 0;
    // Coefficient groups; of CBa, CSr, CP and CFe only elements 0 and 1 come from the file.
    std::array<double, 5> CS{};
    std::array<double, 5> CF{};
    std::array<double, 5> CL{};
    std::array<double, 5> CSDSI{};
    std::array<double, 5> CSi{};
    std::array<double, 5> CBa{};
    std::array<double, 5> CSr{};
    std::array<double, 5> CP{};
    std::array<double, 5> CFe{};
};

struct SpecInfo {
    std::string ChemName;
    std::string SpecSheetPath;
    std::string MSDSPath;
};

struct ContactInfo {
    std::string Name;
    std::string Address1;
    std::string Address2;
    std::string ph;
    std::string fax;
    std::string internet;
    std::string Email;
};

// The project record holds 21 product slots: "None" and at most this many products.
constexpr int MaxProducts = 20;

extern std::vector<ProductInfo> Products; // 0..ProductCount; element 0 copies element 1
extern int16_t ProductCount;
extern std::vector<double> ProductRatio; // 0..ProductCount; element 0 stays 0
extern std::vector<SpecInfo> SpecList;   // 0..SpecCount; element 0 empty
extern int16_t SpecCount;
extern ContactInfo ContactRecord;
extern std::string DbVersion;
extern std::string DbLastUpdate;
extern std::string DbPassword;
extern double BaseSI;
extern double SIIncrement;

// What start-up does after the load.
enum class DbLoadOutcome {
    Loaded,             // go on (also after a read error the user chose to continue past)
    EndWithoutSettings, // the database could not be used: end now, write no settings
};

// The fallback password: the build's own, unless the environment variable HYX_DB_PASSWORD
// names another.
std::string BuiltInDbPassword();

// Turns the settings file's password (UTF-8 as read) into the database password; a value
// that does not decode gives builtInPassword.
std::string DecodeIniPassword(const std::string& encoded, const std::string& builtInPassword);
std::string DecodeIniPassword(const std::string& encoded);

// How often the database file has been opened in this run; each open derives the key anew.
int ProductDatabaseOpenCount();

// Reads the database at dbFile, first with settingsPassword, then with builtInPassword.
// Fills the globals above; DbPassword ends as the password in force.
DbLoadOutcome LoadProductDatabase(const std::string& dbFile, const std::string& settingsPassword,
                                  const std::string& builtInPassword);
