#pragma once
// What a fighter needs of its match, handed to it by reference when it is built: the tuning, the
// names and skins it draws from, and the parts of the match screen that the player's fighter drives.
// Everything a fighter causes goes out as events (FighterEvents.h) instead.
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class Cat;
struct MatchTuning;
class SkinController;

struct FighterContext {
    const MatchTuning* tuning = nullptr;
    const std::vector<Cat*>* fighters = nullptr;           // every fighter of the match, the player last
    std::vector<std::string>* botNames = nullptr;          // names not given out yet; a random name takes one
    const std::vector<SkinController*>* skins = nullptr;   // every skin, in card order
    engine::SceneObject* playerObject = nullptr;           // the player's fighter (bots keep their distance)
    engine::SceneObject* hitEffectContainer = nullptr;     // where a hit's effect stays behind
    // The player's match screen.
    engine::SceneObject* gameCamera = nullptr;             // put back to the tuning's first position on a reset
    engine::SceneObject* attackButton = nullptr;
    engine::SceneObject* playerHeartIcon = nullptr;
    engine::SceneObject* levelBarHeart = nullptr;
    engine::SceneObject* canvas = nullptr;
};

}  // namespace game
