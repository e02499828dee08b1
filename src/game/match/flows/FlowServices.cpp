#include "game/match/flows/FlowServices.h"

#include "engine/core/Log.h"

namespace game {

namespace {
void Note(const std::string& line) { engine::Log::Debug(line); }
}  // namespace

void FlowServices::SendEvent(const std::string& name) { Note("event " + name); }
void FlowServices::SendEvent(const std::string& name, int value) { Note("event " + name + " " + std::to_string(value)); }
void FlowServices::LogUI_ButtonEvent(const std::string& screen, const std::string& button, const std::string& extra) {
    Note("ui " + screen + ":" + button + ":" + extra);
}
void FlowServices::LogGD_PlayerEvent(const std::string& group, const std::string& stat, const std::string& extra,
                                     int value) {
    Note("player " + group + ":" + stat + ":" + extra + " " + std::to_string(value));
}
void FlowServices::SetCustomDimension(int index, int value) {
    Note("dimension " + std::to_string(index) + " " + std::to_string(value));
}
void FlowServices::SetInterstitialUserProperty(int count) { Note("interstitials " + std::to_string(count)); }
void FlowServices::SendKillCount(int kills) { Note("leaderboard kills " + std::to_string(kills)); }
void FlowServices::SendHighscore(int score) { Note("leaderboard score " + std::to_string(score)); }
void FlowServices::SendBestSurviveTime(int seconds) { Note("leaderboard time " + std::to_string(seconds)); }
void FlowServices::SendMaxCombo(int combo) { Note("leaderboard combo " + std::to_string(combo)); }

}  // namespace game
