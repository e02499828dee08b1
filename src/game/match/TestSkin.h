#pragma once
// One trial card of the pre-match panel: a background, a preview of the offered skin and its button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SkeletonGraphic;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class TestSkin : public engine::Component {
public:
    engine::ui::Image* bg = nullptr;
    engine::SkeletonGraphic* preview = nullptr;
    engine::ui::Text* nameText = nullptr;
    std::string skinName;
    engine::ui::Button* button = nullptr;
    int index = 0;

    void SetSkin(engine::Color background, const std::string& name, const std::string& displayName);
};

}  // namespace game
