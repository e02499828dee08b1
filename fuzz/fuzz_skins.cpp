// The skin definitions reader (assets/skins.json).
#include "FuzzSupport.h"
#include "game/skins/SkinCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // SkinCatalogError is the expected answer to bad input and is swallowed; other exceptions
    // escape and stop the run.
    try {
        game::SkinCatalog::FromJson(fuzz::Text(data, size));
    } catch (const game::SkinCatalogError&) {
    }
    return 0;
}
