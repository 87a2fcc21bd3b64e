// Water-analysis files written by the feed and concentrate windows of a whole design: what the
// program writes, its own Load takes back, and what it cannot keep it refuses with a message
// that names the value.
#include "core/water/streams.h"
#include "platform/core/fixed_text.h"
#include "reports/conc_window.h"
#include "tests/shell/saved_design.h"

#include <QApplication>
#include <QClipboard>

#include <filesystem>
#include <functional>

namespace {
class WaterFiles : public SavedDesign {
  protected:
    dlgConc& Concentrate() {
        Menu("menuResultsConc");
        return forms::Get<dlgConc>();
    }
    // Loads a file into the feed window as the engineer does.
    void LoadIntoFeed(const std::string& path) {
        ScriptedFileDialogs files;
        files.choose(path);
        OpenFeed().btnLoad->click();
        Flush();
    }
    static void Paste(QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->selectAll();
        box->paste();
    }
};

DesignEntry AtRecovery(const char* name, std::map<int, std::string> ions, bool seawater,
                       const char* recovery) {
    DesignEntry d;
    d.Name = name;
    d.Ions = std::move(ions);
    d.Seawater = seawater;
    d.SysRecovery = recovery;
    return d;
}

struct BrineCase {
    const char* name;
    DesignEntry design;
    std::vector<std::string> named; // empty: saved
};
const std::vector<BrineCase>& BrineCases() {
    static const std::vector<BrineCase> all = {
        {"seawater99", AtRecovery("sea99", SeawaterIons(), true, "99"), {"Chloride of 1,6"}},
        {"brackish99", AtRecovery("brackish99", BrackishIons(), false, "99"), {}},
        {"seawater50", AtRecovery("sea50", SeawaterIons(), true, "50"), {}},
    };
    return all;
}
class ConcentrateFile : public WaterFiles, public testing::WithParamInterface<size_t> {};
} // namespace

// The concentrate of a design is saved only when the feed window can load it again: a seawater
// brine at 99 % holds more chloride than a litre of water can (about 19,350 mg/l concentrated
// some 86 times), and is refused naming it; the brackish brine at 99 % and the seawater brine
// at 50 % are saved and load as they were written.
TEST_P(ConcentrateFile, SavedOnlyWhenItsOwnLoadTakesIt) {
    const BrineCase& c = BrineCases()[GetParam()];
    EnterDesign(c.design);
    const StreamInfo brine = Streams[ConcentrateStream];
    dlgConc& conc = Concentrate();
    const std::string path = dir.file(c.design.Name + "-brine.h2o");
    {
        ScriptedFileDialogs files;
        files.choose(path);
        if (!c.named.empty()) boxes.answer(MsgResult::OK);
        conc.btnSave->click();
    }
    if (!c.named.empty()) {
        ASSERT_EQ(boxes.shown().size(), 1u);
        const std::string& text = boxes.shown()[0].text;
        for (const std::string& ion : c.named)
            EXPECT_NE(text.find(ion), std::string::npos) << text;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(path));
        return;
    }
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    LoadIntoFeed(path);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_EQ(Streams[WorkingFeedStream].IonConc, brine.IonConc);
    EXPECT_EQ(GetStreamPH(WorkingFeedStream), brine.pH);
    EXPECT_EQ(Cell(IonCl, 0), FormatPattern(brine.IonConc[IonCl], "####0.00"));
}

INSTANTIATE_TEST_SUITE_P(Designs, ConcentrateFile, testing::Range<size_t>(0, BrineCases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(BrineCases()[info.param].name);
                         });

// A name pasted with its line break (the box keeps CR LF) is stored with blanks for the breaks,
// as a water file reads it back: both windows save it, and it loads again.
TEST_F(WaterFiles, PastedNameWithALineBreakIsStoredWithBlanks) {
    EnterDesign(AtRecovery("pasted", BrackishIons(), false, "75"));
    const struct {
        const char* window;
        std::function<std::pair<QLineEdit*, QPushButton*>()> open;
        const char* pasted;
        const char* stored;
    } cases[] = {
        {"feed",
         [this] {
             dlgFeed& w = OpenFeed();
             return std::make_pair(w.txtStreamName, w.btnSave);
         },
         "Well\r\n7", "Well  7"},
        {"concentrate",
         [this] {
             dlgConc& w = Concentrate();
             return std::make_pair(w.editConc, w.btnSave);
         },
         "Brine\r\nline 2", "Brine  line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const auto [nameBox, save] = c.open();
        Paste(nameBox, c.pasted);
        ASSERT_EQ(nameBox->text(), c.pasted);
        const std::string path = dir.file(std::string(c.window) + ".h2o");
        {
            ScriptedFileDialogs files;
            files.choose(path);
            save->click();
        }
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_NE(ReadBytes(path).find(std::string("\r\nName=") + c.stored + "\r\n"),
                  std::string::npos)
            << ReadBytes(path);
        LoadIntoFeed(path);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        EXPECT_EQ(Feed().txtStreamName->text().toStdString(), c.stored);
    }
    // The concentrate keeps the name it was saved with; the feed's, applied with OK, is stored
    // as the file holds it.
    EXPECT_EQ(GetStreamName(ConcentrateStream), "Brine  line 2");
    Paste(OpenFeed().txtStreamName, "Well\r\n7");
    Feed().btnOk->click();
    Flush();
    EXPECT_EQ(TrimRight(Projects[0].FeedAnalysisName), "Well  7");
}

// A water file an editor saved with a UTF-8 byte-order mark loads its temperature and pH; one
// without the section that holds them is refused with a message, and the feed window keeps
// what it showed.
TEST_F(WaterFiles, ByteOrderMarkLoadsAndAMissingSectionIsTold) {
    TemperatureUnit = 1; // deg C
    const std::string marked = dir.file("marked.h2o");
    WriteBytes(marked, "\xEF\xBB\xBF[STREAM]\r\nName=Well 9\r\nTemperature=31.5\r\npH=8.1\r\n"
                       "WaterType=0\r\n[IONS]\r\nCalcium=80\r\nBicarbonate=122\r\n");
    LoadIntoFeed(marked);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    dlgFeed& feed = Feed();
    EXPECT_EQ(Text(feed.txtStreamName), "Well 9");
    EXPECT_EQ(Text(feed.editText[0]), "8.10");
    EXPECT_EQ(Text(feed.editText[1]), "31.5");
    EXPECT_EQ(Cell(IonCa, 0), "80.00");

    const std::string ionsOnly = dir.file("ions only.h2o");
    WriteBytes(ionsOnly, "[IONS]\r\nCalcium=120\r\n");
    boxes.answer(MsgResult::OK);
    LoadIntoFeed(ionsOnly);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The water analysis " + ionsOnly +
                                         " was not loaded: it has no [STREAM] section, which "
                                         "holds its name, temperature and pH.");
    EXPECT_EQ(Text(feed.txtStreamName), "Well 9");
    EXPECT_EQ(Text(feed.editText[0]), "8.10");
    EXPECT_EQ(Cell(IonCa, 0), "80.00");
}
