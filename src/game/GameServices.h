#pragma once
// Assembles the service objects of the match scene: the platform pump, app utilities, the player
// service's manager with the leaderboard screen, the ad managers, screenshots and push.
namespace engine {
class Scene;
}

namespace game {

class GameServices {
public:
    static void Build(engine::Scene& scene);
};

}  // namespace game
