#pragma once
// Whole-file reading and safe replacement of a file's contents.
#include <cstddef>
#include <string>
#include <string_view>

#include <sys/types.h>

// Reads the whole file into bytes. Only a regular file is read (a pipe or a device is
// refused, not waited on or read without end); files larger than maxBytes are refused, so a
// stray huge file is never pulled into memory; a read error is a failure like any other.
// Returns "" on success, else the reason (UTF-8).
std::string ReadWholeFile(const std::string& path, std::string& bytes, size_t maxBytes);

// Writes bytes to a new temporary file in the target's folder, flushes it to disk and
// renames it over the target. The target is either left as it was or holds exactly the
// new bytes, never a mixture or an old tail. A symbolic link is followed, so the file it
// names is the one replaced. An existing target keeps its permissions; a new one gets the
// usual ones of the process. A read-only target, and one that is not a regular file (a pipe,
// a device), is refused and kept. The temporary's name carries a marker of this program; after
// a save, such temporaries of the same target left by an interrupted save (older than a minute)
// are removed, and no other file. Returns "" on success, else the reason (UTF-8).
std::string ReplaceFileContents(const std::string& path, std::string_view bytes);

// Why a file could not be written at path, as far as can be told before writing it: no name, a
// link that leads nowhere, a folder of that name, anything else there that is not a regular
// file (a pipe, a device), a read-only file, a folder that is missing or may not be written, and
// else the file system's own refusal to create a temporary of the program's form beside it
// (removed again at once). The target itself is never opened. Returns "" when none of these
// holds, else the reason in the words of a failed save.
std::string FileWriteRefusal(const std::string& path);

// The call ReplaceFileContents writes a temporary's bytes with (::write unless replaced): tests
// put one in its place that fails as a full disk does. nullptr restores ::write; returns the
// previous call.
using FileWriteCall = ssize_t (*)(int fd, const void* bytes, size_t count);
FileWriteCall SetFileWriteCall(FileWriteCall call);
