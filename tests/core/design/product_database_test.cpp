/*
 * Tests the product-database loader against prepared encrypted SQLite files. Each test creates a
 * ScriptedMessages before calling LoadProductDatabase, so every message box the load raises is
 * recorded in shown(), and answer() sets the reply such a box receives. The load is given a
 * settings password and a built-in password, and fills globals that the tests read back
 * afterwards: the contact record, the product list with its ratios, the specification list, and
 * the dose-adder base. Further tests cover the settings-file password encoding and
 * BuildProductWorkList, which the tests only call after a load has filled the product globals.
 */
#include "core/common/utilities.h"
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

// Defining SQLITE_HAS_CODEC before the include makes SQLCipher declare sqlite3_key, which
// changedTestDb needs to open a test database.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
// The test key comes from a build definition, so these tests hold no password of their own.
const std::string Key = HYX_TEST_DB_KEY;
// Prefixing one character makes WrongKey longer than Key, so it can never equal it.
const std::string WrongKey = "x" + Key;

// Every prepared database sits under the build's products folder; for example, "current" maps to
// <build>/products/current.db.
std::string testDb(const std::string& name) {
    return std::string(HYX_TEST_BUILD) + "/products/" + name + ".db";
}

// compare with position 0 clamps the length to the text, so a text shorter than head compares
// unequal instead of throwing.
bool startsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}
// The size check comes first because text.size() - tail.size() on size_t would wrap around for a
// short text.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Index 0 is skipped because Products[0] mirrors the first product, as the first test checks. With
// ProductCount 4, Products has 5 entries and this returns 4 names.
std::vector<std::string> productNames() {
    std::vector<std::string> names;
    for (size_t i = 1; i < Products.size(); ++i)
        names.push_back(Products[i].ChemName);
    return names;
}

// This is the shared opening of the serious-error message. Tests match this prefix and then search
// the rest for the column or detail that failed.
const char* const M2Head =
    "A serious database error has occurred, please be sure you have the correct database file"
    "\r\nThe error is: ";
} // namespace

// On a complete database, every load phase fills its globals and no box is shown.
TEST(ProductDatabase, ReadsEveryPhaseOfACurrentDatabase) {
    ScriptedMessages boxes;
    ASSERT_EQ(LoadProductDatabase(testDb("current"), Key, WrongKey), DbLoadOutcome::Loaded);
    EXPECT_EQ(DbPassword, Key);

    EXPECT_EQ(ContactRecord.Name, "Test Maker");
    EXPECT_EQ(ContactRecord.Address1, "Street 1");
    EXPECT_EQ(ContactRecord.Address2, "Town");
    EXPECT_EQ(ContactRecord.ph, "555-1");
    EXPECT_EQ(ContactRecord.fax, "555-2");
    EXPECT_EQ(ContactRecord.internet, "https://maker.example");
    EXPECT_EQ(ContactRecord.Email, "info@maker.example");
    EXPECT_EQ(DbVersion, "1.5");
    EXPECT_EQ(DbLastUpdate, "03-Jun-2003");

    // The products listed must include the one whose family word is in lower case, so the names
    // are taken as stored.
    ASSERT_EQ(ProductCount, 4);
    EXPECT_EQ(productNames(), (std::vector<std::string>{"HYX MORVA SC", "HYX MORVA 20",
                                                        "HYX morva sc", "HYX 100"}));
    // From 3 June 2003 on the factor is the RatioVeridax column.
    EXPECT_EQ(ProductRatio, (std::vector<double>{0, 0.97, 0.98, 0.99, 1.04}));

    // Product 1 carries the fully populated test row; product 2 is checked only for DryPowder
    // being false.
    const ProductInfo& p = Products[1];
    EXPECT_TRUE(p.DryPowder);
    EXPECT_FALSE(Products[2].DryPowder);
    EXPECT_EQ(p.SpecSheetName, "a.pdf");
    EXPECT_EQ(p.SpecSheetURL, "https://a.example");
    EXPECT_EQ(p.SpecificGravity, 1.11);
    EXPECT_EQ(p.MinimumDose, 1.1);
    EXPECT_EQ(p.MaximumDose, 11);
    std::array<double, 9> limits = {p.MaxLSI,  p.MaxCaSO4, p.MaxBaSO4, p.MaxSrSO4, p.MaxSiO2,
                                    p.MaxCaF2, p.MaxCaPO4, p.MaxFe,    p.MaxSDSI};
    EXPECT_EQ(limits, (std::array<double, 9>{2.61, 2.31, 41, 8.1, 1.51, 110, 1.31, 1.1, 2.01}));
    EXPECT_EQ(p.CS, (std::array<double, 5>{0.1, 0, 0, 0, 0.14}));
    EXPECT_EQ(p.CBa, (std::array<double, 5>{0.015, 0.0016, 0, 0, 0}));
    EXPECT_EQ(p.CFe, (std::array<double, 5>{0, 0.17, 0, 0, 0}));

    // Slot 0 is a whole copy of product 1 (name, limits and arrays), not an empty entry.
    EXPECT_EQ(Products[0].ChemName, Products[1].ChemName);
    EXPECT_EQ(Products[0].MaxSiO2, Products[1].MaxSiO2);
    EXPECT_EQ(Products[0].CBa, Products[1].CBa);

    // SpecList keeps an empty slot 0, so it holds SpecCount + 1 entries: 2 specifications give
    // size 3.
    ASSERT_EQ(SpecCount, 2);
    ASSERT_EQ(SpecList.size(), 3u);
    EXPECT_EQ(SpecList[0].ChemName, "");
    EXPECT_EQ(SpecList[1].ChemName, "HYX MORVA SC");
    EXPECT_EQ(SpecList[1].SpecSheetPath, "specs/a.pdf");
    EXPECT_EQ(SpecList[2].MSDSPath, "msds/b.pdf");

    // Base row BaseSI 0 and Increment 0.05.
    EXPECT_EQ(BaseSI, 0.65);
    EXPECT_EQ(SIIncrement, 0.05);
    // A well-formed database raises no box at all.
    EXPECT_TRUE(boxes.shown().empty());
}

// An old database has no version text and no ratio column, so the ratio comes from each product
// name.
TEST(ProductDatabase, OldDatabaseTakesTheFactorFromTheName) {
    ScriptedMessages boxes;
    ASSERT_EQ(LoadProductDatabase(testDb("old"), Key, WrongKey), DbLoadOutcome::Loaded);
    EXPECT_EQ(DbLastUpdate, "02-Jun-2003");
    EXPECT_EQ(DbVersion, "No version available");
    // "MORVA" with "SC", "MORVA" alone, the family word in lower case, neither.
    EXPECT_EQ(productNames(), (std::vector<std::string>{"HYX MORVA SC", "HYX MORVA 20",
                                                        "HYX morva sc", "HYX 100"}));
    // Tracing the four names: the first gives 1.025, the second 1.03, the lower-case family word
    // gives 1.0 like a name without it, so the name match depends on case.
    EXPECT_EQ(ProductRatio, (std::vector<double>{0, 1.025, 1.03, 1.0, 1.0}));
    // No Base table.
    EXPECT_EQ(BaseSI, 0.65);
    EXPECT_EQ(SIIncrement, 0.03);
    EXPECT_EQ(SpecCount, 2);
    EXPECT_TRUE(boxes.shown().empty());
}

// A current database without the ratio column still returns Loaded after the box is acknowledged,
// but the load stops there.
TEST(ProductDatabase, FactorColumnIsNeededFromThe3June2003DatabasesOn) {
    // Without a RatioVeridax column: an old database takes the factors from the names, a
    // current one is a serious error after which no product is listed.
    {
        ScriptedMessages boxes;
        // An empty built-in password leaves only the settings password to try.
        ASSERT_EQ(LoadProductDatabase(testDb("old_no_ratio"), Key, ""), DbLoadOutcome::Loaded);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(ProductRatio, (std::vector<double>{0, 1.025, 1.03, 1.0, 1.0}));
    }
    {
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        ASSERT_EQ(LoadProductDatabase(testDb("current_no_ratio"), Key, ""), DbLoadOutcome::Loaded);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(startsWith(boxes.shown()[0].text, M2Head)) << boxes.shown()[0].text;
        EXPECT_NE(boxes.shown()[0].text.find("RatioVeridax"), std::string::npos);
        // A product count of 0 and a BaseSI of 0 show that neither the products nor the later base
        // phase were kept.
        EXPECT_EQ(ProductCount, 0);
        EXPECT_EQ(BaseSI, 0);
    }
}

// When one base value is unreadable, only that value takes its default; the other keeps what was
// read, and no box is shown.
TEST(ProductDatabase, BaseValueThatCannotBeReadTakesItsDefaultAlone) {
    struct Case {
        const char* db;
        double baseSI;
        double increment;
    };
    const Case cases[] = {
        {"base_text_value", 0.65, 0.05},    // BaseSI 'high', Increment 0.05
        {"base_text_increment", 0.7, 0.03}, // BaseSI 0.7, Increment 'step'
    };
    // For example, 'high' for BaseSI gives 0.65 while Increment keeps its 0.05, and 'step' for
    // Increment gives 0.03 while BaseSI keeps its 0.7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        ScriptedMessages boxes;
        ASSERT_EQ(LoadProductDatabase(testDb(c.db), Key, ""), DbLoadOutcome::Loaded);
        EXPECT_EQ(BaseSI, c.baseSI);
        EXPECT_EQ(SIIncrement, c.increment);
        EXPECT_TRUE(boxes.shown().empty());
    }
}

// The settings password is tried first and the built-in one second; the one that opens the file
// becomes DbPassword.
TEST(ProductDatabase, FallsBackToTheBuiltInPassword) {
    struct Case {
        const char* what;
        std::string settings;
        std::string builtIn;
        std::string inForce;
        int opens; // one per password tried: the whole load runs on the open that worked
    };
    const Case cases[] = {
        {"settings password right", Key, WrongKey, Key, 1},
        {"settings password wrong", WrongKey, Key, Key, 2},
        {"settings password empty", "", Key, Key, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        // The open counter is cumulative across tests, so only the difference over this one load
        // is compared.
        const int opensBefore = ProductDatabaseOpenCount();
        EXPECT_EQ(LoadProductDatabase(testDb("current"), c.settings, c.builtIn),
                  DbLoadOutcome::Loaded);
        EXPECT_EQ(ProductDatabaseOpenCount() - opensBefore, c.opens);
        // When the settings password is wrong or empty, the built-in password is the one in force.
        EXPECT_EQ(DbPassword, c.inForce);
        // The later phases read with the password in force.
        EXPECT_EQ(SpecCount, 2);
        EXPECT_EQ(SIIncrement, 0.05);
        EXPECT_TRUE(boxes.shown().empty());
    }
}

// BuiltInDbPassword takes the environment variable when it is set and non-empty.
TEST(ProductDatabase, BuiltInPasswordComesFromTheEnvironment) {
    // The final 1 overwrites any value a previous run left behind.
    ASSERT_EQ(setenv("HYX_DB_PASSWORD", Key.c_str(), 1), 0);
    EXPECT_EQ(BuiltInDbPassword(), Key);
    ScriptedMessages boxes;
    EXPECT_EQ(LoadProductDatabase(testDb("current"), WrongKey, BuiltInDbPassword()),
              DbLoadOutcome::Loaded);
    EXPECT_EQ(ProductCount, 4);

    // Unset or empty, the build's own password is built in: it opens the sample database.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        if (value)
            setenv("HYX_DB_PASSWORD", value, 1);
        else
            unsetenv("HYX_DB_PASSWORD");
        // The sample database beside the program opens only with the build's password, since the
        // settings password given here is wrong.
        EXPECT_EQ(LoadProductDatabase(std::string(HYX_PROGRAM_DIR) + "/HYX.MDB", WrongKey,
                                      BuiltInDbPassword()),
                  DbLoadOutcome::Loaded);
        EXPECT_EQ(ContactRecord.Name, "Orvenne, Inc");
        EXPECT_TRUE(boxes.shown().empty());
    }
    // The variable is cleared again so that later tests are not affected by the environment.
    unsetenv("HYX_DB_PASSWORD");
}

// The first settings file as the build writes it, read back as the program reads it.
TEST(ProductDatabase, EveryPasswordTheBuildAcceptsIsReadBackWhole) {
    // The settings file is written into a temporary folder, which keeps the program's own file
    // untouched.
    TempDir dir;
    const std::string ini = dir.file("HYXTarnvel.ini");
    // The lambda runs the build's CMake script in script mode. Success needs both exit code 0 and
    // the file existing; the old file is removed first, so a refused key cannot pass by leaving
    // the previous key's file in place.
    auto build = [&](const std::string& key) {
        std::filesystem::remove(ini);
        const std::string command = std::string("\"") + HYX_CMAKE_COMMAND + "\" \"-DINI=" + ini +
                                    "\" -DKEY=" + key + " -P \"" + HYX_SOURCE_DIR +
                                    "/data/write_ini.cmake\" >/dev/null 2>&1";
        // The command's output is discarded, so only the exit status and the file's presence
        // decide the result.
        return std::system(command.c_str()) == 0 && std::filesystem::exists(ini);
    };
    const std::string longest(IniStringMaxChars, 'z'); // the highest codes the encoding makes
    // The keys cover a mix of letters and digits, a two-character key, and the maximum length with
    // both the highest and lowest characters.
    for (const std::string& key : {std::string("abc123456"), std::string("Z9"), longest,
                                   std::string(IniStringMaxChars - 1, '0') + "q"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(build(key));
        // The fallback "refused" differs from every key tried, so a decode failure shows up as a
        // mismatch rather than passing silently.
        EXPECT_EQ(DecodeIniPassword(ReadIniString("MAIN", "Password", "", ini), "refused"), key);
    }
    // One more character than the reader keeps, or one outside letters and digits: refused.
    for (const std::string& key : {longest + "z", std::string("abc-123")}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(build(key));
    }
}

// When neither password works, one OK-only box reports the SQLite code and text, and the program
// is told to end.
TEST(ProductDatabase, NeitherPasswordOpensIt) {
    struct Case {
        std::string file;
        std::string settings;
        std::string builtIn;
        std::string error; // number and description of the step that failed
    };
    // Code 26 is SQLite's not-a-database result, reported when a key fails or the file is not a
    // database; code 14 means the file could not be opened at all.
    const std::string notADatabase = "26 file is encrypted or is not a database";
    TempDir dir;
    const std::string empty = dir.file("HYX.MDB");
    std::ofstream{empty, std::ios::binary}; // zero bytes: no database, though SQLite opens it
    const Case cases[] = {
        {empty, WrongKey, Key, notADatabase},
        {empty, "", "", notADatabase},
        {testDb("current"), WrongKey, "y" + Key, notADatabase},
        {testDb("current"), WrongKey, "", notADatabase}, // no password is no key
        {testDb("current"), "", "", notADatabase},
        {testDb("no_such_database"), WrongKey, "y" + Key, "14 unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " built-in " + c.builtIn);
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        // The outcome is EndWithoutSettings regardless of the OK answer, since this box has no
        // choice to continue.
        EXPECT_EQ(LoadProductDatabase(c.file, c.settings, c.builtIn),
                  DbLoadOutcome::EndWithoutSettings);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const MessageRequest& m1 = boxes.shown()[0];
        EXPECT_EQ(m1.title, "HYX Tarnvel");
        EXPECT_EQ(m1.buttons, MsgButtons::OK);
        EXPECT_TRUE(startsWith(m1.text, "Error opening database. Err Number = " + c.error +
                                            "\r\nPlease contact HYX"))
            << m1.text;
        EXPECT_TRUE(endsWith(m1.text, "\r\nPlease contact HYX with this error information. "
                                      "Program will terminate now."));
        // The message must never contain the key, even though a wrong key was tried.
        EXPECT_EQ(m1.text.find(Key), std::string::npos) << "the password is never shown";
        EXPECT_EQ(ProductCount, 0);
    }
}

// A null limit raises the serious-error box with OK and Cancel; OK keeps what was read so far,
// Cancel ends the program.
TEST(ProductDatabase, NullLimitStopsTheLoadWhereTheUserChooses) {
    {
        ScriptedMessages boxes;
        // OK lets the load return Loaded with the partial product list.
        boxes.answer(MsgResult::OK);
        ASSERT_EQ(LoadProductDatabase(testDb("null_limit"), Key, ""), DbLoadOutcome::Loaded);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const MessageRequest& m2 = boxes.shown()[0];
        EXPECT_EQ(m2.buttons, MsgButtons::OKCancel);
        EXPECT_EQ(m2.title, "HYX Tarnvel");
        EXPECT_TRUE(startsWith(m2.text, M2Head)) << m2.text;
        EXPECT_NE(m2.text.find("MaxSiO2"), std::string::npos) << m2.text;
        EXPECT_TRUE(endsWith(m2.text, "\r\n\r\nYou may try to continue but the results may be "
                                      "erratic.\r\nThe database the program used or tried to "
                                      "open should be found at \r\n>>> " +
                                          testDb("null_limit")))
            << m2.text;

        // The two rows read stay; nothing after them is listed.
        EXPECT_EQ(ProductCount, 2);
        EXPECT_EQ(productNames(), (std::vector<std::string>{"HYX MORVA SC", "HYX MORVA 20"}));
        EXPECT_EQ(ProductRatio, (std::vector<double>{0, 0.97, 0.98}));
        EXPECT_EQ(Products[0].ChemName, "HYX MORVA SC");
        // No Specs rows and no dose-adder base were read.
        EXPECT_EQ(SpecCount, 0);
        EXPECT_EQ(SpecList.size(), 1u);
        EXPECT_EQ(BaseSI, 0);
        EXPECT_EQ(SIIncrement, 0);

        // The work list is built from the partial list, and each entry gets a positive Max[1].
        BuildProductWorkList();
        ASSERT_EQ(ProductWorkCount, 2);
        for (int i = 1; i <= ProductWorkCount; ++i)
            EXPECT_GT(ProductWorkList[i].Max[1], 0);
    }
    {
        ScriptedMessages boxes;
        // Cancel on the same box turns the result into EndWithoutSettings.
        boxes.answer(MsgResult::Cancel);
        EXPECT_EQ(LoadProductDatabase(testDb("null_limit"), Key, ""),
                  DbLoadOutcome::EndWithoutSettings);
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
}

// Missing contact fields read as empty text. A missing last-update date raises the serious box and
// stops the load before the products.
TEST(ProductDatabase, ContactGapsGiveEmptyTextsAndNoDateStopsAtTheProducts) {
    struct Case {
        const char* db;
        std::string ph;
    };
    // bare_contact keeps only its phone; no_contact_row has no row at all, so even the phone is
    // empty.
    const Case cases[] = {{"bare_contact", "555-1"}, {"no_contact_row", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        ASSERT_EQ(LoadProductDatabase(testDb(c.db), Key, ""), DbLoadOutcome::Loaded);
        EXPECT_EQ(ContactRecord.ph, c.ph);
        EXPECT_EQ(ContactRecord.Name, "");
        EXPECT_EQ(ContactRecord.Email, "");
        EXPECT_EQ(DbVersion, "No version available");
        EXPECT_EQ(DbLastUpdate, "No Date Found");
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(startsWith(boxes.shown()[0].text, M2Head));
        EXPECT_EQ(ProductCount, 0);
        // Products holds only slot 0 when no product was read.
        EXPECT_EQ(Products.size(), 1u);
        EXPECT_EQ(BaseSI, 0);
    }
}

// An empty product table raises the box; the work list then has no entries, and slot 0 holds
// "None".
TEST(ProductDatabase, EmptyProductTableIsASeriousError) {
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    ASSERT_EQ(LoadProductDatabase(testDb("no_products"), Key, ""), DbLoadOutcome::Loaded);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(ProductCount, 0);
    BuildProductWorkList();
    EXPECT_EQ(ProductWorkCount, 0);
    EXPECT_EQ(ProductWorkList[0].Name, "None");
}

// With 25 product rows, only the first 20 are kept; the box names the 25 it found and offers only
// OK.
TEST(ProductDatabase, KeepsTheFirstTwentyProducts) {
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    ASSERT_EQ(LoadProductDatabase(testDb("many_products"), Key, ""), DbLoadOutcome::Loaded);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("25"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::OK);
    ASSERT_EQ(ProductCount, 20);
    // Both arrays hold 21 entries: slot 0 plus the 20 products kept.
    ASSERT_EQ(Products.size(), 21u);
    ASSERT_EQ(ProductRatio.size(), 21u);
    EXPECT_EQ(Products[1].ChemName, "P01");
    EXPECT_EQ(Products[20].ChemName, "P20");
    EXPECT_DOUBLE_EQ(Products[20].MaxCaSO4, 4.0);
    // The load went on past the products.
    EXPECT_EQ(SpecCount, 1);
    EXPECT_EQ(SIIncrement, 0.05);
    BuildProductWorkList();
    EXPECT_EQ(ProductWorkCount, 20);
}

// A limit that is no finite number ('nan' or 'inf' as text, an infinite real) is refused like
// any value that cannot be read: it would make every project using it unsavable.
TEST(ProductDatabase, NonFiniteLimitIsRefusedLikeAnUnreadableValue) {
    const struct {
        const char* db;
        const char* column;
    } cases[] = {{"nonfinite_text", "MaxSiO2"}, {"nonfinite_real", "MaxCaSO4"}};
    for (const auto& c : cases) {
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        ASSERT_EQ(LoadProductDatabase(testDb(c.db), Key, ""), DbLoadOutcome::Loaded) << c.db;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.db;
        EXPECT_TRUE(startsWith(boxes.shown()[0].text, M2Head)) << boxes.shown()[0].text;
        EXPECT_NE(boxes.shown()[0].text.find(c.column), std::string::npos) << boxes.shown()[0].text;
        // The bad value sits in the third row, so two products stay listed.
        EXPECT_EQ(ProductCount, 2) << c.db;
        // Slot 0 is checked too, since it copies product 1.
        for (const ProductInfo& p : Products)
            for (double limit : {p.MaxCaSO4, p.MaxSiO2})
                EXPECT_TRUE(std::isfinite(limit)) << c.db;
    }
}

namespace {
// A copy of a test database with one statement run on it, as the maker's tool would change it.
std::string changedTestDb(const TempDir& dir, const std::string& sql) {
    // Each call copies the current database over the same name, so every case starts from an
    // unchanged copy.
    const std::string path = dir.file("changed.db");
    std::filesystem::copy_file(testDb("current"), path,
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    // EXPECT is used instead of ASSERT because gtest's fatal assertions can only return from a
    // void function, and this helper returns the path.
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The key must be set before any statement runs, or SQLCipher cannot read the encrypted pages.
    EXPECT_EQ(sqlite3_key(db, Key.data(), static_cast<int>(Key.size())), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // Closing the connection releases the file before the loader opens it.
    sqlite3_close(db);
    return path;
}
} // namespace

// A value kept as binary data reads as the text of its bytes would: a number when that text is
// one, else refused with the database message naming its column (not a 0 or the number its
// bytes begin with).
TEST(ProductDatabase, BinaryValueReadsAsItsTextWould) {
    const struct {
        const char* change;
        const char* column; // "" when taken
        double taken;       // the third product's MinimumDose, when taken
    } cases[] = {
        {"UPDATE ChemData SET MaxSiO2 = CAST('abc' AS BLOB) WHERE DisplayOrder = 3", "MaxSiO2", 0},
        {"UPDATE ChemData SET MaxCaSO4 = CAST('12abc' AS BLOB) WHERE DisplayOrder = 3", "MaxCaSO4",
         0},
        {"UPDATE ChemData SET CBa1 = X'313200' WHERE DisplayOrder = 3", "CBa1", 0},
        {"UPDATE ChemData SET DryPowder = X'' WHERE DisplayOrder = 3", "DryPowder", 0},
        {"UPDATE ChemData SET RatioVeridax = CAST('1x' AS BLOB) WHERE DisplayOrder = 3",
         "RatioVeridax", 0},
        {"UPDATE ChemData SET MinimumDose = CAST(' 2.5 ' AS BLOB) WHERE DisplayOrder = 3", "", 2.5},
        // What SQLite's own conversion takes: one sign before the number, a plus as a minus,
        // and a value below the smallest double as 0.
        {"UPDATE ChemData SET MinimumDose = CAST('+2.5' AS BLOB) WHERE DisplayOrder = 3", "", 2.5},
        {"UPDATE ChemData SET MinimumDose = CAST(' +.5 ' AS BLOB) WHERE DisplayOrder = 3", "", 0.5},
        {"UPDATE ChemData SET MinimumDose = CAST('1e-400' AS BLOB) WHERE DisplayOrder = 3", "", 0},
        {"UPDATE ChemData SET MinimumDose = CAST('-0.0001E-399' AS BLOB) WHERE DisplayOrder = 3",
         "", 0},
        {"UPDATE ChemData SET MinimumDose = CAST('2.5e-324' AS BLOB) WHERE DisplayOrder = 3", "",
         4.9406564584124654e-324},
        // And what it does not: two signs, a blank after the sign, a sign alone, a number too
        // large for a double.
        {"UPDATE ChemData SET MaxSiO2 = CAST('+-2.5' AS BLOB) WHERE DisplayOrder = 3", "MaxSiO2",
         0},
        {"UPDATE ChemData SET MaxSiO2 = CAST('++2.5' AS BLOB) WHERE DisplayOrder = 3", "MaxSiO2",
         0},
        {"UPDATE ChemData SET MaxSiO2 = CAST('+ 2.5' AS BLOB) WHERE DisplayOrder = 3", "MaxSiO2",
         0},
        {"UPDATE ChemData SET CBa1 = CAST('+' AS BLOB) WHERE DisplayOrder = 3", "CBa1", 0},
        {"UPDATE ChemData SET CBa1 = CAST('1e400' AS BLOB) WHERE DisplayOrder = 3", "CBa1", 0},
        {"UPDATE ChemData SET CBa1 = CAST('10e-400x' AS BLOB) WHERE DisplayOrder = 3", "CBa1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TempDir dir;
        const std::string db = changedTestDb(dir, c.change);
        ScriptedMessages boxes;
        // A reply is queued only when a box is expected; cases with an empty column name must
        // raise none.
        if (*c.column != 0) boxes.answer(MsgResult::OK);
        ASSERT_EQ(LoadProductDatabase(db, Key, ""), DbLoadOutcome::Loaded);
        if (*c.column == 0) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(ProductCount, 4);
            // Reading Products[3] with fewer rows loaded would index past the list, so that case
            // skips it.
            if (ProductCount != 4) continue;
            EXPECT_EQ(Products[3].MinimumDose, c.taken);
            continue;
        }
        EXPECT_EQ(ProductCount, 2); // the rows before it stay listed
        EXPECT_EQ(boxes.shown().size(), 1u);
        // This guard avoids reading shown()[0] when the expected box did not appear.
        if (boxes.shown().empty()) continue;
        const std::string& text = boxes.shown()[0].text;
        EXPECT_TRUE(startsWith(text, M2Head)) << text;
        // The message must name the column and state that it does not hold a number.
        EXPECT_NE(text.find(std::string("column ") + c.column + " does not hold a number"),
                  std::string::npos)
            << text;
    }
    // The last-update date kept as binary reads as that date, not as its leading 2003.
    TempDir dir;
    ScriptedMessages boxes;
    ASSERT_EQ(LoadProductDatabase(
                  changedTestDb(dir, "UPDATE contact SET LastUpdate = CAST('2003-06-03' AS BLOB)"),
                  Key, ""),
              DbLoadOutcome::Loaded);
    EXPECT_EQ(DbLastUpdate, "03-Jun-2003");
    // Only the date changed, so the ratios match those of the unchanged current database.
    EXPECT_EQ(ProductRatio, (std::vector<double>{0, 0.97, 0.98, 0.99, 1.04}));
    EXPECT_TRUE(boxes.shown().empty());
}

// More specification rows than a 16-bit count holds: the list stops at the largest count.
TEST(ProductDatabase, SpecificationCountStaysWithinItsRange) {
    // SpecCount is capped at 32767, and SpecList holds that many entries plus slot 0.
    ScriptedMessages boxes;
    ASSERT_EQ(LoadProductDatabase(testDb("many_specs"), Key, ""), DbLoadOutcome::Loaded);
    EXPECT_EQ(SpecCount, 32767);
    ASSERT_EQ(SpecList.size(), 32768u);
    EXPECT_EQ(SpecList[1].ChemName, "HYX MORVA SC");
    EXPECT_EQ(SIIncrement, 0.05); // the load went on past the list
}

// An empty input decodes to empty, and input that cannot be decoded returns the fallback whole
// rather than a partial password.
TEST(ProductDatabase, DecodesTheSettingsPassword) {
    struct Case {
        std::string encoded;
        std::string decoded;
    };
    const Case cases[] = {
        {"", ""},
        // "Tarnvel" (n = 7): each code raised by 7 + i; the fifth lands on 0x82 of the code page.
        {"\\j|y\xE2\x80\x9Arz", "Tarnvel"},
        {"\xE2\x82\xAC", "~"}, // 0x80 - 2
        {"\x01", "fallback"},  // 1 - 2 has no character
        {"AB\x03", "fallback"},
    };
    // A single character without a decoding, anywhere in the text, is enough to return the
    // fallback.
    for (const Case& c : cases)
        EXPECT_EQ(DecodeIniPassword(c.encoded, "fallback"), c.decoded);
}

// An unencrypted SQLite file begins with the 16-byte header string; an encrypted one does not.
TEST(ProductDatabase, BuiltSampleDatabaseIsEncrypted) {
    std::ifstream file(std::string(HYX_PROGRAM_DIR) + "/HYX.MDB", std::ios::binary);
    ASSERT_TRUE(file) << "the build places HYX.MDB beside the program";
    std::string head(16, '\0');
    file.read(head.data(), 16);
    // Requiring all 16 bytes to be read means a truncated file cannot pass the comparison.
    ASSERT_EQ(file.gcount(), 16);
    EXPECT_NE(head, std::string("SQLite format 3\0", 16));
}

TEST(ProductDatabase, ProgramOpensTheBuiltDatabaseWithTheGeneratedSettings) {
    const std::string dir = HYX_PROGRAM_DIR;
    // The built settings file must hold an encoded password that the program can read back.
    std::string encoded = ReadIniString("MAIN", "Password", "", dir + "/HYXTarnvel.ini");
    ASSERT_FALSE(encoded.empty()) << "the build writes the encoded password";
    // With an empty fallback, a decode failure gives an empty password, which would then fail to
    // open the database.
    std::string password = DecodeIniPassword(encoded, "");
    EXPECT_NE(password, encoded) << "the settings file never holds the password in clear";

    ScriptedMessages boxes;
    ASSERT_EQ(LoadProductDatabase(dir + "/HYX.MDB", password, ""), DbLoadOutcome::Loaded);
    EXPECT_EQ(DbPassword, password);
    EXPECT_EQ(ContactRecord.Name, "Orvenne, Inc");
    EXPECT_FALSE(DbVersion.empty());
    EXPECT_NE(DbVersion, "No version available");
    // The bounds allow any product count from 5 through 8 for the sample database.
    EXPECT_GE(ProductCount, 5);
    EXPECT_LE(ProductCount, 8);
    for (int i = 1; i <= ProductCount; ++i) {
        SCOPED_TRACE(Products[i].ChemName);
        // rfind with a start position of 0 tests only whether the name starts with the prefix.
        EXPECT_EQ(Products[i].ChemName.rfind("HYX", 0), 0u);
        // Every sample ratio must lie strictly between 0.9 and 1.1.
        EXPECT_GT(ProductRatio[i], 0.9);
        EXPECT_LT(ProductRatio[i], 1.1);
    }
    // The sample database has one specification row for each product.
    EXPECT_EQ(SpecCount, ProductCount);
    EXPECT_GT(BaseSI, 0);
    EXPECT_GT(SIIncrement, 0);
    EXPECT_TRUE(boxes.shown().empty());
}
