#include "engine/skeleton/SkeletonInstance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace engine {
namespace {

// The object's local -> world mapping in the plane, parents included.
Affine2 WorldOf(const SceneObject& o) { return Affine2::FromAxisPoints(o.WorldAxisPoints()); }

bool SameAnimations(const std::vector<AnimationState::TrackPose>& a, const std::vector<AnimationState::TrackPose>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].animation != b[i].animation) return false;
    return true;
}

bool MovesBone(const AnimationTimeline& line) {
    return line.kind == AnimationTimeline::Kind::Rotate || line.kind == AnimationTimeline::Kind::Translate ||
           line.kind == AnimationTimeline::Kind::Scale;
}

Rect CornersBounds(const Affine2& m, const Rect& r) {
    Vec2 corners[4] = {m.Apply(r.Min()), m.Apply({r.x + r.w, r.y}), m.Apply(r.Max()), m.Apply({r.x, r.y + r.h})};
    Vec2 mn = corners[0], mx = corners[0];
    for (Vec2 c : corners) {
        mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
        mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
    }
    return Rect::FromMinMax(mn, mx);
}

}  // namespace

SkeletonInstance::SkeletonInstance() : skeleton_(std::make_unique<engine::Skeleton>(nullptr)) {}

SkeletonInstance::~SkeletonInstance() { DropBindings(); }

void SkeletonInstance::DropBindings() {
    if (system_)
        for (const Binding& b : bindings_) system_->Unbind(*b.object, this);
    bindings_.clear();
}

void SkeletonInstance::ClearPending() {
    boundPoses_.clear();
    keysBefore_.clear();
    keysAfter_.clear();
    refreshPending_ = false;
}

bool SkeletonInstance::Initialize(std::shared_ptr<const SkeletonData> data) {
    if (!data) return false;
    DropBindings();
    ClearPending();
    state_.SetData(data.get());
    skeleton_ = std::make_unique<engine::Skeleton>(std::move(data));
    bounds_ = skeleton_->Bounds();
    RememberLocals();
    IndexSlots();
    return true;
}

void SkeletonInstance::IndexSlots() {
    const auto& bones = skeleton_->Bones();
    const auto& slots = skeleton_->Slots();
    boneSlots_.assign(bones.size() + 1, 0);
    for (const Slot& s : slots) ++boneSlots_[size_t(&s.GetBone() - bones.data()) + 1];
    for (size_t b = 0; b < bones.size(); ++b) boneSlots_[b + 1] += boneSlots_[b];
    slotsByBone_.assign(slots.size(), 0);
    std::vector<int> next(boneSlots_.begin(), boneSlots_.end() - 1);
    for (size_t i = 0; i < slots.size(); ++i) slotsByBone_[size_t(next[size_t(&slots[i].GetBone() - bones.data())]++)] = int(i);
    unsettled_.assign(bones.size(), 0);
}

engine::Skeleton& SkeletonInstance::Skeleton() {
    Evaluate();
    return *skeleton_;
}

const engine::Skeleton& SkeletonInstance::Skeleton() const {
    Evaluate();
    return *skeleton_;
}

Rect SkeletonInstance::Bounds() const {
    Evaluate();
    return bounds_;
}

void SkeletonInstance::Watch(SceneObject& object) {
    if (!system_) system_ = &SkeletonSystem::Get(object.GetScene());
    system_->Bind(object, this);
}

bool SkeletonInstance::BindBone(std::string_view boneName, SceneObject& object) {
    Bone* bone = skeleton_->FindBone(boneName);
    if (!bone) {
        Log::Debug("Skeleton has no bone \"" + std::string(boneName) + "\" to bind");
        return false;
    }
    int index = static_cast<int>(bone - skeleton_->Bones().data());
    UnbindBone(boneName);
    bindings_.push_back({index, &object});
    Watch(object);
    return true;
}

void SkeletonInstance::UnbindBone(std::string_view boneName) {
    Bone* bone = skeleton_->FindBone(boneName);
    if (!bone) return;
    int index = static_cast<int>(bone - skeleton_->Bones().data());
    std::erase_if(bindings_, [&](const Binding& b) {
        if (b.bone != index) return false;
        if (system_) system_->Unbind(*b.object, this);
        return true;
    });
}

SceneObject* SkeletonInstance::BoundObject(std::string_view boneName) const {
    for (const Binding& b : bindings_)
        if (skeleton_->Data() && skeleton_->Data()->bones[b.bone].name == boneName) return b.object;
    return nullptr;
}

// The system has already let go of the object's entries. A pending refresh keeps the poses recorded
// for it and never reaches the object.
void SkeletonInstance::ForgetObject(const SceneObject& object) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.object == &object; });
}

void SkeletonInstance::Update(float dt) {
    if (!Valid()) return;
    state_.Update(dt);
    state_.CurrentPoses(scratch_);
    bool attachments = std::any_of(scratch_.begin(), scratch_.end(), [](const AnimationState::TrackPose& p) {
        return p.animation->HasAttachmentKeys();
    });
    if (attachments) {  // the bounds of a pending refresh depend on the attachments shown now
        Evaluate();
        state_.Apply(*skeleton_);
        return;
    }
    for (const AnimationState::TrackPose& p : scratch_) p.animation->ApplySlots(*skeleton_, p.time);
    DeferBoneKeys(scratch_);
}

// Bone keys set every local field they touch outright, so of two applications of the same
// animations only the later one counts.
void SkeletonInstance::DeferBoneKeys(const TrackPoses& poses) {
    if (poses.empty()) return;
    if (refreshPending_) {
        if (keysAfter_.empty() || SameAnimations(keysAfter_, poses)) {
            keysAfter_ = poses;
            return;
        }
        Evaluate();
    }
    if (!keysBefore_.empty() && !SameAnimations(keysBefore_, poses)) ApplyBoneKeys(keysBefore_);
    keysBefore_ = poses;
}

void SkeletonInstance::ApplyBoneKeys(const TrackPoses& poses) const {
    for (const AnimationState::TrackPose& p : poses) p.animation->ApplyBones(*skeleton_, p.time);
}

void SkeletonInstance::RequestPose(const SceneObject* owner) {
    if (!Valid()) return;
    newPoses_.clear();
    if (owner && !bindings_.empty()) {
        Affine2 toSkeleton = WorldOf(*owner).Inverse();
        for (const Binding& b : bindings_) newPoses_.push_back({b.bone, toSkeleton * WorldOf(*b.object)});
    }
    // A pending refresh is superseded when this one rewrites the same bound bones: it then computes
    // everything the earlier one would have. Otherwise the earlier one is evaluated first.
    if (refreshPending_) {
        bool sameBones = newPoses_.size() == boundPoses_.size() &&
                         std::equal(newPoses_.begin(), newPoses_.end(), boundPoses_.begin(),
                                    [](const BoundPose& a, const BoundPose& b) { return a.bone == b.bone; });
        if (!sameBones) {
            Evaluate();
        } else if (!keysAfter_.empty()) {
            if (!keysBefore_.empty() && !SameAnimations(keysBefore_, keysAfter_)) ApplyBoneKeys(keysBefore_);
            std::swap(keysBefore_, keysAfter_);
            keysAfter_.clear();
        }
    }
    std::swap(boundPoses_, newPoses_);
    refreshPending_ = true;
}

void SkeletonInstance::RefreshPose(const SceneObject* owner) {
    RequestPose(owner);
    Evaluate();
}

void SkeletonInstance::Evaluate() const {
    if (!keysBefore_.empty()) {
        ApplyBoneKeys(keysBefore_);
        keysBefore_.clear();
    }
    if (refreshPending_) {
        refreshPending_ = false;
        Pose();
    }
    if (!keysAfter_.empty()) {
        ApplyBoneKeys(keysAfter_);
        keysAfter_.clear();
    }
}

void SkeletonInstance::Pose() const {
    auto& bones = skeleton_->Bones();
    for (size_t i = 0; i < bones.size(); ++i) {
        skeleton_->UpdateBone(bones[i]);
        for (const BoundPose& b : boundPoses_)
            if (b.bone == static_cast<int>(i)) bones[i].SetWorldTransform(b.pose);
    }
    bounds_ = skeleton_->Bounds();
    RememberLocals();
}

void SkeletonInstance::RememberLocals() const {
    const auto& bones = skeleton_->Bones();
    evaluatedLocals_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        evaluatedLocals_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
}

// The bone's ancestors still stand where the last evaluation put them, and will stay there when the
// pending refresh is evaluated: none is bound, none keyed by pending bone keys, none changed since.
void SkeletonInstance::MarkUnsettledBones() const {
    std::fill(unsettled_.begin(), unsettled_.end(), 0);
    for (const BoundPose& b : boundPoses_) unsettled_[size_t(b.bone)] = 1;
    for (const AnimationState::TrackPose& p : keysBefore_)
        for (const AnimationTimeline& line : p.animation->timelines)
            if (MovesBone(line) && line.target >= 0 && size_t(line.target) < unsettled_.size())
                unsettled_[size_t(line.target)] = 1;
}

// Needs MarkUnsettledBones first.
bool SkeletonInstance::SettledAncestors(int bone) const {
    const auto& bones = skeleton_->Bones();
    for (const Bone* a = bones[bone].Parent(); a; a = a->Parent()) {
        int i = static_cast<int>(a - bones.data());
        if (unsettled_[size_t(i)]) return false;
        if (!(evaluatedLocals_[i] == BoneLocal{a->x, a->y, a->rotation, a->scaleX, a->scaleY})) return false;
    }
    return true;
}

// A bound bone lands on its recorded pose T through its parent P: local = P^-1 T, split into
// translation, rotation and scale, and put back together. That round trip returns T to within float
// noise when P is well conditioned and P^-1 T has no shear; then the bone's slots are where T puts
// them, give or take far less than the margin taken off here.
std::optional<Rect> SkeletonInstance::BoundsCore() const {
    if (!refreshPending_ || boundPoses_.empty()) return std::nullopt;
    const auto& bones = skeleton_->Bones();
    const auto& slots = skeleton_->Slots();
    std::optional<Rect> core;
    float reach = 0;
    MarkUnsettledBones();
    for (const BoundPose& bound : boundPoses_) {
        int bone = bound.bone;
        if (!SettledAncestors(bone)) continue;
        const Affine2& pose = bound.pose;
        const Bone* parent = bones[bone].Parent();
        Affine2 local = pose;
        if (parent) {
            const Affine2& p = parent->WorldTransform();
            float det = p.Determinant();
            float norm = p.a * p.a + p.b * p.b + p.c * p.c + p.d * p.d;
            if (!(std::fabs(det) * 100 >= norm) || !(std::fabs(det) > 1e-6f)) continue;
            local = p.Inverse() * pose;
        }
        float ex = local.a * local.a + local.b * local.b, ey = local.c * local.c + local.d * local.d;
        float shear = local.a * local.c + local.b * local.d;
        if (!(ex > 1e-6f && ey > 1e-6f && shear * shear <= 1e-10f * ex * ey)) continue;
        for (int k = boneSlots_[size_t(bone)]; k < boneSlots_[size_t(bone) + 1]; ++k) {
            const Attachment* a = slots[size_t(slotsByBone_[size_t(k)])].GetAttachment();
            if (!a) continue;
            Rect r = CornersBounds(pose, a->bounds);
            reach = std::max({reach, std::fabs(r.x), std::fabs(r.y), std::fabs(r.x + r.w), std::fabs(r.y + r.h)});
            core = core ? core->Union(r) : r;
        }
    }
    if (!core) return std::nullopt;
    float margin = 1e-3f * (1 + reach);
    if (core->w <= 2 * margin || core->h <= 2 * margin) return std::nullopt;
    return core->Expanded(-margin);
}

}  // namespace engine
