#pragma once
// The one persistent record of the player's progress, and the table of its fields in stored order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace game {

class SaveState {
public:
    // Lock state of one skin.
    class SkinStatus {
    public:
        std::optional<std::string> name;
        bool isLocked = true;

        bool operator==(const SkinStatus&) const = default;
    };

    std::int32_t bestKill = 0;
    std::int32_t bestScore = 0;
    std::int32_t bestSurviveTime = 0;
    std::int32_t bestMaxCombo = 0;
    std::int32_t lastKill = 0;
    std::int32_t lastScore = 0;
    std::int32_t lastSurviveTime = 0;
    std::int32_t lastMaxCombo = 0;
    std::int32_t totalKillCount = 0;
    bool isFirstPlay = true;
    bool facebookLiked = false;
    bool twitterFollowed = false;
    bool youtubeSubscribed = false;
    bool instagramFollowed = false;
    std::vector<SkinStatus> skinsStatus;
    std::optional<std::string> equippedSkinName;
    std::int32_t defaultSkinColorId = 0;
    std::int32_t rewardedCount = 0;
    std::int32_t interstitialCount = 0;
    std::int32_t unlockedSkinCount = 0;
    std::int32_t socialButtonNextId = 0;

    bool operator==(const SaveState&) const = default;

    // One field of the record: its stored name and where it lives.
    struct Field {
        using Member = std::variant<std::int32_t SaveState::*, bool SaveState::*,
                                    std::vector<SkinStatus> SaveState::*, std::optional<std::string> SaveState::*>;
        const char* name;
        Member member;
    };
    // All fields, in the order they are written.
    static std::span<const Field> Fields();
};

}  // namespace game
