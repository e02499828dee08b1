#pragma once
// One slot of a skeleton instance: the bone it hangs on, the colour the game tints it with and the
// attachment it currently shows (resolved through the skeleton's skin).
#include <string>

#include "engine/core/Math.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Bone;

class Slot {
public:
    Slot(const SlotData& data, int index, Bone& bone) : data_(&data), index_(index), bone_(&bone) {}

    const SlotData& Data() const { return *data_; }
    const std::string& Name() const { return data_->name; }
    int Index() const { return index_; }
    Bone& GetBone() const { return *bone_; }

    Color color = Color::White();
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    const std::string& AttachmentName() const { return attachmentName_; }
    // What is drawn now; nullptr when the slot is empty in the current skin.
    const Attachment* GetAttachment() const { return attachment_; }

private:
    friend class Skeleton;
    const SlotData* data_;
    int index_;
    Bone* bone_;
    std::string attachmentName_;
    const Attachment* attachment_ = nullptr;
};

}  // namespace engine
