#pragma once
// How a match begins: the pre-match panel with its trial skins, the start in a chosen mode, the
// first-match tutorial gate and the start itself (also after a revive). Owns the pre-match panel.
#include <string>

#include "engine/core/SceneSingleton.h"
#include "game/match/flows/MatchFlow.h"

namespace game {

class StartGameScene;

class MatchStartFlow : public MatchFlow, public engine::SceneSingleton<MatchStartFlow> {
public:
    static constexpr const char* kDefaultPlayerName = "乔治";
    static constexpr int kDragThreshold = 15;

    StartGameScene* startGameScene = nullptr;

    void BuildScreen(engine::SceneObject& canvasRoot) override;
    void OnCreate() override;
    void OnDestroy() override;

    // A mode button of a home screen ("Time", "EndLess", "Level", "Survive"; other text keeps the mode).
    void ClickedPlayButton(const std::string& model);
    void PlayWithRandomSkin();
    void StartTestSkinGame(const std::string& model);
    void startGame();
    void startGame(bool returnFromRevive);

    // "当前关卡：" + the stage number.
    static std::string StageText(int stage);
    // The name typed on the home screen, or the default when it is empty.
    static std::string PlayerNameFrom(const std::string& typed);

private:
    void ApplyModel(const std::string& model);
    void ShowPlayer();
};

}  // namespace game
