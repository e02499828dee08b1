#pragma once
// The client's configuration: server root, credentials, the app's build number sent with every
// message, and the CA bundle that vouches for the server.
#include <string>

namespace game {

struct CrossPromotionConfig {
    std::string API_KEY;
    std::string API_SECRET;
    int BUILD = 0;
    std::string rootUrl;  // the server's HTTPS root; empty: the client stays idle
    std::string caFile;
};

}  // namespace game
