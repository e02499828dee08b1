#pragma once
// The scene built when no other scene is asked for, until the match scene exists: an empty arena floor.
namespace engine {
class Scene;
}

namespace game {

class PlaceholderArena {
public:
    static void Build(engine::Scene& scene);
};

}  // namespace game
