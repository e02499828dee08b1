#pragma once
// The demo's match-style HUD, drawn in design pixels under the UI: a live leaderboard on a translucent
// panel with the player's row highlighted, the level label and bar, kills and the countdown, and a
// combo label that grows and shakes.
namespace engine {
class Canvas2D;
class Scene;
}  // namespace engine

namespace game {

class DemoHud {
public:
    static constexpr int kPassOrder = 90;  // just under the UI
    // Adds the HUD pass to the scene's renderer.
    static void Install(engine::Scene& scene);
    static void Draw(engine::Canvas2D& canvas, double seconds);

private:
    static void DrawLeaderboard(engine::Canvas2D& canvas);
    static void DrawLevel(engine::Canvas2D& canvas, double seconds);
    static void DrawStats(engine::Canvas2D& canvas, double seconds);
    static void DrawCombo(engine::Canvas2D& canvas, double seconds);
};

}  // namespace game
