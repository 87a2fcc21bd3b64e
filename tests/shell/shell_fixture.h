#pragma once
// A program folder with the test database and a settings file, the end of the program caught,
// the clock fixed and message boxes scripted.
#include "core/design/design_state.h"
#include "core/water/units.h"
#include "platform/qt/form.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/shell_hooks.h"
#include "shell/splash_window.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_input.h"

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

// The settings file's form of a password: each character's code raised by n + i.
inline std::string EncodePassword(const std::string& plain) {
    const int n = static_cast<int>(plain.size());
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += static_cast<char>(static_cast<unsigned char>(plain[i - 1]) + n + i);
    return out;
}

class ShellTest : public testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        const char* builtIn = std::getenv("HYX_DB_PASSWORD");
        savedBuiltIn_ = builtIn ? std::optional<std::string>(builtIn) : std::nullopt;
        unsetenv("HYX_DB_PASSWORD");
        std::filesystem::copy_file(std::string(HYX_TEST_BUILD) + "/products/" + productDatabase +
                                       ".db",
                                   dir.file("HYX.MDB"));
        iniBytes = "[MAIN]\r\nPassword=" + EncodePassword(HYX_TEST_DB_KEY) + "\r\n";
        WriteBytes(dir.file("HYXTarnvel.ini"), iniBytes);
        SetProgramFolder(dir.path().string());
        SetEndHandler([this](int code) { endCodes.push_back(code); });
        ResetProgramEnded();
        SetClockSource([] { return QDateTime(QDate(2003, 6, 3), QTime(14, 5)); });
        AboutMode = false;
        MainWindowState = 0;
        State = ProgramFlags{};
        Hooks() = ShellHooks{};
        Hooks().ShowFeed = [this] { ++feedShown; };
    }

    void TearDown() override {
        forms::DestroyAll();
        Flush();
        SetEndHandler(nullptr);
        SetProgramFolder("");
        SetClockSource(nullptr);
        ResetProgramEnded();
        Hooks() = ShellHooks{};
        if (savedBuiltIn_) setenv("HYX_DB_PASSWORD", savedBuiltIn_->c_str(), 1);
        QLocale::setDefault(QLocale::system());
    }

    // The start window, then Continue.
    wndMain& StartProgram() {
        wndSplash& splash = forms::Get<wndSplash>();
        splash.showForm();
        splash.Command1->click();
        Flush();
        wndMain* main = forms::Find<wndMain>();
        EXPECT_NE(main, nullptr);
        return *main;
    }

    std::string settingsFile() const { return dir.file("HYXTarnvel.ini"); }

    // The test database the program folder gets, by fixture name; a fixture's constructor may
    // choose another.
    std::string productDatabase = "current";
    TempDir dir;
    ScriptedMessages boxes;
    std::string iniBytes;
    std::vector<int> endCodes;
    int feedShown = 0;

  private:
    std::optional<std::string> savedBuiltIn_;
};
