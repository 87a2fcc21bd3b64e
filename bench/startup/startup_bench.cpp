// Start-up: from the start window's Continue to the main window on screen with the feed window
// open, against a bare Qt main window shown in the same run. The ratio counter is the figure to
// watch: it leaves out how fast the machine is. The program runs from a folder holding the
// build's database and first settings file, on the offscreen platform unless one is set.
#include "platform/core/message_service.h"
#include "core/water/units.h"
#include "dialogs/install_dialogs.h"
#include "platform/qt/form.h"
#include "reports/install_reports.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/program_views.h"
#include "shell/project_commands.h"
#include "shell/splash_window.h"
#include "tools/install_tools.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace {
// A box during start-up means the run measures something else: stop it.
class FailOnBox : public MessageService {
  public:
    MsgResult show(const MessageRequest& request) override {
        std::fprintf(stderr, "unexpected message: %s\n", request.text.c_str());
        std::abort();
    }
};

void RunEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double BareWindowStart() {
    const auto start = std::chrono::steady_clock::now();
    {
        QMainWindow window;
        window.resize(800, 600);
        window.show();
        RunEvents();
    }
    RunEvents();
    return Seconds(start);
}

double ProgramStart() {
    const auto start = std::chrono::steady_clock::now();
    wndSplash& splash = forms::Get<wndSplash>();
    splash.showForm();
    splash.Command1->click();
    RunEvents();
    wndMain* main = forms::Find<wndMain>();
    if (!main || !main->isShown()) throw std::runtime_error("the main window did not open");
    const double seconds = Seconds(start);
    forms::DestroyAll();
    RunEvents();
    return seconds;
}

void StartToMainWindow(benchmark::State& state) {
    double program = 0;
    double bare = 0;
    for (auto _ : state) {
        const double p = ProgramStart();
        const double b = BareWindowStart();
        state.SetIterationTime(p);
        program += p;
        bare += b;
    }
    state.counters["bare_window_s"] = bare / static_cast<double>(state.iterations());
    state.counters["ratio_to_bare_window"] = program / bare;
}
BENCHMARK(StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program folder: a copy of the build's database and first settings file, so the runs
// never write the settings beside the built program.
std::filesystem::path PrepareProgramFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hyx_startup_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"HYX.MDB", "HYXTarnvel.ini"})
        std::filesystem::copy_file(std::filesystem::path(HYX_PROGRAM_DIR) / name, folder / name);
    return folder;
}
} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SetLocaleSeparators('.', ',');
    FailOnBox boxes;
    SetMessageService(&boxes);
    ProgramViews views;
    SetDesignViews(&views);
    InstallProjectCommands();
    InstallDialogs();
    InstallReports();
    InstallTools();
    const std::filesystem::path folder = PrepareProgramFolder();
    SetProgramFolder(folder.string());
    SetEndHandler([](int) {});

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    SetDesignViews(nullptr);
    SetMessageService(nullptr);
    std::filesystem::remove_all(folder);
    return 0;
}
