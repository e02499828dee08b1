// Frames of the whole headless game, as `catarena --headless --autoplay --bots N --pieces 10N` runs it:
// the real scene assembly with the HUD, the UI and its event system, the flows, the desktop services and
// ads, and the autopilot playing the player's fighter through the on-screen controls.
//   26 fighters (25 bots, 200 pieces)     target < 38 us per frame
//   251, 1000 and 4000 fighters (ten pieces per bot, the arena grown with the crowd): the game's own
//   name list runs out after its first names, so most bots of a big match are nameless, as in the game
//   1000 fighters: target < 5 ms, 4000 fighters: < 16.7 ms; "ns/fighter" is a frame's cost per fighter
// Each iteration plays one game from a fresh data folder in a child process of its own (so every run
// starts from the same state) and reports the process CPU time of the frames after a warm-up, read by
// the game itself at the first and the last measured frame and divided by their number: start-up, the
// first menus, the match's first seconds and teardown fall out. The same seed plays the same frames in
// every run, so runs differ only by what else the machine does, which can only add time: besides the
// median, "min" is the run least disturbed. What the game prints goes to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "game/GameApp.h"

namespace {

namespace fs = std::filesystem;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Installed before the first frame: notes the CPU time when frame `first` starts and writes the CPU
// time per frame of frames [first, last) to `out` when frame `last` starts.
void ProbeFrames(engine::Application& app, int64_t first, int64_t last, int out) {
    app.SetStepFilter([first, last, out, frame = int64_t{0}, start = 0.0](float step) mutable -> std::optional<float> {
        if (frame == first) start = ProcessCpuSeconds();
        if (frame == last) {
            const double perFrame = (ProcessCpuSeconds() - start) / double(last - first);
            if (write(out, &perFrame, sizeof perFrame) != sizeof perFrame) _exit(3);
        }
        ++frame;
        return step;
    });
}

// One headless autoplayed game of `seconds` game time at 60 frames a second; the CPU seconds per frame of
// the frames after `warmUpSeconds`, or a negative value when the game did not run to its end.
double FrameCpu(int bots, int warmUpSeconds, int seconds) {
    std::string folder = (fs::temp_directory_path() / "game-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return -1;
    std::vector<std::string> args = {"catarena", "--headless", "--autoplay", "--seed", "7",
                                     "--seconds", std::to_string(seconds), "--bots", std::to_string(bots),
                                     "--pieces", std::to_string(bots == 25 ? 200 : bots * 10), "--data-dir", folder};
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const int out = channel[1];
        _exit(game::GameApp::Main(int(argv.size()), argv.data(), [&](engine::Application& app) {
            ProbeFrames(app, int64_t{warmUpSeconds} * 60, int64_t{seconds} * 60 - 1, out);
        }));
    }
    close(channel[1]);
    double perFrame = -1;
    const bool read_ = child > 0 && read(channel[0], &perFrame, sizeof perFrame) == sizeof perFrame;
    close(channel[0]);
    int status = 0;
    const bool ran = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ec;
    fs::remove_all(folder, ec);
    return ran && read_ ? perFrame : -1;
}

void WholeGame(benchmark::State& state, int bots, int warmUpSeconds, int seconds) {
    for (auto _ : state) {
        const double perFrame = FrameCpu(bots, warmUpSeconds, seconds);
        if (perFrame < 0) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
        state.SetIterationTime(perFrame);
        state.counters["ns/fighter"] = perFrame * 1e9 / (bots + 1);
    }
    state.counters["fighters"] = bots + 1;
}

void BM_WholeGame26(benchmark::State& state) { WholeGame(state, 25, 15, 60); }
void BM_WholeGame251(benchmark::State& state) { WholeGame(state, 250, 5, 20); }
void BM_WholeGame1000(benchmark::State& state) { WholeGame(state, 999, 3, 8); }
void BM_WholeGame4000(benchmark::State& state) { WholeGame(state, 3999, 2, 4); }

double Least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

}  // namespace

BENCHMARK(BM_WholeGame26)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(9)
    ->ComputeStatistics("min", Least)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeGame251)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(3)
    ->ComputeStatistics("min", Least)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeGame1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ComputeStatistics("min", Least)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeGame4000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ComputeStatistics("min", Least)->ReportAggregatesOnly(true);
