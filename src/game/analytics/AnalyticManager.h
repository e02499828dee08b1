#pragma once
// The game's analytics vocabulary: named events, structured button, popup and player events with fixed
// parameter keys, and the three custom dimensions (the player's best kills, score and survival time
// sorted into named buckets). Only the dimensions leave the game, through `dimensionSink`. Behind the
// "analyticsLog" setting (off by default) every event is also written as one JSON line (time, name,
// parameters) to analytics.jsonl in the data folder, so a developer can see what would be reported.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {

class AnalyticManager {
public:
    using Bucket = std::pair<std::string, int>;  // name, threshold
    using Parameters = std::map<std::string, std::string>;

    static constexpr const char* kLogFile = "analytics.jsonl";
    static constexpr const char* kScreenType = "ScreenType";
    static constexpr const char* kButtonName = "ButtonName";
    static constexpr const char* kSkinName = "SkinName";
    static constexpr const char* kAdStatus = "AdStatus";
    static constexpr const char* kAdCount = "AdCount";
    static constexpr const char* kExtra = "Extra";
    static constexpr const char* kStatusType = "StatusType";
    static constexpr const char* kStats = "Stats";

    static const std::vector<Bucket>& KillDimension();
    static const std::vector<Bucket>& ScoreDimension();
    static const std::vector<Bucket>& TimeDimension();
    static const std::vector<int>& RewardedList();
    static const std::vector<int>& InterstitialList();

    static void SendEvent(const std::string& eventName);
    static void SendEvent(const std::string& eventName, float value);
    static void LogUI_ButtonEvent(const std::string& screenType, const std::string& buttonName, const std::string& skinName);
    static void LogUI_ButtonEvent(const std::string& screenType, const std::string& buttonName,
                                  const std::string& adStatus, int adCount);
    static void LogUI_PopupEvent(const std::string& screenType, const std::string& extra);
    static void LogGD_PlayerEvent(const std::string& statusType, const std::string& stats, const std::string& skinName);
    static void LogGD_PlayerEvent(const std::string& statusType, const std::string& stats, const std::string& skinName,
                                  float value);
    static void SetCustomDimension01(int kills);
    static void SetCustomDimension02(int score);
    static void SetCustomDimension03(int time);
    static void SetRewardedUserProperty(int rewardedCount);
    static void SetInterstitialUserProperty(int interstitialCount);

    // The names the game pairs with the structured events: "UI_Button_" + screen + "_" + button
    // (+ "_" + skin header), "UI_Popup_" + screen (+ suffix), "GD_Player_" + status + "_" + stat (+ "_" + header).
    static std::string ButtonEventName(const std::string& screen, const std::string& button, const std::string& header = "");
    static std::string PopupEventName(const std::string& screen, const std::string& suffix = "");
    static std::string PlayerEventName(const std::string& status, const std::string& stat, const std::string& header = "");

    // The bucket of a value: the last entry whose threshold is at most the value (the last entry from
    // its threshold on). Values below the first threshold fall into the first entry.
    static const std::string& BucketOf(const std::vector<Bucket>& table, int value);
    // The last value set for custom dimension 1, 2 or 3 (empty before).
    static std::string CustomDimension(int index);

    // Receives every custom dimension set (index 1..3, bucket name); empty: the game keeps it to itself.
    static inline std::function<void(int, const std::string&)> dimensionSink;
    // The event log: on or off, and its folder (empty: the data folder). Read from the settings on first use.
    static void SetEventLog(bool on, const std::filesystem::path& folder = {});
    static bool EventLogOn();

private:
    static void Record(const std::string& name, const Parameters& parameters, const float* value = nullptr);
    static void SetDimension(int index, const std::string& bucket);
};

}  // namespace game
