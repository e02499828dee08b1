#pragma once
// A played run as input: the program's version, the seed, named facts the run started from, and each
// frame's time step with the raw input that reached the game in it. Kept as a text file, one line per
// record, ending in a SHA-256 checksum of everything before it; Load refuses a file that is damaged,
// is not a recording, or was made by another version of the program, with a message that says which.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/input/FrameInput.h"
#include "engine/input/RecordingError.h"

namespace engine {

class InputRecording {
public:
    static constexpr int kFormat = 1;

    struct Frame {
        float step = 0;
        FrameInput input;
    };

    std::string version;  // the program version that recorded it
    uint64_t seed = 0;
    std::map<std::string, std::string> facts;
    std::vector<Frame> frames;

    std::string ToText() const;
    // Throws RecordingError naming what is wrong; `expectedVersion` empty accepts any version.
    static InputRecording FromText(const std::string& text, const std::string& expectedVersion);

    // Written to a file beside `file` first, then moved over it. Throws RecordingError.
    void Save(const std::filesystem::path& file) const;
    static InputRecording Load(const std::filesystem::path& file, const std::string& expectedVersion);
};

}  // namespace engine
