/*
 * Fills one trial card with its colour, label and preview skin; each of the three widgets may be
 * null.
 */
#include "game/match/TestSkin.h"

#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void TestSkin::SetSkin(engine::Color background, const std::string& name, const std::string& displayName) {
    skinName = name;
    if (bg) bg->color = background;
    if (nameText) nameText->text = displayName;
    if (!preview) return;
    // Recorded even without a skeleton; only an existing one also gets the skin right away.
    preview->initialSkinName = name;
    if (preview->HasSkeleton()) {
        preview->SetSkin(name);
        preview->SetSlotsToSetupPose();
    }
}

}  // namespace game
