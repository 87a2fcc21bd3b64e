// A new project is empty: no window shows a result of the design before it, no dose is given
// for a project without a feedwater, and looking at it leaves it unchanged.
#include "dialogs/chemicals_window.h"
#include "tests/shell/saved_design.h"

#include <QLabel>

#include <functional>
#include <set>

namespace {
class NewProject;
struct Viewing {
    const char* Name;
    std::function<void(NewProject&)> Run;
};

class NewProject : public SavedDesign {
  protected:
    static std::vector<Viewing> Steps();

    // Answers the boxes a command without a feed shows, and keeps their titles.
    void AnswerAll() {
        boxes.clear();
        for (int i = 0; i < 6; ++i)
            boxes.answer(MsgResult::OK);
    }
    std::set<std::string> Titles() const {
        std::set<std::string> out;
        for (const MessageRequest& b : boxes.shown())
            out.insert(b.title);
        return out;
    }

    // The report line of a row, cut to its columns.
    static std::string Row(const std::vector<std::string>& lines, const std::string& start) {
        return LineStarting(lines, start);
    }
};

const std::string NoFeedStatus = "No feedwater applied yet. More data must be entered.";
const std::string NoFeedDose = "Recommended Dose Rates:     none - no feedwater applied yet";

std::vector<Viewing> NewProject::Steps() {
    return {
        {"product selection",
         [](NewProject& t) {
             t.Menu("menuAnalyticalChemical");
             const std::string status = forms::Get<dlgChemicals>().lblStatus->text().toStdString();
             EXPECT_EQ(status, NoFeedStatus);
         }},
        {"view and print",
         [](NewProject& t) {
             const std::vector<std::string> lines = t.ReportLines();
             EXPECT_EQ(Row(lines, "Recommended Dose Rates:"),
                       NoFeedDose + std::string(80 - NoFeedDose.size(), ' '));
             for (const char* ion : {"Calcium ", "Chloride ", "TDS "}) {
                 const std::string row = Row(lines, ion);
                 EXPECT_EQ(row.find_first_not_of("0. ", 14), std::string::npos) << row;
             }
             EXPECT_EQ(Row(lines, "Feedwater Type:").find("plant"), std::string::npos);
         }},
        {"flows window OK",
         [](NewProject& t) {
             t.Menu("menuSpecifyFlowRates");
             forms::Get<dlgFlows>().btnOk->click();
         }},
        {"graphs", [](NewProject& t) { t.Menu("menuGraphs"); }},
        {"concentrate", [](NewProject& t) { t.Menu("menuResultsConc"); }},
    };
}
} // namespace

// What the engineer sees of a project without a feedwater, at start-up and after New that
// follows a saved design: no concentrate and no dose, and the project stays unchanged.
TEST_F(NewProject, ShowsNothingOfAnotherDesignAndStaysUnchanged) {
    const std::vector<Viewing> steps = Steps();
    DesignEntry d;
    d.Name = "plant";
    d.Ions = BrackishIons();
    for (bool afterDesign : {false, true}) {
        for (const Viewing& step : steps) {
            SCOPED_TRACE(std::string(step.Name) + (afterDesign ? " after New" : " at start-up"));
            if (afterDesign) {
                if (State.ProjectDirty) boxes.answer(MsgResult::No); // "Save Changes"
                Menu("menuFileNew");
                boxes.clear();
                EnterDesign(d);
                Menu("menuFileNew");
            }
            EXPECT_FALSE(State.ProjectDirty);
            const ProjectData before = Projects[0];
            const std::string record = Record();
            AnswerAll();
            step.Run(*this);
            EXPECT_FALSE(State.ProjectDirty);
            EXPECT_TRUE(Record() == record) << "changed:" << Difference(before, Projects[0]);
            std::set<std::string> told = Titles();
            told.erase("Please enter Feedwater!");
            told.erase("HYX Tarnvel"); // the dose graphs refused
            EXPECT_TRUE(told.empty()) << *told.begin();
            boxes.clear();
        }
    }
}
