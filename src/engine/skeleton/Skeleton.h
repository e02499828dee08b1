#pragma once
// A posed instance of skeleton data: bones, slots (in draw order), the current skin and a colour
// that tints the whole skeleton. Game code finds slots and bones by name and changes them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace engine {

class Skeleton {
public:
    // An empty skeleton (no bones, no slots) when data is nullptr.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    bool Empty() const { return !data_; }
    const SkeletonData* Data() const { return data_.get(); }

    std::vector<Bone>& Bones() { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // Switches skins: every slot shows what the new skin gives under its current attachment name.
    // Slot colours are kept (SetSlotsToSetupPose applies the skin's colours). An unknown name
    // changes nothing, logs a debug line and returns false.
    bool SetSkin(std::string_view name);
    const std::string& SkinName() const;
    const SkinData* Skin() const { return skin_; }

    // Colours and attachments of every slot back to the set-up pose of the current skin.
    void SetSlotsToSetupPose();
    void SetBonesToSetupPose();
    void SetToSetupPose();
    // Shows the named attachment in the slot (empty name: nothing); false if the skin has none.
    bool SetAttachment(Slot& slot, std::string_view attachmentName);
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    Color color = Color::White();
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    // Computes every bone's skeleton-space transform from the local poses (parents first).
    void UpdateWorldTransform();
    void UpdateBone(Bone& bone);
    // Skeleton-space bounds of what is drawn (after UpdateWorldTransform); empty when nothing shows.
    Rect Bounds() const;

private:
    void Resolve(Slot& slot);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const SkinData* skin_ = nullptr;
};

}  // namespace engine
