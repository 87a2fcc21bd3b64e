// The profile (INI) reader and writer on any file contents: no crash; a file it has read and
// written again reads back with the same lines, and a key it sets is found again.
#include "platform/core/profile_file.h"
#include "fuzz/temp_path.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string in = TempPath("_in.ini");
    static const std::string out = TempPath("_out.ini");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(in, std::ios::binary | std::ios::trunc) << bytes;
    ProfileFile file;
    if (!file.load(in)) return 0;
    // The program's own names (never a ';' or '=' in them); a value taken from the input.
    static const char* const names[][2] = {
        {"STREAM", "Name"}, {"IONS", "Calcium"}, {"MAIN", "Password"}, {"OPTIONS", "User_Info"}};
    const auto& name = names[size % 4];
    const std::string section = name[0];
    const std::string key = name[1];
    const std::string value = bytes.substr(size / 2, 40);
    (void)file.get(section, key);
    const bool set = file.set(section, key, value);
    ::unlink(out.c_str());
    if (!file.save(out)) std::abort();
    ProfileFile again;
    if (!again.load(out)) std::abort();
    if (again.lines() != file.lines()) std::abort();
    if (set && !again.get(section, key)) std::abort();
    return 0;
}
