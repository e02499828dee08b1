#pragma once
// Raised when an image cannot be decoded, encoded, read or written.
#include <stdexcept>

namespace engine {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
