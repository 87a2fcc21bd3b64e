// The project reader on any bytes: no crash, no undefined behaviour, and what it accepts
// encodes, decodes and encodes again to the same bytes (so Save writes what Open reads).
#include "core/water/ions.h"
#include "core/files/project_file.h"
#include "core/water/streams.h"
#include "core/water/units.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitUnits();
    InitIons();
    InitMembrane();
    InitStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ProjectFileContents first;
    if (!DecodeProjectFile(bytes, first).empty()) return 0;
    const std::string once = EncodeProjectFile(first.Header, first.Project, first.SeawaterFlag);
    ProjectFileContents second;
    if (!DecodeProjectFile(once, second).empty()) std::abort(); // saved but would not reopen
    if (EncodeProjectFile(second.Header, second.Project, second.SeawaterFlag) != once)
        std::abort();
    return 0;
}
