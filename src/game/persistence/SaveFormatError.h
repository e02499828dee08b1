#pragma once
// Raised when a text does not read as a save record (not XML, wrong root, a value of the wrong form).
#include <stdexcept>
#include <string>

namespace game {

class SaveFormatError : public std::runtime_error {
public:
    explicit SaveFormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
