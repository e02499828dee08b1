#pragma once
// The skin set of the scene as read from assets/skins.json: every skin card's settings in card order,
// the lottery's prize table and the skins offered for a trial before a match.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/skins/SkillType.h"

namespace game {

class SkinController;

// A skin text that cannot be used: unreadable JSON, a missing value, or a table naming no real skin.
class SkinCatalogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SkinCatalog {
public:
    struct Skin {
        std::string skinName, header, displayName, accessory;
        SkillType skillType = SkillType::SPEED;
        bool isDefaultSkin = false, isLocked = true;
        bool isLikeFacebookSkin = false, isFollowTwitterSkin = false, isYoutubeSkin = false,
             isInstagramSkin = false, isWatchAdSkin = false;
        int killProgressCount = 0, scoreCount = 0, oneGameKillCount = 0, surviveTime = 0, maxComboCount = 0,
            adWatchCount = 0;
        engine::Color skinColor, punchColor, backgroundColor, glowColor;

        // Copies the settings onto a skin card.
        void ApplyTo(SkinController& card) const;
    };

    std::vector<Skin> skins;
    std::vector<int> lotteryPrizes;       // prize index -> index in the skin list
    std::vector<std::string> trialSkins;  // skin names offered for a trial

    static SkinCatalog FromJson(std::string_view text);
    // The resource "skins" (assets/skins.json).
    static SkinCatalog Load(std::string_view resourceName = "skins");

    // The index of the skin with that name, if any.
    std::optional<size_t> IndexOf(std::string_view skinName) const;
    static std::optional<SkillType> ParseSkillType(std::string_view name);
    static const char* SkillTypeName(SkillType type);
};

}  // namespace game
