/*
 * Turns a JSON object into one row for each SkillType value, stored at that value's index. Parsing
 * is strict and throws at the first missing or non-text entry, while the shared loader catches
 * that error, logs it and falls back to empty rows.
 */
#include "game/skills/SkillLabels.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/skins/SkinCatalog.h"

namespace game {

namespace {

std::string ReadText(const nlohmann::json& row, const char* key, std::string_view skill) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_string())
        throw SkillLabelsError("skill label \"" + std::string(skill) + "\" needs a text \"" + key + "\"");
    return it->get<std::string>();
}

SkillLabels LoadShared() {
    constexpr const char* kResource = "skill_labels.json";
    auto text = engine::Resources::LoadText(kResource);
    if (!text) {
        engine::Log::Error(std::string("skill labels: cannot read ") + kResource);
        return {};
    }
    try {
        return SkillLabels::FromJson(*text);
    } catch (const SkillLabelsError& e) {
        engine::Log::Error(std::string("skill labels: ") + e.what());
        return {};
    }
}

}  // namespace

int SkillLabels::Index(SkillType skill) {
    int index = static_cast<int>(skill);
    // Keeps rows_ from being read out of bounds: 9 stays 9, while 10 or -1 becomes 0.
    return index >= 0 && index < kSkillCount ? index : 0;
}

const SkillLabel& SkillLabels::For(SkillType skill) const { return rows_[Index(skill)]; }

SkillLabels SkillLabels::FromJson(std::string_view text) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // turns into a SkillLabelsError.
    auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw SkillLabelsError("skill labels must be a JSON object");
    SkillLabels labels;
    // Walks the enumeration, not the file's keys, so extra keys are ignored.
    for (int i = 0; i < kSkillCount; ++i) {
        const std::string name = SkinCatalog::SkillTypeName(static_cast<SkillType>(i));
        auto it = root.find(name);
        if (it == root.end() || !it->is_object()) throw SkillLabelsError("skill label \"" + name + "\" is missing");
        labels.rows_[i] = {ReadText(*it, "trigger", name), ReadText(*it, "title", name)};
    }
    return labels;
}

const SkillLabels& SkillLabels::Shared() {
    // Initialised once, on the first call; a failed load is kept as well and not retried.
    static const SkillLabels shared = LoadShared();
    return shared;
}

}  // namespace game
