#pragma once
// Raised when a cipher, digest or decoding step fails on its input (bad padding, bad Base64, library error).
#include <stdexcept>
#include <string>

namespace engine {

class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
