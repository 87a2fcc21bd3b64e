// The water-analysis reader on any file contents: no crash, and an analysis it loads can be
// written and read back (the reader never takes what the writer refuses).
#include "core/water/ions.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "core/files/water_file.h"
#include "fuzz/temp_path.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitUnits();
    InitIons();
    InitStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string in = TempPath("_in.h2o");
    static const std::string out = TempPath("_out.h2o");
    std::ofstream(in, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    InitStreams();
    if (ReadStreamFile(WorkingFeedStream, in)) {
        ::unlink(out.c_str());
        if (!WriteStreamFile(WorkingFeedStream, out)) std::abort();
        const StreamInfo loaded = Streams[WorkingFeedStream];
        if (!ReadStreamFile(WorkingFeedStream, out)) std::abort();
        if (Streams[WorkingFeedStream].IonConc != loaded.IonConc) std::abort();
    }
    return 0;
}
