#pragma once
// The arena's scene data: the floor (a soft tiled floor inside a thick rounded wall, a calm colour
// outside) and the wall colliders, a ring of static circles just outside the arena bounds whose inner
// edge keeps every fighter's wall feeler (FighterPrefab) in.
#include "engine/core/Math.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

struct MatchTuning;

class Arena {
public:
    // How far outside the bounds the wall's inner edge stands (a small fighter may just cross a bound,
    // so the bots' edge turn still fires).
    static constexpr float kWallInset = 0.6f;
    // Large circles far apart keep the collider count low; their inner edge bulges by about
    // spacing^2 / (8 radius) = 0.1 between two circles.
    static constexpr float kWallCircleRadius = 20.0f;
    static constexpr float kWallSpacing = 4.0f;
    static constexpr float kTileSize = 5.0f;
    static constexpr float kWallThickness = 1.6f;

    // Builds "Arena" with the floor renderer and the "Walls" colliders; returns the arena root.
    static engine::SceneObject& Build(engine::Scene& scene, const MatchTuning& tuning);
    // Number of wall circles along the bounds (for tests).
    static int WallCircleCount(const MatchTuning& tuning);

private:
    static void BuildWalls(engine::Scene& scene, engine::SceneObject& root, const MatchTuning& tuning);
};

}  // namespace game
