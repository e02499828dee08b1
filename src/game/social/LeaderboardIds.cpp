#include "game/social/LeaderboardIds.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace game {

const LeaderboardIds& LeaderboardIds::Get() {
    static const LeaderboardIds ids = [] {
        LeaderboardIds loaded;
        auto text = engine::Resources::LoadText("services.json");
        const auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!json.is_object() || !json.contains("leaderboards") || !json["leaderboards"].is_object()) return loaded;
        const auto& boards = json["leaderboards"];
        auto read = [&boards](const char* key, std::string& field) {
            if (boards.contains(key) && boards[key].is_string()) field = boards[key].get<std::string>();
        };
        read("score", loaded.leaderboard_high_score);
        read("surviveTime", loaded.leaderboard_survival_time);
        read("killCount", loaded.leaderboard_knockouts);
        read("maxCombo", loaded.leaderboard_max_combo);
        return loaded;
    }();
    return ids;
}

}  // namespace game
