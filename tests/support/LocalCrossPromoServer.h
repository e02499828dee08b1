/*
 * Starts the server, waits until it can be reached, and lets a test steer it and read back what it
 * received. The constructor passes its arguments to Start, which forks and waits for the server to
 * write its port into the shared folder. Url, and through it Control, depends on that port, so
 * they are usable once construction has succeeded. Requests does not contact the server: it reads
 * the request log from the same folder.
 */
#pragma once
// The local cross-promotion server (tools/crosspromoserver) run as a child process on a free loopback
// port, with its files in a temporary folder. Stopped and cleaned up when the object goes away.
#include <curl/curl.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ScratchFolder.h"

class LocalCrossPromoServer {
public:
    static constexpr const char* kApiKey = "K3yOfTheLocalTestServer000000032";
    static constexpr const char* kApiSecret = "S3cretOfTheLocalTestServer00032X";

    explicit LocalCrossPromoServer(std::vector<std::string> options = {}) {
        // Port 0 asks the system for a free port; Start learns the real one from the port file.
        std::vector<std::string> args = {ARENA_CROSSPROMO_SERVER, "--port", "0", "--dir", dir_.Path().string(),
                                         "--api-key", kApiKey, "--api-secret", kApiSecret};
        args.insert(args.end(), options.begin(), options.end());
        Start(args);
    }
    ~LocalCrossPromoServer() {
        // The check matters because kill with -1 would signal every process the user may signal.
        // The wait afterwards reaps the child, so no zombie is left.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would kill the same process a second time.
    LocalCrossPromoServer(const LocalCrossPromoServer&) = delete;
    LocalCrossPromoServer& operator=(const LocalCrossPromoServer&) = delete;

    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::string CaFile() const { return (dir_ / "ca.pem").string(); }
    const std::filesystem::path& Dir() const { return dir_; }

    // Changes what the server answers from now on (blocking; test set-up only).
    void Control(const nlohmann::json& change) const {
        CURL* curl = curl_easy_init();
        const std::string url = Url() + "/control", body = change.dump();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // The server's certificate is verified against the authority file in its own folder.
        curl_easy_setopt(curl, CURLOPT_CAINFO, CaFile().c_str());
        // libcurl does not copy this text, so body has to live until the transfer is done.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        // Discards the reply; returning less than s * n would make libcurl fail the transfer. The
        // plus turns the lambda into the plain function pointer that a variadic call needs.
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t s, size_t n, void*) { return s * n; });
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        // libcurl reports success for an HTTP error reply too, so the status is checked
        // separately. The handle is already freed when this throws.
        if (code != CURLE_OK || status != 200) throw std::runtime_error("the server refused " + body);
    }
    void SetMode(const std::string& mode) const { Control({{"mode", mode}}); }

    // Every request the server has recorded, optionally of one endpoint ("ad", "action", "icon").
    std::vector<nlohmann::ordered_json> Requests(const std::string& endpoint = "") const {
        std::vector<nlohmann::ordered_json> entries;
        // If the file does not exist yet, the loop never runs and the list is empty.
        std::ifstream file(dir_ / "requests.jsonl");
        for (std::string line; std::getline(file, line);) {
            auto entry = nlohmann::ordered_json::parse(line);
            if (endpoint.empty() || entry.value("endpoint", "") == endpoint) entries.push_back(std::move(entry));
        }
        return entries;
    }

private:
    void Start(const std::vector<std::string>& args) {
        const std::string out = (dir_ / "server.out").string();
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                dup2(fd, STDOUT_FILENO);
                dup2(fd, STDERR_FILENO);
            }
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            // execv does not search PATH, so the first argument must be a path to the program.
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit keeps the child from running the test program's
            // exit handlers and flushing its copied buffers.
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Opened afresh on each pass, since the file appears only once the server has its
            // port.
            std::ifstream portFile(dir_ / "port");
            if (portFile >> port_ && port_ > 0) return;
            int status = 0;
            // WNOHANG makes this return 0 while the server runs, so an early exit is noticed at
            // once instead of after 20 s.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("the cross-promotion server did not start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        throw std::runtime_error("the cross-promotion server did not get ready");
    }

    // Destroyed after the destructor's body has run, so the server is gone before its folder is
    // removed.
    ScratchFolder dir_{"crosspromo-server"};
    pid_t pid_ = -1;
    int port_ = 0;
};
