#pragma once
// The ad on offer: the campaign's image, the fill answer it came with, and whether the image has been
// handed out for display.
#include <memory>

#include "engine/image/Image.h"
#include "game/crosspromo/CrossPromotionRecords.h"

namespace game {

struct CrossPromotionResult {
    std::shared_ptr<engine::Image> texture;
    CrossPromotionFillResponse response;
    bool showed = false;

    CrossPromotionResult(CrossPromotionFillResponse fill, std::shared_ptr<engine::Image> image, bool wasShowed)
        : texture(std::move(image)), response(std::move(fill)), showed(wasShowed) {}
};

}  // namespace game
