/*
 * Write sends a line to as many as three places: standard error, the open log file and the capture
 * list. Each has its own switch in one shared state, and the verbose setting affects the terminal
 * alone. The public methods take the same mutex, so lines from several threads do not mix.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <utility>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    bool verbose = false;
    bool capturing = false;
    std::vector<std::string> captured;
};
// Built on first use, so logging also works while other static objects are being constructed.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Debug(std::string_view line) { Write(Kind::Debug, line); }
void Log::Warning(std::string_view line) { Write(Kind::Warning, line); }
void Log::Error(std::string_view line) { Write(Kind::Error, line); }

void Log::OpenFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::error_code ec;
    // The error code keeps a failure here from throwing.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Opening a stream that is still open would fail, so the previous file is closed first.
    s.file.close();
    s.file.open(path, std::ios::app);
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::SetEchoToStderr(bool echo) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::SetVerbose(bool verbose) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.verbose = verbose;
}

bool Log::Verbose() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.verbose;
}

void Log::StartCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.capturing = true;
    s.captured.clear();
}

std::vector<std::string> Log::StopCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.capturing = false;
    // Hands the lines over and leaves the list empty, so Captured finds nothing afterwards.
    return std::exchange(s.captured, {});
}

bool Log::Captured(std::string_view needle) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& line : s.captured)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Log::CapturedLines() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.captured;
}

void Log::Write(Kind kind, std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const char* prefix = kind == Kind::Error ? "[error] " : kind == Kind::Warning ? "[warning] " : "[debug] ";
    if (s.echo && (kind != Kind::Debug || s.verbose))
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    if (s.file.is_open()) {
        s.file << prefix << line << '\n';
        // Flushed per line, so the file is up to date even if the process dies.
        s.file.flush();
    }
    // Kept without the prefix, and debug lines are kept even when not verbose.
    if (s.capturing) s.captured.emplace_back(line);
}

}  // namespace engine
