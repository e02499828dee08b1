/*
 * Keeps the player's bests and progress in the stored settings, under keys made from the ids, and
 * merges them with the rivals when a leaderboard is read. SignIn and ReportProgress only queue
 * their answers; Poll delivers them. Sign-in takes effect in Poll too, so until then PostScore
 * drops scores and ReportProgress queues a false answer. Leaderboard and Achievements need no
 * sign-in and read the settings anew on each call; without settings they show only rivals and zero
 * progress.
 */
#include "platform/desktop/LocalPlayerService.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "platform/ConfigSettings.h"
#include "platform/ServicesFile.h"

namespace platform {
namespace {

// A stored best, or `fallback` when the stored text is not a whole number.
long long StoredValue(const std::string& key, long long fallback) {
    const std::string text = engine::StoredSettings::Instance().GetString(key, "");
    long long value = 0;
    // from_chars stops at the first character that does not fit, so the end must be checked too:
    // "12x" reads 12 but gives the fallback, as does a number too large for long long.
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || problem != std::errc{} || end != text.data() + text.size()) return fallback;
    return value;
}

}  // namespace

LocalPlayerService::LocalPlayerService(std::vector<Rival> rivals, bool acceptSignIn)
    : rivals_(std::move(rivals)), accept_(acceptSignIn) {}

LocalPlayerService LocalPlayerService::FromSettings() {
    // Only the exact word "refuse" refuses; any other value accepts.
    const bool accept = ConfigSettings::Get("CATARENA_PLAYER_SERVICE_SIGN_IN", "playerServiceSignIn", "accept") != "refuse";
    std::vector<Rival> rivals;
    const auto ids = ServicesFile::Section("leaderboards");
    const auto players = ServicesFile::Section("localPlayers");
    if (ids.is_object() && players.is_array()) {
        for (const auto& player : players) {
            if (!player.is_object() || !player.contains("name")) continue;
            Rival rival{player.value("name", ""), {}};
            // The file names a board by its key, the service by its id. With leaderboards
            // {"wins":"b1"}, a player's "wins": 40 is stored as values["b1"] = 40. A board without
            // a whole number for this rival is left out, so the rival does not appear on it.
            for (auto it = ids.begin(); it != ids.end(); ++it)
                if (it.value().is_string() && player.contains(it.key()) && player[it.key()].is_number_integer())
                    rival.values[it.value().get<std::string>()] = player[it.key()].get<long long>();
            rivals.push_back(std::move(rival));
        }
    } else {
        engine::Log::Error("services.json has no local players; the local leaderboards hold only the player");
    }
    return LocalPlayerService(std::move(rivals), accept);
}

std::string LocalPlayerService::PlayerName() {
    std::string name;
    if (engine::StoredSettings::HasInstance()) name = engine::StoredSettings::Instance().GetString("PlayerName", "");
    return name.empty() ? "我" : name;
}

// The answer is fixed at the time of the request; a later SetAcceptSignIn changes only later
// requests.
void LocalPlayerService::SignIn(Answer answer) { pending_.push_back({std::move(answer), accept_, true}); }

void LocalPlayerService::Poll() {
    // An answer may call SignIn or ReportProgress again; that request lands in the emptied list
    // and waits for the next Poll.
    std::vector<Pending> due = std::move(pending_);
    pending_.clear();
    for (Pending& p : due) {
        // Set before the answer runs, so the callback can already post scores. A refusal does not
        // end an earlier sign-in.
        if (p.signIn && p.result) signedIn_ = true;
        if (p.answer) p.answer(p.result);
    }
}

void LocalPlayerService::PostScore(const std::string& leaderboardId, long long value) {
    if (!signedIn_ || !engine::StoredSettings::HasInstance()) return;
    auto& settings = engine::StoredSettings::Instance();
    const std::string key = BoardKey(leaderboardId);
    // Higher is better: with "50" stored, 40 is ignored and 60 is written. Unreadable text falls
    // back to value - 1, which the new value beats, so it is replaced. Scores are stored as text
    // to keep the long long range.
    if (!settings.HasKey(key) || value > StoredValue(key, value - 1)) settings.SetString(key, std::to_string(value));
}

std::vector<LeaderboardEntry> LocalPlayerService::Leaderboard(const std::string& leaderboardId) {
    std::vector<LeaderboardEntry> entries;
    // The rank 0 is a placeholder until the list is sorted.
    for (const Rival& rival : rivals_)
        if (auto found = rival.values.find(leaderboardId); found != rival.values.end())
            entries.push_back({0, rival.name, found->second, false});
    if (engine::StoredSettings::HasInstance()) {
        auto& settings = engine::StoredSettings::Instance();
        if (settings.HasKey(BoardKey(leaderboardId)))
            entries.push_back({0, PlayerName(), StoredValue(BoardKey(leaderboardId), 0), true});
    }
    // Ties: the player after the rivals who got there first.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.value > b.value; });
    // Ranks are positions, so equal values do not share one: a rival and the player both at 90 get
    // 1 and 2.
    for (size_t i = 0; i < entries.size(); ++i) entries[i].rank = static_cast<int>(i) + 1;
    return entries;
}

void LocalPlayerService::ReportProgress(const std::string& achievementId, double percent, Answer answer) {
    bool ok = signedIn_ && engine::StoredSettings::HasInstance() && !achievementId.empty();
    if (ok) {
        auto& settings = engine::StoredSettings::Instance();
        const int stored = settings.GetInt(AchievementKey(achievementId), 0);
        // Cut to a whole percent after clamping: 99.9 is stored as 99 and 130 as 100. A lower
        // report leaves the stored progress alone and still answers true.
        const int now = static_cast<int>(std::clamp(percent, 0.0, 100.0));
        if (now > stored) settings.SetInt(AchievementKey(achievementId), now);
    }
    pending_.push_back({std::move(answer), ok, false});
}

std::vector<AchievementState> LocalPlayerService::Achievements() {
    std::vector<AchievementState> out;
    const auto achievements = ServicesFile::Section("achievements");
    if (!achievements.is_array()) return out;
    for (const auto& a : achievements) {
        const std::string id = a.value("id", "");
        int progress = 0;
        // An achievement with no stored progress is still listed, at 0.
        if (engine::StoredSettings::HasInstance()) progress = engine::StoredSettings::Instance().GetInt(AchievementKey(id), 0);
        out.push_back({id, static_cast<double>(progress)});
    }
    return out;
}

}  // namespace platform
