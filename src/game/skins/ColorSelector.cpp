/*
 * Steps through the palette held in the game manager's tuning and paints the preview's slots and
 * the swatch. Enabling starts a coroutine that waits for the preview skeleton, collects the slots
 * and restores the saved index. Later steps go through StepTo, which stores the index before
 * tinting.
 */
#include "game/skins/ColorSelector.h"

#include "engine/core/SceneObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "game/match/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/skins/DefaultSkinSlots.h"

namespace game {

void ColorSelector::OnEnable() { RestartCoroutine(starter_, starter()); }

engine::Task ColorSelector::starter() {
    co_await engine::WaitUntil{[this] { return defaultSkinAnim && defaultSkinAnim->HasSkeleton(); }};
    tintedSlots_.clear();
    for (const char* name : kDefaultSkinTintedSlots) tintedSlots_.push_back(defaultSkinAnim->FindSlot(name));
    SaveManager* save = SaveManager::Instance();
    colorId_ = save ? save->state.defaultSkinColorId : 0;
    GameManager* gm = GameManager::Instance;
    if (gm && colorId_ >= 0 && static_cast<size_t>(colorId_) < gm->tuning.colorList.size())
        SetSlotsColor(gm->tuning.colorList[static_cast<size_t>(colorId_)]);
}

void ColorSelector::getNextColor() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->tuning.colorList.empty()) return;
    int count = static_cast<int>(gm->tuning.colorList.size());
    // With 5 colours, 2 goes to 3, while 4 and a stale 9 both wrap to 0.
    StepTo(colorId_ < 0 || colorId_ >= count - 1 ? 0 : colorId_ + 1);
}

void ColorSelector::getPrevColor() {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->tuning.colorList.empty()) return;
    int count = static_cast<int>(gm->tuning.colorList.size());
    // With 5 colours, 3 goes to 2, while 0 and a stale 9 both land on 4.
    StepTo(colorId_ <= 0 || colorId_ > count ? count - 1 : colorId_ - 1);
}

// The index must lie inside the palette and the game manager must exist; both callers check this
// first.
void ColorSelector::StepTo(int colorId) {
    colorId_ = colorId;
    if (SaveManager* save = SaveManager::Instance()) save->SetDefaultSkinColor(colorId_);
    SetSlotsColor(GameManager::Instance->tuning.colorList[static_cast<size_t>(colorId_)]);
}

void ColorSelector::SetSlotsColor(engine::Color color) {
    for (engine::Slot* slot : tintedSlots_)
        if (slot) slot->SetColor(color);
    if (bodyColor) bodyColor->color = color;
}

}  // namespace game
