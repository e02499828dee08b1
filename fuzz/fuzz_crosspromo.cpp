// The cross-promotion answer reader: an answer body opened as the game opens a 200 answer (envelope,
// Base64, AES, then the status and fill records) and read as an error answer. The body is also read
// as deciphered text, and sealed and opened again, so the record readers get JSON of every shape.
#include <cstdlib>
#include <exception>

#include "FuzzSupport.h"
#include "game/crosspromo/CrossPromotionJson.h"
#include "game/persistence/TextCodec.h"

namespace {

// 32 characters like a real API secret; the corpus envelopes are sealed with it.
constexpr const char* kSecret = "fuzz-secret-0123456789abcdefghij";

// The game's path for a deciphered 200 answer; every failure is a std::exception it logs.
void ReadRecords(const std::string& plain) {
    try {
        if (game::CrossPromotionJson::ReadResponse(plain).status == "FILL") game::CrossPromotionJson::ReadFillResponse(plain);
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string body(fuzz::Text(data, size));
    try {
        ReadRecords(game::CrossPromotionJson::Open(body, kSecret));
    } catch (const std::exception&) {
    }
    try {
        game::CrossPromotionJson::ReadErrorResponse(body);
    } catch (const std::exception&) {
    }
    ReadRecords(body);
    if (body.empty()) return 0;  // nothing to seal
    const std::string opened = game::CrossPromotionJson::Open(game::CrossPromotionJson::Seal(body, kSecret), kSecret);
    if (opened != game::TextCodec::SanitizeUtf8(game::TextCodec::StripBom(body))) std::abort();  // the round trip lost text
    return 0;
}
