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
// Each run also reports the whole process as a player starting `catarena` would pay for it: "start-up s"
// (CPU before the first frame), "end s" (the last frame, teardown and exit) and "process ms/frame" (the
// process's CPU over its frames). BM_WholeProcess1000 and BM_WholeGame4000 are 4 s games, the size of
// `catarena --headless --autoplay --seed 7 --bots N-1 --pieces 10(N-1) --seconds 4`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/time.h>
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

// The process CPU seconds when the first frame starts, when the first measured frame starts and when the
// last one starts.
struct Marks {
    double firstFrame = 0, measureFrom = 0, measureTo = 0;
};

// Installed before the first frame: notes the marks and writes them to `out` when frame `last` starts.
void ProbeFrames(engine::Application& app, int64_t first, int64_t last, int out) {
    app.SetStepFilter([first, last, out, frame = int64_t{0}, marks = Marks{}](float step) mutable -> std::optional<float> {
        if (frame == 0) marks.firstFrame = ProcessCpuSeconds();
        if (frame == first) marks.measureFrom = ProcessCpuSeconds();
        if (frame == last) {
            marks.measureTo = ProcessCpuSeconds();
            if (write(out, &marks, sizeof marks) != sizeof marks) _exit(3);
        }
        ++frame;
        return step;
    });
}

// What one game cost: the frames measured, and the whole process around them (the CPU of the process
// as its parent sees it when it has ended).
struct GameCost {
    double perFrame = -1;  // CPU seconds per measured frame; negative when the game did not run to its end
    double startUp = 0;    // CPU seconds before the first frame: loading and building the match
    double end = 0;        // CPU seconds from the last frame's start to the exit: that frame and teardown
    double process = 0;    // CPU seconds of the whole process
};

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }

// One headless autoplayed game of `seconds` game time at 60 frames a second, its frames measured from
// `warmUpSeconds` on.
GameCost PlayGame(int bots, int warmUpSeconds, int seconds) {
    GameCost cost;
    std::string folder = (fs::temp_directory_path() / "game-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return cost;
    std::vector<std::string> args = {"catarena", "--headless", "--autoplay", "--seed", "7",
                                     "--seconds", std::to_string(seconds), "--bots", std::to_string(bots),
                                     "--pieces", std::to_string(bots == 25 ? 200 : bots * 10), "--data-dir", folder};
    int channel[2];
    if (pipe(channel) != 0) return cost;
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
    Marks marks;
    const bool read_ = child > 0 && read(channel[0], &marks, sizeof marks) == sizeof marks;
    close(channel[0]);
    int status = 0;
    rusage usage{};
    const bool ran = child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!ran || !read_) return cost;
    const int64_t measured = (int64_t{seconds} - warmUpSeconds) * 60 - 1;
    cost.perFrame = (marks.measureTo - marks.measureFrom) / double(measured);
    cost.process = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    cost.startUp = marks.firstFrame;
    cost.end = cost.process - marks.measureTo;
    return cost;
}

void WholeGame(benchmark::State& state, int bots, int warmUpSeconds, int seconds) {
    for (auto _ : state) {
        const GameCost cost = PlayGame(bots, warmUpSeconds, seconds);
        if (cost.perFrame < 0) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
        state.SetIterationTime(cost.perFrame);
        state.counters["ns/fighter"] = cost.perFrame * 1e9 / (bots + 1);
        state.counters["start-up s"] = cost.startUp;
        state.counters["end s"] = cost.end;
        state.counters["process ms/frame"] = cost.process * 1e3 / (seconds * 60);
    }
    state.counters["fighters"] = bots + 1;
}

void BM_WholeGame26(benchmark::State& state) { WholeGame(state, 25, 15, 60); }
void BM_WholeGame251(benchmark::State& state) { WholeGame(state, 250, 5, 20); }
void BM_WholeGame1000(benchmark::State& state) { WholeGame(state, 999, 3, 8); }
void BM_WholeGame4000(benchmark::State& state) { WholeGame(state, 3999, 2, 4); }
void BM_WholeProcess1000(benchmark::State& state) { WholeGame(state, 999, 2, 4); }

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
BENCHMARK(BM_WholeProcess1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ComputeStatistics("min", Least)->ReportAggregatesOnly(true);
