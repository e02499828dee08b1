/*
 * Loads and parses services.json on each call, then copies out one named section.
 */
#include "platform/ServicesFile.h"

#include "engine/resources/Resources.h"

namespace platform {

nlohmann::json ServicesFile::Section(const std::string& name) {
    const auto text = engine::Resources::LoadText(kName);
    if (!text) return nullptr;
    // With exceptions off, bad JSON becomes a discarded value, which the is_object test rejects.
    const auto file = nlohmann::json::parse(*text, nullptr, false);
    if (!file.is_object()) return nullptr;
    const auto section = file.find(name);
    return section != file.end() ? *section : nlohmann::json();
}

}  // namespace platform
