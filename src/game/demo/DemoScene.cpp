/*
 * Builds the demo scene entirely in code, with no scene asset. The camera comes first because the
 * fighters take a reference to it; the effects come after the fighters because they hang on the
 * HUD and body objects made for them. Objects are mostly created inactive, given their components
 * and values, and then switched on. From there the attached components animate themselves, and the
 * DemoCat fields filled in here are what drive running, punching and the HUD's movement.
 */
#include "game/demo/DemoScene.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/CustomRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TransformScope.h"
#include "engine/render/Utf8.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/demo/DemoBob.h"
#include "game/demo/DemoCat.h"
#include "game/demo/DemoHud.h"
#include "game/ui/DemoControls.h"

namespace game {

using namespace engine;

namespace {
const Color kInk = Color::FromHex("#3a2318");
// In world units with y up: x runs from -4.3 to 8.7 and y from -14 to 14. Both the drawing and the
// renderer's bounds derive from it.
const Rect kArena{-4.3f, -14, 13, 28};

SceneObject& Child(Scene& scene, SceneObject& parent, const char* name, Vec3 position = {}) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.SetLocalPosition(position);
    return o;
}

// Gives every shape the same ink outline; callers change the returned renderer where they want
// another.
SpriteRenderer& Shape(SceneObject& o, SpriteRenderer::Shape shape, Vec2 size, Color color, int order) {
    auto& s = o.AddComponent<SpriteRenderer>();
    s.shape = shape;
    s.size = size;
    s.color = color;
    s.sortingOrder = order;
    s.outlineColor = kInk;
    s.outlineWidth = 0.05f;
    return s;
}

ParticleSystem& Particles(SceneObject& o, Color color, int order) {
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.startColor = color;
    ps.sortingOrder = order;
    return ps;
}

void DrawArena(Canvas2D& c) {
    const Color wall = Color::FromHex("#7fb8a4"), floor = Color::FromHex("#dff3e8"), tile = Color::FromHex("#cfeadc");
    c.FillRoundedRect(kArena.Expanded(0.9f), 1.8f, wall);
    c.StrokeRoundedRect(kArena.Expanded(0.9f), 1.8f, 0.08f, Color::FromHex("#4f8c78"));
    c.FillRoundedRect(kArena, 1.0f, floor);
    // The 5 by 5 tiles cover -10..10 across and -15..15 up, more than the floor, so the clip cuts
    // them at its edges. It also holds the shadow strips and must be popped at the end.
    c.PushClip(kArena);
    for (int x = -2; x < 2; ++x)
        for (int y = -3; y < 3; ++y)
            if ((x + y) % 2 == 0) c.FillRect({x * 5.0f, y * 5.0f, 5, 5}, tile);
    // A soft inner shadow along the wall: strips fading from the wall inwards.
    const Color shade(0.12f, 0.3f, 0.24f, 0.28f), none = shade.WithAlpha(0);
    const float depth = 0.9f;
    // The first colour belongs to the low-y edge and the second to the high-y edge, so the dark
    // end is second at the top wall and first at the bottom one.
    c.FillRectGradient({kArena.x, kArena.y + kArena.h - depth, kArena.w, depth}, none, shade);  // top (y up)
    c.FillRectGradient({kArena.x, kArena.y, kArena.w, depth}, shade, none);
    for (float side : {kArena.x, kArena.x + kArena.w}) {
        // A vertical gradient turned a quarter round runs across x.
        bool left = side == kArena.x;
        // The pivot is chosen so that the turned strip runs along the wall and its depth points
        // inwards: the left one starts at the top and runs down, the right one starts at the
        // bottom and runs up.
        Vec2 corner{side, left ? kArena.y + kArena.h : kArena.y};
        TransformScope turn(c, Affine2::Translate(corner) * Affine2::Rotate(left ? -90.0f : 90.0f));
        c.FillRectGradient({0, 0, kArena.h, depth}, shade, none);
    }
    c.PopClip();
}
}  // namespace

void DemoScene::Build(Scene& scene) {
    Camera& camera = BuildCamera(scene);
    BuildArena(scene);
    BuildPieces(scene);
    // The values follow Fighter's field order: centre, path radius, angular speed, start angle,
    // punch interval, health slots, leader. Ninja's zero radius and speed keep him on his centre,
    // and Mochi's zero interval means no punches.
    const Fighter kitty{"Kitty", "defaultSkin", Color::FromHex("#ff7a59"), {0.3f, -2.0f}, 1.9f, 0.55f, 0.0f, 0.55f, 5, true};
    const Fighter ninja{"Ninja", "ninja", Color::White(), {2.7f, 4.4f}, 0, 0, 3.9f, 1.1f, 4, false};
    const Fighter mochi{"Mochi", "foxer", Color::White(), {0, -1.5f}, 3.5f, -0.4f, 2.0f, 0, 3, false};
    DemoCat& runner = BuildFighter(scene, mochi, camera);
    DemoCat& standing = BuildFighter(scene, ninja, camera);
    BuildFighter(scene, kitty, camera);
    BuildEffects(scene, standing, runner);
    DemoHud::Install(scene);
    DemoControls::Build(scene);
}

Camera& DemoScene::BuildCamera(Scene& scene) {
    SceneObject& o = scene.CreateObject("Main Camera", nullptr, false);
    o.SetTag("MainCamera");
    o.SetLocalPosition({0, 0.5f, 0});
    auto& camera = o.AddComponent<Camera>();
    camera.orthographicSize = 8.5f;
    camera.backgroundColor = Color::FromHex("#2b3a55");
    o.SetActive(true);
    return camera;
}

void DemoScene::BuildArena(Scene& scene) {
    SceneObject& o = scene.CreateObject("Arena", nullptr, false);
    auto& floor = o.AddComponent<CustomRenderer>();
    floor.sortingOrder = -100;
    // The wall reaches 0.9 beyond the floor and its 0.08 outline a little further, so a margin of
    // 1 encloses everything DrawArena paints.
    floor.bounds = kArena.Expanded(1);
    floor.draw = DrawArena;
    o.SetActive(true);
}

void DemoScene::BuildPieces(Scene& scene) {
    const char* colours[] = {"#ffd34d", "#5ec8ff", "#ff6fa3", "#7ee07a", "#b58cff"};
    const Vec2 spots[] = {{-3.8f, 2.2f}, {-2.4f, 5.6f}, {0.6f, 2.9f}, {3.9f, 0.8f}, {-4.2f, -4.8f}, {1.9f, -5.9f},
                          {4.4f, -3.6f}, {-1.2f, 7.3f}, {4.8f, 6.9f}, {-5.1f, 0.2f}, {2.4f, 1.4f}, {-3.0f, -7.4f}};
    SceneObject& root = scene.CreateObject("[Piece]", nullptr, false);
    // The count must match the spots. Colours repeat after five pieces, and pieces 0, 3, 6 and 9
    // are diamonds, the rest circles.
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = Child(scene, root, "Piece", {spots[i].x, spots[i].y, 0});
        o.SetTag("Piece");
        auto& gem = Shape(o, i % 3 ? SpriteRenderer::Shape::Circle : SpriteRenderer::Shape::Diamond, {0.34f, 0.34f},
                          Color::FromHex(colours[i % 5]), 1);
        gem.highlight = true;
        gem.outlineWidth = 0.04f;
        auto& bob = o.AddComponent<DemoBob>();
        // Spreads the twelve pieces evenly over one period, so neighbours in the list bob 0.1 s
        // apart at the default 1.2 s.
        bob.phase = float(i) / 12.0f;
    }
    root.SetActive(true);
}

// Builds one cat with its skeleton, fists, HUD and, if it punches, its "POW". The returned cat has
// its hud set, which BuildEffects relies on.
DemoCat& DemoScene::BuildFighter(Scene& scene, const Fighter& f, Camera& camera) {
    SceneObject& root = scene.CreateObject(f.name, nullptr, false);
    root.SetTag("Cat");
    auto& cat = root.AddComponent<DemoCat>();
    cat.center = f.center;
    cat.pathRadius = f.pathRadius;
    cat.angularSpeed = f.angularSpeed;
    cat.angle = f.angle;
    cat.punchInterval = f.punchInterval;
    // Only the leader's punches shake the camera; DemoCat skips the shake on null.
    cat.shakeCamera = f.leader ? &camera : nullptr;
    SceneObject& skeletonObject = Child(scene, root, "Skeleton");
    auto& skeleton = skeletonObject.AddComponent<SkeletonAnimation>("cat");
    skeleton.sortingOrder = 5;
    skeleton.initialSkinName = f.skin;
    cat.skeleton = &skeleton;
    BuildFists(scene, skeletonObject, cat, f.color);
    // DemoCat turns only cats that move, so a standing one gets its heading here: 3.9 radians is
    // about 223 degrees.
    if (f.angularSpeed == 0) root.SetLocalRotation(f.angle * kRad2Deg);
    // What DemoCat::OnStart reads (skeleton, fists, speed, punch interval) is set by now. The hud
    // and pow pointers follow later, and DemoCat checks both for null on each use.
    root.SetActive(true);
    // Compared as a std::string so that the text counts and not the pointer. Only this skin is
    // tinted, and slots that are not found are skipped.
    if (std::string(f.skin) == "defaultSkin")
        for (const char* slot : {"default_bandana_side", "default_bandana_top", "default_tail", "hand_top2", "hand_front2",
                                 "hand_top", "hand"})
            if (Slot* s = skeleton.FindSlot(slot)) s->color = f.color;
    skeleton.BindBone("hand_left", *cat.fists[0]);
    skeleton.BindBone("hand_right", *cat.fists[1]);
    cat.hud = &BuildHud(scene, f);
    if (f.punchInterval > 0) {
        // Left inactive until the first punch lands, when DemoCat places and shows it. It has no
        // parent, so it stays where the punch ended while the cat moves on.
        SceneObject& pow = scene.CreateObject("Pow", nullptr, false);
        pow.SetLocalScale(0.8f);
        auto& anim = pow.AddComponent<SkeletonAnimation>("pow");
        anim.sortingOrder = 20;
        cat.pow = &anim;
    }
    return cat;
}

// Index 0 is the left hand and 1 the right, in fists and trails alike. DemoCat alternates between
// the same indices, and BuildFighter binds the hand bones by them.
void DemoScene::BuildFists(Scene& scene, SceneObject& skeleton, DemoCat& cat, Color color) {
    for (int side = 0; side < 2; ++side) {
        SceneObject& fist = Child(scene, skeleton, side ? "HandRight" : "HandLeft", {side ? 0.45f : -0.45f, 0.5f, 0});
        SceneObject& trailObject = Child(scene, fist, "Trail");
        auto& trail = Particles(trailObject, color.WithAlpha(0.8f), 4);
        // Silent until a punch calls Play. Particles have no speed of their own and live in world
        // space, so they stay behind along the fist's path.
        trail.playOnAwake = false;
        trail.worldSpace = true;
        trail.emissionRate = 90;
        trail.startLifetime = 0.22f;
        trail.startSpeed = 0;
        trail.startSize = 0.36f;
        trail.endSizeFactor = 0.2f;
        trail.endAlpha = 0;
        trail.fadeInFraction = 0;
        cat.fists[side] = &fist;
        cat.trails[side] = &trail;
    }
}

// The HUD is a top-level object and not a child of the cat; otherwise it would turn with the cat.
// DemoCat moves it to the cat's position each frame.
SceneObject& DemoScene::BuildHud(Scene& scene, const Fighter& f) {
    SceneObject& hud = scene.CreateObject(std::string(f.name) + " HUD", nullptr, false);
    SceneObject& nameObject = Child(scene, hud, "Name", {0, -0.9f, 0});
    auto& name = nameObject.AddComponent<TextMesh>();
    name.text = f.name;
    name.fontSize = 24;
    name.characterSize = 0.2f;  // 0.02 world units per font pixel
    name.fontStyle = FontStyle::Bold;
    name.outlineColor = kInk;
    name.outlineWidth = 3;
    name.sortingOrder = 10;

    SceneObject& bars = Child(scene, hud, "HealthBar", {0, 0.95f, 0});
    const float slot = 0.26f;
    // Five slots give 5 * 0.26 + 0.12 = 1.42 units, a border of 0.06 at either end of the slots.
    auto& frame = Shape(Child(scene, bars, "Frame"), SpriteRenderer::Shape::RoundedRect, {f.healthSlots * slot + 0.12f, 0.3f},
                        kInk, 10);
    frame.cornerRadius = 0.12f;
    frame.outlineWidth = 0;
    // Shifted left by half the slots' width, 0.65 for five slots. Together with the left-edge
    // pivot below, the bar starts at the frame's inner left edge and extends to the right.
    SceneObject& barObject = Child(scene, bars, "Slots", {-f.healthSlots * slot * 0.5f, 0, 0});
    auto& bar = Shape(barObject, SpriteRenderer::Shape::RoundedRect, {f.healthSlots - 0.4f, 0.2f}, Color::FromHex("#6ee07a"), 11);
    bar.drawMode = SpriteRenderer::DrawMode::Tiled;
    bar.tileSize = {slot, 0.2f};
    bar.tileGap = 0.025f;
    bar.pivot = {0, 0.5f};
    bar.cornerRadius = 0.06f;
    bar.outlineWidth = 0;
    bar.highlight = true;
    hud.SetActive(true);
    if (f.leader) BuildCrown(scene, hud, name.LocalSize().x * 0.5f);
    return hud;
}

// Needs the HUD's "Name" child with its TextMesh, so it can run only after that has been built.
void DemoScene::BuildCrown(Scene& scene, SceneObject& hud, float nameHalfWidth) {
    // Left of the name, at the width of the name's first half, summed from the font's glyph advances.
    auto* name = hud.FindChild("Name")->GetComponent<TextMesh>();
    // Half the measured name width is the fallback when no font can be resolved.
    float offset = nameHalfWidth;
    if (auto font = name->ResolvedFont()) {
        // Decoded to code points so that the halving counts characters and never splits a
        // multi-byte one.
        std::u32string text = Utf8::Decode(name->text);
        offset = 0;
        // Integer division leaves out the middle letter of an odd-length name: "Kitty" sums "K"
        // and "i". A glyph without an advance adds 0.
        for (size_t i = 0; i < text.size() / 2; ++i)
            offset += name->UnitsPerPixel() * float(font->Advance(text[i], name->EffectiveFontSize(), name->fontStyle).value_or(0));
    }
    SceneObject& o = Child(scene, hud, "Crown", {-0.4f - offset, -0.9f, 0});
    auto& crown = Shape(o, SpriteRenderer::Shape::Polygon, {0.42f, 0.34f}, Color::FromHex("#ffd34d"), 12);
    // Starts along the flat base, then runs back across the top from right to left: outer tips at
    // 0.45, a slightly higher middle tip at 0.5 and valleys at 0.05 between them.
    crown.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.45f}, {0.25f, 0.05f}, {0, 0.5f}, {-0.25f, 0.05f}, {-0.5f, 0.45f}};
    crown.outlineWidth = 0.05f;
    crown.highlight = true;
}

// The healing and shock effects are children of the standing cat's HUD, so they stay upright; the
// speed lines are children of the runner itself and turn with it.
void DemoScene::BuildEffects(Scene& scene, DemoCat& ninja, DemoCat& runner) {
    // Heal: green crosses rising around the standing cat.
    auto& heal = Particles(Child(scene, *ninja.hud, "Heal"), Color::FromHex("#59d96b"), 12);
    heal.look = ParticleSystem::Look::Cross;
    heal.shape = ParticleSystem::EmitShape::Circle;
    heal.shapeRadius = 0.7f;
    heal.direction = {0, 1};
    heal.spreadAngle = 0;
    heal.startSpeed = 0.9f;
    heal.startSize = 0.28f;
    heal.startLifetime = 1.1f;
    heal.emissionRate = 6;
    heal.endAlpha = 0;
    heal.Play();
    // Advances the effect by a second so that crosses are already in the air when the demo
    // appears. The rings below are advanced by 0.7 s likewise.
    heal.Simulate(1.0f);
    // Ground attack: shock rings spreading from it.
    auto& ring = Particles(Child(scene, *ninja.hud, "Shock"), Color::FromHex("#ffb347"), 0);
    ring.look = ParticleSystem::Look::Ring;
    ring.startSpeed = 0;
    ring.startSize = 1.2f;
    ring.endSizeFactor = 4;
    ring.startLifetime = 1.2f;
    // No variation, so each ring has the same size and lifetime and they follow one another
    // evenly.
    ring.sizeVariation = 0;
    ring.lifetimeVariation = 0;
    ring.emissionRate = 1.2f;
    ring.fadeInFraction = 0;
    ring.Play();
    ring.Simulate(0.7f);
    // Sprint: speed lines behind the runner.
    auto& lines = Particles(Child(scene, runner.Object(), "SpeedLines", {0, -0.6f, 0}), Color::White().WithAlpha(0.85f), 3);
    lines.look = ParticleSystem::Look::Streak;
    lines.shape = ParticleSystem::EmitShape::Point;
    // A cat's forward is +y in its own space, so -y points behind it whichever way it runs.
    lines.direction = {0, -1};
    lines.spreadAngle = 30;
    lines.startSpeed = 4;
    lines.startSize = 0.22f;
    lines.startLifetime = 0.35f;
    lines.emissionRate = 24;
    // Streaks already emitted keep their place in the world and do not swing round as the runner
    // turns.
    lines.worldSpace = true;
    lines.Play();
}

}  // namespace game
