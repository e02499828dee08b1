// The ad event message handler's JSON reader ({"type", "param", "msg"} from the Android side).
#include "FuzzSupport.h"
#include "game/ads/CallBackJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string error;
    if (auto message = game::CallBackJson::Parse(std::string(fuzz::Text(data, size)), &error)) message->Placement();
    return 0;
}
