#pragma once
// The engine's version text as the app reports it (engine release and the SDL it runs on).
#include <string>

namespace engine {

class EngineVersion {
public:
    static std::string Text();
};

}  // namespace engine
