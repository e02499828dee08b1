/*
 * Paints the badge from back to front on a square canvas: shadow, gradient disc and rim, then the
 * face, and last the ribbon. Positions and line widths are fractions of the side s, with y growing
 * downwards, so the proportions hold at any size. Later shapes cover earlier ones, which makes the
 * order of the calls part of the picture.
 */
#include "game/social/GameLogo.h"

#include <array>

#include "engine/render/Canvas2D.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/TextStyle.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

Color Hex(const char* hex) { return Color::FromHex(hex); }

void Face(engine::Canvas2D& c, float s) {
    const Color outline = Hex("#3A2318");
    const Color fur = Hex("#FFF4E0");
    // At size 260 the head is centred on (130, 119.6) and its radius is 65.
    const Vec2 head{0.5f * s, 0.46f * s};
    const float r = 0.25f * s;
    // Ears: triangles with a darker outline, the inner ear pink.
    for (float side : {-1.0f, 1.0f}) {
        // The factor side mirrors the ear about the head's centre line. The head disc is filled
        // after this loop and hides the bases of both triangles.
        std::array<Vec2, 3> ear{Vec2{head.x + side * 0.08f * s, head.y - 0.17f * s},
                                Vec2{head.x + side * 0.26f * s, head.y - 0.30f * s},
                                Vec2{head.x + side * 0.25f * s, head.y - 0.05f * s}};
        c.FillPolygon(ear, fur);
        c.StrokePolygon(ear, 0.022f * s, outline);
        std::array<Vec2, 3> inner{Vec2{head.x + side * 0.13f * s, head.y - 0.17f * s},
                                  Vec2{head.x + side * 0.23f * s, head.y - 0.24f * s},
                                  Vec2{head.x + side * 0.22f * s, head.y - 0.10f * s}};
        c.FillPolygon(inner, Hex("#FF9EB1"));
    }
    c.FillCircle(head, r, fur);
    c.StrokeCircle(head, r, 0.024f * s, outline);
    c.FillCircle({head.x - 0.07f * s, head.y - 0.08f * s}, 0.06f * s, Color{1, 1, 1, 0.6f});  // highlight
    // Eyes looking ahead, nose and mouth.
    for (float side : {-1.0f, 1.0f}) {
        c.FillEllipse({head.x + side * 0.095f * s, head.y - 0.01f * s}, {0.036f * s, 0.05f * s}, outline);
        c.FillCircle({head.x + side * 0.095f * s + 0.012f * s, head.y - 0.03f * s}, 0.013f * s, Color::White());
    }
    c.FillCircle({head.x, head.y + 0.065f * s}, 0.022f * s, Hex("#FF6B8B"));
    c.Line({head.x - 0.045f * s, head.y + 0.11f * s}, {head.x, head.y + 0.09f * s}, 0.012f * s, outline);
    c.Line({head.x + 0.045f * s, head.y + 0.11f * s}, {head.x, head.y + 0.09f * s}, 0.012f * s, outline);
    // The bandana knot on top.
    const Vec2 knot{head.x + 0.14f * s, head.y - 0.2f * s};
    // The loops tilt by 25 in opposite directions and meet at the knot, where the small disc drawn
    // last covers the joint.
    c.FillEllipse({knot.x - 0.05f * s, knot.y}, {0.05f * s, 0.03f * s}, Hex("#E63946"), -25);
    c.FillEllipse({knot.x + 0.05f * s, knot.y}, {0.05f * s, 0.03f * s}, Hex("#E63946"), 25);
    c.FillCircle(knot, 0.025f * s, Hex("#B5212E"));
}

void Ribbon(engine::Canvas2D& c, float s) {
    // The band spans 0.70 to 0.87 of the height, 182 to 226.2 at size 260. The head reaches down
    // to 0.46 + 0.25 = 0.71, so the ribbon has to be drawn after it to cover the chin.
    const engine::Rect band{0.08f * s, 0.70f * s, 0.84f * s, 0.17f * s};
    c.SoftShadow(band, 0.05f * s, 0.03f * s, Color{0, 0, 0, 0.35f});
    c.FillRoundedRect(band, 0.05f * s, Hex("#FFD23F"));
    c.StrokeRoundedRect(band, 0.05f * s, 0.018f * s, Hex("#3A2318"));
    engine::TextStyle style;
    style.size = 0.12f * s;
    style.color = Hex("#3A2318");
    style.fontStyle = engine::FontStyle::Bold;
    // The text's y is the band's middle: 0.70 + 0.17 / 2 = 0.785.
    c.Text("CAT ARENA", {0.5f * s, 0.785f * s}, style);
}

}  // namespace

engine::Image GameLogo::Draw(int size) {
    return engine::FrameCapture::DrawToImage(size, size, [size](engine::Canvas2D& c) {
        const float s = static_cast<float>(size);
        const Vec2 centre{0.5f * s, 0.47f * s};
        // The shadow disc is slightly larger and lower than the badge, so a dark edge shows
        // beneath it.
        c.FillCircle({centre.x, centre.y + 0.02f * s}, 0.43f * s, Color{0, 0, 0, 0.25f});
        c.FillRadialGradient(centre, 0.42f * s, Hex("#FFB347"), Hex("#FF7A1A"));
        c.StrokeCircle(centre, 0.42f * s, 0.03f * s, Hex("#3A2318"));
        Face(c, s);
        Ribbon(c, s);
    });
}

}  // namespace game
