// SPDX-License-Identifier: GPL-3.0-or-later
// Memory, whole process: the command line's peak resident size for the runs
// that need the most, and the desktop program's resident size at its input
// window after ten million-point runs, with the peak while a results window
// shows. Set BAROVANE_CLI_BEFORE to another build of barovane-cli to see its
// peaks beside this one's.

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "offscreen_app.h"
#include "reference_runs.h"
#include "retry_loop.h"

namespace {

constexpr double MiB = 1 << 20;  // bytes

// The peak resident size of the program run with `args`, in bytes.
double peakOf(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss * 1024.0 : -1;
}

// range(0): 0 V-P of a million intervals, constants given; 1 the same with
// --substance; 2 --list-substances.
void BM_CommandLinePeak(benchmark::State& state) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "bench_memory.csv";
    std::vector<std::string> args;
    switch (state.range(0)) {
    case 0: args = {"--type", "V-P", "--tc", "190.6", "--pc", "45.4", "--w", "0.011"}; break;
    case 1: args = {"--type", "V-P", "--substance", "methane"}; break;
    default: args = {"--list-substances"}; break;
    }
    if (state.range(0) < 2) {
        for (const char* a : {"--tin", "150", "--pinit", "5", "--pfin", "60", "--div", "1000000", "--output"}) {
            args.push_back(a);
        }
        args.push_back(out.string());
    }
    const char* before = std::getenv("BAROVANE_CLI_BEFORE");
    double peak = 0, peakBefore = 0;
    for (auto _ : state) {
        peak = std::max(peak, peakOf(BAROVANE_CLI, args));
        if (before != nullptr) peakBefore = std::max(peakBefore, peakOf(before, args));
    }
    std::filesystem::remove(out);
    state.counters["peak_MiB"] = peak / MiB;
    if (before != nullptr) state.counters["before_MiB"] = peakBefore / MiB;
}
BENCHMARK(BM_CommandLinePeak)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

double residentNow() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

void press(QWidget* window, const char* button) {
    if (auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(button))) b->click();
}

// Ten V-P runs of a million intervals through the windows, ReTRY after each.
void BM_DesktopResidentAfterTenRuns(benchmark::State& state) {
    constexpr int Runs = 10;
    double first = 0, after = 0, results = 0;
    for (auto _ : state) {
        RunInputs inputs = lastMethaneRun(1000000);
        int shown = 0;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible()) continue;
                if (w->objectName() != QLatin1String("start_window")) {
                    results = std::max(results, residentNow());
                    press(w, "retry_button");
                } else if (w->findChild<QAbstractButton*>(QStringLiteral("run_button"))) {
                    press(w, "run_button");
                } else {
                    // A new input window: the previous results window has closed.
                    (shown == 0 ? first : after) = residentNow();
                    if (shown++ == Runs) {
                        w->close();
                    } else {
                        press(w, "ok_button");
                    }
                }
                return;
            }
        });
        user.start(0);
        std::ostringstream diagnostics;
        runRetryLoop(inputs, diagnostics);
    }
    state.counters["first_input_MiB"] = first / MiB;
    state.counters["results_peak_MiB"] = results / MiB;
    state.counters["input_after_10_MiB"] = after / MiB;
}
BENCHMARK(BM_DesktopResidentAfterTenRuns)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BAROVANE_OFFSCREEN_BENCHMARK_MAIN()
