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

// Our temporaries of a target: ".name.XXXXXX" of this routine and "name.tmpPID-N" of the
// profile writer before it shared this routine.
bool isOurTemporary(const std::string& entry, const std::string& name) {
    const std::string dotted = "." + name + ".";
    if (entry.size() == dotted.size() + 6 && entry.compare(0, dotted.size(), dotted) == 0)
        return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(dotted.size()), entry.end(),
                           isTempChar);
    const std::string tmp = name + ".tmp";
    if (entry.size() <= tmp.size() || entry.compare(0, tmp.size(), tmp) != 0) return false;
    const std::string rest = entry.substr(tmp.size());
    const size_t dash = rest.find('-');
    auto digits = [](const std::string& s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string::npos && digits(rest.substr(0, dash)) &&
           digits(rest.substr(dash + 1));
}

// A save killed half-way leaves its temporary behind; the next save of the file removes it.
// Ones younger than a minute may belong to a save still running in another instance.
void removeStaleTemporaries(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!isOurTemporary(entry, name)) continue;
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

std::string ReplaceFileContents(const std::string& path, std::string_view bytes) {
    if (path.empty()) return "no file name was given";
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (ec) return "the link " + path + " does not lead to a file";
        target = resolved;
    }
    if (fs::is_directory(target, ec)) return "a folder of that name exists";

    mode_t mode;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
        // The rename would replace a file its owner protected; writing it in place could not.
        if ((mode & 0222) == 0) return "the file is read-only";
        if (::access(target.c_str(), W_OK) != 0) return ErrnoText(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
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
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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
