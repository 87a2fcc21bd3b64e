// The product database loader on any plain SQLite file: no crash, no undefined behaviour, and
// a project holding the product list it takes saves and opens again (the loader never takes a
// value the project file refuses).
#include "core/design/product_database.h"
#include "core/design/product_work.h"
#include "core/design/project.h"
#include "core/files/project_file.h"
#include "core/water/ions.h"
#include "core/water/streams.h"
#include "core/water/units.h"
#include "fuzz/temp_path.h"
#include "platform/core/message_service.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
// The engineer's OK on every box: after a refused value the load goes on with the rows read.
class AnswerOk final : public MessageService {
  public:
    MsgResult show(const MessageRequest&) override { return MsgResult::OK; }
};
AnswerOk answerOk;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitUnits();
    InitIons();
    InitMembrane();
    InitStreams();
    SetMessageService(&answerOk);
    // Each connection's lookaside and first page-cache block are fresh memory under the
    // sanitizers and cost most of a run; the loader does not depend on either.
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = TempPath("_products.db");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // No password: the open uses no key, so a plain SQLite file is read as the program reads
    // its own database once the key has opened it.
    if (LoadProductDatabase(path, "", "") != DbLoadOutcome::Loaded) return 0;
    BuildProductWorkList();

    ProjectData& project = Projects[0];
    ResetProjectData(project);
    const ProjectFileHeader header{3.4, 38000, TakeProductSnapshot(project)};
    const std::string saved = EncodeProjectFile(header, project, false);
    ProjectFileContents opened;
    if (!DecodeProjectFile(saved, opened).empty()) std::abort(); // saved but would not reopen
    if (EncodeProjectFile(opened.Header, opened.Project, opened.SeawaterFlag) != saved)
        std::abort();
    return 0;
}
