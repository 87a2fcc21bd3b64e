#include "platform/core/profile_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {
const std::string kLong60 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";
} // namespace

TEST(ProfileFile, ReadsWithWindowsRules) {
    ProfileFile f;
    ASSERT_TRUE(f.load(std::string(HYX_TEST_DATA) + "/profile_sample.ini"));
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"MAIN", "version", "3.4"},                // blanks around "=" go
        {"main", "LONGNAME", kLong60},             // indented key, whole value
        {"Main", "Quoted", "  spaced value  "},    // one pair of quotes stripped
        {"Main", "Count", "12"},                   // first key wins over "count"
        {"Main", "Empty", ""},                     // present but empty
        {"Main", "Name", "Caf\u00e9 Z\u00fcrich"}, // Windows-1252 comes in as UTF-8
        {"units", "pressure", "-3"},
        {"WINDOWS", "left", "100"},
        {"Main", "Missing", std::nullopt},
        {"Nowhere", "Count", std::nullopt},
        {"Main", "; a comment between keys", std::nullopt},
        {"Main", "Left", std::nullopt}, // keys of another section do not leak
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.get(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(ProfileFile, MissingFileReadsNothing) {
    TempDir dir;
    ProfileFile f;
    EXPECT_FALSE(f.load(dir.file("absent.ini")));
    EXPECT_FALSE(f.load(dir.path().string())); // a folder is no profile file
    EXPECT_EQ(ReadProfileString(dir.file("absent.ini"), "Main", "Count"), std::nullopt);
}

TEST(ProfileFile, WritesReplaceInPlaceAppendAndKeepEverythingElse) {
    TempDir dir;
    const std::string path = dir.copyFixture("profile_sample.ini");
    std::string expected = ReadBytes(path);
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };

    EXPECT_TRUE(WriteProfileString(path, "units", "FLOW", "5"));              // in place
    EXPECT_TRUE(WriteProfileString(path, "UNITS", "Mass", "1"));              // end of section
    EXPECT_TRUE(WriteProfileString(path, "MAIN", "count", "13"));             // first match
    EXPECT_TRUE(WriteProfileString(path, "Main", "Name", "Gr\u00fc\u00dfe")); // to 1252
    EXPECT_TRUE(WriteProfileString(path, "OPTIONS", "Graphs", "-1"));         // new section
    replace("Flow=4\r\n", "Flow=5\r\n");
    replace("Pressure = -3\r\n", "Pressure = -3\r\nMass=1\r\n");
    replace("Count=12\r\n", "Count=13\r\n");
    replace("Name=Caf\xe9 Z\xfcrich", "Name=Gr\xfc\xdf"
                                      "e");
    expected += "\r\n[OPTIONS]\r\nGraphs=-1\r\n";
    EXPECT_EQ(ReadBytes(path), expected);

    EXPECT_EQ(ReadProfileString(path, "main", "COUNT"), "13");
    EXPECT_EQ(ReadProfileString(path, "Main", "Name"), "Gr\u00fc\u00dfe");
    EXPECT_EQ(ReadProfileString(path, "main", "LongName"), kLong60);
}

TEST(ProfileFile, NewFileAndLineEnds) {
    TempDir dir;
    const std::string path = dir.file("new.ini");
    EXPECT_TRUE(WriteProfileString(path, "MAIN", "Key", "value"));
    EXPECT_TRUE(WriteProfileString(path, "MAIN", "Other", "2"));
    EXPECT_EQ(ReadBytes(path), "[MAIN]\r\nKey=value\r\nOther=2\r\n");

    // A file with bare LF line ends (or none at the end) is read and written back with CRLF.
    WriteBytes(path, "[A]\nx=1\n\n[B]\ny=2");
    EXPECT_EQ(ReadProfileString(path, "b", "Y"), "2");
    EXPECT_TRUE(WriteProfileString(path, "A", "z", "3"));
    EXPECT_EQ(ReadBytes(path), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

TEST(ProfileFile, RefusesLineBreaksAndNulAndChangesNothing) {
    TempDir dir;
    const std::string path = dir.copyFixture("profile_sample.ini");
    const std::string before = ReadBytes(path);
    struct Case {
        std::string section, key, value;
    } cases[] = {
        {"STREAM", "Name", "x\r\n[IONS]\r\nCalcium=999"},
        {"STREAM", "Name", "x\nCalcium=999"},
        {"STREAM", "Name", "x\rCalcium"},
        {"STREAM", "Name", std::string("x\0y", 3)},
        {"STREAM]\r\n[IONS", "Name", "x"},
        {"STREAM", "Name\nCalcium", "x"},
        {"", "Name", "x"},
        {"STREAM", "", "x"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WriteProfileString(path, c.section, c.key, c.value));
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(ProfileFile, FailedWritesReportFailureAndKeepTheFile) {
    TempDir dir;
    EXPECT_FALSE(WriteProfileString(dir.file("no-such-folder/settings.ini"), "MAIN", "Key", "1"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));

    // The target is a folder: neither read nor replaced.
    std::filesystem::create_directory(dir.file("taken.ini"));
    EXPECT_FALSE(WriteProfileString(dir.file("taken.ini"), "MAIN", "Key", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.ini")));

    // Nothing but the files the test made is left behind (no temporary files).
    size_t count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++count;
    }
    EXPECT_EQ(count, 1u);
}

TEST(ProfileFile, OverlongLineBreaksStayInsideTheValue) {
    // CR, LF and NUL spelled with more bytes than they need are no characters: they must not
    // become line breaks in the file and add keys or sections to it.
    const std::string values[] = {
        "x\xC0\x8D\xC0\x8A[IONS]\xC0\x8D\xC0\x8A"
        "Calcium=999",
        "x\xE0\x80\x8A"
        "Calcium=999",
        "x\xF0\x80\x80\x8A"
        "Calcium=999",
        "x\xC0\x80y",
    };
    for (const std::string& value : values) {
        TempDir dir;
        const std::string path = dir.file("feed.h2o");
        ASSERT_TRUE(WriteProfileString(path, "STREAM", "Name", value));
        ASSERT_TRUE(WriteProfileString(path, "IONS", "Sodium", "5"));
        EXPECT_EQ(ReadProfileString(path, "STREAM", "Calcium"), std::nullopt);
        EXPECT_EQ(ReadProfileString(path, "IONS", "Calcium"), std::nullopt);
        const std::string bytes = ReadBytes(path);
        EXPECT_EQ(bytes.find('\0'), std::string::npos);
        EXPECT_EQ(bytes.rfind("[STREAM]\r\nName=x", 0), 0u);
        EXPECT_NE(bytes.find("\r\n\r\n[IONS]\r\nSodium=5\r\n"), std::string::npos);
    }
}

// A profile file is read only when it is a regular file of a size a profile file can have: a
// pipe would block the reading, /dev/zero never end it, and a read error must be a failure.
TEST(ProfileFile, OnlyRegularFilesOfAProfileSizeAreRead) {
    TempDir dir;
    const std::string fifo = dir.file("pipe.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir.file("huge.ini");
    WriteBytes(huge, "[MAIN]\r\nKey=1\r\n" + std::string(MaxProfileFileBytes, ';'));
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/proc/self/mem"),
                                    huge, dir.path().string()}) {
        ProfileFile f;
        EXPECT_FALSE(f.load(path)) << path;
        EXPECT_TRUE(f.lines().empty()) << path;
        EXPECT_FALSE(ReadProfileString(path, "MAIN", "Key")) << path;
        EXPECT_FALSE(WriteProfileString(path, "MAIN", "Key", "2")) << path;
    }
    EXPECT_EQ(std::filesystem::file_size(huge), 15 + MaxProfileFileBytes);
}

TEST(ProfileFile, EmptyQuotedValuesReadAsEmpty) {
    TempDir dir;
    const std::string path = dir.file("quotes.ini");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Main]\r\nDouble=\"\"\r\nSingle=''\r\nLone=\"\r\n";
    }
    EXPECT_EQ(ReadProfileString(path, "Main", "Double"), std::string());
    EXPECT_EQ(ReadProfileString(path, "Main", "Single"), std::string());
    EXPECT_EQ(ReadProfileString(path, "Main", "Lone"), std::string("\"")); // no pair, kept
}

TEST(ProfileFile, RewritingKeepsTheFilesPermissions) {
    TempDir dir;
    const std::string path = dir.copyFixture("profile_sample.ini");
    namespace fs = std::filesystem;
    // 0640: neither the 0600 of a fresh temporary nor the 0644 of a new file.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, mode);
    ASSERT_TRUE(WriteProfileString(path, "Main", "Count", "13"));
    EXPECT_EQ(ReadProfileString(path, "Main", "Count"), std::string("13"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, mode);
}

// Many editors start a file with a UTF-8 byte-order mark: the first section is read all the
// same, its text as UTF-8, and the file is written back in the code page without the mark.
TEST(ProfileFile, ByteOrderMarkHidesNoSection) {
    TempDir dir;
    const std::string path = dir.file("marked.ini");
    WriteBytes(path,
               "\xEF\xBB\xBF[MAIN]\r\nPassword=abc\r\nName=Caf\xC3\xA9\r\n[UNITS]\r\nFlow=6\r\n");
    ProfileFile f;
    ASSERT_TRUE(f.load(path));
    EXPECT_TRUE(f.hasSection("main"));
    EXPECT_TRUE(f.hasSection("Units"));
    EXPECT_FALSE(f.hasSection("OPTIONS"));
    EXPECT_EQ(f.get("MAIN", "Password"), "abc");
    EXPECT_EQ(f.get("MAIN", "Name"), "Caf\u00e9");
    EXPECT_EQ(f.get("UNITS", "Flow"), "6");

    EXPECT_TRUE(WriteProfileString(path, "UNITS", "Flow", "7"));
    EXPECT_EQ(ReadBytes(path), "[MAIN]\r\nPassword=abc\r\nName=Caf\xE9\r\n[UNITS]\r\nFlow=7\r\n");

    // Text after the mark that is no UTF-8 is the code page's, as in a file without it.
    WriteBytes(path, "\xEF\xBB\xBF[MAIN]\r\nName=Caf\xE9\r\n");
    ASSERT_TRUE(f.load(path));
    EXPECT_EQ(f.get("MAIN", "Name"), "Caf\u00e9");

    // A mark twice over, or one that reads as its three characters, is no text either: written
    // back, it would be taken for a mark and the file would read differently the next time.
    for (const char* marked :
         {"\xEF\xBB\xBF\xEF\xBB\xBF[MAIN]\r\nName=Caf\xE9\r\n",
          "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF[MAIN]\r\nName=Caf\xC3\xA9\r\n"}) {
        SCOPED_TRACE(marked);
        WriteBytes(path, marked);
        ASSERT_TRUE(f.load(path));
        EXPECT_TRUE(f.hasSection("MAIN"));
        EXPECT_EQ(f.get("MAIN", "Name"), "Caf\u00e9");
        const std::string saved = dir.file("again.ini");
        ASSERT_TRUE(f.save(saved));
        ProfileFile again;
        ASSERT_TRUE(again.load(saved));
        EXPECT_EQ(again.lines(), f.lines());
    }
}
