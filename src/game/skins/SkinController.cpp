/*
 * Runs one skin card: its locked, owned or equipped look, its way of being unlocked, its preview
 * and its pulsing skill icon. OnCreate settles the lock from the save, and OnEnable starts one
 * coroutine for the look and one for the pulse. Equipping stores the skin's name and then has the
 * cards with other names in the game manager's list fall back to their unequipped look. Show skips
 * null objects, so a card may lack some of its panels or buttons.
 */
#include "game/skins/SkinController.h"

#include "engine/core/SceneObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "game/persistence/SaveManager.h"

namespace game {

namespace {

void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

const SaveState::SkinStatus* FindStatus(const SaveManager& save, const std::string& name) {
    // Entries without a name are skipped. The result points into the save's own list, so it should
    // be used at once and not kept.
    for (const auto& status : save.state.skinsStatus)
        if (status.name && *status.name == name) return &status;
    return nullptr;
}

}  // namespace

// A saved status overrides the card's own lock setting; a skin the save does not know yet is added
// to it and keeps that setting. The default skin skips the save and is unlocked.
void SkinController::OnCreate() {
    if (isDefaultSkin) {
        isLocked = false;
    } else if (SaveManager* save = SaveManager::Instance()) {
        if (const auto* status = FindStatus(*save, skinName))
            isLocked = status->isLocked;
        else
            save->AddSkinStatus(skinName);
    }
    if (miniSkillIcon) miniSkillIconParentRectTransform_ = miniSkillIcon->Object().Parent();
}

// The icon's alpha and its parent's scale are reset because disabling the card can stop the pulse
// halfway through.
void SkinController::OnEnable() {
    RestartCoroutine(initializeRoutine_, initializeSkin());
    if (miniSkillIcon) miniSkillIcon->color = lowAlpha;
    if (miniSkillIconParentRectTransform_) miniSkillIconParentRectTransform_->SetLocalScale(1);
    RestartCoroutine(sequenceRoutine_, StartSequence());
}

void SkinController::OnDisable() {
    skillIconSequence_.Kill();
    skillIconSequence_ = {};
}

// The first panel that is not null is kept, so assigning another to lockedPanel later has no
// effect here.
engine::SceneObject* SkinController::CurrentLockedPanel() {
    if (!lockedPanelCache_) lockedPanelCache_ = lockedPanel;
    return lockedPanelCache_;
}

// The order is the precedence when several flags are set: a card flagged for both Facebook and ads
// counts as Facebook. The numeric goals play no part.
SkinController::UnlockKind SkinController::WinningUnlockKind() const {
    if (isDefaultSkin) return UnlockKind::Default;
    if (isLikeFacebookSkin) return UnlockKind::Facebook;
    if (isFollowTwitterSkin) return UnlockKind::Twitter;
    if (isYoutubeSkin) return UnlockKind::Youtube;
    if (isInstagramSkin) return UnlockKind::Instagram;
    if (isWatchAdSkin) return UnlockKind::WatchAd;
    return UnlockKind::Progress;
}

bool SkinController::IsEquipped() const {
    SaveManager* save = SaveManager::Instance();
    return save && save->state.equippedSkinName && *save->state.equippedSkinName == skinName;
}

bool SkinController::PreviewReady() const { return bodyAnimation && bodyAnimation->HasSkeleton(); }

float SkinController::PreviewTimeScale() const { return bodyAnimation ? bodyAnimation->timeScale : 0.0f; }

// Has no effect before the skeleton exists, which is why initializeSkin sets the speed after its
// wait.
void SkinController::SetPreviewTimeScale(float scale) {
    if (PreviewReady()) bodyAnimation->timeScale = scale;
}

void SkinController::ShowEquipMarks(bool equipped) {
    Show(equippedArea, equipped);
    Show(equippedTextImage, equipped);
}

void SkinController::ShowLocked() {
    Show(CurrentLockedPanel(), true);
    Show(progressPanel, true);
    Show(equipButton, false);
    if (isDefaultSkin) Show(chooseColorPanel, false);
    ShowEquipMarks(false);
    Object().SetLocalScale(1);
    // Comes after the progress panel is shown, since it hides that panel again for social and ad
    // cards.
    SetButtons();
}

// Panels and buttons are set before the wait, so the card looks right while its preview is still
// loading. Only the preview speed and the card's scale depend on the wait.
engine::Task SkinController::initializeSkin() {
    if (isDefaultSkin) isLocked = false;
    bool equipped = false;
    if (isLocked) {
        Show(CurrentLockedPanel(), true);
        Show(progressPanel, true);
        Show(equipButton, false);
        ShowEquipMarks(false);
        SetButtons();
    } else {
        Show(CurrentLockedPanel(), false);
        equipped = IsEquipped();
        Show(equipButton, !equipped);
        ShowEquipMarks(equipped);
        if (isDefaultSkin) Show(chooseColorPanel, false);
    }
    co_await engine::WaitUntil{[this] { return PreviewReady(); }};
    SetPreviewTimeScale(equipped ? 1.0f : 0.0f);
    if (equipped)
        Object().SetLocalScale(selectedScale);
    else
        Object().SetLocalScale(1);
}

engine::Task SkinController::StartSequence() {
    // Staggers the pulses by card position: the first card waits 0.2 s and the fifth 1 s.
    co_await engine::WaitSeconds{static_cast<float>(Object().SiblingIndex() + 1) * 0.2f};
    skillIconSequence_.Kill();
    skillIconSequence_ = engine::Tweens::CreateSequence();
    // Without a parent to scale, an interval of the same 0.15 s takes its place, so the fade still
    // has a step to join.
    if (miniSkillIconParentRectTransform_)
        skillIconSequence_.Append(engine::Tweens::Scale(*miniSkillIconParentRectTransform_, 1.2f, 0.15f));
    else
        skillIconSequence_.AppendInterval(0.15f);
    if (engine::ui::Image* icon = miniSkillIcon)
        skillIconSequence_.Join(engine::Tweens::Fade([icon] { return icon->color; },
                                                     [icon](engine::Color c) { icon->color = c; }, 1, 0.15f)
                                    .SetTarget(*icon));
    skillIconSequence_.SetDelay(0.3f).SetLoops(-1, engine::LoopType::Yoyo).SetTarget(Object());
}

void SkinController::equipSkin() {
    Show(CurrentLockedPanel(), false);
    Show(equipButton, false);
    if (isDefaultSkin) Show(chooseColorPanel, false);
    ShowEquipMarks(true);
    SetPreviewTimeScale(1);
    Object().SetLocalScale(selectedScale);
    SaveManager* save = SaveManager::Instance();
    // The name has to be stored before the loop, which reads it back to decide which cards to
    // reset. Cards are compared by name and not by pointer, so another card of the same skin is
    // left alone.
    if (save) save->SetEquippedSkinName(skinName);
    GameManager* gm = GameManager::Instance;
    if (!gm || !save) return;
    const std::string equipped = save->state.equippedSkinName.value_or("");
    for (SkinController* skin : gm->skinsList)
        if (skin && skin->skinName != equipped) skin->unEquipSkin();
}

// equipSkin hides the lock panel without touching isLocked, so a card equipped while locked gets
// its locked look back here.
void SkinController::unEquipSkin() {
    if (isLocked) {
        ShowLocked();
        return;
    }
    Show(CurrentLockedPanel(), false);
    Show(equipButton, true);
    SetPreviewTimeScale(0);
    if (isDefaultSkin) Show(chooseColorPanel, false);
    ShowEquipMarks(false);
    Object().SetLocalScale(1);
}

void SkinController::SetButtons() {
    UnlockKind kind = WinningUnlockKind();
    // Watching ads counts as social here, so those cards swap the progress panel for their button
    // too. At most one of the five buttons is shown.
    bool social = kind != UnlockKind::Progress && kind != UnlockKind::Default;
    Show(progressPanel, !social);
    Show(facebookButton, kind == UnlockKind::Facebook);
    Show(twitterButton, kind == UnlockKind::Twitter);
    Show(youtubeButton, kind == UnlockKind::Youtube);
    Show(instagramButton, kind == UnlockKind::Instagram);
    Show(adWatchButton, kind == UnlockKind::WatchAd);
    // Only the kill goal has a counter, and a goal of 0 hides it. With 37 kills towards 100 it
    // reads "37/100"; the total is not capped, so 120 kills read "120/100".
    if (killProgressCount == 0) {
        if (progressText) progressText->Object().SetActive(false);
        return;
    }
    SaveManager* save = SaveManager::Instance();
    int total = save ? save->state.totalKillCount : 0;
    if (!progressText) return;
    std::string counter = std::to_string(total);
    counter += "/";
    counter += std::to_string(killProgressCount);
    progressText->text = counter;
    progressText->Object().SetActive(true);
}

void SkinController::unlockSkin() {
    if (SaveManager* save = SaveManager::Instance()) save->SetSkinStatus(skinName, false);
    // Cleared on the card as well as in the save, because unEquipSkin goes by this field and would
    // otherwise show the card as locked when another skin is equipped.
    isLocked = false;
    equipSkin();
}

// An ad skin opens the ad panel, which is given this card along with its name and ad count. Other
// kinds are passed on to doSkinActionWeb.
void SkinController::doSkinAction() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    switch (WinningUnlockKind()) {
        case UnlockKind::WatchAd: gm->GetSkinAdPanel(skinName, adWatchCount, this); break;
        default: doSkinActionWeb(); break;
    }
}

// Default and progress skins have no page to open and do nothing here. The card's lock is not
// changed by this method itself.
void SkinController::doSkinActionWeb() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    switch (WinningUnlockKind()) {
        case UnlockKind::Facebook: gm->likeFacebook(0); break;
        case UnlockKind::Twitter: gm->followTwitter(0); break;
        case UnlockKind::Youtube: gm->SubscribeToYoutube(0); break;
        case UnlockKind::Instagram: gm->FollowInstagram(0); break;
        default: break;
    }
}

}  // namespace game
