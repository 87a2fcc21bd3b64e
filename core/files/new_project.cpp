#include "core/files/new_project.h"

#include "core/common/app_paths.h"
#include "core/design/design_calc.h"
#include "core/design/design_state.h"
#include "platform/core/fixed_text.h"
#include "core/water/ions.h"
#include "core/design/project.h"
#include "core/water/streams.h"

void NewProjectData() {
    ProjectFile.clear();
    WaterFile.clear();
    State.FeedEntered = false;
    State.ProjectDirty = true;
    State.LoadingProject = false;
    DefaultConcLSI = 2.0;
    InitStreams();
    FeedTemperature = 25;

    StreamInfo& feed = Projects[0].StreamCopy[RawFeedStream];
    feed.Name = PadFixed("Custom File", 30);
    feed.SDI = 4.0;
    feed.SS = 1.0;
    feed.Temperature = 25.0;
    feed.pH = 7.0;

    Projects[0].IonRejection[IonNa] = 0.9925;
    Projects[0].IonRejection[IonCl] = 0.9925;
    SetDefaultRejections(0);
}
