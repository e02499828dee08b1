/*
 * Supplies the skeleton as JSON text, with a helper that parses it. Tests rely on its numbers, so
 * changing a key, offset or colour here changes what they must expect.
 */
#pragma once
// A small skeleton for the runtime tests: root -> head -> hand, two skins, three animations.
#include <memory>

#include "engine/skeleton/SkeletonData.h"

namespace skeleton_test {

// In the set-up pose the head is at (0, 1) and the hand at (0 + 2, 1 + 0) = (2, 1), turned by 90
// degrees. Halfway through spin the head is at 45 degrees. The null under ninja takes away the
// body attachment inherited from base.
inline const char* kTinyJson = R"({
  "defaultSkin": "defaultSkin",
  "bones": [
    {"name": "root"},
    {"name": "head", "parent": "root", "y": 1},
    {"name": "hand", "parent": "head", "x": 2, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "root", "color": "#808080"},
    {"name": "head", "bone": "head"},
    {"name": "hand", "bone": "hand", "attachment": "fist"}
  ],
  "skins": {
    "base": {"attachments": {
      "body": [{"type": "circle", "r": 1, "fill": "#ffffff", "line": "#000000"}],
      "head": {"type": "ellipse", "rx": 0.5, "ry": 0.4},
      "hand": {"fist": [{"type": "circle", "r": 0.2}], "open": [{"type": "rect", "w": 0.4, "h": 0.3, "corner": 0.1}]}
    }},
    "defaultSkin": {"extends": "base"},
    "ninja": {"extends": "base",
      "colors": {"head": "#202020"},
      "slots": [{"name": "mask", "bone": "head", "after": "head"}],
      "attachments": {"mask": [{"type": "rect", "w": 1, "h": 0.2}], "body": null}}
  },
  "animations": {
    "spin": {"duration": 1, "bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "pop": {"bones": {"hand": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}, {"time": 0.5, "x": 2, "y": 2}]}},
            "slots": {"hand": {"attachment": [{"time": 0, "name": "fist"}, {"time": 0.25, "name": "open"}]}}},
    "fade": {"duration": 0.5, "slots": {"body": {"color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.5, "color": "#ffffff00"}]}}}
  }
})";

// Parses anew on each call and turns a null result into an exception carrying the parser's
// message.
inline std::shared_ptr<const engine::SkeletonData> Tiny() {
    std::string error;
    auto data = engine::SkeletonData::Parse(kTinyJson, "tiny", &error);
    if (!data) throw std::runtime_error(error);
    return data;
}

}  // namespace skeleton_test
