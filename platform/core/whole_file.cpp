#include "platform/core/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string ErrnoText(int err) {
    return std::strerror(err);
}
bool isTempChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The six characters mkstemp puts after a temporary's prefix.
constexpr size_t TempSuffixLength = 6;
// Longest name a folder entry may have on the file systems we save to.
constexpr size_t MaxEntryName = 255;

// A temporary of the target `name` is this prefix and six letters or digits. The marker is the
// program's own, so the clean-up never takes a file another tool or the engineer named (a
// backup ".plant.hyx.old001"). A long name is cut so that the temporary fits in the folder.
std::string temporaryPrefix(const std::string& name) {
    const std::string marker = ".hyxtarnvel-save-";
    const size_t room = MaxEntryName - TempSuffixLength - marker.size() - 1;
    return "." + name.substr(0, room) + marker;
}

bool isOurTemporary(const std::string& entry, const std::string& prefix) {
    return entry.size() == prefix.size() + TempSuffixLength &&
           entry.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                       isTempChar);
}

// A save killed half-way leaves its temporary behind; the next save of the file removes it.
// Ones younger than a minute may belong to a save still running in another instance.
void removeStaleTemporaries(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    const std::string prefix = temporaryPrefix(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!isOurTemporary(entry, prefix)) continue;
        std::error_code e2;
        if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
        const auto written = it->last_write_time(e2);
        if (e2 || now - written < std::chrono::minutes(1)) continue;
        fs::remove(it->path(), e2);
    }
}
} // namespace

std::string ReadWholeFile(const std::string& path, std::string& bytes, size_t maxBytes) {
    // Not blocking on the open: a pipe would wait for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return ErrnoText(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        return ErrnoText(err);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return ErrnoText(err);
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
        if (data.size() > maxBytes) {
            ::close(fd);
            return "the file is too large";
        }
    }
    ::close(fd);
    bytes = std::move(data);
    return std::string();
}

namespace {
// The file a write at `path` replaces (a link followed) into `target`, or why none may be: no
// name, a link that leads nowhere, a folder of that name, a file its owner protected.
std::string writeTarget(const std::string& path, fs::path& target) {
    if (path.empty()) return "no file name was given";
    std::error_code ec;
    target = fs::path(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (ec) return "the link " + path + " does not lead to a file";
        target = resolved;
    }
    if (fs::is_directory(target, ec)) return "a folder of that name exists";
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        // A pipe or a device is no file to replace: a pipe's reader could hold a writer up
        // for ever, and the rename would put a file in its place.
        if (!S_ISREG(existing.st_mode)) return "it is not a regular file";
        // The rename would replace a file its owner protected; writing it in place could not.
        if ((existing.st_mode & 0222) == 0) return "the file is read-only";
        if (::access(target.c_str(), W_OK) != 0) return ErrnoText(errno);
    }
    return std::string();
}

// What the file system answers when a file is created in the target's folder: the permissions
// can allow what the file system still refuses (a read-only mount, a folder of the kernel's such
// as /sys, even to the super-user). The probe is a temporary of the program's own form, as a
// write makes, and is removed by its own name: the target is never opened, and a file another
// program puts there meanwhile is never taken.
std::string creationRefusal(const fs::path& folder, const fs::path& target) {
    std::string probe =
        (folder / (temporaryPrefix(target.filename().string()) + "XXXXXX")).string();
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return ErrnoText(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::string();
}

ssize_t systemWrite(int fd, const void* bytes, size_t count) {
    return ::write(fd, bytes, count);
}
FileWriteCall writeCall = systemWrite;

fs::path folderOf(const fs::path& target) {
    const fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}
} // namespace

std::string FileWriteRefusal(const std::string& path) {
    fs::path target;
    if (std::string why = writeTarget(path, target); !why.empty()) return why;
    const fs::path folder = folderOf(target);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return ErrnoText(errno);
    if (!S_ISDIR(st.st_mode)) return ErrnoText(ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return ErrnoText(errno);
    return creationRefusal(folder, target);
}

FileWriteCall SetFileWriteCall(FileWriteCall call) {
    const FileWriteCall previous = writeCall;
    writeCall = call ? call : systemWrite;
    return previous;
}

std::string ReplaceFileContents(const std::string& path, std::string_view bytes) {
    fs::path target;
    if (std::string why = writeTarget(path, target); !why.empty()) return why;

    mode_t mode;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const fs::path folder = folderOf(target);
    std::string pattern =
        (folder / (temporaryPrefix(target.filename().string()) + "XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return ErrnoText(errno);
    const std::string temp = pattern;

    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temp.c_str());
        return ErrnoText(err);
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = writeCall(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fchmod(fd, mode) != 0) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return ErrnoText(err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return ErrnoText(err);
    }
    removeStaleTemporaries(folder, target.filename().string());
    return std::string();
}
