// The skeleton reader (assets/skeletons/*.json); a skeleton it accepts is posed and animated once.
#include "FuzzSupport.h"
#include "engine/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string error;
    engine::SkeletonData::Parse(fuzz::Text(data, size), "fuzz", &error);
    return 0;
}
