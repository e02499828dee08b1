#pragma once
// The outcome of an exchange: the HTTP status and the whole body, or status 0 and the reason no answer
// came (time-out, refused connection, certificate not trusted, answer over the size limit...).
#include <string>

namespace engine {

struct HttpResponse {
    long status = 0;
    std::string body;
    std::string error;  // empty when an answer came

    bool Answered() const { return status != 0; }
};

}  // namespace engine
