/*
 * Turns the skin JSON into a catalog, or throws SkinCatalogError at the first entry that fails a
 * check, so a caller never receives a half-filled one. Load fetches the text and passes it to
 * FromJson, which reads the skins first because the prize and trial tables are checked against
 * them. ReadSkin builds each skin through small typed readers that share a text saying which entry
 * is at fault. Skill names and enum values are converted by position in one table.
 */
#include "game/skins/SkinCatalog.h"

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "game/skins/SkinController.h"

namespace game {

namespace {

using json = nlohmann::json;

// The order must follow the numbers of SkillType, since a position is cast to the enum and back.
// Swapping two names would give skins the wrong skill without any error.
constexpr std::array<const char*, 10> kSkillNames = {"SPEED", "HEALTH", "SPIN", "RAGE", "DASH",
                                                     "DOUBLE_PUNCH", "ARMOR", "MEGA_PUNCH", "INVISIBLE",
                                                     "GROUND_ATTACK"};

[[noreturn]] void Fail(const std::string& what) { throw SkinCatalogError("skins: " + what); }

// Optional covers only an absent key: a present value of another type, null included, still fails.
// A required text may be empty.
std::string Text(const json& o, const char* key, const std::string& where, bool required) {
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) Fail(where + " lacks \"" + key + "\"");
        return {};
    }
    if (!it->is_string()) Fail(where + ": \"" + key + "\" must be a text");
    return it->get<std::string>();
}

// The fallback applies only to an absent key; 0 or "true" in quotes is refused.
bool Flag(const json& o, const char* key, bool fallback, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_boolean()) Fail(where + ": \"" + key + "\" must be true or false");
    return it->get<bool>();
}

// An absent goal counts as 0. The JSON library stores 3.0 as a floating-point number, so it is
// refused although its value is whole.
int Count(const json& o, const char* key, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return 0;
    if (!it->is_number_integer() || it->get<int>() < 0) Fail(where + ": \"" + key + "\" must be a whole number >= 0");
    return it->get<int>();
}

engine::Color Colour(const json& o, const char* key, const std::string& where) {
    std::string hex = Text(o, key, where, true);
    // Seven characters are the # and six digits, nine add the alpha pair. The digit search starts
    // at 1 to skip the #, so "#3a9bff" passes and the short form "#3a9" fails.
    bool ok = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
              hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) Fail(where + ": \"" + key + "\" must be a colour #rrggbb or #rrggbbaa");
    return engine::Color::FromHex(hex.c_str());
}

// Errors name the entry by its index until the skin name has been read, and by both from then on.
SkinCatalog::Skin ReadSkin(const json& o, size_t index) {
    std::string where = "skin " + std::to_string(index);
    if (!o.is_object()) Fail(where + " is not an object");
    SkinCatalog::Skin s;
    s.skinName = Text(o, "skinName", where, true);
    where += " (" + s.skinName + ")";
    s.header = Text(o, "header", where, true);
    s.displayName = Text(o, "displayName", where, false);
    // Covers an absent display name as well as an empty one.
    if (s.displayName.empty()) s.displayName = s.skinName;
    s.accessory = Text(o, "accessory", where, false);
    auto skill = SkinCatalog::ParseSkillType(Text(o, "skillType", where, true));
    if (!skill) Fail(where + " has an unknown skillType");
    s.skillType = *skill;
    s.isDefaultSkin = Flag(o, "isDefaultSkin", false, where);
    // Unlike the other flags, this one defaults to true, so a skin whose entry says nothing about
    // it starts locked.
    s.isLocked = Flag(o, "isLocked", true, where);
    s.isLikeFacebookSkin = Flag(o, "isLikeFacebookSkin", false, where);
    s.isFollowTwitterSkin = Flag(o, "isFollowTwitterSkin", false, where);
    s.isYoutubeSkin = Flag(o, "isYoutubeSkin", false, where);
    s.isInstagramSkin = Flag(o, "isInstagramSkin", false, where);
    s.isWatchAdSkin = Flag(o, "isWatchAdSkin", false, where);
    s.killProgressCount = Count(o, "killProgressCount", where);
    s.scoreCount = Count(o, "scoreCount", where);
    s.oneGameKillCount = Count(o, "oneGameKillCount", where);
    s.surviveTime = Count(o, "surviveTime", where);
    s.maxComboCount = Count(o, "maxComboCount", where);
    s.adWatchCount = Count(o, "adWatchCount", where);
    s.skinColor = Colour(o, "skinColor", where);
    s.punchColor = Colour(o, "punchColor", where);
    s.backgroundColor = Colour(o, "backgroundColor", where);
    s.glowColor = Colour(o, "glowColor", where);
    return s;
}

}  // namespace

// The display name and the accessory are not copied; they stay in the catalog entry. A setting
// added to Skin reaches the cards only if it is copied here too.
void SkinCatalog::Skin::ApplyTo(SkinController& card) const {
    card.skinName = skinName;
    card.header = header;
    card.skillType = skillType;
    card.isDefaultSkin = isDefaultSkin;
    card.isLocked = isLocked;
    card.isLikeFacebookSkin = isLikeFacebookSkin;
    card.isFollowTwitterSkin = isFollowTwitterSkin;
    card.isYoutubeSkin = isYoutubeSkin;
    card.isInstagramSkin = isInstagramSkin;
    card.isWatchAdSkin = isWatchAdSkin;
    card.killProgressCount = killProgressCount;
    card.scoreCount = scoreCount;
    card.oneGameKillCount = oneGameKillCount;
    card.surviveTime = surviveTime;
    card.maxComboCount = maxComboCount;
    card.adWatchCount = adWatchCount;
    card.skinColor = skinColor;
    card.punchColor = punchColor;
    card.backgroundColor = backgroundColor;
    card.glowColor = glowColor;
}

// The match is exact, including case: "DASH" gives 4 as the enum value, "dash" gives nothing.
std::optional<SkillType> SkinCatalog::ParseSkillType(std::string_view name) {
    for (size_t i = 0; i < kSkillNames.size(); ++i)
        if (name == kSkillNames[i]) return static_cast<SkillType>(i);
    return std::nullopt;
}

// A negative value becomes a huge size_t, so the one comparison covers both ends of the range.
const char* SkinCatalog::SkillTypeName(SkillType type) {
    auto i = static_cast<size_t>(type);
    return i < kSkillNames.size() ? kSkillNames[i] : "SPEED";
}

// Returns the first match. FromJson refuses repeated names, so a catalog read by it has at most
// one.
std::optional<size_t> SkinCatalog::IndexOf(std::string_view skinName) const {
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].skinName == skinName) return i;
    return std::nullopt;
}

SkinCatalog SkinCatalog::FromJson(std::string_view text) {
    // The last argument turns parse exceptions off; malformed text then comes back as a discarded
    // value and is reported as a SkinCatalogError like the other faults.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) Fail("the text is not a JSON object");
    auto list = root.find("skins");
    if (list == root.end() || !list->is_array() || list->empty()) Fail("\"skins\" must be a non-empty list");
    SkinCatalog catalog;
    int defaults = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        catalog.skins.push_back(ReadSkin((*list)[i], i));
        if (catalog.skins.back().isDefaultSkin) ++defaults;
        // Each new skin is compared with the earlier ones only, which covers every pair once.
        // Names must be unique because lookups go by name.
        for (size_t j = 0; j < i; ++j)
            if (catalog.skins[j].skinName == catalog.skins[i].skinName)
                Fail("skin name \"" + catalog.skins[i].skinName + "\" is used twice");
    }
    if (defaults != 1) Fail("exactly one skin must be the default skin");
    auto prizes = root.find("lotteryPrizes");
    if (prizes == root.end() || !prizes->is_array() || prizes->size() != 8)
        Fail("\"lotteryPrizes\" must list 8 skin indexes");
    // Prizes are positions in the skin list, so reordering the skins changes what is won. With 12
    // skins, 0 to 11 pass and 12 fails; repeats are accepted.
    for (const auto& p : *prizes) {
        if (!p.is_number_integer() || p.get<int>() < 0 || p.get<size_t>() >= catalog.skins.size())
            Fail("a lottery prize names no skin");
        catalog.lotteryPrizes.push_back(p.get<int>());
    }
    auto trials = root.find("trialSkins");
    if (trials == root.end() || !trials->is_array() || trials->size() < 8)
        Fail("\"trialSkins\" must list at least 8 skin names");
    // Trial skins go by name, so they survive a reordering but not a renaming of the skins.
    for (const auto& t : *trials) {
        if (!t.is_string() || !catalog.IndexOf(t.get<std::string>())) Fail("a trial skin names no skin");
        catalog.trialSkins.push_back(t.get<std::string>());
    }
    return catalog;
}

SkinCatalog SkinCatalog::Load(std::string_view resourceName) {
    std::string name(resourceName);
    // "skins" becomes "skins.json", while a name with an extension is used as it is. The error
    // below quotes the name as the caller gave it.
    if (std::filesystem::path(name).extension().empty()) name += ".json";
    auto text = engine::Resources::LoadText(name);
    if (!text) throw SkinCatalogError("skins: resource \"" + std::string(resourceName) + "\" cannot be read");
    return FromJson(*text);
}

}  // namespace game
