#pragma once
// The game's own leaderboard screen, drawn instead of the platform's: four tabs (score, survival time,
// knock-outs, combo), each a list of rank, name and value from the player service with the player's
// row highlighted (and shown below the list when it is not among the first ten), and the achievements.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Scene;
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class LeaderboardScreen : public engine::Component {
public:
    // Over the ads, as the platform's own leaderboard screen would be.
    static constexpr int kSortingOrder = 950;
    static constexpr int kRows = 10;
    enum class Tab { Score, SurviveTime, Knockouts, MaxCombo, Achievements };

    static LeaderboardScreen& Create(engine::Scene& scene);

    void Show(Tab tab = Tab::Score);
    void ShowAchievements() { Show(Tab::Achievements); }
    void Hide();
    bool Shown() const;
    Tab CurrentTab() const { return tab_; }

    // What a row shows now (tests and screenshots): rank, name and value texts, and whether it is the player's.
    struct RowView {
        std::string rank, name, value;
        bool highlighted = false;
    };
    std::vector<RowView> Rows() const;

private:
    void Build();
    void Fill();
    void FillAchievements();
    static std::string Format(Tab tab, long long value);

    struct Row {
        engine::SceneObject* root = nullptr;
        engine::ui::Image* back = nullptr;
        engine::ui::Text *rank = nullptr, *name = nullptr, *value = nullptr;
    };
    engine::SceneObject* panel_ = nullptr;
    engine::ui::Text* title_ = nullptr;
    engine::ui::Text* empty_ = nullptr;
    std::vector<engine::ui::Image*> tabs_;
    std::vector<Row> rows_;  // kRows, then the player's own row below the gap
    Tab tab_ = Tab::Score;
};

}  // namespace game
