#pragma once
// One skin: its identity, colours, icons, ultimate skill and unlock rule, and at the same time its card
// on the skins screen, whose look (locked, unlocked, equipped) and buttons it drives.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/tween/Sequence.h"
#include "game/skins/SkillType.h"

namespace engine {
class SceneObject;
class SkeletonGraphic;
namespace ui {
class Image;
class Text;
struct Sprite;
}  // namespace ui
}  // namespace engine

namespace game {

class SkinController : public engine::Component {
public:
    // The unlock rule of a locked card; the first flag set, in this order, wins.
    enum class UnlockKind { Default, Facebook, Twitter, Youtube, Instagram, WatchAd, Progress };

    bool isDefaultSkin = false;
    bool isLocked = true;
    bool isLikeFacebookSkin = false;
    bool isFollowTwitterSkin = false;
    bool isYoutubeSkin = false;
    bool isInstagramSkin = false;
    bool isWatchAdSkin = false;
    std::string skinName;
    std::string header;
    SkillType skillType = SkillType::SPEED;

    // Card parts (scene objects; images and texts are UI components on them).
    engine::SceneObject* lockedPanel = nullptr;
    engine::SceneObject* equipButton = nullptr;
    engine::SceneObject* equippedArea = nullptr;
    engine::SceneObject* equippedTextImage = nullptr;
    engine::SceneObject* progressPanel = nullptr;
    engine::SceneObject* facebookButton = nullptr;
    engine::SceneObject* twitterButton = nullptr;
    engine::SceneObject* youtubeButton = nullptr;
    engine::SceneObject* instagramButton = nullptr;
    engine::SceneObject* adWatchButton = nullptr;
    engine::SceneObject* chooseColorPanel = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* circleBackgroundFront = nullptr;
    engine::ui::Image* circleBackgroundBack = nullptr;
    engine::ui::Image* miniSkillIcon = nullptr;
    engine::ui::Text* progressText = nullptr;
    engine::ui::Text* nameText = nullptr;
    engine::SkeletonGraphic* bodyAnimation = nullptr;  // the card's animated preview

    // Progress goals; 0 switches a goal off.
    int killProgressCount = 0;
    int scoreCount = 0;
    int oneGameKillCount = 0;
    int surviveTime = 0;
    int maxComboCount = 0;
    int adWatchCount = 0;

    engine::Color skinColor;
    engine::Color punchColor;
    engine::Color backgroundColor;
    engine::Color glowColor;
    std::shared_ptr<const engine::ui::Sprite> skillIcon;      // icons of the player's ultimate button
    std::shared_ptr<const engine::ui::Sprite> skillGlowIcon;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void equipSkin();
    void unEquipSkin();
    void unlockSkin();
    void SetButtons();
    void doSkinAction();
    void doSkinActionWeb();
    engine::Task initializeSkin();
    engine::Task StartSequence();

    engine::SceneObject* CurrentLockedPanel();
    UnlockKind WinningUnlockKind() const;
    bool IsEquipped() const;
    // Time scale of the card's preview animation: 1 while equipped, 0 (frozen) otherwise.
    float PreviewTimeScale() const;
    // The running pulse of the mini skill icon (empty before it starts).
    const engine::Sequence& SkillIconSequence() const { return skillIconSequence_; }

    static constexpr engine::Vec3 selectedScale{1.1f, 1.1f, 1};
    static constexpr engine::Color lowAlpha{1, 1, 1, 0.5f};

private:
    void SetPreviewTimeScale(float scale);
    bool PreviewReady() const;
    void ShowLocked();
    void ShowEquipMarks(bool equipped);

    engine::SceneObject* lockedPanelCache_ = nullptr;
    engine::SceneObject* miniSkillIconParentRectTransform_ = nullptr;
    engine::Coroutine initializeRoutine_;
    engine::Coroutine sequenceRoutine_;
    engine::Sequence skillIconSequence_;
};

}  // namespace game
