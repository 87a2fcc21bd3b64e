#include "platform/core/whole_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
class WholeFile : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(HYX_TEST_BUILD) / ("whole_file_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const fs::path& p) {
        std::string bytes;
        EXPECT_EQ(ReadWholeFile(p.string(), bytes, 1 << 20), "");
        return bytes;
    }
    size_t entries() { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
    fs::path dir;
};
} // namespace

TEST_F(WholeFile, ReplacingWithShorterContentsLeavesNoOldTail) {
    const fs::path target = dir / "p.hyx";
    ASSERT_EQ(ReplaceFileContents(target.string(), std::string(1000, 'A')), "");
    ASSERT_EQ(ReplaceFileContents(target.string(), std::string("\0BC", 3)), "");
    EXPECT_EQ(read(target), std::string("\0BC", 3));
    EXPECT_EQ(entries(), 1u); // no temporary left behind
}

TEST_F(WholeFile, ExistingFileKeepsItsPermissions) {
    const fs::path target = dir / "p.hyx";
    ASSERT_EQ(ReplaceFileContents(target.string(), "one"), "");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(ReplaceFileContents(target.string(), "two"), "");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(WholeFile, ALinkIsFollowedToItsFile) {
    const fs::path real = dir / "real.hyx";
    const fs::path link = dir / "link.hyx";
    ASSERT_EQ(ReplaceFileContents(real.string(), "old"), "");
    fs::create_symlink(real, link);
    ASSERT_EQ(ReplaceFileContents(link.string(), "new"), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "new");
}

TEST_F(WholeFile, FailedReplacementReportsAndLeavesEverythingAsItWas) {
    const fs::path folderTarget = dir / "a folder";
    fs::create_directories(folderTarget);
    struct Case {
        const char* name;
        fs::path target;
    } cases[] = {
        {"folder that does not exist", dir / "missing" / "p.hyx"},
        {"target is a folder", folderTarget},
        {"empty name", fs::path()},
    };
    for (const Case& c : cases) {
        EXPECT_NE(ReplaceFileContents(c.target.string(), "data"), "") << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_TRUE(fs::is_directory(folderTarget));
    EXPECT_EQ(entries(), 1u);
}

// A file marked read-only is not replaced, though its folder would allow the rename.
TEST_F(WholeFile, ReadOnlyFileIsRefusedAndKept) {
    const fs::path target = dir / "p.hyx";
    ASSERT_EQ(ReplaceFileContents(target.string(), "old"), "");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_NE(ReplaceFileContents(target.string(), "new"), "");
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(WholeFile, ReadingRefusesMissingFoldersAndOversizedFiles) {
    std::string bytes = "keep";
    EXPECT_NE(ReadWholeFile((dir / "none.hyx").string(), bytes, 100), "");
    EXPECT_NE(ReadWholeFile(dir.string(), bytes, 100), "");
    const fs::path big = dir / "big";
    ASSERT_EQ(ReplaceFileContents(big.string(), std::string(101, 'x')), "");
    EXPECT_NE(ReadWholeFile(big.string(), bytes, 100), "");
    EXPECT_EQ(bytes, "keep");
    EXPECT_EQ(ReadWholeFile(big.string(), bytes, 101), "");
    EXPECT_EQ(bytes.size(), 101u);
}

// A save killed between its temporary and the rename leaves the temporary behind: the next save
// of the same file removes it, but not a fresh one (a save under way) nor anyone else's files,
// however much their names look like a temporary of the file.
TEST_F(WholeFile, NextSaveRemovesStaleTemporariesOfItsTarget) {
    const fs::path target = dir / "p.hyx";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    struct Case {
        const char* name;
        bool stale;
        bool removed;
    } cases[] = {
        {".p.hyx.hyxtarnvel-save-Ab3xYz", true, true},
        {".p.hyx.hyxtarnvel-save-Qw12er", false, false},
        {".q.hyx.hyxtarnvel-save-Ab3xYz", true, false},
        {".p.hyx.hyxtarnvel-save-Ab3xYz.keep", true, false},
        {".p.hyx.hyxtarnvel-save-Ab3", true, false},
        {".p.hyx.Ab3xYz", true, false},
        {".p.hyx.backup", true, false},
        {".p.hyx.old001", true, false},
        {"p.hyx.tmp4242-0", true, false},
        {"notes.txt", true, false},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name) << "x";
        if (c.stale) fs::last_write_time(dir / c.name, old);
    }
    ASSERT_EQ(ReplaceFileContents(target.string(), "new"), "");
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_EQ(read(target), "new");
}

// The temporary sits beside the file: a name as long as the folder allows still saves.
TEST_F(WholeFile, LongestFileNameSaves) {
    const fs::path target = dir / std::string(255, 'n');
    ASSERT_EQ(ReplaceFileContents(target.string(), "one"), "");
    ASSERT_EQ(ReplaceFileContents(target.string(), "two"), "");
    EXPECT_EQ(read(target), "two");
    EXPECT_EQ(entries(), 1u); // no temporary left behind
}

// Asking whether a file can be written leaves no trace: a new name stays free, a file there keeps
// its contents. What the file system refuses though the permissions allow it (a file under /sys,
// even for the super-user) is told in its own words; a pipe without a reader is not waited on.
TEST_F(WholeFile, WriteRefusalAsksTheFileSystemAndLeavesNoTrace) {
    const fs::path fresh = dir / "report.pdf";
    EXPECT_EQ(FileWriteRefusal(fresh.string()), "");
    EXPECT_FALSE(fs::exists(fresh));

    const fs::path kept = dir / "kept.pdf";
    ASSERT_EQ(ReplaceFileContents(kept.string(), "kept"), "");
    EXPECT_EQ(FileWriteRefusal(kept.string()), "");
    EXPECT_EQ(read(kept), "kept");
    EXPECT_EQ(entries(), 1u);

    EXPECT_EQ(FileWriteRefusal("/sys/hyx-tarnvel-report.pdf"), "Permission denied");
    EXPECT_FALSE(fs::exists("/sys/hyx-tarnvel-report.pdf"));
}

// Only a regular file or a new name is written: a pipe (even one with a reader, which would
// take the first bytes and then hold the writer up) or a device is refused before it is opened,
// and a save never puts a file in its place.
TEST_F(WholeFile, PipesAndDevicesAreRefusedUnopened) {
    const fs::path pipe = dir / "pipe.pdf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(FileWriteRefusal(pipe.string()), "it is not a regular file");
    EXPECT_EQ(ReplaceFileContents(pipe.string(), "data"), "it is not a regular file");
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0); // nothing reached the pipe
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(entries(), 1u);

    const fs::path link = dir / "full.pdf";
    fs::create_symlink("/dev/full", link);
    EXPECT_EQ(FileWriteRefusal(link.string()), "it is not a regular file");
    EXPECT_EQ(FileWriteRefusal("/dev/null"), "it is not a regular file");
}

// The question never touches the name asked about: it probes with a temporary of the program's
// own form and removes that by its own name, so a file another program writes there meanwhile
// is never removed.
TEST_F(WholeFile, WriteRefusalProbesUnderItsOwnName) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_DELETE | IN_OPEN), 0);
    EXPECT_EQ(FileWriteRefusal((dir / "report.pdf").string()), "");
    std::vector<std::string> touched;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            if (e->len > 0) touched.emplace_back(e->name);
            at += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    ASSERT_FALSE(touched.empty()) << "the file system was not asked";
    for (const std::string& name : touched) {
        EXPECT_NE(name, "report.pdf");
        EXPECT_EQ(name.rfind(".report.pdf.hyxtarnvel-save-", 0), 0u) << name;
    }
    EXPECT_EQ(entries(), 0u);
}

namespace {
ssize_t diskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
} // namespace

// A disk that fills up during a save: the failure is told and the old file stays whole.
TEST_F(WholeFile, FullDiskKeepsTheOldFile) {
    const fs::path target = dir / "report.pdf";
    ASSERT_EQ(ReplaceFileContents(target.string(), "old"), "");
    const FileWriteCall previous = SetFileWriteCall(diskFull);
    EXPECT_EQ(ReplaceFileContents(target.string(), std::string(100000, 'n')),
              "No space left on device");
    SetFileWriteCall(previous);
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(), 1u);
}
