#pragma once
// The log: debug lines, warnings and errors. Every line goes to the log file in the data folder; the
// terminal (standard error) shows warnings and errors, and debug lines too when verbose. Tests can
// capture lines and assert on them.
#include <functional>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Kind { Debug, Warning, Error };

    static void Debug(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    // Opens (appends to) a log file; lines written before are not repeated there.
    static void OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    // Whether lines reach the terminal at all (off in tests), and whether debug lines do (--verbose).
    static void SetEchoToStderr(bool echo);
    static void SetVerbose(bool verbose);
    static bool Verbose();

    // Capture for tests: every line is also kept in memory until StopCapture.
    static void StartCapture();
    static std::vector<std::string> StopCapture();
    static bool Captured(std::string_view needle);
    static std::vector<std::string> CapturedLines();

private:
    static void Write(Kind kind, std::string_view line);
};

// Captures log lines for the lifetime of a test scope.
class LogCapture {
public:
    LogCapture() { Log::StartCapture(); }
    ~LogCapture() { Log::StopCapture(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Contains(std::string_view needle) const { return Log::Captured(needle); }
    std::vector<std::string> Lines() const { return Log::CapturedLines(); }
};

}  // namespace engine
