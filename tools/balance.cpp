// Balance simulator: runs many seeded headless matches of the game at once (one process each, as many
// as there are cores), each a full match with the real bots, skins and the autopilot as the player, and
// sums up every fighter life per skin and per skill: knock-outs, knock-outs suffered, score, level,
// survival time and ultimates per minute. Writes balance.csv and the plots balance_skins and
// balance_skills as SVG and PNG.
//   build/release/balance --matches 1000 --seconds 180 --player-skin ninja --out balance
#include <CLI/CLI.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/balance/BalancePlot.h"
#include "game/balance/BalanceTable.h"

// POSIX leaves this declaration to the program. posix_spawn gets it so that each match runs with
// the simulator's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {
// The settings of one run, filled from the command line. An empty playerSkin means that no
// --player-skin is passed on to the game.
struct Options {
    int matches = 1000;
    float seconds = 180;
    uint64_t firstSeed = 1;
    // hardware_concurrency may return 0 when the core count is unknown, and with 0 jobs RunAll
    // would not start a match, hence the floor of 1.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string playerSkin, mode = "ENDLESS";
    int bots = 25;
    fs::path out = "balance";
};

// Resolves the running executable's own link, so the game is looked for beside this tool whatever
// the working directory is.
fs::path GameProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "catarena"; }

// Starts one game process without waiting for it and returns its pid, or -1 if it could not be
// spawned. RunAll later collects the exit status and reads lives.csv from the same folder, so each
// seed needs a folder of its own.
pid_t StartMatch(const Options& o, uint64_t seed, const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<std::string> args = {GameProgram().string(), "--headless", "--autoplay", "--seconds",
                                     std::to_string(o.seconds), "--seed", std::to_string(seed), "--data-dir",
                                     folder.string(), "--lives-csv", (folder / "lives.csv").string(), "--mode", o.mode,
                                     "--bots", std::to_string(o.bots)};
    if (!o.playerSkin.empty()) args.insert(args.end(), {"--player-skin", o.playerSkin});
    // These pointers lead into the strings of args, so args must be complete here and stay
    // unchanged until the spawn. The null pointer added last marks the end of the list for
    // posix_spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The redirections take effect in the child. Its stdout is dropped and its stderr goes to a
    // file in the match folder, so the progress bar here is not disturbed; the folder must exist
    // by then.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, (folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int err = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    // posix_spawn returns the error number itself, which is positive, so it is turned into -1 to
    // keep it from looking like a pid.
    return err == 0 ? pid : -1;
}

// Redraws one line on stderr by starting with a carriage return, and prints nothing if stderr is
// not a terminal. With 250 of 1000 matches done after 50 s, 250 * 40 / 1000 = 10 marks are filled
// and 50 * 750 / 250 = 150 s are left.
void ShowProgress(int done, int total, std::chrono::steady_clock::time_point started) {
    if (!isatty(STDERR_FILENO)) return;
    constexpr int kWidth = 40;
    int filled = total ? done * kWidth / total : kWidth;
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    double left = done ? elapsed * (total - done) / done : 0;
    std::fprintf(stderr, "\r[%s%s] %d/%d matches, %.0f s, about %.0f s left ", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total, elapsed, left);
    if (done == total) std::fputc('\n', stderr);
}

// A file that cannot be opened gives an empty string rather than an error, so the caller's parser
// has to judge the text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test below also sees errors that appear only when the
    // last bytes are written.
    out.close();
    if (!out) std::cerr << "balance: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

// Runs the matches, at most `jobs` at a time; returns how many failed.
int RunAll(const Options& o, game::BalanceTable& table, const fs::path& runs) {
    // Matches finish in any order; this map leads from a finished pid back to its seed, and so to
    // its folder.
    std::map<pid_t, uint64_t> running;
    int next = 0, done = 0, failed = 0;
    auto started = std::chrono::steady_clock::now();
    ShowProgress(0, o.matches, started);
    while (done < o.matches) {
        // Tops up the free slots. With 8 jobs and 1000 matches, 8 start at once, and then one more
        // for each that ends until 1000 have been started.
        while (next < o.matches && static_cast<int>(running.size()) < o.jobs) {
            uint64_t seed = o.firstSeed + static_cast<uint64_t>(next++);
            pid_t pid = StartMatch(o, seed, runs / std::to_string(seed));
            if (pid < 0) {
                std::cerr << "balance: the game cannot be started: " << GameProgram() << "\n";
                return o.matches - done;
            }
            running[pid] = seed;
        }
        int status = 0;
        // Blocks until some child ends, which frees one slot for the loop above.
        pid_t pid = wait(&status);
        if (pid < 0 || !running.contains(pid)) continue;
        uint64_t seed = running[pid];
        running.erase(pid);
        ++done;
        fs::path folder = runs / std::to_string(seed);
        // A match counts only if it exited normally with code 0; death by a signal fails it too.
        // The folder is deleted after its lives are in the table, so a failed match keeps its
        // stderr.txt.
        try {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the match failed");
            table.Add(game::BalanceTable::ParseLives(ReadFile(folder / "lives.csv")));
            fs::remove_all(folder);
        } catch (const std::exception& e) {
            ++failed;
            std::cerr << "\nbalance: seed " << seed << ": " << e.what() << " (see " << folder << ")\n";
        }
        ShowProgress(done, o.matches, started);
    }
    return failed;
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App cli{"Cat Arena balance simulator: many seeded headless matches, summed up per skin and per skill"};
    cli.add_option("--matches", o.matches, "Number of matches (default 1000)")->check(CLI::Range(1, 1000000));
    cli.add_option("--seconds", o.seconds, "Game seconds of each match (default 180)")->check(CLI::Range(1.0f, 36000.0f));
    cli.add_option("--seed", o.firstSeed, "Seed of the first match; the others count up from it (default 1)");
    cli.add_option("--jobs", o.jobs, "Matches run at once (default: one per core)")->check(CLI::Range(1, 1024));
    cli.add_option("--player-skin", o.playerSkin, "Skin the autopilot's fighter wears (default: the default skin)");
    cli.add_option("--mode", o.mode, "Match mode (default ENDLESS)")->check(CLI::IsMember({"ENDLESS", "TIME", "LEVEL", "SURVIVE"}));
    cli.add_option("--bots", o.bots, "Bots in each match (default 25)")->check(CLI::Range(1, 100000));
    cli.add_option("--out", o.out, "Folder for balance.csv and the plots (default ./balance)");
    CLI11_PARSE(cli, argc, argv);

    fs::create_directories(o.out);
    fs::path runs = o.out / "runs";
    game::BalanceTable table;
    int failed = RunAll(o, table, runs);
    std::error_code ignored;
    // The error_code form reports a folder that is not empty without throwing, so kept runs do not
    // end the program here.
    fs::remove(runs, ignored);  // only once empty: failed runs stay for a look

    std::vector<game::BalanceTable::Row> bots = table.Rows(false), player = table.Rows(true);
    std::string all = game::BalanceTable::ToCsv(bots);
    std::string playerCsv = game::BalanceTable::ToCsv(player);
    // One table: the bots' rows, then the player's (the autopilot), marked in the first column.
    std::string out;
    std::istringstream botLines(all), playerLines(playerCsv);
    std::string line;
    // Marks the first CSV line, the column names, which gets "fighter," in front; the lines after
    // it get "bot,".
    bool header = true;
    while (std::getline(botLines, line)) out += (header ? "fighter," : "bot,") + line + "\n", header = false;
    // Drops the player table's own column names, since the joined table already has them.
    std::getline(playerLines, line);
    while (std::getline(playerLines, line)) out += "player," + line + "\n";
    std::string who = o.playerSkin.empty() ? "default skin" : o.playerSkin;
    std::string title = std::to_string(o.matches - failed) + " matches of " + std::to_string(static_cast<int>(o.seconds)) +
                        " s, " + o.mode + ", " + std::to_string(table.LifeCount()) + " fighter lives (bots; player: " + who + ")";
    // The writes are chained, so the first one that fails skips the rest.
    bool ok = WriteFile(o.out / "balance.csv", out) &&
              WriteFile(o.out / "balance_skins.svg", game::BalancePlot::Svg("Bots per skin: " + title, bots, "skin")) &&
              WriteFile(o.out / "balance_skills.svg", game::BalancePlot::Svg("Bots per skill: " + title, bots, "skill"));
    // Drawing may throw. It comes after the CSV and SVG files, so those remain when the PNGs fail.
    try {
        game::BalancePlot::SavePng("Bots per skin: " + title, bots, "skin", o.out / "balance_skins.png");
        game::BalancePlot::SavePng("Bots per skill: " + title, bots, "skill", o.out / "balance_skills.png");
    } catch (const std::exception& e) {
        std::cerr << "balance: the plots cannot be drawn: " << e.what() << "\n";
        ok = false;
    }
    if (failed) std::cerr << "balance: " << failed << " of " << o.matches << " matches failed\n";
    // Exit code 0 needs every match and every output to succeed. With some matches failed, the
    // files still hold the results of the others, but the code is 1.
    return ok && failed == 0 ? 0 : 1;
}
