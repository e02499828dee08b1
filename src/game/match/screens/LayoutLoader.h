#pragma once
// Builds a screen from its layout file, assets/layouts/<name>.json, with the look of ScreenKit. A
// layout is a tree of nodes in design pixels (1080 x 1920, origin bottom-left, y up, each node placed
// by its centre in its parent's rectangle):
//   { "name": "getPreviousLevelPopup", "transition": "pop", "children": [
//       { "type": "panel", "name": "Card", "center": [540, 1000], "size": [900, 900],
//         "color": "#2b2250", "radius": 48, "children": [ ... ] },
//       { "type": "label", "name": "reviveScoreText", "text": "0", "fontSize": 64, ... },
//       { "type": "button", "name": "VideoButton", "text": "看视频复活", "onClick": "Revive",
//         "primary": true, ... } ] }
// Node types: node, fill, panel, circle, ring, label, button, skeleton. A button's "onClick" names an
// action the flow hands in; an unknown action or a damaged file is logged and leaves a working,
// possibly empty, screen; so are nodes nested deeper than kMaxDepth. The screen is created hidden unless
// the layout says "active": true.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/match/screens/ScreenLayout.h"

namespace game {

class LayoutLoader {
public:
    using Actions = std::map<std::string, std::function<void()>, std::less<>>;
    static constexpr int kMaxDepth = 64;  // node levels below the screen's root

    // Loads assets/layouts/<name>.json and builds it under `parent`.
    static ScreenLayout Load(engine::SceneObject& parent, std::string_view name, const Actions& actions);
    // Builds an already parsed layout (tests, generated screens).
    static ScreenLayout Build(engine::SceneObject& parent, const nlohmann::json& layout, const Actions& actions);

private:
    static void BuildNode(engine::SceneObject& parent, const nlohmann::json& node, const Actions& actions,
                          ScreenLayout& screen, int depth);
};

}  // namespace game
