/*
 * Builds a posable instance of shared skeleton data: bones with local and world transforms, and
 * slots whose attachment names are looked up in the current skin. Game code or animations change
 * the local poses, then UpdateWorldTransform must run before world positions or Bounds reflect
 * them. Slots cache the attachment they resolved, so a change of name or skin has to go through
 * Resolve.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Without data the skeleton has no bones or slots, and the loops over them do nothing.
    if (!data_) return;
    bones_.reserve(data_->bones.size());  // bones point at their parents: never reallocated
    // A parent must come before its children in the data, as its address is taken here while the
    // list is still being filled.
    for (const BoneData& b : data_->bones) bones_.emplace_back(b, b.parent >= 0 ? &bones_[b.parent] : nullptr);
    slots_.reserve(data_->slots.size());
    for (size_t i = 0; i < data_->slots.size(); ++i)
        slots_.emplace_back(data_->slots[i], static_cast<int>(i), bones_[data_->slots[i].bone]);
    skin_ = data_->FindSkin(data_->defaultSkin);
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& b : bones_)
        if (b.Name() == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (Slot& s : slots_)
        if (s.Name() == name) return &s;
    return nullptr;
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* skin = data_ ? data_->FindSkin(name) : nullptr;
    if (!skin) {
        Log::Debug("Skeleton " + (data_ ? "\"" + data_->name + "\"" : std::string("(empty)")) + " has no skin \"" +
                   std::string(name) + "\"");
        return false;
    }
    skin_ = skin;
    // Slots keep their attachment names and look them up again in the new skin. Their colours stay
    // as they are until the slots are next set to the set-up pose.
    for (Slot& s : slots_) Resolve(s);
    return true;
}

const std::string& Skeleton::SkinName() const {
    // The function returns a reference, so the empty name needs storage that outlasts the call.
    static const std::string none;
    return skin_ ? skin_->name : none;
}

void Skeleton::Resolve(Slot& slot) {
    slot.attachment_ = data_->FindAttachment(skin_, slot.index_, slot.attachmentName_);
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : slots_) {
        s.color = data_->SetupColor(skin_, s.index_);
        s.attachmentName_ = s.Data().attachment;
        Resolve(s);
    }
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

bool Skeleton::SetAttachment(Slot& slot, std::string_view attachmentName) {
    // The same name was resolved when it was set, so the lookup is skipped; animations set
    // attachments on every apply. An empty name hides the slot and counts as success, while a name
    // that was not found gives false again.
    if (slot.attachmentName_ == attachmentName) return slot.attachment_ != nullptr || attachmentName.empty();
    slot.attachmentName_ = std::string(attachmentName);
    Resolve(slot);
    return slot.attachment_ != nullptr || attachmentName.empty();
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    return slot && SetAttachment(*slot, attachmentName);
}

void Skeleton::UpdateBone(Bone& bone) {
    bone.world_ = bone.parent_ ? bone.parent_->world_ * bone.LocalTransform() : bone.LocalTransform();
}

void Skeleton::UpdateWorldTransform() {
    // One pass in list order is enough, because each parent is updated before its children.
    for (Bone& b : bones_) UpdateBone(b);
}

Rect Skeleton::Bounds() const {
    Rect out{};
    bool any = false;
    for (const Slot& s : slots_) {
        const Attachment* a = s.GetAttachment();
        if (!a) continue;
        const Affine2& m = s.GetBone().WorldTransform();
        Rect b = a->bounds;
        // All four corners are transformed, since under a rotated bone the box's minimum and
        // maximum corners alone no longer give its extent.
        Vec2 corners[4] = {m.Apply(b.Min()), m.Apply({b.x + b.w, b.y}), m.Apply(b.Max()), m.Apply({b.x, b.y + b.h})};
        Vec2 mn = corners[0], mx = corners[0];
        for (Vec2 c : corners) {
            mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
            mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
        }
        Rect r = Rect::FromMinMax(mn, mx);
        // The first box replaces the empty one; a union with it could stretch the result to the
        // origin. With no attachment showing, the empty rectangle is returned.
        out = any ? out.Union(r) : r;
        any = true;
    }
    return out;
}

}  // namespace engine
