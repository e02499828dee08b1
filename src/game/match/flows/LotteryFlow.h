#pragma once
// The reward lottery after a match without a revive: the offer (free the first time ever, later for a
// rewarded video), the wheel, and the prize panel with a second prize for another video. A won skin
// is announced and unlocked by the skin unlock screen; afterwards the match-over screen shows.
#include <array>
#include <string>

#include "engine/core/SceneSingleton.h"
#include "engine/core/Task.h"
#include "game/match/flows/MatchFlow.h"
#include "engine/core/EventBus.h"

namespace game {

class UICenterOnChild;

class LotteryFlow : public MatchFlow, public engine::SceneSingleton<LotteryFlow> {
public:
    static constexpr std::array<int, 8> kPrizeSkins{1, 3, 7, 8, 9, 10, 12, 11};
    static constexpr float kEndDelay = 4;
    static constexpr int kStripItems = 32;

    UICenterOnChild* wheel = nullptr;
    std::array<std::string, 8> players;  // the skin pictured for each prize

    void BuildScreen(engine::SceneObject& canvasRoot) override;
    void OnCreate() override;
    void OnDestroy() override;

    // Shows the lottery with its offer.
    void ShowLotteryReward();
    void OnFreeLotteryUI();
    void OnVideoLotteryUI();
    void OnVideoLotteryUIHandle();
    void OnSkipLotteryUI();
    void OnLotteryEndHandle(int index);
    void OnEndUIVideoButton();
    void OnEndUIVideoButtonHandle();
    void OnEndUIFreeButton();
    engine::Task EndLottery();

private:
    void BuildWheel();
    void ShowPrize(const char* image, int prize);
    void PlacePrizes();
    void Announce(int prize);

    engine::Subscription requested_;
};

}  // namespace game
