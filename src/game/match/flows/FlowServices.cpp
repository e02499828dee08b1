/*
 * Forwards the flows' statistics to two receivers: events and custom dimensions go to the static
 * calls of AnalyticManager, leaderboard values to the SocialPlatformsManager instance if there is
 * one. Nothing is stored or checked on the way.
 */
#include "game/match/flows/FlowServices.h"

#include "game/analytics/AnalyticManager.h"
#include "game/social/SocialPlatformsManager.h"

namespace game {

void FlowServices::SendEvent(const std::string& name) { AnalyticManager::SendEvent(name); }
void FlowServices::SendEvent(const std::string& name, int value) {
    // The analytics side takes floats, which hold every whole number exactly only up to
    // 16,777,216; the leaderboard calls below keep the int.
    AnalyticManager::SendEvent(name, static_cast<float>(value));
}
void FlowServices::LogUI_ButtonEvent(const std::string& screen, const std::string& button, const std::string& extra) {
    AnalyticManager::LogUI_ButtonEvent(screen, button, extra);
}
void FlowServices::LogGD_PlayerEvent(const std::string& group, const std::string& stat, const std::string& extra,
                                     int value) {
    AnalyticManager::LogGD_PlayerEvent(group, stat, extra, static_cast<float>(value));
}
// The index picks one of three separate setters. An index outside 1 to 3, such as 4, matches none
// and is dropped silently.
void FlowServices::SetCustomDimension(int index, int value) {
    if (index == 1) AnalyticManager::SetCustomDimension01(value);
    if (index == 2) AnalyticManager::SetCustomDimension02(value);
    if (index == 3) AnalyticManager::SetCustomDimension03(value);
}
void FlowServices::SetInterstitialUserProperty(int count) { AnalyticManager::SetInterstitialUserProperty(count); }
void FlowServices::SendKillCount(int kills) {
    if (SocialPlatformsManager::instance) SocialPlatformsManager::instance->SendKillCount(kills);
}
void FlowServices::SendHighscore(int score) {
    if (SocialPlatformsManager::instance) SocialPlatformsManager::instance->SendHighscore(score);
}
void FlowServices::SendBestSurviveTime(int seconds) {
    if (SocialPlatformsManager::instance) SocialPlatformsManager::instance->SendBestSurviveTime(seconds);
}
void FlowServices::SendMaxCombo(int combo) {
    if (SocialPlatformsManager::instance) SocialPlatformsManager::instance->SendMaxCombo(combo);
}

}  // namespace game
