/*
 * Builds the table that lets the XML reader and writer and the save tool walk the record without
 * naming its members one by one. A member left out of it is neither written, read nor shown.
 */
#include "game/persistence/SaveState.h"

#include <array>

namespace game {

std::span<const SaveState::Field> SaveState::Fields() {
    // The size must match the rows: one row too few still compiles and leaves a last field with a
    // null name and a null member. Stored saves are matched by these names, so renaming one makes
    // old values read as defaults.
    static const std::array<Field, 21> fields = {{
        {"bestKill", &SaveState::bestKill},
        {"bestScore", &SaveState::bestScore},
        {"bestSurviveTime", &SaveState::bestSurviveTime},
        {"bestMaxCombo", &SaveState::bestMaxCombo},
        {"lastKill", &SaveState::lastKill},
        {"lastScore", &SaveState::lastScore},
        {"lastSurviveTime", &SaveState::lastSurviveTime},
        {"lastMaxCombo", &SaveState::lastMaxCombo},
        {"totalKillCount", &SaveState::totalKillCount},
        {"isFirstPlay", &SaveState::isFirstPlay},
        {"facebookLiked", &SaveState::facebookLiked},
        {"twitterFollowed", &SaveState::twitterFollowed},
        {"youtubeSubscribed", &SaveState::youtubeSubscribed},
        {"instagramFollowed", &SaveState::instagramFollowed},
        {"skinsStatus", &SaveState::skinsStatus},
        {"equippedSkinName", &SaveState::equippedSkinName},
        {"defaultSkinColorId", &SaveState::defaultSkinColorId},
        {"rewardedCount", &SaveState::rewardedCount},
        {"interstitialCount", &SaveState::interstitialCount},
        {"unlockedSkinCount", &SaveState::unlockedSkinCount},
        {"socialButtonNextId", &SaveState::socialButtonNextId},
    }};
    return fields;
}

}  // namespace game
