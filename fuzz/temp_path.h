#pragma once
// A file of this fuzzing process in TMPDIR (the run script points it at memory), so that
// parallel runs never share one.
#include <cstdlib>
#include <string>
#include <unistd.h>

inline std::string TempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/hyx_fuzz_" + std::to_string(::getpid()) + name;
}
