#pragma once
// The engine demo (--demo): a small scene that shows what the engine draws and animates.
namespace engine {
class Scene;
}

namespace game {

class DemoScene {
public:
    static void Build(engine::Scene& scene);
};

}  // namespace game
