/*
 * Builds a fresh scene for each test and advances it only when the test calls Step or StepSeconds.
 * Objects are created inactive, filled and tuned, and only then switched on, so that their first
 * enable already sees its settings. The controller's list of fighters is shared by pointer with
 * the AIManager, and the Add methods append to it. The scene owns what is built here; references
 * handed to a test end with TearDown.
 */
#pragma once
// A small arena scene for fighter, brain and input tests: physics, the match controller with a compact
// hand-set tuning (slot 20, levels of 100 and 200 points), the target-query service, optional pools,
// and fighters built by the real prefab.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/ai/AIManager.h"
#include "game/control/PoolManager.h"
#include "game/fighter/Cat.h"
#include "game/FighterPrefab.h"
#include "game/fighter/Piece.h"
#include "game/fighter/PiecePrefab.h"
#include "game/match/GameManager.h"
#include "game/match/MatchReferee.h"

class FighterFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        // Time and input are static state that outlives a test, so they are cleared both here and
        // in TearDown.
        engine::Time::Reset();
        engine::Input::Reset();
        // A fixed seed makes random placement repeat from run to run.
        engine::Random::Seed(5);
        scene_ = std::make_unique<engine::Scene>();
        scene_->AddSystem<engine::PhysicsWorld>();
        engine::TweenSystem::Get(*scene_);
        engine::SkeletonSystem::Get(*scene_);
        // The fixed step equals the frame length that Step passes to Tick, keeping physics and
        // frames in pace.
        engine::Time::SetFixedStep(kDt);
        engine::SceneObject& ai = scene_->CreateObject("AIManager", nullptr, false);
        ai.AddComponent<game::AIManager>();
        ai.SetActive(true);
        engine::SceneObject& referee = scene_->CreateObject("MatchReferee", nullptr, false);
        referee.AddComponent<game::MatchReferee>();
        referee.SetActive(true);
        engine::SceneObject& object = scene_->CreateObject("GameManager", nullptr, false);
        gm_ = &object.AddComponent<game::GameManager>();
        // Tuning comes before activation, so the controller never wakes with untuned values.
        Tune(*gm_);
        object.SetActive(true);
        // Points at the controller's own vector, so fighters pushed to it later are seen without
        // another assignment.
        game::AIManager::Instance->cats = &gm_->cats;
        scene_->Tick(kDt);  // the controller's first frame, before any fighter exists
        gm_->pNames = {"Ada", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
        prefab_.context = &Context();
    }
    void TearDown() override {
        // From here gm_ and the prefab's context pointer refer to destroyed objects and must not
        // be used.
        scene_.reset();
        engine::Time::Reset();
        engine::Input::Reset();
    }

    static void Tune(game::GameManager& gm) {
        gm.tuning.min_x_position = -50;
        gm.tuning.max_x_position = 50;
        gm.tuning.min_y_position = -50;
        gm.tuning.max_y_position = 50;
        gm.tuning.minBodySize = 1;
        gm.tuning.maxBodySize = 3.5f;
        gm.tuning.catMovementSpeed = 5;
        // With three start slots this gives a health slot of 60 / 3 = 20, the step that hits and
        // levels work in.
        gm.tuning.catMinHealth = 60;
        gm.tuning.catMaxHealth = 300;
        gm.tuning.catStartHealthSlot = 3;
        gm.tuning.catTakeDamageSlot = 1;
        gm.tuning.rotationSpeedRatio = 4;
        gm.tuning.headTurnAngle = 25;
        gm.tuning.pushEffectConstant = 3;
        gm.tuning.changeColorTime = 0.1f;
        gm.tuning.healthRegenIdlePointPerSecond = 6;
        gm.tuning.healthRegenRunPointPerSecond = 3;
        // About 7 frames at 60 per second, and the break below about 5; the punch tests' frame
        // limits leave ample room for both.
        gm.tuning.punchAttackTime = 0.12f;
        gm.tuning.punchBreakTime = 0.08f;
        gm.tuning.leftHandPulloutLocalPosition = {-0.5f, -0.25f, 0};
        gm.tuning.rightHandPulloutLocalPosition = {0.5f, -0.25f, 0};
        gm.tuning.punchLeftEndLocalPosition = {-0.2f, -1.9f, 0};
        gm.tuning.punchRightEndLocalPosition = {0.2f, -1.9f, 0};
        gm.tuning.bigPunchLeftEndPosition = {-0.3f, -2.6f, 0};
        gm.tuning.bigPunchRightEndPosition = {0.3f, -2.6f, 0};
        gm.tuning.initialComboTimer = 2.5f;
        gm.tuning.comboTextFadeInTime = 0.2f;
        gm.tuning.minComboHeight = 90;
        gm.tuning.maxComboHeight = 160;
        gm.tuning.comboTextShakeTime = 0.3f;
        // Limits are per level: level 1 ends at 100 points in total and level 2 at 300. The last
        // number is the body size reached at the end of the level.
        gm.tuning.levels = {{"1", 100, 1.5f}, {"2", 200, 2.0f}};
        gm.tuning.colorList = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        gm.tuning.pieceCountForSpeedUltimate = 10;
    }

    engine::Scene& Scene() { return *scene_; }
    // The match's fighter context, refreshed from the controller's fields.
    const game::FighterContext& Context() { return gm_->FighterContextOfMatch(); }
    game::GameManager& Gm() { return *gm_; }

    // A bot from the real prefab, spawned (its pool-style first enable skipped) and put at `at`.
    game::Cat& AddBot(engine::Vec3 at, const std::string& name = "") {
        engine::SceneObject& o = prefab_.BuildBot(Scene(), nullptr);
        // The context has to be in place before the first enable.
        o.GetComponent<game::Cat>()->SetContext(Context());
        // The first enable of a bot leaves its state alone and the second places and resets it,
        // hence on, off, on.
        o.SetActive(true);
        o.SetActive(false);
        o.SetActive(true);
        game::Cat& cat = *o.GetComponent<game::Cat>();
        cat.SetName(name.empty() ? "Bot" + std::to_string(gm_->cats.size() + 1) : name);
        cat.resetValues();  // no random head start
        // Enabling puts the bot at a random spot, so the wanted position can only be set
        // afterwards.
        o.SetPosition(at);
        gm_->cats.push_back(&cat);
        // Called last, once both the position and the list are final.
        game::AIManager::Instance->FightersMoved();
        return cat;
    }

    // The player's fighter from the real prefab, enabled and put at `at`.
    game::Cat& AddPlayer(engine::Vec3 at) {
        engine::SceneObject& o = prefab_.BuildPlayer(Scene(), nullptr);
        gm_->playerObject = &o;
        o.GetComponent<game::Cat>()->SetContext(Context());
        // One enable is enough here, unlike for a bot: it already runs the player's spawn search.
        // The position set below replaces the spot found, but spawnSearch keeps its results for
        // tests to read.
        o.SetActive(true);
        game::Cat& cat = *o.GetComponent<game::Cat>();
        gm_->player = &cat;
        cat.SetName("Hero");
        o.SetPosition(at);
        gm_->cats.push_back(&cat);
        game::AIManager::Instance->FightersMoved();
        return cat;
    }

    game::PoolManager& AddPools(int bots, int pieces) {
        // Inactive until both pools are listed, so the manager starts with the complete set.
        engine::SceneObject& o = Scene().CreateObject("PoolManager", nullptr, false);
        auto& pools = o.AddComponent<game::PoolManager>();
        auto bot = game::FighterPrefab::PoolTemplate(std::make_shared<game::FighterPrefab>());
        auto piece = game::PiecePrefab::PoolTemplate(std::make_shared<game::PiecePrefab>());
        pools.pools.emplace_back(game::PoolManager::kCatPool,
                                 [this, bot](engine::Scene& s, engine::SceneObject* parent) -> engine::SceneObject& {
                                     engine::SceneObject& copy = bot(s, parent);
                                     // The template has its own prefab, separate from prefab_ and
                                     // its context, so each copy is given the match's context
                                     // here. The lambda keeps this pointer, so the pools must not
                                     // outlive the fixture.
                                     copy.GetComponent<game::Cat>()->SetContext(Context());
                                     return copy;
                                 },
                                 bots);
        pools.pools.emplace_back(game::PoolManager::kPiecePool,
                                 [this, piece](engine::Scene& s, engine::SceneObject* parent) -> engine::SceneObject& {
                                     engine::SceneObject& copy = piece(s, parent);
                                     // A pooled piece likewise gets the controller's tuning as it
                                     // is built.
                                     copy.GetComponent<game::Piece>()->SetTuning(gm_->tuning);
                                     return copy;
                                 },
                                 pieces);
        o.SetActive(true);
        return pools;
    }

    // The controller's piece top-up stops (tests that count pieces).
    void StopPieceTimer() { gm_->StopAllCoroutines(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Scene().Tick(kDt);
    }
    // Adding 0.5 rounds to the nearest frame, so a float error cannot lose one: 9.9 s gives 594
    // frames.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

    game::FighterPrefab prefab_;

private:
    std::unique_ptr<engine::Scene> scene_;
    // Not owned; the controller lives and dies with the scene.
    game::GameManager* gm_ = nullptr;
};
