#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/MatchScene.h"
#include "game/control/Autopilot.h"
#include "game/fighter/Cat.h"
#include "game/match/Arena.h"
#include "game/match/GameManager.h"
#include "game/match/MatchFixture.h"
#include "game/skins/SkinCatalog.h"
#include "game/skins/SkinController.h"

using game::Cat;
using game::GameManager;

// The real match scene with an endless match running; the player cannot be knocked out, so only the
// walls decide where it ends up.
class ArenaWallsTest : public MatchFixture {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        MatchFixture::SetUp();
        game::MatchScene::Build(Scene(), game::MatchPrefabs::Default(), game::MatchTuning::Load(),
                                game::SkinCatalog::Load());
        Scene().Tick(kDt);
        gm = GameManager::Instance;
        gm->ClickedPlayButton("EndLess");
        Scene().Tick(kDt);
        player = gm->player;
        ASSERT_TRUE(player->Object().ActiveInHierarchy());
    }

    void Frame() {
        player->health = player->maxHealth;  // no knock-out may end the walk
        Scene().Tick(kDt);
    }
    // How far beyond the arena rectangle a fighter stands (0 inside).
    float Outside(const Cat& cat) const {
        engine::Vec3 p = cat.Position();
        return std::max({gm->min_x_position - p.x, p.x - gm->max_x_position, gm->min_y_position - p.y,
                         p.y - gm->max_y_position, 0.0f});
    }
    void Hold(engine::Vec2 stick) {
        engine::Input::SetVirtualAxis("Horizontal", stick.x);
        engine::Input::SetVirtualAxis("Vertical", stick.y);
    }
    // Puts the player `distance` in front of the wall that `stick` points at.
    void PlaceBefore(engine::Vec2 stick, float distance) {
        engine::Vec3 at{stick.x * (gm->max_x_position - distance), stick.y * (gm->max_y_position - distance), 0};
        player->Object().SetPosition(at);
        Frame();
    }

    GameManager* gm = nullptr;
    Cat* player = nullptr;
};

TEST_F(ArenaWallsTest, ThePlayerHoldingEachDirectionStopsAtTheWall) {
    for (engine::Vec2 stick : {engine::Vec2{1, 0}, engine::Vec2{-1, 0}, engine::Vec2{0, 1}, engine::Vec2{0, -1}}) {
        SCOPED_TRACE(testing::Message() << "stick " << stick.x << "," << stick.y);
        Hold({});
        PlaceBefore(stick, 5);
        Hold(stick);
        float worst = 0;
        for (int i = 0; i < 4 * 60; ++i) {  // 4 s at 5 units a second would carry it 15 units past the bound
            Frame();
            worst = std::max(worst, Outside(*player));
        }
        EXPECT_LE(worst, game::Arena::kWallInset);
        // It reached the wall rather than stopping short of it.
        engine::Vec3 p = player->Position();
        EXPECT_GT(std::fabs(stick.x * p.x + stick.y * p.y), gm->max_x_position - 0.5f);
    }
    Hold({});
}

TEST_F(ArenaWallsTest, ADashStraightAtAWallEndsInsideTheArena) {
    game::SkinController* dash = nullptr;
    for (game::SkinController* skin : gm->skinsList)
        if (skin->skillType == game::SkillType::DASH) dash = skin;
    ASSERT_NE(dash, nullptr);
    player->equippedSkin = dash;
    PlaceBefore({1, 0}, 3);
    Hold({1, 0});
    for (int i = 0; i < 5; ++i) Frame();  // face the wall
    player->canUseUltimate = true;
    player->Ultimate();
    ASSERT_TRUE(player->isInDashUltimate);
    float worst = 0;
    for (int i = 0; i < 2 * 60; ++i) {
        Frame();
        worst = std::max(worst, Outside(*player));
    }
    EXPECT_FALSE(player->isInDashUltimate);
    // The dash stops on its first travel frame outside the rectangle; the wall then pushes it back.
    EXPECT_LE(worst, 1.0f);
    EXPECT_LE(Outside(*player), game::Arena::kWallInset);
    Hold({});
}

TEST_F(ArenaWallsTest, EveryFighterStaysInsideWhileTheAutopilotPlays) {
    auto& pilot = player->Object().AddComponent<game::Autopilot>();
    pilot.attackButton = gm->attackButton;
    pilot.ultimateButton = gm->ultimateButton;
    pilot.joystickZone = gm->inGameScene->FindDescendant("JoystickZone");
    ASSERT_NE(pilot.joystickZone, nullptr);
    float worst = 0;
    for (int i = 0; i < 30 * 60; ++i) {
        Scene().Tick(kDt);
        for (Cat* cat : gm->cats)
            if (cat->Object().ActiveInHierarchy() && !cat->isDead && !cat->isInDashUltimate)
                worst = std::max(worst, Outside(*cat));
    }
    EXPECT_LE(worst, game::Arena::kWallInset);
}
