#pragma once
// How Canvas2D draws a text: size, colours, outline, anchor, alignment, style and font.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/FontStyle.h"

namespace engine {

class Font;

struct TextStyle {
    float size = 32;                  // em size in drawing units
    Color color = Color::White();
    Color outlineColor = Color::Black();
    float outlineWidth = 0;           // in drawing units; 0 = no outline
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;         // multiple of the font's line height
    std::shared_ptr<Font> font;       // nullptr: Font::Default()
};

}  // namespace engine
