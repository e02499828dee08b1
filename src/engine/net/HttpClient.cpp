/*
 * Runs HTTPS transfers on one libcurl multi handle and reports their outcomes from the frame loop.
 * Send wraps an easy handle in a Transfer and returns an HttpExchange that shares the outcome's
 * state with it. In the Input phase Poll lets libcurl work, moves ended transfers from transfers_
 * to finished_, then runs their call-backs. A request that fails to start goes straight into
 * finished_, so its call-back also waits for a Poll instead of running inside Send.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"

namespace engine {

// libcurl holds raw pointers to this object and its error buffer, so it must keep one address
// while in flight; hence the map owns it through a unique_ptr.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::shared_ptr<HttpExchange::State> state;
    std::string body;
    std::size_t limit = 0;
    bool overflow = false;
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list, which libcurl does
    // not copy.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

// If the start throws, call_once leaves the flag unset, so the next client tries again.
void StartCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not start");
    });
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpClient::Transfer*>(user);
    const size_t length = size * count;
    // Checked before appending, so the body never outgrows the limit: with a limit of 10 and 8
    // bytes held, a chunk of 3 is refused whole, while one of 2 still fits.
    if (transfer->body.size() + length > transfer->limit) {
        // Lets Finish tell this refusal from other write errors and report the limit.
        transfer->overflow = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->body.append(data, length);
    return length;
}

void Configure(HttpClient::Transfer& t, const HttpRequest& request) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // At least 1 ms, because libcurl takes 0 as no time-out: 0.0004 s would be cut to 0 and is
    // raised to 1.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, long(request.timeoutSeconds * 1000)));
    // Verification stays on for every request; there is deliberately no way to turn it off.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "CatArena");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // Stops early when the server announces too large a body; Collect catches those of unannounced
    // length.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    // CollectFinished gets the Transfer back from the easy handle through this pointer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    for (const auto& [name, value] : request.headers)
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    if (request.method == HttpRequest::Method::Post) {
        t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // Must precede COPYPOSTFIELDS, which copies this many bytes; without it the copy would end
        // at the first zero byte in the body.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    // Set after the last append, as libcurl keeps this pointer; it is null when there are no
    // headers.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
}

std::string TooLong(std::size_t limit) { return "answer body larger than " + std::to_string(limit) + " bytes"; }

}  // namespace

HttpClient::HttpClient() {
    StartCurl();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl could not make a transfer set");
}

HttpClient::~HttpClient() {
    for (auto& [id, transfer] : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
        // A handle may outlive the client: the null pointer keeps it from calling back here, and
        // the flag makes its Done() true.
        transfer->state->client = nullptr;
        transfer->state->abandoned = true;
    }
    for (auto& state : finished_) state->client = nullptr;
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Of(Scene& scene) {
    if (auto* client = scene.GetSystem<HttpClient>()) return *client;
    auto& client = scene.AddSystem<HttpClient>();
    if (Application* app = Application::Current(); app && app->Headless()) client.SetNetworkWait(Application::kHeadlessStep);
    return client;
}

HttpExchange HttpClient::Send(HttpRequest request, Callback onDone) {
    auto state = std::make_shared<HttpExchange::State>();
    state->client = this;
    state->id = nextId_++;
    state->onDone = std::move(onDone);
    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->limit = request.maxBodyBytes;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        state->response.error = "libcurl could not make a transfer";
        finished_.push_back(state);
        return HttpExchange(state);
    }
    Configure(*transfer, request);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), transfer->easy) != CURLM_OK) {
        state->response.error = "libcurl could not start the transfer";
        finished_.push_back(state);
        return HttpExchange(state);
    }
    transfers_.emplace(state->id, std::move(transfer));
    return HttpExchange(state);
}

// HttpExchange::Abandon has set the flag before this call; erasing the Transfer also cleans up its
// easy handle.
void HttpClient::Abandon(uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;  // finished, waiting for delivery: marked abandoned already
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
}

void HttpClient::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Poll();
}

void HttpClient::Poll() {
    if (transfers_.empty() && finished_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    // The wait ends early on socket activity, and the second pass handles what arrived. A wait of
    // 0.25 s is passed as 250 ms.
    if (running > 0 && networkWait_ > 0) {
        curl_multi_poll(multi, nullptr, 0, int(networkWait_ * 1000), nullptr);
        curl_multi_perform(multi, &running);
    }
    CollectFinished();
    Deliver();
}

void HttpClient::CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        // The result is read out before Finish removes the handle, which invalidates the message.
        Finish(*static_cast<Transfer*>(owner), message->data.result);
    }
}

void HttpClient::Finish(Transfer& transfer, int curlCode) {
    HttpResponse& response = transfer.state->response;
    // Any HTTP status counts as an answer here: a 404 keeps its status and body and leaves the
    // error empty.
    if (curlCode == CURLE_OK) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(transfer.body);
    } else if (transfer.overflow || curlCode == CURLE_FILESIZE_EXCEEDED) {
        response.error = TooLong(transfer.limit);
    } else {
        // libcurl does not fill the buffer for every failure; the general text for the code stands
        // in.
        response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(CURLcode(curlCode));
    }
    // Keeps the state alive once the Transfer is erased below.
    finished_.push_back(transfer.state);
    const uint64_t id = transfer.state->id;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
    transfers_.erase(id);  // frees `transfer`
}

void HttpClient::Deliver() {
    // A call-back may start or abandon other exchanges: work on a list of its own.
    auto finished = std::exchange(finished_, {});
    for (auto& state : finished) {
        // Asked at delivery, since an earlier call-back in this same list may have dropped the
        // exchange.
        if (state->abandoned) continue;
        // Set before the call-back, so a handle dropped inside it sees an ended exchange and
        // cancels nothing.
        state->done = true;
        // Taken out of the state, so what it captured is released after the call even if a handle
        // keeps the state.
        if (auto onDone = std::move(state->onDone)) onDone(state->response);
    }
}

}  // namespace engine
