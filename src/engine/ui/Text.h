#pragma once
// A UI text: UTF-8, in the render module's fonts (the CJK-capable default unless `font` is set), placed
// in its rectangle by `alignment` (default centred), optionally wrapped at the rectangle's width, with an
// optional outline. Sizes are canvas units.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontStyle.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Font;
}

namespace engine::ui {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;  // 0: no outline
    bool wrap = false;       // break lines at the rectangle's width
    std::shared_ptr<Font> font;

    // The text as drawn, with the line breaks that wrapping adds.
    std::string LaidOutText() const;
    // Size of the laid-out text in canvas units (zero without a font).
    Vec2 PreferredSize() const;

    void Draw(UiDrawContext& context) const override;

private:
    std::shared_ptr<Font> UsedFont() const;
    std::vector<std::string> WrapLine(const std::string& line, float width, const Font& f) const;
};

}  // namespace engine::ui
