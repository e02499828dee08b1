// The quick on-screen test gives the answer of the exact world bounds for any chain of offsets, turns
// and scales (mirrored and uneven ones too), around the object's own origin or an ancestor's, for a
// running renderer and a switched-off one.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighter/BoundsReach.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

TEST(BoundsReachTest, TheSquareHoldsTheBoundsAndTheAnswerIsTheExactOne) {
    std::mt19937 rng(7);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    engine::Scene scene;
    for (int trial = 0; trial < 200; ++trial) {
        // A chain of four levels under the scene's root, the sprite on the last.
        std::vector<engine::SceneObject*> chain;
        engine::SceneObject* parent = nullptr;
        for (int level = 0; level < 4; ++level) {
            engine::SceneObject& o = scene.CreateObject("Level" + std::to_string(level), parent);
            o.SetLocalPosition({uniform(-30, 30), uniform(-30, 30), uniform(-5, 5)});
            o.SetLocalRotation(uniform(-180, 180));
            const float sx = uniform(0.2f, 3), sy = uniform(0.2f, 3);
            o.SetLocalScale({trial % 3 == 0 ? -sx : sx, trial % 5 == 0 ? -sy : sy, 1});
            chain.push_back(&o);
            parent = &o;
        }
        auto& sprite = chain.back()->AddComponent<engine::SpriteRenderer>();
        sprite.size = {uniform(0.1f, 4), uniform(0.1f, 4)};
        const Rect bounds = sprite.WorldBounds();
        for (engine::SceneObject* anchor : {static_cast<engine::SceneObject*>(nullptr), chain[0], chain[2], chain[3]}) {
            const Rect square = game::BoundsReach::Around(sprite, anchor);
            EXPECT_LE(square.x, bounds.x) << trial;
            EXPECT_LE(square.y, bounds.y) << trial;
            EXPECT_GE(square.x + square.w, bounds.x + bounds.w) << trial;
            EXPECT_GE(square.y + square.h, bounds.y + bounds.h) << trial;
            // Areas just clear of each edge, just touching it, and far away.
            for (float gap : {-0.001f, 0.0f, 0.001f, 0.5f, 50.0f}) {
                const Rect areas[] = {{bounds.x + bounds.w + gap, bounds.y, 1, 1},
                                      {bounds.x - 1 - gap, bounds.y + bounds.h, 1, 1},
                                      {bounds.x, bounds.y + bounds.h + gap, 1, 1},
                                      {bounds.x + bounds.w, bounds.y - 1 - gap, 1, 1}};
                // Running, the renderer answers itself; switched off, the square answers first.
                for (bool enabled : {true, false}) {
                    sprite.SetEnabled(enabled);
                    for (const Rect& area : areas)
                        EXPECT_EQ(game::BoundsReach::Meets(sprite, area, anchor), bounds.Overlaps(area))
                            << trial << " gap " << gap << (enabled ? " running" : " switched off");
                }
            }
        }
        scene.Destroy(*chain.front());
        scene.FlushDestroyed();
    }
}

}  // namespace
