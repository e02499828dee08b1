// The tuning reader (assets/tuning.json).
#include "FuzzSupport.h"
#include "game/tuning/MatchTuning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // Refusing bad input with TuningError counts as success here; another exception type ends the
    // run.
    try {
        game::MatchTuning::FromJson(fuzz::Text(data, size));
    } catch (const game::TuningError&) {
    }
    return 0;
}
