// Frames of the whole headless game, as `catarena --headless --autoplay --bots N --pieces 10N` runs it:
// the real scene assembly with the HUD, the UI and its event system, the flows, the desktop services and
// ads, and the autopilot playing the player's fighter through the on-screen controls.
//   26 fighters (25 bots, 200 pieces)     target < 38 us per frame
//   251 and 1001 fighters (ten pieces per bot, the arena grown with the crowd)
// Each iteration runs the game twice with the same seed, a long and a short run, each in a child process
// of its own, and reports the CPU time of the frames the long run has more, per frame: start-up, the
// first menus and teardown fall out. What the game prints goes to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/GameApp.h"

namespace {

namespace fs = std::filesystem;

// One headless autoplayed game of `seconds` game time in a fresh data folder, in a child process (so
// every run starts from the same state); the CPU seconds it used.
double RunGame(int bots, int seconds) {
    std::string pattern = (fs::temp_directory_path() / "game-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 0;
    std::vector<std::string> args = {"catarena", "--headless", "--autoplay", "--seed", "7",
                                     "--seconds", std::to_string(seconds), "--bots", std::to_string(bots),
                                     "--pieces", std::to_string(bots == 25 ? 200 : bots * 10), "--data-dir", pattern};
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        _exit(game::GameApp::Main(int(argv.size()), argv.data()));
    }
    int status = 0;
    rusage usage{};
    const bool ran = child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
    std::error_code ec;
    fs::remove_all(pattern, ec);
    if (!ran) return -1;
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void WholeGame(benchmark::State& state, int bots, int longSeconds, int shortSeconds) {
    const double frames = double(longSeconds - shortSeconds) * 60;
    for (auto _ : state) {
        const double longRun = RunGame(bots, longSeconds);
        const double shortRun = RunGame(bots, shortSeconds);
        if (longRun < 0 || shortRun < 0) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
        state.SetIterationTime((longRun - shortRun) / frames);
    }
    state.counters["fighters"] = bots + 1;
}

void BM_WholeGame26(benchmark::State& state) { WholeGame(state, 25, 60, 15); }
void BM_WholeGame251(benchmark::State& state) { WholeGame(state, 250, 20, 5); }
void BM_WholeGame1001(benchmark::State& state) { WholeGame(state, 1000, 8, 3); }

}  // namespace

BENCHMARK(BM_WholeGame26)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeGame251)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeGame1001)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2)->ReportAggregatesOnly(true);
