#include "core/files/new_project.h"

#include "core/common/app_paths.h"
#include "core/design/conc_results.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "core/design/flow_calc.h"
#include "core/design/project.h"
#include "core/water/ions.h"
#include "core/water/streams.h"
#include "platform/core/fixed_text.h"

void NewProjectData() {
    ProjectFile.clear();
    WaterFile.clear();
    State.FeedEntered = false;
    State.ProjectDirty = true;
    State.LoadingProject = false;
    DefaultConcLSI = 2.0;
    // Nothing the design before calculated or named is the new project's.
    ClearCalculationResults();
    Projects[0].AvgFeedTDS = 0;
    Projects[0].MassBalanceWarn = false;
    Projects[0].FeedAnalysisName.clear();
    InitStreams();
    // The record's streams carry the names just given (at start-up it was reset before them).
    for (int k = 0; k < StreamCount; ++k)
        Projects[0].StreamCopy[k].Name = Streams[k].Name;
    FeedTemperature = 25;

    StreamInfo& feed = Projects[0].StreamCopy[RawFeedStream];
    feed.Name = PadFixed("Custom File", 30);
    feed.SDI = 4.0;
    feed.SS = 1.0;
    feed.Temperature = 25.0;
    feed.pH = 7.0;

    // The project holds what its flows window shows and stores untouched: the membrane with
    // its default rejections (none of another design's) and streams carrying the default flows.
    SetDefaultRejections(0);
    StoreMembrane(Projects[0], Membranes[0].NaClRejection, Projects[0].DesignFlux);
    SetStreamFlowsFromRecord(Projects[0]);
}
