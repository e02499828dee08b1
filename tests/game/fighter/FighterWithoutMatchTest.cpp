/*
 * Lets one bot punch another to death in a bare scene and checks that the knock-out and the end of
 * the death sequence are each announced once. The context, holding only the tuning and the fighter
 * list, is filled in before the prefab builds from it. Hits come from calling the fist's trigger
 * handler directly, and frames are ticked only afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/Brain.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterContext.h"
#include "game/fighter/FighterEvents.h"
#include "game/FighterPrefab.h"
#include "game/fighter/Punch.h"
#include "game/match/GameManager.h"
#include "game/tuning/MatchTuning.h"

// Two fighters of the real prefab fight with nothing but the game's tuning handed to them: no match
// controller, no pools, no target queries.
TEST(FighterWithoutMatch, FightersAreBuiltAndFightWithTheirTuningAlone) {
    engine::Time::Reset();
    engine::Random::Seed(3);
    ASSERT_EQ(game::GameManager::Instance, nullptr);
    auto scene = std::make_unique<engine::Scene>();
    scene->AddSystem<engine::PhysicsWorld>();
    const game::MatchTuning tuning = game::MatchTuning::Load();
    std::vector<game::Cat*> fighters;
    game::FighterContext context;
    context.tuning = &tuning;
    context.fighters = &fighters;
    game::FighterPrefab prefab;
    prefab.context = &context;

    // The first-enable flag is set before the object is activated. The brain goes off so that the
    // bot does not steer itself during the later ticks.
    auto spawn = [&](engine::Vec3 at) -> game::Cat& {
        engine::SceneObject& o = prefab.BuildBot(*scene, nullptr);
        game::Cat& cat = *o.GetComponent<game::Cat>();
        cat.isFirstEnablePassed = true;
        o.SetActive(true);
        cat.brain->SetEnabled(false);
        cat.resetValues();
        o.SetPosition(at);
        fighters.push_back(&cat);
        return cat;
    };
    game::Cat& attacker = spawn({0, 0, 0});
    game::Cat& victim = spawn({0, 1.5f, 0});
    EXPECT_FLOAT_EQ(victim.vitals.health, tuning.catMinHealth);
    EXPECT_FLOAT_EQ(victim.vitals.bodySize, tuning.minBodySize);

    int knockOuts = 0, deathsEnded = 0;
    auto onKo = scene->Events().Subscribe<game::KnockedOut>([&](const game::KnockedOut&) { ++knockOuts; });
    auto onEnd = scene->Events().Subscribe<game::DeathSequenceEnded>([&](const game::DeathSequenceEnded& e) {
        EXPECT_EQ(e.killerName, attacker.catName);
        ++deathsEnded;
    });
    // A fist hits a listed fighter only once, so its list is emptied before each hit. The slot
    // count bounds the loop: a victim that survives fails the check below instead of being punched
    // forever.
    for (int hit = 0; hit < tuning.catStartHealthSlot && !victim.vitals.isDead; ++hit) {
        attacker.punch.left.punchScript->ResetList();
        attacker.punch.left.punchScript->OnTriggerEnter(*victim.bodyCollider);
    }
    EXPECT_TRUE(victim.vitals.isDead);
    EXPECT_EQ(knockOuts, 1);
    EXPECT_GT(attacker.progress.score, 0);
    // Sixty ticks make one second, enough to outlast the sequence.
    for (int i = 0; i < 60; ++i) scene->Tick(1.0f / 60);  // the bot's 0.7 s death sequence
    EXPECT_EQ(deathsEnded, 1);
    // Left to the end of the test, the scene, declared before the tuning, context and fighter
    // list, would be destroyed after them.
    scene.reset();
    engine::Time::Reset();
}
