#pragma once
// The analytics and leaderboard calls of the match flows, with the values the flows count in (whole
// numbers); a scene without the leaderboard service posts nothing.
#include <string>

namespace game {

class FlowServices {
public:
    static void SendEvent(const std::string& name);
    static void SendEvent(const std::string& name, int value);
    static void LogUI_ButtonEvent(const std::string& screen, const std::string& button, const std::string& extra);
    static void LogGD_PlayerEvent(const std::string& group, const std::string& stat, const std::string& extra,
                                  int value);
    static void SetCustomDimension(int index, int value);
    static void SetInterstitialUserProperty(int count);
    // Leaderboards.
    static void SendKillCount(int kills);
    static void SendHighscore(int score);
    static void SendBestSurviveTime(int seconds);
    static void SendMaxCombo(int combo);
};

}  // namespace game
