#pragma once
// Raised when the stored settings cannot be opened, read or written.
#include <stdexcept>
#include <string>

namespace engine {

class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
