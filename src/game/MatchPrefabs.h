#pragma once
// The builders the match scene copies from: a bot fighter and a piece for the pools, the player's
// fighter, and the arena. Each object builder makes an inactive object under the given parent and
// returns it. The fighter code supplies the real fighter and piece builders through Default().
#include <functional>

#include "engine/core/Math.h"
#include "game/control/ObjectPool.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

struct MatchTuning;

struct MatchPrefabs {
    ObjectPool::Template bot;     // root tagged "Cat"
    ObjectPool::Template piece;   // root tagged "Piece"
    ObjectPool::Template player;  // the player's fighter (root carries the player input)
    std::function<void(engine::Scene&, const MatchTuning&)> arena;
    // Colours a pooled piece's sprite.
    std::function<void(engine::SceneObject&, engine::Color)> tintPiece;

    // The builders the game runs with.
    static MatchPrefabs Default();
    // Stand-ins: plain tagged objects, a plain floor; used until real builders are given, and in tests.
    static MatchPrefabs Placeholders();
};

}  // namespace game
