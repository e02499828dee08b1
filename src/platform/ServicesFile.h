#pragma once
// assets/services.json: the ids the phone's services issued (leaderboards, achievements, the channels'
// ad ids) and the desktop player service's local players. Each reader takes the section it needs.
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class ServicesFile {
public:
    static constexpr const char* kName = "services.json";

    // One top-level section; null when the file is missing or not a JSON object, or has no such section.
    static nlohmann::json Section(const std::string& name);
};

}  // namespace platform
