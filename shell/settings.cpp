#include "shell/settings.h"

#include "core/common/app_paths.h"
#include "core/common/utilities.h"
#include "core/design/product_database.h"
#include "core/files/stored_texts.h"
#include "core/water/units.h"
#include "platform/core/fixed_text.h"
#include "platform/core/message_service.h"
#include "platform/core/profile_file.h"
#include "platform/qt/form.h"
#include "shell/program.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <filesystem>

std::array<bool, 4> PrintOptions{true, true, true, true};
int16_t PrinterResolution = 0;
bool CustomizedState = false;
std::string UserInfo = PadCharacters(DefaultUserInfo, UserInfoLength);
std::string ProgramName = PadCharacters(DefaultProgramName, ProgramNameLength);

std::string PadCharacters(const std::string& text, size_t count) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size() && chars < count;) {
        // Whole UTF-8 sequences only.
        size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        out.append(text, i, len);
        i += len;
        ++chars;
    }
    out.append(count - chars, ' ');
    return out;
}

namespace {
constexpr int MinWindowTwips = 1500;

int Clamp16(int value) {
    return std::clamp(value, -32768, 32767);
}

// A unit selection from its text: only a whole number within the table is taken.
void ReadUnit(const ProfileFile& profile, const char* key, const char* def, int16_t maxRow,
              int16_t& unit) {
    std::optional<double> value = ReadLocaleNumber(ReadIniString(profile, "UNITS", key, def));
    if (!value || *value != std::floor(*value) || *value < 0 || *value > maxRow) return;
    unit = static_cast<int16_t>(*value);
}

// A header text as stored, cut to its fixed length.
std::string ReadHeaderText(const ProfileFile& profile, const char* key, const char* def,
                           size_t length) {
    std::optional<std::string> value = profile.get("OPTIONS", key);
    return PadCharacters(value ? *value : std::string(def), length);
}

// The normal placement last applied to a window before the window system framed it (frame
// corner and inner size, in pixels), and the placement the program itself gave it since (kept on
// the screen, fitted to a small one): while the window still has that one, the engineer has not
// placed it in this run.
struct AppliedPlacement {
    const Form* window = nullptr;
    QRect placement;
    QRect program;
};
AppliedPlacement applied;

// The window's normal placement: the frame's corner and the size inside the frame, in pixels.
QRect NormalPlacement(const Form& window) {
    if (window.windowStateCode() == 0)
        return QRect(window.frameGeometry().topLeft(), window.size());
    // Kept for when the window is restored.
    const QRect normal = window.normalGeometry();
    // Maximised before it was ever shown normal: the normal geometry is still the placement as
    // applied, its corner that of the frame.
    if (applied.window == &window && normal == applied.placement) return normal;
    if (normal.isValid()) {
        // normalGeometry is the inside of the frame.
        const QPoint offset = window.geometry().topLeft() - window.frameGeometry().topLeft();
        return QRect(normal.topLeft() - offset, normal.size());
    }
    return QRect(window.frameGeometry().topLeft(), window.size());
}

// The main window's placement is kept as the corner of its frame and the size inside the
// frame: the two values a window takes before the window system has framed it, as at start-up.
// A saved outer size restored as the inner one would grow the window by its frame every start.
void ReadPlacement(const ProfileFile& profile, Form& main) {
    int16_t state = ReadIniInteger(profile, "MAIN", "State", 0);
    if (state != 2) state = 0; // a minimised window opens normal; unknown states too
    // The frame, where the window system has given one already.
    const QSize frame = main.frameGeometry().size() - main.size();
    const int screenWidth = ScreenWidthTwips() - PixelsToTwips(frame.width());
    const int screenHeight = ScreenHeightTwips() - PixelsToTwips(frame.height());
    int height = ReadIniInteger(profile, "MAIN", "Height", Clamp16(PixelsToTwips(main.height())));
    int width = ReadIniInteger(profile, "MAIN", "Width", Clamp16(PixelsToTwips(main.width())));
    int top = ReadIniInteger(profile, "MAIN", "Top", Clamp16(main.topTwips()));
    int left = ReadIniInteger(profile, "MAIN", "Left", Clamp16(main.leftTwips()));
    // Keep the window whole on the screen.
    height = std::clamp(height, std::min(MinWindowTwips, screenHeight), screenHeight);
    width = std::clamp(width, std::min(MinWindowTwips, screenWidth), screenWidth);
    top = std::clamp(top, 0, screenHeight - height);
    left = std::clamp(left, 0, screenWidth - width);
    main.resize(TwipsToPixels(width), TwipsToPixels(height));
    main.moveTwips(left, top);
    const QRect placement(QPoint(TwipsToPixels(left), TwipsToPixels(top)),
                          QSize(TwipsToPixels(width), TwipsToPixels(height)));
    applied = {&main, placement, placement};
    main.setWindowStateCode(state);
}
} // namespace

void NoteProgramPlacement(const Form& mainWindow) {
    if (applied.window == &mainWindow) applied.program = NormalPlacement(mainWindow);
}

void ReadSettings(Form* mainWindow) {
    ProfileFile profile;
    // A missing file gives every default. One that is there without the section holding the
    // window's placement and the database password is told: a database error that may follow
    // would not say why.
    if (profile.load(IniFile) && !profile.hasSection("MAIN"))
        ShowBox(ProgramTitle,
                "The settings file " + IniFile +
                    " has no [MAIN] section: the main window's placement and the database "
                    "password are not read from it.",
                MsgButtons::OK, MsgIcon::Exclamation);

    if (mainWindow) ReadPlacement(profile, *mainWindow);

    ReadUnit(profile, "Pressure", "0", UnitTableMaxRow(1), PressureUnit);
    ReadUnit(profile, "FLOW", "4", UnitTableMaxRow(3), FlowUnit);
    ReadUnit(profile, "TEMPERATURE", "0", 1, TemperatureUnit); // only deg F and deg C
    ReadUnit(profile, "FLUX", "0", UnitTableMaxRow(4), FluxUnit);
    ReadUnit(profile, "MASS", "1", UnitTableMaxRow(5), MassUnit);

    const char* sections[4] = {"All", "Summary", "Graphs", "Dosing"};
    for (int i = 0; i < 4; ++i)
        PrintOptions[i] = ReadIniInteger(profile, "OPTIONS", sections[i], -1) != 0;

    PrinterResolution = ReadIniInteger(profile, "OPTIONS", "Printer_Resolution", 0);
    if (PrinterResolution < 0 || PrinterResolution > 2) PrinterResolution = 0;

    CustomizedState = ReadIniInteger(profile, "OPTIONS", "Customized_State", 0) != 0;
    UserInfo = ReadHeaderText(profile, "User_Info", DefaultUserInfo, UserInfoLength);
    ProgramName = ReadHeaderText(profile, "Program_Name", DefaultProgramName, ProgramNameLength);

    DbPassword = DecodeIniPassword(ReadIniString(profile, "MAIN", "Password", ""));
}

bool WriteSettings(const Form* mainWindow) {
    ProfileFile profile;
    // Keeps every key written by hand, the password among them. A file that is there but
    // cannot be read is kept as it is: written anew, it would lose those keys.
    if (!profile.load(IniFile)) {
        std::error_code ec;
        const bool there = std::filesystem::exists(IniFile, ec) || ec;
        if (there) {
            ShowBox(ProgramTitle,
                    "The settings file " + IniFile +
                        " could not be read. It is kept as it is; the settings of this run "
                        "are not saved.",
                    MsgButtons::OK, MsgIcon::Exclamation);
            return false;
        }
    }
    auto put = [&](const char* section, const char* key, int value) {
        profile.set(section, key, std::to_string(value));
    };
    auto flag = [](bool value) { return value ? -1 : 0; };

    if (mainWindow) {
        // As ReadPlacement takes them: the frame's corner and the size inside the frame. A
        // placement the program gave the window (the saved one kept on the screen, or fitted to
        // a small screen) is not saved over the engineer's: the file keeps the one it holds, and
        // without one the next start places the window on its own screen.
        const QRect normal = NormalPlacement(*mainWindow);
        put("MAIN", "State", mainWindow->windowStateCode());
        if (applied.window != mainWindow || normal != applied.program) {
            put("MAIN", "Height", Clamp16(PixelsToTwips(normal.height())));
            put("MAIN", "Width", Clamp16(PixelsToTwips(normal.width())));
            put("MAIN", "Top", Clamp16(PixelsToTwips(normal.y())));
            put("MAIN", "Left", Clamp16(PixelsToTwips(normal.x())));
        }
    }
    put("windows", "Wizard", 0);
    put("UNITS", "Pressure", PressureUnit);
    put("UNITS", "Temperature", TemperatureUnit);
    put("UNITS", "Flow", FlowUnit);
    put("UNITS", "Flux", FluxUnit);
    put("UNITS", "Mass", MassUnit);
    put("UNITS", "Volume", VolumeUnit);
    put("OPTIONS", "All", flag(PrintOptions[0]));
    put("OPTIONS", "Summary", flag(PrintOptions[1]));
    put("OPTIONS", "Graphs", flag(PrintOptions[2]));
    put("OPTIONS", "Dosing", flag(PrintOptions[3]));
    put("OPTIONS", "Printer_Resolution", PrinterResolution);
    put("OPTIONS", "Customized_State", flag(CustomizedState));
    // The header texts too, so a customised header survives the restart.
    profile.set("OPTIONS", "User_Info", Trim(UserInfo));
    profile.set("OPTIONS", "Program_Name", Trim(ProgramName));

    if (profile.save(IniFile)) {
        TellTextsNotStoredExactly({Trim(UserInfo), Trim(ProgramName)}, IniFile);
        return true;
    }
    ShowBox(ProgramTitle, "The settings could not be written to " + IniFile + ".", MsgButtons::OK,
            MsgIcon::Exclamation);
    return false;
}
