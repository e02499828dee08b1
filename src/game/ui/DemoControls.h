#pragma once
// The player's on-screen controls for the engine demo: the joystick on the left half, the attack
// button with its press feedback, the ultimate button with its radial fill, and a breathing menu
// button. Adds the input, UI and audio systems the scene still lacks.
namespace engine {
class Scene;
}

namespace game {

class DemoControls {
public:
    static void Build(engine::Scene& scene);

private:
    static void AddSystems(engine::Scene& scene);
};

}  // namespace game
