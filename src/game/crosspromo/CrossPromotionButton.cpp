/*
 * Slides a promotion button into view once its picture is loaded, then makes the icon pulse. The
 * handler's success event and an ad found loaded on enable lead to the same slide. A changed
 * session count puts the button back at its start and stops its motion. OnCreate must have stored
 * the two positions before any of this runs.
 */
#include "game/crosspromo/CrossPromotionButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/crosspromo/CrossPromotionHandler.h"
#include "game/social/Utils.h"

namespace game {

void CrossPromotionButton::OnCreate() {
    buttonRect = GetComponent<engine::ui::RectTransform>();
    startPosition = buttonRect ? buttonRect->AnchoredPosition() : engine::Vec2{};
    // Only x differs from the start, so the slide is purely horizontal.
    endPosition = {kShownX, startPosition.y};
}

void CrossPromotionButton::OnStart() {
    if (!button) return;
    CrossPromotionHandler* handler = CrossPromotionHandler::Instance();
    button->onClick.AddListener([handler] {
        // The captured pointer is compared with the current instance before use, so a click after
        // the handler is gone or replaced does nothing.
        if (handler && CrossPromotionHandler::Instance() == handler) handler->ShowStorePage();
    });
}

void CrossPromotionButton::OnEnable() {
    successToken_ = CrossPromotionHandler::OnCrossPromotionSuccess.Subscribe(
        [this](std::shared_ptr<engine::Image> image) { CrossPromotionHandler_OnCrossPromotionSuccess(std::move(image)); });
    sessionToken_ = Utils::OnSessionCountChanged.Subscribe([this] { OnSessionCountChanged(); });
    CrossPromotionHandler* handler = CrossPromotionHandler::Instance();
    // The success event may have fired while the button was disabled, so the handler is asked
    // directly. An ad that was already shown appears in place without sliding in again.
    if (handler && handler->IsAdLoaded()) {
        if (handler->IsAdShowed()) {
            if (buttonRect) buttonRect->SetAnchoredPosition(endPosition);
            RestartCoroutine(pulse_, ScaleUpDown());
        } else {
            if (buttonRect) buttonRect->SetAnchoredPosition(startPosition);
            CrossPromotionHandler_OnCrossPromotionSuccess(handler->GetAdTexture());
        }
    } else if (buttonRect) {
        buttonRect->SetAnchoredPosition(startPosition);
    }
}

void CrossPromotionButton::OnDisable() {
    CrossPromotionHandler::OnCrossPromotionSuccess.Unsubscribe(successToken_);
    Utils::OnSessionCountChanged.Unsubscribe(sessionToken_);
    successToken_ = sessionToken_ = 0;
}

void CrossPromotionButton::CrossPromotionHandler_OnCrossPromotionSuccess(std::shared_ptr<engine::Image> resultTexture) {
    // Without a picture the button goes back to its start position.
    if (!resultTexture) {
        if (buttonRect) buttonRect->SetAnchoredPosition(startPosition);
        return;
    }
    if (appIcon) {
        // The previous campaign's picture goes with its sprite (the shared image is freed with its last user).
        appIcon->sprite = engine::ui::Sprite::FromImage("CrossPromotionIcon", resultTexture);
    }
    // Restarting replaces a slide or pulse still running, so two never move the button at once.
    RestartCoroutine(slide_, MoveOverSeconds(endPosition, kSlideSeconds));
    RestartCoroutine(pulse_, ScaleUpDown());
}

void CrossPromotionButton::OnSessionCountChanged() {
    if (buttonRect) buttonRect->SetAnchoredPosition(startPosition);
    // Without the stop, a running slide would carry the button back into view.
    StopAllCoroutines();
}

engine::Task CrossPromotionButton::MoveOverSeconds(engine::Vec2 end, float seconds) {
    if (!buttonRect) co_return;
    const engine::Vec2 from = buttonRect->AnchoredPosition();
    float elapsed = 0;
    while (elapsed <= seconds) {
        const float t = elapsed / seconds;
        buttonRect->SetAnchoredPosition(from + (end - from) * t);
        elapsed += engine::Time::Delta();
        co_await engine::WaitEndOfFrame{};
    }
    // The last step rarely lands exactly on the end, so it is set here.
    buttonRect->SetAnchoredPosition(end);
}

void CrossPromotionButton::SetIconScale(float scale) {
    if (appIcon) appIcon->Object().SetLocalScale(scale);
}

engine::Task CrossPromotionButton::ScaleOverSeconds(float end, float seconds) {
    if (!appIcon) co_return;
    // The scale is treated as uniform, so x stands for all axes.
    const float from = appIcon->Object().LocalScale().x;
    float elapsed = 0;
    while (elapsed <= seconds) {
        SetIconScale(from + (end - from) * (elapsed / seconds));
        elapsed += engine::Time::Delta();
        co_await engine::WaitEndOfFrame{};
    }
    SetIconScale(end);
}

engine::Task CrossPromotionButton::ScaleUpDown() {
    for (;;) {
        co_await engine::WaitSeconds{kPulseEvery};
        co_await ScaleOverSeconds(1.1f, 0.3f);
        co_await ScaleOverSeconds(1.0f, 0.3f);
    }
}

}  // namespace game
