#pragma once
// Assembles the match scene: the save manager first (its creation loads the save), then the camera rig,
// the canvas with every screen and the skin cards, the player's fighter, the match controller with its
// tuning, the pools, and the arena. The controller's first frame spawns the bots and shows the
// first-play or home screen.
#include "game/MatchPrefabs.h"

namespace engine {
class Scene;
}

namespace game {

struct MatchTuning;
class SkinCatalog;

class MatchScene {
public:
    // One bot more than spawned at start: the roster reset and the survival end check leave the
    // container's last child out.
    static constexpr int kCatPoolSize = 26;
    // The pieces spawned at start plus room for the bursts of knocked-out fighters (up to 8 each).
    static constexpr int kPiecePoolSize = 200 + 26 * 8;

    // Builds with the tuning, skins and builders of the game's assets. Throws std::runtime_error naming
    // the file when scene data the game cannot draw is broken (a skeleton that does not read).
    static void Build(engine::Scene& scene);
    static void CheckSkeletons();
    static void Build(engine::Scene& scene, const MatchPrefabs& prefabs, const MatchTuning& tuning,
                      const SkinCatalog& skins);

private:
    static void AddSystems(engine::Scene& scene);
    static void OpenStoredSettings();
};

}  // namespace game
