#pragma once
// The real match scene (MatchScene::Build with the game's fighters, tuning and skins) with an endless
// match started from the first-play screen through the pre-match panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/MatchScene.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/match/MatchFixture.h"
#include "game/match/flows/DeathFlow.h"
#include "game/match/flows/LotteryFlow.h"
#include "game/match/flows/ResultsFlow.h"
#include "engine/ui/ScreenTransition.h"
#include "game/skins/SkinCatalog.h"
#include "game/skins/SkinController.h"

class RunningMatchFixture : public MatchFixture {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        MatchFixture::SetUp();
        InstallDesktopAds();
        game::MatchScene::Build(Scene(), game::MatchPrefabs::Default(), game::MatchTuning::Load(),
                                game::SkinCatalog::Load());
        Scene().Tick(kDt);
        gm = game::GameManager::Instance;
        StartMatchThroughThePanel("EndLess");
        Scene().Tick(kDt);
        player = gm->player;
        ASSERT_TRUE(player->Object().ActiveInHierarchy());
    }
    void TearDown() override {
        Hold({});
        MatchFixture::TearDown();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Scene().Tick(kDt);
    }
    // Runs frames until the condition holds (at most `seconds`); false if it never did.
    template <class Pred>
    bool RunFramesUntil(Pred done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / kDt) && !done(); ++i) Scene().Tick(kDt);
        return done();
    }
    void Hold(engine::Vec2 stick) {
        engine::Input::SetVirtualAxis("Horizontal", stick.x);
        engine::Input::SetVirtualAxis("Vertical", stick.y);
    }
    // After a knock-out of the player: takes the revive by video when it is offered, otherwise skips
    // the lottery and restarts. False if the player did not come back.
    bool BringThePlayerBack() {
        game::DeathFlow& death = *game::DeathFlow::Instance();
        game::LotteryFlow& lottery = *game::LotteryFlow::Instance();
        auto lotteryShown = [&] { return engine::ui::ScreenTransition::Shown(lottery.screen.root); };
        if (!RunFramesUntil([&] { return death.RevivePopupShown() || lotteryShown(); })) return false;
        if (death.RevivePopupShown()) {
            death.ShowIncentivizedAd();
        } else {
            lottery.OnSkipLotteryUI();
            game::ResultsFlow::Instance()->OnRestartButtonClick();
        }
        return RunFramesUntil([&] { return gm->playerObject->ActiveSelf() && !player->vitals.isDead; });
    }
    // The first skin of the scene that carries `skill`.
    game::SkinController* SkinWith(game::SkillType skill) const {
        for (game::SkinController* skin : gm->skinsList)
            if (skin->skillType == skill) return skin;
        return nullptr;
    }
    // How far beyond the arena rectangle a fighter stands (0 inside).
    float Outside(const game::Cat& cat) const {
        engine::Vec3 p = cat.Position();
        return std::max({gm->tuning.min_x_position - p.x, p.x - gm->tuning.max_x_position, gm->tuning.min_y_position - p.y,
                         p.y - gm->tuning.max_y_position, 0.0f});
    }

    game::GameManager* gm = nullptr;
    game::Cat* player = nullptr;
};
