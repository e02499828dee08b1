#pragma once
// The pre-match panel: three trial skins offered for a rewarded video and the start button. The three
// offers are drawn once per scene and stay the same however often the panel opens.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Button;
}

namespace game {

class TestSkin;

class StartGameScene : public engine::Component {
public:
    static constexpr int kOffers = 3;
    static constexpr int kChoices = 8;

    std::array<TestSkin*, kOffers> testSkin{};
    engine::ui::Button* startGameButton = nullptr;
    std::vector<engine::Color> bgs;          // card backgrounds, at least kChoices
    std::vector<std::string> skinName;       // skins offered for trial, at least kChoices
    std::vector<std::string> displayName;    // their names on the cards
    std::vector<std::pair<int, std::string>> skinDic;  // the offers, in the order they were drawn
    std::function<void(int)> action;         // set by the match start each time the panel opens
    bool ableClick = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool Offered(int k) const;
    void DrawOffers();
    void BindCards();
};

}  // namespace game
