#pragma once
// HTTPS requests that never block the frame loop: transfers run on libcurl's multi interface and are
// driven by Poll, which the scene calls once per frame in its input phase. Completion call-backs run
// there, on the main thread. Certificates are always verified (peer and host name); a request may name
// a CA bundle to trust a private server. Only https:// addresses are spoken.
//
// Headless runs step frames faster than real time; there the client may wait on its sockets for up to
// NetworkWait() real seconds per frame while transfers are in flight, so a run of T seconds of game time
// gives the network about T seconds too.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/SceneSystem.h"
#include "engine/net/HttpExchange.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class Scene;

class HttpClient : public SceneSystem {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The scene's client, added on first use (with the headless network wait when the running
    // application is headless).
    static HttpClient& Of(Scene& scene);

    // Starts an exchange. `onDone` (optional) runs in a later Poll with the outcome, unless the exchange
    // was abandoned first. A request that cannot even start completes with status 0 in the next Poll.
    [[nodiscard]] HttpExchange Send(HttpRequest request, Callback onDone = {});

    // Advances every transfer without blocking (beyond NetworkWait while any is in flight) and
    // delivers the finished ones.
    void Poll();
    std::size_t InFlightCount() const { return transfers_.size(); }

    double NetworkWait() const { return networkWait_; }
    void SetNetworkWait(double seconds) { networkWait_ = seconds < 0 ? 0 : seconds; }

    void OnPhase(FramePhase phase) override;

    struct Transfer;  // one transfer in flight (defined with the implementation)

private:
    friend class HttpExchange;

    void Abandon(uint64_t id);
    void Finish(Transfer& transfer, int curlCode);
    void CollectFinished();
    void Deliver();

    void* multi_ = nullptr;  // CURLM
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::shared_ptr<HttpExchange::State>> finished_;
    double networkWait_ = 0;
};

}  // namespace engine
