/*
 * Cancels an exchange through the state it shares with the client, or reads its outcome from
 * there.
 */
#include "engine/net/HttpExchange.h"

#include "engine/net/HttpClient.h"

namespace engine {

HttpExchange& HttpExchange::operator=(HttpExchange&& other) noexcept {
    if (this != &other) {
        // Cancels the exchange held until now, just as destroying the handle would.
        Abandon();
        state_ = std::move(other.state_);
    }
    return *this;
}

const HttpResponse& HttpExchange::Response() const {
    static const HttpResponse kNone{0, "", "no exchange"};
    return state_ ? state_->response : kNone;
}

void HttpExchange::Abandon() {
    if (!state_) return;
    if (!state_->done && !state_->abandoned) {
        state_->abandoned = true;
        if (state_->client) state_->client->Abandon(state_->id);
    }
    state_.reset();
}

}  // namespace engine
