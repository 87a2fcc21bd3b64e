#include "core/common/app_paths.h"
#include "core/design/product_database.h"
#include "platform/core/codepage.h"
#include "platform/core/profile_file.h"
#include "tests/shell/shell_fixture.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>

namespace {
class MainStandIn : public Form {
  public:
    MainStandIn() : Form(FormKind::TopLevel) {}
};

class Settings : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        IniFile = settingsFile();
        InitUnits();
    }
    std::string value(const char* section, const char* key) {
        ProfileFile p;
        p.load(IniFile);
        return p.get(section, key).value_or("<missing>");
    }
};
} // namespace

TEST_F(Settings, WrittenValuesReadBackAndTheHandPlacedPasswordStays) {
    MainStandIn& main = forms::Get<MainStandIn>();
    main.show();
    main.resize(TwipsToPixels(9000), TwipsToPixels(6000)); // inside the frame
    main.moveTwips(1500, 750);                             // the frame's corner
    PressureUnit = 3;
    FlowUnit = 13;
    TemperatureUnit = 1;
    FluxUnit = 2;
    MassUnit = 2;
    VolumeUnit = 4;
    PrintOptions = {true, false, true, false};
    PrinterResolution = 2;
    CustomizedState = true;
    UserInfo = PadCharacters("Brackwater Engineering", UserInfoLength);
    ProgramName = PadCharacters("Plant 7", ProgramNameLength);
    ASSERT_TRUE(WriteSettings(&main));

    const std::string written = ReadBytes(IniFile);
    EXPECT_EQ(written.rfind(iniBytes, 0), 0u) << "the password line is kept as it was";
    EXPECT_NE(written.find("[windows]\r\nWizard=0\r\n"), std::string::npos);
    EXPECT_NE(written.find("[UNITS]\r\nPressure=3\r\nTemperature=1\r\nFlow=13\r\nFlux=2\r\n"
                           "Mass=2\r\nVolume=4\r\n"),
              std::string::npos);
    EXPECT_NE(written.find("All=-1\r\nSummary=0\r\nGraphs=-1\r\nDosing=0\r\n"
                           "Printer_Resolution=2\r\nCustomized_State=-1\r\n"
                           "User_Info=Brackwater Engineering\r\nProgram_Name=Plant 7\r\n"),
              std::string::npos);
    EXPECT_EQ(value("MAIN", "Width"), "9000");
    EXPECT_EQ(value("MAIN", "Left"), "1500");

    InitUnits();
    PrintOptions = {true, true, true, true};
    PrinterResolution = 0;
    CustomizedState = false;
    UserInfo = ProgramName = "";
    DbPassword.clear();
    main.resizeTwips(6000, 4500);
    main.moveTwips(0, 0);
    ReadSettings(&main);
    EXPECT_EQ(PressureUnit, 3);
    EXPECT_EQ(FlowUnit, 13) << "written as Flow, read as FLOW";
    EXPECT_EQ(TemperatureUnit, 1);
    EXPECT_EQ(FluxUnit, 2);
    EXPECT_EQ(MassUnit, 2);
    EXPECT_EQ(VolumeUnit, 1) << "Volume is written but never read";
    EXPECT_EQ(PrintOptions, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(PrinterResolution, 2);
    EXPECT_TRUE(CustomizedState);
    EXPECT_EQ(UserInfo, PadCharacters("Brackwater Engineering", 50));
    EXPECT_EQ(ProgramName, "Plant 7        ");
    EXPECT_EQ(DbPassword, HYX_TEST_DB_KEY);
    EXPECT_EQ(PixelsToTwips(main.width()), 9000);
    EXPECT_EQ(PixelsToTwips(main.height()), 6000);
    EXPECT_EQ(main.leftTwips(), 1500);
    EXPECT_EQ(main.topTwips(), 750);

    // A second write keeps the password too.
    ASSERT_TRUE(WriteSettings(&main));
    EXPECT_EQ(ReadBytes(IniFile).rfind(iniBytes, 0), 0u);
}

TEST_F(Settings, MissingFileGivesTheDefaults) {
    std::filesystem::remove(IniFile);
    PrinterResolution = 2;
    CustomizedState = true;
    ReadSettings(nullptr);
    EXPECT_EQ(PressureUnit, 0);
    EXPECT_EQ(FlowUnit, 4);
    EXPECT_EQ(TemperatureUnit, 0);
    EXPECT_EQ(FluxUnit, 0);
    EXPECT_EQ(MassUnit, 1);
    EXPECT_EQ(PrintOptions, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(PrinterResolution, 0);
    EXPECT_FALSE(CustomizedState);
    EXPECT_EQ(UserInfo, PadCharacters("HYX Incorporated", 50));
    EXPECT_EQ(ProgramName, "HYXTarnvel     ");
    EXPECT_FALSE(std::filesystem::exists(IniFile)) << "reading creates nothing";
}

TEST_F(Settings, ValuesOutOfRangeKeepTheirDefaults) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        std::function<int()> read;
        int expected;
    } cases[] = {
        {"UNITS", "Pressure", "11", [] { return PressureUnit; }, 11},
        {"UNITS", "Pressure", "12", [] { return PressureUnit; }, 0},
        {"UNITS", "Pressure", "-1", [] { return PressureUnit; }, 0},
        {"UNITS", "FLOW", "15", [] { return FlowUnit; }, 15},
        {"UNITS", "FLOW", "16", [] { return FlowUnit; }, 4},
        {"UNITS", "FLOW", "2.5", [] { return FlowUnit; }, 4},
        {"UNITS", "TEMPERATURE", "1", [] { return TemperatureUnit; }, 1},
        {"UNITS", "TEMPERATURE", "2", [] { return TemperatureUnit; }, 0},
        {"UNITS", "FLUX", "4", [] { return FluxUnit; }, 0},
        {"UNITS", "MASS", "abc", [] { return MassUnit; }, 1},
        {"UNITS", "MASS", "3", [] { return MassUnit; }, 3},
        {"OPTIONS", "Summary", "0", [] { return int(PrintOptions[1]); }, 0},
        {"OPTIONS", "Summary", "5", [] { return int(PrintOptions[1]); }, 1},
        {"OPTIONS", "Printer_Resolution", "1", [] { return int(PrinterResolution); }, 1},
        {"OPTIONS", "Printer_Resolution", "3", [] { return int(PrinterResolution); }, 0},
        {"OPTIONS", "Printer_Resolution", "-1", [] { return int(PrinterResolution); }, 0},
        {"OPTIONS", "Customized_State", "7", [] { return int(CustomizedState); }, 1},
    };
    for (const Case& c : cases) {
        WriteBytes(IniFile, std::string("[MAIN]\r\n[") + c.section + "]\r\n" + c.key + "=" +
                                c.value + "\r\n");
        InitUnits();
        ReadSettings(nullptr);
        EXPECT_EQ(c.read(), c.expected) << c.key << "=" << c.value;
    }
}

TEST_F(Settings, PlacementIsKeptOnTheScreen) {
    MainStandIn& main = forms::Get<MainStandIn>();
    main.show();
    main.resizeTwips(6000, 4500);
    main.moveTwips(300, 300);
    Flush();
    // Width and Height are the size inside the frame; the whole frame stays on the screen.
    const QSize frame = main.frameGeometry().size() - main.size();
    const int screenW = ScreenWidthTwips() - PixelsToTwips(frame.width());
    const int screenH = ScreenHeightTwips() - PixelsToTwips(frame.height());
    struct Case {
        const char* lines;
        int width, height, left, top, state;
    } cases[] = {
        {"State=0\r\nHeight=4500\r\nWidth=6000\r\nTop=600\r\nLeft=900", 6000, 4500, 900, 600, 0},
        // Larger than the screen, beyond 16 bits, off the screen.
        {"Width=99999\r\nHeight=40000\r\nLeft=-500\r\nTop=-20", screenW, screenH, 0, 0, 0},
        {"Width=6000\r\nHeight=4500\r\nLeft=32000\r\nTop=32000", 6000, 4500, screenW - 6000,
         screenH - 4500, 0},
        {"Width=0\r\nHeight=-5\r\nLeft=0\r\nTop=0", 1500, 1500, 0, 0, 0},
        // A window saved minimised opens normal.
        {"State=1\r\nWidth=6000\r\nHeight=4500\r\nLeft=0\r\nTop=0", 6000, 4500, 0, 0, 0},
        {"State=9\r\nWidth=6000\r\nHeight=4500\r\nLeft=0\r\nTop=0", 6000, 4500, 0, 0, 0},
    };
    for (const Case& c : cases) {
        main.setWindowStateCode(0);
        WriteBytes(IniFile, std::string("[MAIN]\r\n") + c.lines + "\r\n");
        ReadSettings(&main);
        Flush();
        EXPECT_EQ(main.windowStateCode(), c.state) << c.lines;
        EXPECT_EQ(PixelsToTwips(main.width()), c.width) << c.lines;
        EXPECT_EQ(PixelsToTwips(main.height()), c.height) << c.lines;
        EXPECT_EQ(main.leftTwips(), c.left) << c.lines;
        EXPECT_EQ(main.topTwips(), c.top) << c.lines;
    }

    WriteBytes(IniFile, "[MAIN]\r\nState=2\r\n");
    ReadSettings(&main);
    EXPECT_EQ(main.windowStateCode(), 2) << "a maximised window opens maximised";
}

// The placement saved is the engineer's: one the program gave the window (the saved one kept on
// the screen, or none saved) leaves the file as it was; one the engineer gave it is written.
TEST_F(Settings, OnlyTheEngineersPlacementIsSaved) {
    MainStandIn& main = forms::Get<MainStandIn>();
    main.show();
    Flush();
    const std::string offScreen =
        "[MAIN]\r\nWidth=99999\r\nHeight=40000\r\nLeft=-500\r\nTop=-20\r\n";
    struct Case {
        const char* Name;
        std::string File;
        std::function<void()> Engineer; // what the engineer does with the window, if anything
        std::string Width, Left;        // as saved
    } cases[] = {
        {"kept on the screen", offScreen, nullptr, "99999", "-500"},
        {"none saved", "[MAIN]\r\n", nullptr, "<missing>", "<missing>"},
        {"moved", offScreen, [&] { main.moveTwips(450, 300); }, "", "450"},
        {"made smaller", "[MAIN]\r\n",
         [&] { main.resize(TwipsToPixels(6000), TwipsToPixels(4500)); }, "6000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        main.setWindowStateCode(0);
        WriteBytes(IniFile, c.File);
        ReadSettings(&main);
        Flush();
        if (c.Engineer) c.Engineer();
        Flush();
        ASSERT_TRUE(WriteSettings(&main));
        EXPECT_EQ(value("MAIN", "State"), "0");
        if (!c.Width.empty()) EXPECT_EQ(value("MAIN", "Width"), c.Width);
        if (!c.Left.empty()) EXPECT_EQ(value("MAIN", "Left"), c.Left);
    }
}

TEST_F(Settings, HeaderTextsAreCutToTheirLengths) {
    const std::string longName(60, 'C');
    WriteBytes(IniFile, "[MAIN]\r\n[OPTIONS]\r\nUser_Info=" + longName +
                            "\r\nProgram_Name=Twenty characters...\r\n");
    ReadSettings(nullptr);
    EXPECT_EQ(UserInfo, std::string(50, 'C'));
    EXPECT_EQ(ProgramName, "Twenty characte");
    EXPECT_EQ(PadCharacters("Wasseraufbereitung Müller", 20), "Wasseraufbereitung M");
    EXPECT_EQ(PadCharacters("Müller", 8), "Müller  ");
}

TEST_F(Settings, MaximisedWindowKeepsItsNormalPlacement) {
    MainStandIn& main = forms::Get<MainStandIn>();
    main.show();
    main.resize(TwipsToPixels(6000), TwipsToPixels(4500));
    main.moveTwips(750, 600);
    Flush();
    main.setWindowStateCode(2);
    Flush();
    ASSERT_TRUE(WriteSettings(&main));
    EXPECT_EQ(value("MAIN", "State"), "2");
    EXPECT_EQ(value("MAIN", "Width"), "6000");
    EXPECT_EQ(value("MAIN", "Height"), "4500");
    EXPECT_EQ(value("MAIN", "Left"), "750");
    EXPECT_EQ(value("MAIN", "Top"), "600");
}

TEST_F(Settings, UnwritableFileIsReported) {
    IniFile = dir.file("missing-folder/HYXTarnvel.ini");
    boxes.answer(MsgResult::OK);
    EXPECT_FALSE(WriteSettings(nullptr));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find(IniFile), std::string::npos);
}

// The settings save follows the rules of every other save: a protected file is kept and a
// link leads to the file it names. Reading a settings file that is no regular file gives the
// defaults without blocking.
TEST_F(Settings, ProtectedFilesAreKeptLinksFollowedAndSpecialFilesRead) {
    const std::string original = "[MAIN]\r\nPassword=kept\r\n";
    WriteBytes(IniFile, original);
    ASSERT_EQ(::chmod(IniFile.c_str(), 0444), 0);
    boxes.answer(MsgResult::OK);
    EXPECT_FALSE(WriteSettings(nullptr));
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(ReadBytes(IniFile), original);
    ASSERT_EQ(::chmod(IniFile.c_str(), 0644), 0);

    const std::string real = IniFile;
    IniFile = dir.file("link.ini");
    std::filesystem::create_symlink(real, IniFile);
    EXPECT_TRUE(WriteSettings(nullptr));
    EXPECT_TRUE(std::filesystem::is_symlink(IniFile));
    EXPECT_NE(ReadBytes(real).find("Password=kept"), std::string::npos);
    EXPECT_NE(ReadBytes(real).find("Printer_Resolution=0"), std::string::npos);

    IniFile = dir.file("pipe.ini");
    ASSERT_EQ(::mkfifo(IniFile.c_str(), 0600), 0);
    for (const char* path : {"pipe", "/proc/self/mem", "/dev/zero"}) {
        if (std::string(path) != "pipe") IniFile = path;
        FlowUnit = 7;
        ReadSettings(nullptr); // the defaults, as for a missing file
        EXPECT_EQ(FlowUnit, 4) << path;
    }
}

// A settings file that is there but cannot be read keeps its password and hand-written keys:
// the exit write leaves it whole and says so, rather than put a file without them in its place.
TEST_F(Settings, UnreadableFileIsKeptAtExit) {
    // Larger than any settings file: the reader refuses it unread.
    const std::string bytes = iniBytes + "[OPTIONS]\r\nUser_Info=Brackwater\r\n" +
                              std::string(MaxProfileFileBytes, ';') + "\r\n";
    WriteBytes(IniFile, bytes);
    boxes.answer(MsgResult::OK);
    EXPECT_FALSE(WriteSettings(nullptr));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find(IniFile), std::string::npos);
    EXPECT_TRUE(ReadBytes(IniFile) == bytes) << "the file is kept as it was";
}

// A header text outside Windows-1252 is stored with '?', and the engineer is told so once.
TEST_F(Settings, HeaderTextsOutsideTheCodePageAreToldOnce) {
    UserInfo = PadCharacters("Firma \u4E2D\u6587", UserInfoLength);
    boxes.answer(MsgResult::OK);
    EXPECT_TRUE(WriteSettings(nullptr));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("\"Firma \u4E2D\u6587\" is stored as \"Firma ??\""),
              std::string::npos)
        << boxes.shown()[0].text;
    EXPECT_EQ(value("OPTIONS", "User_Info"), "Firma ??");
    EXPECT_TRUE(WriteSettings(nullptr));
    EXPECT_EQ(boxes.shown().size(), 1u);
    UserInfo = PadCharacters(DefaultUserInfo, UserInfoLength);
}

// A settings file an editor saved with a UTF-8 byte-order mark keeps its first section: the
// program starts with the password of [MAIN], not with a database error.
TEST_F(Settings, ByteOrderMarkKeepsTheFirstSection) {
    // The editor kept the password's characters, in UTF-8.
    WriteBytes(IniFile, "\xEF\xBB\xBF" + Cp1252ToUtf8(iniBytes) + "[UNITS]\r\nFLOW=6\r\n");
    ReadSettings(nullptr);
    EXPECT_EQ(DbPassword, HYX_TEST_DB_KEY);
    EXPECT_EQ(FlowUnit, 6);

    StartProgram();
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
    EXPECT_FALSE(ProgramEnded());
    const wndMain* main = forms::Find<wndMain>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isShown());
}

// A settings file without the section that holds the password and the placement says so at
// start-up, before a database that cannot be opened without it is reported; the rest is read.
TEST_F(Settings, MissingMainSectionIsTold) {
    WriteBytes(IniFile, "[UNITS]\r\nFLOW=6\r\n");
    boxes.answer(MsgResult::OK);
    ReadSettings(nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "The settings file " + IniFile +
                  " has no [MAIN] section: the main window's placement and the database "
                  "password are not read from it.");
    EXPECT_EQ(FlowUnit, 6);
}
