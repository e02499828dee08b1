/*
 * Assembles the cross-promotion objects in code. Build loads the settings once, passes them to the
 * handler's set-up, then adds one button to each screen it is given. The handler object stands at
 * the top level of the scene, while each button is a child of its screen. Nothing here links a
 * button to the handler, so the two have to find each other elsewhere.
 */
#include "game/crosspromo/CrossPromotionPrefab.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/crosspromo/CrossPromotionButton.h"
#include "game/crosspromo/CrossPromotionHandler.h"
#include "game/crosspromo/CrossPromotionSettings.h"
#include "game/match/screens/ScreenKit.h"
#include "platform/DeviceInfo.h"

namespace game {

CrossPromotionHandler& CrossPromotionPrefab::BuildHandler(engine::Scene& scene, const CrossPromotionSettings& settings) {
    // Created inactive (the last argument) and switched on only at the end, so the handler never
    // becomes active with a half-filled config.
    engine::SceneObject& object = scene.CreateObject("CrossPromotionHandler", nullptr, false);
    auto& handler = object.AddComponent<CrossPromotionHandler>();
    handler.config.rootUrl = settings.url;
    handler.config.API_KEY = settings.apiKey;
    handler.config.API_SECRET = settings.apiSecret;
    handler.config.caFile = settings.caFile;
    handler.config.BUILD = platform::DeviceInfo::BuildNumber();
    object.SetActive(true);
    return handler;
}

CrossPromotionButton& CrossPromotionPrefab::BuildButton(engine::SceneObject& screen) {
    engine::SceneObject& object =
        ScreenKit::Node(screen, "CrossPromotionButton", {kHiddenX, kButtonY}, {kButtonSize, kButtonSize});
    auto& frame = object.AddComponent<engine::ui::Image>();
    frame.shape = engine::ui::Image::Shape::RoundedRect;
    frame.cornerRadius = 40;
    frame.color = engine::Color::White();
    frame.outlineColor = ScreenKit::Hex("#ffd23f");
    frame.outlineWidth = 8;
    frame.shadowColor = engine::Color{0, 0, 0, 0.35f};
    auto& button = object.AddComponent<engine::ui::Button>();
    button.targetGraphic = &frame;

    const float iconSize = kButtonSize - 32;
    // Centred in the frame: a 160 pixel button gives a 128 pixel icon at (80, 80), leaving a 16
    // pixel border on each side.
    auto& icon = ScreenKit::Node(object, "AppIcon", {kButtonSize / 2, kButtonSize / 2}, {iconSize, iconSize})
                     .AddComponent<engine::ui::Image>();
    icon.shape = engine::ui::Image::Shape::RoundedRect;
    icon.cornerRadius = 28;
    icon.color = engine::Color::White();
    // The icon covers most of the frame, so it must let touches through to the frame, the button's
    // own graphic.
    icon.raycastTarget = false;

    auto& promotion = object.AddComponent<CrossPromotionButton>();
    promotion.button = &button;
    promotion.appIcon = &icon;
    return promotion;
}

void CrossPromotionPrefab::Build(engine::Scene& scene, std::initializer_list<engine::SceneObject*> screens) {
    BuildHandler(scene, CrossPromotionSettings::Load());
    // Null entries are skipped, so a caller may pass a screen that does not exist.
    for (engine::SceneObject* screen : screens)
        if (screen) BuildButton(*screen);
}

}  // namespace game
