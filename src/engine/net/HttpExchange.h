#pragma once
// The handle of one exchange in flight. It tells when the answer is in and holds it; dropping the handle
// (or Abandon) before then cancels the transfer, and its completion call-back never runs.
//
//   HttpExchange exchange = HttpClient::Of(scene).Send(request);
//   co_await WaitUntil([&] { return exchange.Done(); });
//   Use(exchange.Response());
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/net/HttpResponse.h"

namespace engine {

class HttpClient;

class HttpExchange {
public:
    // What the client and the handle share; the client clears `client` when it goes away first.
    struct State {
        HttpClient* client = nullptr;
        uint64_t id = 0;
        bool done = false;
        bool abandoned = false;
        HttpResponse response;
        std::function<void(const HttpResponse&)> onDone;
    };

    HttpExchange() = default;
    explicit HttpExchange(std::shared_ptr<State> state) : state_(std::move(state)) {}
    HttpExchange(HttpExchange&& other) noexcept = default;
    HttpExchange& operator=(HttpExchange&& other) noexcept;
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;
    ~HttpExchange() { Abandon(); }

    // No exchange, or it has ended (answered, failed or abandoned).
    bool Done() const { return !state_ || state_->done || state_->abandoned; }
    bool InFlight() const { return !Done(); }
    // The outcome; meaningful once Done().
    const HttpResponse& Response() const;
    // Cancels the transfer if it still runs; the call-back will not run.
    void Abandon();
    // Lets the exchange run to its end without this handle (its call-back still runs).
    void Detach() { state_.reset(); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
