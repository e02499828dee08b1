#pragma once
// Raised when an input recording cannot be written, or a recording file cannot be played: damaged,
// not a recording, or made by another version of the program.
#include <stdexcept>
#include <string>

namespace engine {

class RecordingError : public std::runtime_error {
public:
    explicit RecordingError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
