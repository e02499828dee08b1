#pragma once
// Text drawn in the world (names, "+N" scores). One font pixel is 0.1 * characterSize world units (local
// units of the object), so a fontSize of 32 at characterSize 1 is a 3.2-unit em. `anchor` says which
// point of the text block is at the object's position; `alignment` lines up multiple lines.
// The colour is Renderer2D::color.
#include <memory>
#include <string>

#include "engine/render/FontStyle.h"
#include "engine/render/Renderer2D.h"

namespace engine {

class Font;

class TextMesh : public Renderer2D {
public:
    static constexpr int kDefaultFontSize = 32;
    static constexpr float kUnitsPerFontPixel = 0.1f;

    std::string text;                 // UTF-8; '\n' breaks lines
    int fontSize = 0;                 // pixel size of the em the glyphs are measured at; 0 = kDefaultFontSize
    float characterSize = 1;          // world scale of one font pixel (x 0.1)
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    FontStyle fontStyle = FontStyle::Normal;
    Color outlineColor{0, 0, 0, 0};   // alpha 0: no outline
    float outlineWidth = 0;           // in font pixels
    std::shared_ptr<Font> font;       // nullptr: Font::Default()

    int EffectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    // Local units per font pixel (0.1 * characterSize).
    float UnitsPerPixel() const { return kUnitsPerFontPixel * characterSize; }
    // The font used (the set font or the default one); may be nullptr when no font exists.
    std::shared_ptr<Font> ResolvedFont() const;
    // Size of the text block in local units (estimated from the character count without a font).
    Vec2 LocalSize() const;

    Rect LocalBounds() const override;
    void Draw(Canvas2D& canvas) override;
};

}  // namespace engine
