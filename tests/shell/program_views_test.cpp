#include "core/design/design_state.h"
#include "core/design/recalc.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/shell_hooks.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

// The calculation reaches the program's windows through these views: a project load closes
// the registered data windows, and a call before the feed is applied opens the feed window.
TEST(ProgramViews, LoadClosesDataWindowsAndMissingFeedOpensFeedWindow) {
    ProgramViews views;
    DesignViews* previous = SetDesignViews(&views);
    int unloaded = 0, feedShown = 0;
    RegisterDataForm(DataForm::Feed, [&] { ++unloaded; });
    auto savedShowFeed = Hooks().ShowFeed;
    Hooks().ShowFeed = [&] { ++feedShown; };

    State.LoadingProject = true;
    RecalcAll(RecalcCaller::Main);
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(State.LoadingProject);

    State.FeedApplied = false;
    {
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        RecalcAll(RecalcCaller::Flows);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "Please enter Feedwater!");
    }
    EXPECT_EQ(feedShown, 1);

    RegisterDataForm(DataForm::Feed, nullptr);
    Hooks().ShowFeed = savedShowFeed;
    SetDesignViews(previous);
}
