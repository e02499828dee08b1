/*
 * Assembles a fighter's object tree in code and stores pointers to its parts in the Cat on the
 * root. BuildBot and BuildPlayer both go through BuildCommon, which makes the controller, body,
 * wall feeler, skeleton and fists, then calls the helpers for bars and effects and, for the
 * player, the arrow. Later steps read pointers that earlier ones stored in the Cat, so the order
 * of the steps matters. The prefab's settings are shared by its copies, and a running count of
 * bots decides which become hunters.
 */
#include "game/FighterPrefab.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/ai/Brain.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterMovement.h"
#include "game/fighter/LoopAnimator.h"
#include "game/fighter/Punch.h"
#include "game/skills/SkillEffectsPrefab.h"

namespace game {
using engine::Color;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

namespace {
// Higher orders draw on top. Around these bases the arrow is at 3, particles at 4, the skeleton at
// 5, the name at 10, the crown at 11, the four bar layers at 11 to 14, the bonus text at 15 and
// the effect skeletons at 20.
constexpr int kSkeletonOrder = 5;
constexpr int kEffectOrder = 20;
constexpr int kNameOrder = 10;
constexpr int kBarOrder = 11;

SceneObject& Child(engine::Scene& scene, SceneObject& parent, const char* name, Vec3 position = {}) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.SetLocalPosition(position);
    return o;
}

// A bold world text with an outline, as the name, bonus and killer texts over a fighter use.
engine::TextMesh& OutlinedText(SceneObject& object, int fontSize, Color color, Color outline, float outlineWidth) {
    auto& text = object.AddComponent<engine::TextMesh>();
    text.fontSize = fontSize;
    text.characterSize = 0.2f;
    text.fontStyle = engine::FontStyle::Bold;
    text.color = color;
    text.outlineColor = outline;
    text.outlineWidth = outlineWidth;
    return text;
}

// Common base for the fist particles: they draw one order below the skeleton, so the fighter
// covers them, and playOnAwake is off, so starting them is left to other code.
ParticleSystem& Particles(engine::Scene& scene, SceneObject& parent, const char* name) {
    SceneObject& o = Child(scene, parent, name);
    auto& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.sortingOrder = kSkeletonOrder - 1;
    return p;
}

ParticleSystem& FistGlow(engine::Scene& scene, SceneObject& fist, const char* name) {
    ParticleSystem& p = Particles(scene, fist, name);
    p.emissionRate = 10;
    p.startLifetime = 0.4f;
    p.startSize = 0.2f;
    p.endSizeFactor = 1.5f;
    p.startSpeed = 0.2f;
    p.color = Color{1, 1, 1, 0.45f};
    p.shape = ParticleSystem::EmitShape::Circle;
    p.shapeRadius = 0.12f;
    p.maxParticles = 12;
    p.endAlpha = 0;
    return p;
}

ParticleSystem& FistTrail(engine::Scene& scene, SceneObject& fist, const char* name) {
    ParticleSystem& p = Particles(scene, fist, name);
    // World space and zero start speed leave each particle where the fist was when it was emitted,
    // which draws the streak; in the fist's own space they would travel along with it. At 60 a
    // second for 0.14 seconds about 8 are alive, so the cap of 16 does not cut the trail.
    p.worldSpace = true;
    p.emissionRate = 60;
    p.startLifetime = 0.14f;
    p.startSize = 0.26f;
    p.endSizeFactor = 0.3f;
    p.color = Color{1, 1, 1, 0.6f};
    p.startSpeed = 0;
    p.maxParticles = 16;
    return p;
}

engine::SkeletonAnimation& Effect(engine::Scene& scene, SceneObject& parent, const char* name, const char* data,
                                  Vec3 position, float scale) {
    SceneObject& o = Child(scene, parent, name, position);
    o.SetLocalScale(scale);
    auto& s = o.AddComponent<engine::SkeletonAnimation>(data);
    s.sortingOrder = kEffectOrder;
    // Switched off only after the component is set up. The effect stays hidden until something
    // activates its object, which callers reach through the returned component.
    o.SetActive(false);
    return s;
}

SpriteRenderer& Bar(engine::Scene& scene, SceneObject& parent, const char* name, Vec2 tile, Color fill, int order,
                    bool leftPivot) {
    SceneObject& o = Child(scene, parent, name);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.shape = SpriteRenderer::Shape::RoundedRect;
    s.drawMode = SpriteRenderer::DrawMode::Tiled;
    s.tileSize = tile;
    s.size = {3, tile.y};
    s.cornerRadius = tile.y * 0.3f;
    s.color = fill;
    s.sortingOrder = order;
    // With the left pivot the object's x is the bar's left edge, so a change of width moves only
    // the right end. The centred pivot spreads a change to both sides.
    s.pivot = {leftPivot ? 0.0f : 0.5f, 0.5f};
    return s;
}
}  // namespace

SceneObject& FighterPrefab::BuildBot(engine::Scene& scene, SceneObject* parent) { return BuildCommon(scene, parent, false); }

SceneObject& FighterPrefab::BuildPlayer(engine::Scene& scene, SceneObject* parent) {
    return BuildCommon(scene, parent, true);
}

ObjectPool::Template FighterPrefab::PoolTemplate(std::shared_ptr<FighterPrefab> prefab) {
    // The lambda owns a share of the prefab, so the settings and the bot count live as long as the
    // template. Copies made through it continue one count, which is what spreads the hunters over
    // a pool.
    return [prefab](engine::Scene& scene, SceneObject* parent) -> SceneObject& { return prefab->BuildBot(scene, parent); };
}

SceneObject& FighterPrefab::BuildCommon(engine::Scene& scene, SceneObject* parent, bool player) {
    // The root starts inactive and is returned that way, so components can be added and wired
    // before the caller activates the fighter.
    SceneObject& root = scene.CreateObject(player ? "Player" : "Cat", parent, false);
    if (!player) root.SetTag("Cat");
    Cat& cat = root.AddComponent<Cat>();
    // May be left out here: a prefab without a context builds the fighter anyway, and the match
    // scene then sets the context on the finished copy.
    if (context) cat.SetContext(*context);
    auto& body2d = root.AddComponent<engine::RigidBody2D>();
    body2d.SetLinearDrag(0);
    PlayerController* input = nullptr;
    if (player) {
        input = &root.AddComponent<PlayerController>();
        input->playerCat = &cat;
        cat.pController = input;
        input->initialZoomFactor = initialZoomFactor;
        input->minZoomValue = minZoomValue;
    } else {
        Brain& brain = root.AddComponent<Brain>();
        cat.brain = &brain;
        brain.movementDecisionRate = movementDecisionRate;
        // Hunters are spread evenly: every copy whose share crosses a whole number.
        int index = built_++;
        // With a share of 0.2 the fifth bot (index 4) is the first hunter, as floor(5 x 0.2) = 1
        // exceeds floor(4 x 0.2) = 0, and the tenth is the next. A share of 0 gives no hunters and
        // a share of 1 makes every bot one. Player builds do not advance the count.
        bool hunter = std::floor((index + 1) * hunterShare) > std::floor(index * hunterShare);
        brain.difficulty = hunter ? AIDifficulty::Hunter : difficulty;
    }
    // After the controller, so the steering it writes is applied in the same frame.
    root.AddComponent<FighterMovement>();

    SceneObject& body = Child(scene, root, "Body");
    body.SetTag("Cat");
    auto& bodyCollider = body.AddComponent<engine::CircleCollider2D>();
    bodyCollider.SetRadius(bodyRadius);
    bodyCollider.SetTrigger(true);
    // The body's own category is not in its mask, so two bodies do not react to each other; it
    // meets fists and pieces, and as a trigger it reports them without being pushed.
    bodyCollider.SetFilter(kBodyCategory, kFistCategory | kPieceCategory);
    cat.body = &body;
    cat.bodyCollider = &bodyCollider;

    // A child of the root and not of Body, so scaling the body leaves its radius alone. Unlike the
    // body circle it is not made a trigger, and its mask holds walls only, so walls are what stops
    // a fighter.
    SceneObject& feeler = Child(scene, root, "WallFeeler");
    auto& feelerCollider = feeler.AddComponent<engine::CircleCollider2D>();
    feelerCollider.SetRadius(wallFeelerRadius);
    feelerCollider.SetFilter(kWallFeelerCategory, kWallCategory);

    SceneObject& skeletonObject = Child(scene, body, "Skeleton");
    auto& skeleton = skeletonObject.AddComponent<engine::SkeletonAnimation>("cat");
    skeleton.sortingOrder = kSkeletonOrder;
    // Must be set before the fists are built: BuildFist copies this pointer into each swing
    // animator's shownBy.
    cat.headAnimation = &skeleton;

    SceneObject& head = Child(scene, skeletonObject, "Head");
    auto& bob = head.AddComponent<LoopAnimator>();
    bob.motion = LoopAnimator::Motion::ScalePulse;
    bob.period = 0.6f;
    bob.amplitude = 0.035f;
    cat.headBone = &head;
    cat.headScaleAnimator = &bob;

    // The fists' space: mirrored so that their forward is -y, as the punch tuning expects.
    SceneObject& rig = Child(scene, skeletonObject, "Rig");
    // Only y is mirrored: a fist resting at (-0.45, -0.5) in the rig sits at (-0.45, 0.5) in the
    // skeleton's space, so left stays left while forward flips.
    rig.SetLocalScale({1, -1, 1});
    SceneObject& arms = Child(scene, rig, "Arms");
    BuildFist(scene, arms, true, cat);
    BuildFist(scene, arms, false, cat);
    skeleton.Initialize();
    skeleton.BindBone("head", head);
    // The hand bones are dereferenced here, so both BuildFist calls must have filled them in.
    skeleton.BindBone("hand_left", *cat.punch.left.handBone);
    skeleton.BindBone("hand_right", *cat.punch.right.handBone);

    BuildContainer(scene, root, cat, player);
    BuildEffects(scene, root, cat);
    BuildSkillEffects(scene, root, cat);
    if (input) BuildArrow(scene, root, cat, *input);
    return root;
}

void FighterPrefab::BuildFist(engine::Scene& scene, SceneObject& arms, bool left, Cat& cat) {
    // Going up from a fist come Arms, Rig, Skeleton, Body and the root. Adding or removing a level
    // would break the rule that the root is the fifth ancestor.
    SceneObject& fist = Child(scene, arms, left ? "HandLeft" : "HandRight", left ? leftFistRest : rightFistRest);
    fist.SetTag("Punch");
    auto& trigger = fist.AddComponent<engine::CircleCollider2D>();
    trigger.SetRadius(fistRadius);
    trigger.SetTrigger(true);
    trigger.SetFilter(kFistCategory, kBodyCategory | kFistCategory);
    // Starts disabled, so a resting fist hits nothing until the collider is switched on.
    trigger.SetEnabled(false);
    Punch& punch = fist.AddComponent<Punch>();
    auto& swing = fist.AddComponent<LoopAnimator>();
    swing.motion = LoopAnimator::Motion::Swing;
    swing.period = 0.45f;
    // The different phases keep the two hands from swinging in step.
    swing.phase = left ? 0 : 0.5f;
    swing.amplitude = 0.09f;
    swing.shownBy = cat.headAnimation;
    swing.SetEnabled(false);
    SceneObject& effects = Child(scene, fist, "Effects");
    ParticleSystem& glow = FistGlow(scene, effects, "Glow");
    ParticleSystem& trail = FistTrail(scene, effects, "Trail");
    ParticleSystem& mega = FistGlow(scene, effects, "MegaGlow");
    // Reuses the glow settings with a larger start, so these particles grow from 0.6 to 0.9.
    mega.startSize = 0.6f;
    ParticleSystem& bubble = Particles(scene, effects, "MegaBubble");
    bubble.look = ParticleSystem::Look::Ring;
    bubble.startSize = 0.5f;
    bubble.emissionRate = 6;
    // A reference into the Cat, so the assignments below land in the fighter itself. They are
    // plain pointers to parts of this tree and are valid only as long as those parts exist.
    Cat::Fist& side = left ? cat.punch.left : cat.punch.right;
    side.handBone = &fist;
    side.fistEffects = &effects;
    side.handCollider = &trigger;
    side.punchScript = &punch;
    side.handAnimator = &swing;
    side.handParticle = &glow;
    side.handTailParticle = &trail;
    side.bigPunchParticle = &mega;
    side.bigPunchBubbleParticle = &bubble;
}

void FighterPrefab::BuildContainer(engine::Scene& scene, SceneObject& root, Cat& cat, bool player) {
    // Hangs from the root beside Body, so the bars and texts neither grow nor turn with it.
    SceneObject& container = Child(scene, root, "Container");
    cat.container = &container;

    SceneObject& bars = Child(scene, container, "HealthBar", {0, healthBarHeight, 0});
    cat.healthBarContainer = &bars;
    const Vec2 inner{healthTile.x, healthTile.y};
    // A dark frame of slot cells, the empty slots, the partly filled slot and the whole slots on top.
    SpriteRenderer& frame = Bar(scene, bars, "Slots", {inner.x, inner.y + 0.06f}, Color{0.08f, 0.1f, 0.12f, 0.9f},
                                kBarOrder, false);
    // The frame was built with a tile 0.06 taller than the slots, which set its overall height to
    // 0.19. Putting the cell size back to 0.13 afterwards keeps the cells in line with the slots
    // and leaves a margin of 0.03 above and below.
    frame.tileSize = inner;
    frame.cornerRadius = 0.05f;
    SpriteRenderer& back = Bar(scene, bars, "Back", inner, Color{0.3f, 0.33f, 0.36f, 1}, kBarOrder + 1, true);
    back.tileGap = 0.025f;
    SpriteRenderer& partial = Bar(scene, bars, "Partial", inner, Color{0.6f, 0.86f, 0.5f, 0.6f}, kBarOrder + 2, true);
    partial.tileGap = 0.025f;
    SpriteRenderer& whole = Bar(scene, bars, "Whole", inner, Color{0.35f, 0.86f, 0.33f, 1}, kBarOrder + 3, true);
    whole.tileGap = 0.025f;
    whole.highlight = true;
    cat.healthSlot = &frame;
    cat.maxHealthBarBackground = &back;
    cat.healthBarBackground = &partial;
    cat.healthBar = &whole;

    SceneObject& nameObject = Child(scene, container, "Name", {0, nameHeight, 0});
    auto& name = OutlinedText(nameObject, 18, Color::White(), Color{0.1f, 0.08f, 0.12f, 1}, 2);
    name.sortingOrder = kNameOrder;
    cat.playerName = &name;

    SceneObject& crown = Child(scene, nameObject, "Crown", {-0.4f, 0.02f, 0});
    auto& crownSprite = crown.AddComponent<SpriteRenderer>();
    crownSprite.shape = SpriteRenderer::Shape::Polygon;
    crownSprite.points = {{-0.5f, -0.4f}, {0.5f, -0.4f}, {0.5f, 0.35f}, {0.25f, 0.0f}, {0.0f, 0.45f},
                          {-0.25f, 0.0f}, {-0.5f, 0.35f}};
    crownSprite.size = {0.42f, 0.34f};
    crownSprite.color = Color{1, 0.82f, 0.2f, 1};
    crownSprite.outlineColor = Color{0.6f, 0.35f, 0.05f, 1};
    crownSprite.outlineWidth = 0.03f;
    crownSprite.sortingOrder = kNameOrder + 1;
    // The right edge is the anchor, so the crown extends to the left from x = -0.4, away from the
    // middle of the name. As a child of the name object it moves with it.
    crownSprite.pivot = {1, 0.5f};
    crown.SetActive(false);
    cat.firstRankCursor = &crown;

    // Bots stop here, so nothing in this builder sets bonusScoreText for them.
    if (!player) return;
    SceneObject& bonusObject = Child(scene, container, "Bonus");
    auto& bonus = OutlinedText(bonusObject, 26, Color{1, 0.86f, 0.25f, 0}, Color{0.45f, 0.2f, 0.05f, 1}, 2);
    bonus.sortingOrder = kNameOrder + 5;
    bonus.visible = false;
    cat.bonusScoreText = &bonus;
}

void FighterPrefab::BuildEffects(engine::Scene& scene, SceneObject& root, Cat& cat) {
    cat.hitPowEffectAnimation = &Effect(scene, root, "HitPow", "hit_pow", {0, 0.6f, 0}, 1);
    cat.powAnimation = &Effect(scene, root, "Pow", "pow", {0.5f, 1.0f, 0}, 0.9f);
    cat.hitKnockoutEffectAnimation = &Effect(scene, root, "HitKnockout", "hit_knockout", {}, 1.4f);
    cat.knockoutAnimation = &Effect(scene, root, "Knockout", "knockout", {0, 0.4f, 0}, 1.2f);
}

void FighterPrefab::BuildSkillEffects(engine::Scene& scene, SceneObject& root, Cat& cat) {
    SkillEffectsPrefab::Build(scene, root, cat);
}

void FighterPrefab::BuildArrow(engine::Scene& scene, SceneObject& root, Cat& cat, PlayerController& input) {
    SceneObject& holder = Child(scene, root, "Arrow");
    // The tip sits 0.92 from the holder's origin, so turning the holder, which the controller gets
    // as arrowParent, carries the arrow round the fighter on a circle of that radius.
    SceneObject& arrowObject = Child(scene, holder, "Tip", {0, -0.92f, 0});
    auto& arrow = arrowObject.AddComponent<SpriteRenderer>();
    arrow.shape = SpriteRenderer::Shape::Triangle;
    arrow.size = {0.36f, 0.22f};
    arrow.color = Color::White();
    arrow.outlineColor = Color{0, 0, 0, 0.35f};
    arrow.outlineWidth = 0.03f;
    arrow.sortingOrder = kSkeletonOrder - 2;
    arrowObject.SetLocalRotation(180);
    input.arrowParent = &holder;
    cat.arrowSprite = &arrow;

    SceneObject& deadObject = Child(scene, root, "DeadText", {0, 3.4f, 0});
    auto& dead = OutlinedText(deadObject, 24, Color{1, 0.95f, 0.9f, 1}, Color{0.55f, 0.08f, 0.1f, 1}, 3);
    dead.visible = false;
    input.deadText = &dead;
}

}  // namespace game
