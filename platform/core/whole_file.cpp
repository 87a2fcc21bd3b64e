#include "platform/core/whole_file.h"

#include <cerrno>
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
    return std::string();
}
