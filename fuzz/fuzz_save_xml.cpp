// The XML reader of the save record. A record it accepts must survive writing and reading back unchanged.
#include <cstdlib>

#include "FuzzSupport.h"
#include "game/persistence/SaveFormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    game::SaveState state;
    try {
        state = game::Helper::Deserialize(std::string(fuzz::Text(data, size)));
    } catch (const game::SaveFormatError&) {
        return 0;
    }
    if (game::Helper::Deserialize(game::Helper::Serialize(state)) != state) std::abort();
    return 0;
}
