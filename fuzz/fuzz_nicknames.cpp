// The "nickNames" text resource reader (bot names, one per line).
#include <cstdlib>

#include "FuzzSupport.h"
#include "game/match/NickNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    for (const std::string& name : game::NickNames::Split(fuzz::Text(data, size)))
        if (name.empty() || name.find_first_of("\r\n") != std::string::npos) std::abort();
    return 0;
}
