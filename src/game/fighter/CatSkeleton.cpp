// The fighter's skeletons: finding slots, skins, tints, and playing the effect animations.
#include "engine/core/SceneObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/storage/StoredSettings.h"
#include "game/fighter/Cat.h"

namespace game {
using engine::Color;

// Slots are looked up once here and kept as pointers. If the head has no skeleton even after
// Initialize, the function leaves before setting them.
void Cat::FindSkeletonParts() {
    bodyAnimationRenderer = headAnimation;
    // Noted before the head check, so the effect's parent is remembered even for a fighter without
    // a head skeleton.
    if (hitPowEffectAnimation) hitEffectHome_ = hitPowEffectAnimation->Object().Parent();
    if (!headAnimation) return;
    if (!headAnimation->HasSkeleton()) headAnimation->Initialize();
    if (!headAnimation->HasSkeleton()) return;
    bandanaSideSlot = headAnimation->FindSlot("default_bandana_side");
    bandanaTopSlot = headAnimation->FindSlot("default_bandana_top");
    tailSlot = headAnimation->FindSlot("default_tail");
    // The slot names are not symmetrical: the left hand carries the suffix 2, and the right hand's
    // front slot is plain "hand".
    handLeftTopSlot = headAnimation->FindSlot("hand_top2");
    handLeftFrontSlot = headAnimation->FindSlot("hand_front2");
    handRightTopSlot = headAnimation->FindSlot("hand_top");
    handRightFrontSlot = headAnimation->FindSlot("hand");
    headSlot = headAnimation->FindSlot("head");
    hair1Slot = headAnimation->FindSlot("default_hair1");
    hair2Slot = headAnimation->FindSlot("default_hair2");
}

// Needs a skeleton; unlike its neighbours it has no answer for null.
engine::SceneObject* Cat::SkeletonObject(engine::SkeletonAnimation* skeleton) { return &skeleton->Object(); }

// The setup pose follows the skin, the usual Spine order, so that the slots show the new skin's
// attachments.
void Cat::ApplySkinToSkeleton(const std::string& skinName) {
    if (!headAnimation || !headAnimation->HasSkeleton()) return;
    headAnimation->SetSkin(skinName);
    headAnimation->SetSlotsToSetupPose();
}

// Head and hair slots are left out and keep their colours. A slot the skeleton lacks is passed
// over by TintSlot.
void Cat::ColourDefaultSkinSlots(Color color) {
    for (engine::Slot* s : {bandanaSideSlot, bandanaTopSlot, tailSlot, handLeftTopSlot, handLeftFrontSlot,
                            handRightTopSlot, handRightFrontSlot})
        TintSlot(s, color);
}

void Cat::TintSlot(engine::Slot* slot, Color color) {
    if (slot) slot->SetColor(color);
}

// White stands for "no tint" when the slot is missing.
Color Cat::SlotColor(const engine::Slot* slot) { return slot ? slot->GetColor() : Color::White(); }

void Cat::SetSkeletonColor(engine::SkeletonAnimation* skeleton, Color color) {
    if (skeleton && skeleton->HasSkeleton()) skeleton->SetSkeletonColor(color);
}

Color Cat::SkeletonColor(engine::SkeletonAnimation* skeleton) {
    return skeleton && skeleton->HasSkeleton() ? skeleton->SkeletonColor() : Color::White();
}

std::string Cat::SkeletonSkinName() const {
    return headAnimation && headAnimation->HasSkeleton() ? headAnimation->SkinName() : std::string{};
}

// Reads track 0, the track SetSkeletonAnimation plays on. An empty track counts as not running.
bool Cat::PlayingRun() const {
    if (!headAnimation || !headAnimation->HasSkeleton()) return false;
    const engine::TrackEntry* entry = headAnimation->State().GetCurrent(0);
    return entry && entry->AnimationName() == "run";
}

void Cat::ShowSkeleton(engine::SkeletonAnimation* skeleton, bool shown) {
    if (skeleton) skeleton->Object().SetActive(shown);
}

// A null skeleton returns before onComplete is considered, so the callback does not run then. If
// the skeleton exists but no track entry results, the callback runs at once, so whatever waits for
// the end still goes on.
void Cat::SetSkeletonAnimation(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop,
                               std::function<void()> onComplete) {
    if (!skeleton) return;
    if (!skeleton->HasSkeleton()) skeleton->Initialize();
    engine::TrackEntry* entry = skeleton->HasSkeleton() ? skeleton->SetAnimation(0, name, loop) : nullptr;
    if (!onComplete) return;
    // The callback is moved into the entry because it has to outlive this call.
    if (entry)
        entry->Complete = [callback = std::move(onComplete)](engine::TrackEntry&) { callback(); };
    else
        onComplete();
}

void Cat::ClearSkeletonTracks(engine::SkeletonAnimation* skeleton) {
    if (skeleton && skeleton->HasSkeleton()) skeleton->ClearTracks();
}

std::string Cat::StoredPlayerName() {
    if (!engine::StoredSettings::HasInstance()) return {};
    return engine::StoredSettings::Instance().GetString("PlayerName");
}

// An empty stored name matches nobody; without that check a fighter whose object has an empty name
// would pass as the player.
bool Cat::IsNamedAsPlayer() const {
    std::string stored = StoredPlayerName();
    return !stored.empty() && Object().Name() == stored;
}

}  // namespace game
