#pragma once
// One HTTPS exchange to make: method, address, headers, body, time-out and the most answer bytes to take.
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };

    static constexpr std::size_t kDefaultBodyLimit = std::size_t{1} << 20;  // 1 MiB

    Method method = Method::Get;
    std::string url;  // https:// only; other schemes fail without any traffic
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                          // sent as is (POST)
    double timeoutSeconds = 30;                // the whole exchange, resolving and TLS included
    std::size_t maxBodyBytes = kDefaultBodyLimit;  // a longer answer fails the exchange
    bool followRedirects = false;              // up to 5, https:// only
    std::filesystem::path caFile;              // extra trust: a PEM bundle; empty means the system's store

    static HttpRequest Get(std::string url) {
        HttpRequest request;
        request.url = std::move(url);
        return request;
    }
    static HttpRequest Post(std::string url, std::string body) {
        HttpRequest request;
        request.method = Method::Post;
        request.url = std::move(url);
        request.body = std::move(body);
        return request;
    }
};

}  // namespace engine
