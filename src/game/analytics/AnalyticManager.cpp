#include "game/analytics/AnalyticManager.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/ConfigSettings.h"

namespace game {
namespace {

const std::vector<int>& Thresholds() {
    static const std::vector<int> list{0, 1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 75, 100, 150, 250};
    return list;
}

std::vector<AnalyticManager::Bucket> Table(const std::string& prefix, const std::vector<int>& thresholds) {
    std::vector<AnalyticManager::Bucket> table;
    for (int t : thresholds) table.emplace_back(prefix + std::to_string(t), t);
    return table;
}

struct EventLog {
    std::optional<bool> on;
    std::filesystem::path folder;
    std::string dimensions[3];
};

EventLog& Log() {
    static EventLog log;
    return log;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

std::string Join(std::string head, const std::string& tail) {
    if (!tail.empty()) {
        head += '_';
        head += tail;
    }
    return head;
}

}  // namespace

const std::vector<AnalyticManager::Bucket>& AnalyticManager::KillDimension() {
    static const auto table = Table("Kills_", Thresholds());
    return table;
}

const std::vector<AnalyticManager::Bucket>& AnalyticManager::ScoreDimension() {
    static const auto table = Table("Score_", {0, 100, 250, 500, 750, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500,
                                               5000, 6000, 7500, 10000, 25000, 50000, 100000});
    return table;
}

const std::vector<AnalyticManager::Bucket>& AnalyticManager::TimeDimension() {
    static const auto table =
        Table("Time_", {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 150, 200, 250, 500});
    return table;
}

const std::vector<int>& AnalyticManager::RewardedList() { return Thresholds(); }
const std::vector<int>& AnalyticManager::InterstitialList() { return Thresholds(); }

const std::string& AnalyticManager::BucketOf(const std::vector<Bucket>& table, int value) {
    static const std::string none;
    if (table.empty()) return none;
    if (value >= table.back().second) return table.back().first;
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i].second > value) return table[i - 1].first;
    return table.back().first;
}

std::string AnalyticManager::ButtonEventName(const std::string& screen, const std::string& button,
                                             const std::string& header) {
    return Join("UI_Button_" + screen + "_" + button, header);
}

std::string AnalyticManager::PopupEventName(const std::string& screen, const std::string& suffix) {
    return Join("UI_Popup_" + screen, suffix);
}

std::string AnalyticManager::PlayerEventName(const std::string& status, const std::string& stat,
                                             const std::string& header) {
    return Join("GD_Player_" + status + "_" + stat, header);
}

// ---------------------------------------------------------------- events

void AnalyticManager::SendEvent(const std::string& eventName) { Record(eventName, {}); }

void AnalyticManager::SendEvent(const std::string& eventName, float value) { Record(eventName, {}, &value); }

void AnalyticManager::LogUI_ButtonEvent(const std::string& screenType, const std::string& buttonName,
                                        const std::string& skinName) {
    Record("UI_ButtonEvent", {{kScreenType, screenType}, {kButtonName, buttonName}, {kSkinName, skinName}});
}

void AnalyticManager::LogUI_ButtonEvent(const std::string& screenType, const std::string& buttonName,
                                        const std::string& adStatus, int adCount) {
    Record("UI_ButtonEvent", {{kScreenType, screenType},
                              {kButtonName, buttonName},
                              {kAdStatus, adStatus},
                              {kAdCount, std::to_string(adCount)}});
}

void AnalyticManager::LogUI_PopupEvent(const std::string& screenType, const std::string& extra) {
    Record("UI_PopupEvent", {{kScreenType, screenType}, {kExtra, extra}});
}

void AnalyticManager::LogGD_PlayerEvent(const std::string& statusType, const std::string& stats,
                                        const std::string& skinName) {
    Record("GD_PlayerEvent", {{kStatusType, statusType}, {kStats, stats}, {kSkinName, skinName}});
}

void AnalyticManager::LogGD_PlayerEvent(const std::string& statusType, const std::string& stats,
                                        const std::string& skinName, float /*value*/) {
    LogGD_PlayerEvent(statusType, stats, skinName);
}

void AnalyticManager::SetCustomDimension01(int kills) { SetDimension(1, BucketOf(KillDimension(), kills)); }
void AnalyticManager::SetCustomDimension02(int score) { SetDimension(2, BucketOf(ScoreDimension(), score)); }
void AnalyticManager::SetCustomDimension03(int time) { SetDimension(3, BucketOf(TimeDimension(), time)); }

void AnalyticManager::SetRewardedUserProperty(int rewardedCount) {
    Record("UserProperty", {{"Rewarded", std::to_string(rewardedCount)}});
}

void AnalyticManager::SetInterstitialUserProperty(int interstitialCount) {
    Record("UserProperty", {{"Interstitial", std::to_string(interstitialCount)}});
}

void AnalyticManager::SetDimension(int index, const std::string& bucket) {
    Log().dimensions[index - 1] = bucket;
    if (dimensionSink) dimensionSink(index, bucket);
    Record("CustomDimension0" + std::to_string(index), {{"Value", bucket}});
}

std::string AnalyticManager::CustomDimension(int index) {
    return index >= 1 && index <= 3 ? Log().dimensions[index - 1] : "";
}

// ---------------------------------------------------------------- the event log

void AnalyticManager::SetEventLog(bool on, const std::filesystem::path& folder) {
    Log().on = on;
    Log().folder = folder;
}

bool AnalyticManager::EventLogOn() {
    EventLog& log = Log();
    if (!log.on) log.on = platform::ConfigSettings::GetBool("CATARENA_ANALYTICS_LOG", "analyticsLog", false);
    return *log.on;
}

void AnalyticManager::Record(const std::string& name, const Parameters& parameters, const float* value) {
    if (!EventLogOn()) return;
    const std::filesystem::path folder = Log().folder.empty() ? platform::ConfigSettings::DataFolder() : Log().folder;
    if (folder.empty()) return;
    nlohmann::json line{{"time", UtcNow()}, {"name", name}, {"parameters", parameters}};
    if (value) line["value"] = *value;
    std::ofstream out(folder / kLogFile, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    if (!out) {
        engine::Log::Error("the analytics event log cannot be written in " + folder.string() + "; it is turned off");
        Log().on = false;
    }
}

}  // namespace game
