#pragma once
// JSON text of the cross-promotion records and the envelope around it. Actions are written indented,
// members in field order; the envelope is written byte for byte as {"data":"<cipher text>"}. Reading is
// lenient about missing members (they stay empty) and strict about the rest: text that is not JSON, a
// member of the wrong type or an envelope without its text throws std::runtime_error with the reason.
#include <string>

#include "game/crosspromo/CrossPromotionRecords.h"

namespace game {

class CrossPromotionJson {
public:
    static std::string Write(const CrossPromotionRequestAction& action);
    static std::string Write(const CrossPromotionClickAction& action);

    static CrossPromotionResponse ReadResponse(const std::string& json);
    static CrossPromotionFillResponse ReadFillResponse(const std::string& json);
    static CrossPromotionErrorResponse ReadErrorResponse(const std::string& json);

    // The envelope of a record's JSON text enciphered under `secret`.
    static std::string Seal(const std::string& json, const std::string& secret);
    // The deciphered JSON text of an envelope.
    static std::string Open(const std::string& envelope, const std::string& secret);
};

}  // namespace game
