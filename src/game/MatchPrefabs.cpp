/*
 * Fills a table of builder functions in two versions. Default() binds the real fighter, gem and
 * arena builders, with the two prefabs kept alive by the functions that capture them;
 * Placeholders() binds bare tagged objects and a floor made of rectangles. The match scene only
 * calls what the table holds, so it works the same way with either.
 */
#include "game/MatchPrefabs.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/FighterPrefab.h"
#include "game/fighter/Piece.h"
#include "game/fighter/PiecePrefab.h"
#include "game/match/Arena.h"
#include "game/tuning/MatchTuning.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::SpriteRenderer;

SceneObject& Tagged(engine::Scene& scene, SceneObject* parent, const char* name, const char* tag) {
    SceneObject& object = scene.CreateObject(name, parent, false);
    object.SetTag(tag);
    return object;
}

SceneObject& PlaceholderPiece(engine::Scene& scene, SceneObject* parent) {
    SceneObject& piece = Tagged(scene, parent, "Piece", "Piece");
    auto& sprite = piece.AddComponent<SpriteRenderer>();
    sprite.shape = SpriteRenderer::Shape::Circle;
    sprite.size = {0.3f, 0.3f};
    sprite.outlineColor = Color{0, 0, 0, 0.35f};
    sprite.outlineWidth = 0.04f;
    sprite.highlight = true;
    return piece;
}

SpriteRenderer& Rect(engine::Scene& scene, const char* name, engine::Vec3 at, engine::Vec2 size, Color color,
                     int order) {
    SceneObject& object = scene.CreateObject(name, nullptr, false);
    object.SetLocalPosition(at);
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.shape = SpriteRenderer::Shape::RoundedRect;
    sprite.size = size;
    sprite.color = color;
    sprite.sortingOrder = order;
    // The object is active before the sprite is returned, so what callers change afterwards, such
    // as corner radius, outline or shape, applies to a live sprite.
    object.SetActive(true);
    return sprite;
}

// A pale floor with a large soft checker inside a thick darker wall.
void PlaceholderArena(engine::Scene& scene, const MatchTuning& t) {
    float w = t.max_x_position - t.min_x_position, h = t.max_y_position - t.min_y_position;
    engine::Vec3 centre{(t.min_x_position + t.max_x_position) * 0.5f, (t.min_y_position + t.max_y_position) * 0.5f, 0};
    // Six units larger than the floor in both directions, which shows as a border 3 wide on each
    // side.
    auto& wall = Rect(scene, "ArenaWall", centre, {w + 6, h + 6}, Color::FromHex("#9cc9a6"), -30);
    wall.cornerRadius = 4;
    auto& floor = Rect(scene, "ArenaFloor", centre, {w, h}, Color::FromHex("#e6f4df"), -29);
    floor.cornerRadius = 2;
    floor.outlineColor = Color::FromHex("#7fb08b");
    floor.outlineWidth = 0.6f;
    constexpr float kTile = 5;
    // Only whole tiles are placed: an arena 12 wide gets two columns and its last 2 units stay
    // plain. The 0.01 of slack keeps a tile that ends exactly on the edge from being lost to
    // rounding.
    for (float x = t.min_x_position; x + kTile <= t.max_x_position + 0.01f; x += kTile)
        for (float y = t.min_y_position; y + kTile <= t.max_y_position + 0.01f; y += kTile) {
            int cx = static_cast<int>((x - t.min_x_position) / kTile), cy = static_cast<int>((y - t.min_y_position) / kTile);
            // Skips cells with an odd sum, so (0,0) and (1,1) get a tile and (1,0) does not.
            if ((cx + cy) % 2) continue;
            auto& tile = Rect(scene, "Tile", {x + kTile * 0.5f, y + kTile * 0.5f, 0}, {kTile, kTile},
                              Color::FromHex("#d7ecd0"), -28);
            tile.shape = SpriteRenderer::Shape::Rect;
        }
}

}  // namespace

MatchPrefabs MatchPrefabs::Placeholders() {
    MatchPrefabs p;
    p.bot = [](engine::Scene& scene, SceneObject* parent) -> SceneObject& { return Tagged(scene, parent, "Cat", "Cat"); };
    p.piece = PlaceholderPiece;
    p.player = [](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
        return Tagged(scene, parent, "Player", "Player");
    };
    p.arena = PlaceholderArena;
    p.tintPiece = [](SceneObject& piece, Color color) {
        if (auto* sprite = piece.GetComponent<SpriteRenderer>()) sprite->color = color;
    };
    return p;
}

MatchPrefabs MatchPrefabs::Default() {
    MatchPrefabs p;
    auto fighter = std::make_shared<FighterPrefab>();
    auto gem = std::make_shared<PiecePrefab>();
    p.bot = FighterPrefab::PoolTemplate(fighter);
    p.piece = PiecePrefab::PoolTemplate(gem);
    // Shares the prefab with the bot template, so a change to its settings reaches both.
    p.player = [fighter](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
        return fighter->BuildPlayer(scene, parent);
    };
    p.arena = [](engine::Scene& scene, const MatchTuning& tuning) { Arena::Build(scene, tuning); };
    p.tintPiece = [](SceneObject& object, Color color) {
        // The real piece is coloured through its own sprite pointer; an object without a Piece, or
        // a Piece without a sprite, is left as it is.
        if (auto* piece = object.GetComponent<Piece>(); piece && piece->sprt) piece->sprt->color = color;
    };
    return p;
}

}  // namespace game
