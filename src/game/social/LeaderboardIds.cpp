/*
 * Reads the board ids from the services file, with the built-in ids as fallback.
 */
#include "game/social/LeaderboardIds.h"

#include "platform/ServicesFile.h"

namespace game {

const LeaderboardIds& LeaderboardIds::Get() {
    // Filled on the first call and then kept, so later changes to the file have no effect while
    // the game runs.
    static const LeaderboardIds ids = [] {
        LeaderboardIds loaded;
        const auto boards = platform::ServicesFile::Section("leaderboards");
        if (!boards.is_object()) return loaded;
        auto read = [&boards](const char* key, std::string& field) {
            // A missing or non-string entry leaves the default id in place.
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
