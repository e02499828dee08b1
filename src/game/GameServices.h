#pragma once
// Assembles the service objects of the match scene (app utilities, and later the ad bridge, the player
// service, screenshots and push), each reading its settings at creation.
namespace engine {
class Scene;
}

namespace game {

class GameServices {
public:
    static void Build(engine::Scene& scene);
};

}  // namespace game
