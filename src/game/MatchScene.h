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

// How many bots the controller spawns at start and how many pieces it scatters. Arenas with more
// bots than the tuned 25 grow with the square root of the count, so the crowd stays as dense.
struct MatchSize {
    int bots = 25;
    int pieces = 200;
};

class MatchScene {
public:
    // One bot more than spawned at start: the roster reset and the survival end check leave the
    // container's last child out.
    static constexpr int CatPoolSize(int bots) { return bots + 1; }
    // The pieces spawned at start plus room for the bursts of knocked-out fighters (up to 8 each).
    static constexpr int PiecePoolSize(int bots, int pieces) { return pieces + (bots + 1) * 8; }
    static constexpr int kCatPoolSize = 25 + 1;
    static constexpr int kPiecePoolSize = 200 + 26 * 8;

    // Builds with the tuning, skins and builders of the game's assets. Throws std::runtime_error naming
    // the file when scene data the game cannot draw is broken (a skeleton that does not read).
    static void Build(engine::Scene& scene, MatchSize size = {});
    static void CheckSkeletons();
    static void Build(engine::Scene& scene, const MatchPrefabs& prefabs, const MatchTuning& tuning,
                      const SkinCatalog& skins, MatchSize size = {});
    // The tuned arena grown for `bots` bots (never shrunk).
    static MatchTuning Grown(const MatchTuning& tuning, int bots);

private:
    static void AddSystems(engine::Scene& scene);
    static void OpenStoredSettings();
};

}  // namespace game
