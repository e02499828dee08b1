#pragma once
// A scene with physics, the match controller holding the game's tuning (not started: no screens, no
// spawning) and helpers that place fighters built from the real fighter template, with a chosen skill.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera/FollowCamera2D.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/Brain.h"
#include "game/control/PlayerController.h"
#include "game/fighter/Cat.h"
#include "game/fighter/FighterMath.h"
#include "game/FighterPrefab.h"
#include "game/match/GameManager.h"
#include "game/match/MatchStats.h"
#include "game/tuning/MatchTuning.h"
#include "game/skins/SkinController.h"

class SkillFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        engine::Time::Reset();
        engine::Random::Seed(5);
        scene_ = std::make_unique<engine::Scene>();
        scene_->AddSystem<engine::PhysicsWorld>();
        engine::SceneObject& object = scene_->CreateObject("GameManager", nullptr, false);
        gm_ = &object.AddComponent<game::GameManager>();
        gm_->tuning = game::MatchTuning::Load();
        game::GameManager::Instance = gm_;
        stats_ = std::make_unique<game::MatchStats>();
        stats_->Listen(scene_->Events());
    }

    void TearDown() override {
        stats_.reset();
        scene_.reset();
        game::GameManager::Instance = nullptr;
        game::PlayerController::Instance = nullptr;
        engine::Time::Reset();
    }

    engine::Scene& Scene() { return *scene_; }
    game::GameManager& Gm() { return *gm_; }
    float Slot() const { return gm_->tuning.catMinHealth / static_cast<float>(gm_->tuning.catStartHealthSlot); }

    // A skin card (never shown) carrying the skill.
    game::SkinController& Skin(game::SkillType skill) {
        engine::SceneObject& card = scene_->CreateObject("skin", nullptr, false);
        auto& skin = card.AddComponent<game::SkinController>();
        skin.skinName = "test";
        skin.skillType = skill;
        return skin;
    }

    // A bot standing still at `position`, facing `facing`, its brain switched off.
    game::Cat& Bot(engine::Vec3 position, game::SkillType skill, engine::Vec2 facing = {0, 1}) {
        engine::SceneObject& root = prefab_.BuildBot(*scene_, nullptr);
        game::Cat& cat = *root.GetComponent<game::Cat>();
        cat.SetContext(gm_->FighterContextOfMatch());
        cat.isFirstEnablePassed = true;
        root.SetActive(true);
        cat.brain->SetEnabled(false);
        cat.brain->velocity = {};
        cat.brain->newDirection = {};
        cat.brain->lastDirection = facing;
        Settle(cat, position, skill, facing);
        return cat;
    }

    // The player's fighter at `position`, facing `facing`, with a follow camera.
    game::Cat& Player(engine::Vec3 position, game::SkillType skill, engine::Vec2 facing = {0, 1}) {
        engine::SceneObject& root = prefab_.BuildPlayer(*scene_, nullptr);
        game::Cat& cat = *root.GetComponent<game::Cat>();
        cat.SetContext(gm_->FighterContextOfMatch());
        root.SetActive(true);
        engine::SceneObject& rig = scene_->CreateObject("CameraRig");
        cat.f2dc = &rig.AddComponent<engine::FollowCamera2D>();
        cat.f2dc->damping = 0;
        cat.pController->lastDirection = facing;
        Settle(cat, position, skill, facing);
        return cat;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene_->Tick(kDt);
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }
    // Runs frames until the condition holds (at most `seconds`); false if it never did.
    template <class Pred>
    bool RunUntil(Pred done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            scene_->Tick(kDt);
        }
        return done();
    }

    // Makes the meter full again without eating.
    static void Refill(game::Cat& cat) {
        cat.skillState.ultimateValue = 1;
        cat.skillState.canUseUltimate = true;
    }
    // Pushes leave a dashing fighter where it is: a rival held this way stays within reach.
    static void HoldInPlace(game::Cat& cat) { cat.skillState.isInDashUltimate = true; }
    static void MakeTough(game::Cat& cat, float health = 3000) { cat.vitals.maxHealth = cat.vitals.health = health; }
    // Health then changes only by hits and heals.
    void NoRegeneration() { gm_->tuning.healthRegenIdlePointPerSecond = gm_->tuning.healthRegenRunPointPerSecond = 0; }

    std::unique_ptr<game::MatchStats> stats_;

private:
    void Settle(game::Cat& cat, engine::Vec3 position, game::SkillType skill, engine::Vec2 facing) {
        cat.resetValues();  // drops the random head start of the spawn
        cat.equippedSkin = &Skin(skill);
        cat.skillState.pieceCountForUltimate = cat.PieceCountForSkill();
        cat.motion.lastDirection = facing;
        cat.steering.Reset({}, facing, {});  // what the fighter reads of its controller every frame
        cat.Object().SetPosition(position);
        cat.body->SetRotation(game::FighterMath::SignedAngleFromUp(facing));
    }

    std::unique_ptr<engine::Scene> scene_;
    game::GameManager* gm_ = nullptr;
    game::FighterPrefab prefab_;
};
