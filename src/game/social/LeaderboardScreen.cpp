/*
 * Builds the whole screen once, hidden, and afterwards only changes texts, colours and visibility.
 * Show stores the tab, repaints the tab buttons and refills the rows, either from a leaderboard or
 * from the achievement states. Both kinds of content share the same pool of kRows + 1 rows, so
 * each fill must set or hide every row, or content of the previous tab would stay visible. Rows
 * reads the result back from the widgets themselves.
 */
#include "game/social/LeaderboardScreen.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/screens/ScreenKit.h"
#include "game/social/LeaderboardIds.h"
#include "platform/Platform.h"
#include "platform/PlayerService.h"
#include "platform/ServicesFile.h"

namespace game {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr float kRowHeight = 104;
constexpr float kFirstRowY = 1290;
// Indexed by the value of Tab, as are the buttons in tabs_, so names, enum and the loop count in
// Build have to change together.
constexpr const char* kTabNames[] = {"分数", "生存", "击倒", "连击", "成就"};

// Achievements has no board; Show sends that tab to FillAchievements, so Fill does not ask for it.
std::string BoardOf(LeaderboardScreen::Tab tab) {
    const LeaderboardIds& ids = LeaderboardIds::Get();
    switch (tab) {
        case LeaderboardScreen::Tab::Score: return ids.leaderboard_high_score;
        case LeaderboardScreen::Tab::SurviveTime: return ids.leaderboard_survival_time;
        case LeaderboardScreen::Tab::Knockouts: return ids.leaderboard_knockouts;
        case LeaderboardScreen::Tab::MaxCombo: return ids.leaderboard_max_combo;
        case LeaderboardScreen::Tab::Achievements: break;
    }
    return "";
}

Color RankColour(int rank) {
    if (rank == 1) return ScreenKit::Hex("#F5B700");
    if (rank == 2) return ScreenKit::Hex("#B8C4CE");
    if (rank == 3) return ScreenKit::Hex("#D68A4C");
    return ScreenKit::Hex("#5B6180");
}

}  // namespace

// The component sits on the canvas object while showing and hiding switch only the panel below it.
// Build must run before Show, which uses panel_ and the rows unchecked.
LeaderboardScreen& LeaderboardScreen::Create(engine::Scene& scene) {
    auto& canvas = engine::ui::Canvas::Create(scene, "LeaderboardCanvas", kSortingOrder);
    auto& screen = canvas.Object().AddComponent<LeaderboardScreen>();
    screen.Build();
    return screen;
}

void LeaderboardScreen::Build() {
    panel_ = &ScreenKit::Fill(Object(), "LeaderboardScreen");
    auto& shade = ScreenKit::Panel(*panel_, "Shade", {540, 960}, {1080, 1920}, Color{0.06f, 0.07f, 0.14f, 0.82f}, 0);
    // The shade fills the design area and takes touches, so taps beside the card do not reach what
    // lies behind it.
    shade.raycastTarget = true;
    auto& card = ScreenKit::Panel(*panel_, "Card", {540, 930}, {960, 1560}, ScreenKit::Hex("#FFF8EC"), 48);
    card.outlineColor = ScreenKit::Hex("#E0C9A6");
    card.outlineWidth = 6;
    card.shadowColor = Color{0, 0, 0, 0.35f};
    SceneObject& c = card.Object();
    ScreenKit::Panel(c, "TitleBand", {480, 1480}, {960, 160}, ScreenKit::Hex("#FF8A3D"), 48);
    title_ = &ScreenKit::Label(c, "Title", "排行榜", {480, 1490}, {700, 110}, 76);
    for (int i = 0; i < 5; ++i) {
        const Tab tab = static_cast<Tab>(i);
        // Tab centres run from x 120 to 840 in steps of 180; with a width of 164 that leaves gaps
        // of 16. A tap runs Show, so tapping the current tab reloads its data.
        auto& button = ScreenKit::Button(c, std::string("Tab") + kTabNames[i], kTabNames[i], {120.0f + i * 180, 1320},
                                         {164, 88}, ScreenKit::Hex("#8C93B8"), 38, [this, tab] { Show(tab); });
        tabs_.push_back(button.Object().GetComponent<engine::ui::Image>());
    }
    for (int i = 0; i <= kRows; ++i) {
        // Here y grows upwards: row 0 is centred at 1290 - 90 = 1200 and row 9 at 1200 - 9 * 104 =
        // 264. The extra pass, i == kRows, makes the player's own row.
        const float y = i < kRows ? kFirstRowY - 90 - i * kRowHeight : kFirstRowY - 150 - kRows * kRowHeight;
        Row row;
        row.back = &ScreenKit::Panel(c, "Row" + std::to_string(i), {480, y}, {880, kRowHeight - 14},
                                     ScreenKit::Hex("#FFFFFF"), 26);
        row.root = &row.back->Object();
        // Label positions count from the row's corner; (104 - 14) / 2 = 45 is half the row's
        // height.
        row.rank = &ScreenKit::Label(*row.root, "Rank", "", {70, (kRowHeight - 14) / 2}, {110, 80}, 44);
        row.name = &ScreenKit::Label(*row.root, "Name", "", {380, (kRowHeight - 14) / 2}, {460, 80}, 42,
                                     ScreenKit::Hex("#2B2D42"));
        row.name->outlineWidth = 0;
        row.name->alignment = engine::TextAnchor::MiddleLeft;
        row.value = &ScreenKit::Label(*row.root, "Value", "", {745, (kRowHeight - 14) / 2}, {230, 80}, 44,
                                      ScreenKit::Hex("#2B2D42"));
        row.value->outlineWidth = 0;
        row.value->alignment = engine::TextAnchor::MiddleRight;
        rows_.push_back(row);
    }
    empty_ = &ScreenKit::Label(c, "Empty", "还没有成绩", {480, 800}, {800, 90}, 48, ScreenKit::Hex("#8C93B8"));
    empty_->outlineWidth = 0;
    ScreenKit::Button(c, "Close", "关闭", {480, 90}, {420, 120}, ScreenKit::Hex("#2FBF71"), 52, [this] { Hide(); });
    panel_->SetActive(false);
}

bool LeaderboardScreen::Shown() const { return panel_ && panel_->ActiveSelf(); }

void LeaderboardScreen::Hide() {
    if (panel_) panel_->SetActive(false);
}

void LeaderboardScreen::Show(Tab tab) {
    // Stored before filling, because Fill takes both the board and the value format from tab_.
    tab_ = tab;
    panel_->SetActive(true);
    for (size_t i = 0; i < tabs_.size(); ++i)
        tabs_[i]->color = static_cast<int>(i) == static_cast<int>(tab) ? ScreenKit::Hex("#FF8A3D") : ScreenKit::Hex("#8C93B8");
    title_->text = tab == Tab::Achievements ? "成就" : "排行榜";
    if (tab == Tab::Achievements)
        FillAchievements();
    else
        Fill();
}

std::string LeaderboardScreen::Format(Tab tab, long long value) {
    // A value of 75 reads "75s" for survival time, "x75" for combos and plain "75" on the other
    // boards.
    if (tab == Tab::SurviveTime) return std::to_string(value) + "s";
    if (tab == Tab::MaxCombo) return std::string("x").append(std::to_string(value));
    return std::to_string(value);
}

void LeaderboardScreen::Fill() {
    const auto entries = platform::Platform::Players().Leaderboard(BoardOf(tab_));
    // Points into entries, which lives until the end of this method. If several entries carry the
    // player mark, the last one counts.
    const platform::LeaderboardEntry* player = nullptr;
    for (const auto& e : entries)
        if (e.isPlayer) player = &e;
    auto show = [this](Row& row, const platform::LeaderboardEntry* e) {
        row.root->SetActive(e != nullptr);
        // A hidden row keeps its old texts; Rows skips inactive rows, so they do not show up
        // there.
        if (!e) return;
        row.rank->text = std::to_string(e->rank);
        row.rank->color = RankColour(e->rank);
        row.name->text = e->name;
        row.value->text = Format(tab_, e->value);
        row.back->color = e->isPlayer ? ScreenKit::Hex("#FFE08A") : ScreenKit::Hex("#FFFFFF");
        row.back->outlineColor = e->isPlayer ? ScreenKit::Hex("#F5B700") : Color{0, 0, 0, 0};
        // Rows treats an outline wider than 0 as the mark of the player's row, so no other row may
        // get one.
        row.back->outlineWidth = e->isPlayer ? 5.0f : 0.0f;
    };
    for (int i = 0; i < kRows; ++i) show(rows_[i], i < static_cast<int>(entries.size()) ? &entries[i] : nullptr);
    // A player ranked 37 gets the extra row; one ranked 4 does not, being expected in the list
    // above already.
    show(rows_[kRows], player && player->rank > kRows ? player : nullptr);
    empty_->Object().SetActive(entries.empty());
}

void LeaderboardScreen::FillAchievements() {
    std::vector<std::pair<std::string, std::string>> names;  // id, name
    if (const auto achievements = platform::ServicesFile::Section("achievements"); achievements.is_array())
        for (const auto& a : achievements) names.emplace_back(a.value("id", ""), a.value("name", ""));
    const auto states = platform::Platform::Players().Achievements();
    for (int i = 0; i <= kRows; ++i) {
        Row& row = rows_[i];
        // At most kRows achievements are shown, and the extra row is always hidden on this tab.
        const bool used = i < kRows && i < static_cast<int>(states.size());
        row.root->SetActive(used);
        if (!used) continue;
        // The id stands in when the services file has no name for it or an empty one.
        std::string name = states[i].id;
        for (const auto& [id, label] : names)
            if (id == states[i].id && !label.empty()) name = label;
        // The star needs the full 100, and the cast below cuts fractions: 99.5 would show as 99%
        // with an empty star.
        const bool done = states[i].progress >= 100;
        row.rank->text = done ? "★" : "☆";
        row.rank->color = done ? ScreenKit::Hex("#F5B700") : ScreenKit::Hex("#B8C4CE");
        row.name->text = name;
        row.value->text = std::to_string(static_cast<int>(states[i].progress)) + "%";
        row.back->color = done ? ScreenKit::Hex("#FFE08A") : ScreenKit::Hex("#FFFFFF");
        // Clears the outline a leaderboard tab may have left, which Rows would otherwise report as
        // a highlight.
        row.back->outlineWidth = 0;
    }
    empty_->Object().SetActive(states.empty());
}

std::vector<LeaderboardScreen::RowView> LeaderboardScreen::Rows() const {
    std::vector<RowView> out;
    for (const Row& row : rows_)
        if (row.root->ActiveSelf())
            out.push_back({row.rank->text, row.name->text, row.value->text, row.back->outlineWidth > 0});
    return out;
}

}  // namespace game
