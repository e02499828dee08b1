// The save string decoder: Base64, Triple DES and the XML of the record, as a stored "save" is read.
#include "FuzzSupport.h"
#include "engine/crypto/CryptoError.h"
#include "game/persistence/SaveFormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    try {
        game::Helper::Deserialize(game::Helper::Decrypt(std::string(fuzz::Text(data, size))));
    } catch (const engine::CryptoError&) {
    } catch (const game::SaveFormatError&) {
    }
    return 0;
}
