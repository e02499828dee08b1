/*
 * Draws the skill icons from code instead of loading images. Make wraps a drawing callback in a
 * sprite, DrawGlyph paints a coloured disc with a white symbol for the skill, and ColorOf supplies
 * the colour for discs and glows. Icon and GlowIcon make a sprite on its first request and hand
 * out the same one afterwards. Sizes derive from half the shorter side of the target rectangle, so
 * a glyph stays round and centred in a rectangle that is not square.
 */
#include "game/skins/SkillIcons.h"

#include <array>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/ui/Sprite.h"
#include "game/skins/SkinCatalog.h"

namespace game {

namespace {

using engine::Canvas2D;
using engine::Color;
using engine::Rect;
using engine::Vec2;

Color Mix(Color c, Color tint) { return c * tint; }

// Points given in a unit box (-1..1) mapped into the rectangle.
std::vector<Vec2> Map(const Rect& r, std::initializer_list<Vec2> unit) {
    // Half the shorter side stands for 1 on both axes, which keeps the shape's proportions. In a
    // 100 by 60 rectangle centred at (50, 30), s is 30 and the point (0.5, -0.5) lands at (65,
    // 15).
    std::vector<Vec2> out;
    Vec2 c = r.Center();
    float s = std::min(r.w, r.h) * 0.5f;
    for (Vec2 p : unit) out.push_back({c.x + p.x * s, c.y + p.y * s});
    return out;
}

// Paint order matters: the disc and its rim come first and the symbol covers them. Details drawn
// in the accent colour match the disc, so they look like holes in the white symbol.
void DrawGlyph(SkillType type, Canvas2D& g, const Rect& r, Color tint) {
    Vec2 c = r.Center();
    float s = std::min(r.w, r.h) * 0.5f;
    Color ink = Mix(Color::White(), tint);
    Color accent = Mix(SkillIcons::ColorOf(type), tint);
    g.FillCircle(c, s * 0.96f, accent);
    g.StrokeCircle(c, s * 0.96f, s * 0.08f, Mix(Color{0, 0, 0, 0.35f}, tint));
    switch (type) {
        case SkillType::SPEED: {
            auto bolt = Map(r, {{0.15f, 0.7f}, {-0.35f, -0.05f}, {0.0f, -0.05f}, {-0.15f, -0.7f}, {0.4f, 0.1f}, {0.05f, 0.1f}});
            g.FillPolygon(bolt, ink);
            break;
        }
        case SkillType::HEALTH:
            g.FillRect(Rect::FromCenter(c, {s * 0.36f, s * 1.2f}), ink);
            g.FillRect(Rect::FromCenter(c, {s * 1.2f, s * 0.36f}), ink);
            break;
        case SkillType::SPIN:
            g.FillArc(c, s * 0.35f, s * 0.6f, 20, 250, ink);
            g.FillCircle(c, s * 0.16f, ink);
            break;
        case SkillType::RAGE:
            g.FillStar(c, s * 0.68f, 0.5f, 7, ink);
            g.FillCircle(c, s * 0.25f, accent);
            break;
        case SkillType::DASH: {
            auto arrow = Map(r, {{-0.2f, 0.55f}, {0.6f, 0.0f}, {-0.2f, -0.55f}, {-0.05f, 0.0f}});
            g.FillPolygon(arrow, ink);
            g.Line({c.x - s * 0.7f, c.y + s * 0.3f}, {c.x - s * 0.25f, c.y + s * 0.3f}, s * 0.1f, ink);
            g.Line({c.x - s * 0.7f, c.y - s * 0.3f}, {c.x - s * 0.25f, c.y - s * 0.3f}, s * 0.1f, ink);
            break;
        }
        case SkillType::DOUBLE_PUNCH:
            g.FillCircle({c.x - s * 0.25f, c.y - s * 0.05f}, s * 0.33f, ink);
            g.FillCircle({c.x + s * 0.25f, c.y + s * 0.1f}, s * 0.33f, ink);
            // The two discs overlap, their centres being about 0.52 s apart against a radius of
            // 0.33 s each. The accent outline keeps the front one distinct from the one behind.
            g.StrokeCircle({c.x + s * 0.25f, c.y + s * 0.1f}, s * 0.33f, s * 0.07f, accent);
            break;
        case SkillType::ARMOR: {
            auto shield = Map(r, {{0, 0.68f}, {0.55f, 0.45f}, {0.45f, -0.2f}, {0, -0.7f}, {-0.45f, -0.2f}, {-0.55f, 0.45f}});
            g.FillPolygon(shield, ink);
            break;
        }
        case SkillType::MEGA_PUNCH:
            g.FillCircle(c, s * 0.6f, ink);
            g.FillCircle({c.x - s * 0.2f, c.y + s * 0.2f}, s * 0.14f, accent);
            g.FillCircle({c.x + s * 0.2f, c.y + s * 0.2f}, s * 0.14f, accent);
            break;
        case SkillType::INVISIBLE: {
            // Scaling the ink's own alpha, rather than setting a fixed one, lets a fading tint
            // still fade this glyph.
            Color ghost = ink.WithAlpha(ink.a * 0.75f);
            g.FillCircle({c.x, c.y + s * 0.12f}, s * 0.45f, ghost);
            g.FillRect(Rect::FromCenter({c.x, c.y - s * 0.2f}, {s * 0.9f, s * 0.65f}), ghost);
            g.FillCircle({c.x - s * 0.18f, c.y + s * 0.15f}, s * 0.09f, accent);
            g.FillCircle({c.x + s * 0.18f, c.y + s * 0.15f}, s * 0.09f, accent);
            break;
        }
        case SkillType::GROUND_ATTACK:
            g.StrokeCircle(c, s * 0.62f, s * 0.1f, ink);
            g.StrokeCircle(c, s * 0.36f, s * 0.1f, ink);
            g.FillCircle(c, s * 0.14f, ink);
            break;
    }
}

// The prefix keeps the names of the plain and the glow sprite of one skill apart. Both callbacks
// capture the skill by value, so they do not depend on this call's parameters after it returns.
std::shared_ptr<const engine::ui::Sprite> Make(SkillType type, bool glow) {
    std::string name = std::string(glow ? "skill_glow_" : "skill_") + SkinCatalog::SkillTypeName(type);
    if (glow)
        return engine::ui::Sprite::Drawn(name, [type](Canvas2D& g, const Rect& r, Color tint) {
            Vec2 c = r.Center();
            float s = std::min(r.w, r.h) * 0.5f;
            g.FillRadialGradient(c, s, Mix(SkillIcons::ColorOf(type), tint), Mix(Color::Clear(), tint));
        });
    return engine::ui::Sprite::Drawn(name, [type](Canvas2D& g, const Rect& r, Color tint) { DrawGlyph(type, g, r, tint); });
}

}  // namespace

engine::Color SkillIcons::ColorOf(SkillType type) {
    switch (type) {
        case SkillType::SPEED: return Color::FromHex("#3a9bff");
        case SkillType::HEALTH: return Color::FromHex("#34c759");
        case SkillType::SPIN: return Color::FromHex("#8e6cff");
        case SkillType::RAGE: return Color::FromHex("#ff3b30");
        case SkillType::DASH: return Color::FromHex("#ff9500");
        case SkillType::DOUBLE_PUNCH: return Color::FromHex("#ff2d92");
        case SkillType::ARMOR: return Color::FromHex("#30c8e8");
        case SkillType::MEGA_PUNCH: return Color::FromHex("#c0392b");
        case SkillType::INVISIBLE: return Color::FromHex("#7f8c9d");
        case SkillType::GROUND_ATTACK: return Color::FromHex("#b5651d");
    }
    // Reached only by a value outside the ten enumerators, each of which returns above.
    return Color::White();
}

std::shared_ptr<const engine::ui::Sprite> SkillIcons::Icon(SkillType type) {
    static std::array<std::shared_ptr<const engine::ui::Sprite>, 10> cache;
    // The skills are numbered 0 to 9, so each has its own slot, and the modulo keeps an odd value
    // within the array. The size must grow with the enum: a skill numbered 10 would share slot 0
    // with SPEED and show whichever was made first.
    auto& slot = cache[static_cast<size_t>(type) % cache.size()];
    if (!slot) slot = Make(type, false);
    return slot;
}

std::shared_ptr<const engine::ui::Sprite> SkillIcons::GlowIcon(SkillType type) {
    // This cache is separate from the one in Icon because both use the skill number as index. It
    // holds a reference of its own, so a glow outlives the widgets that use it.
    static std::array<std::shared_ptr<const engine::ui::Sprite>, 10> cache;
    auto& slot = cache[static_cast<size_t>(type) % cache.size()];
    if (!slot) slot = Make(type, true);
    return slot;
}

}  // namespace game
