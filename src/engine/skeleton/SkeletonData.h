#pragma once
// The shared, read-only description of a skeleton, loaded from assets/skeletons/<name>.json and
// cached by name: bones (hierarchy and set-up pose), slots in draw order, named skins that give the
// slots their attachments and colours, and animations. Format (all fields optional unless noted):
//
//   { "bones": [ {"name": "root"}, {"name": "head", "parent": "root", "x": 0, "y": 0.1,
//                 "rotation": 0, "scaleX": 1, "scaleY": 1} ],
//     "slots": [ {"name": "head", "bone": "head", "color": "#ffffff", "attachment": "head"} ],
//     "defaultSkin": "defaultSkin",
//     "skins": { "base": { "attachments": { "head": [shape, ...] } },
//                "defaultSkin": { "extends": "base", "colors": { "head": "#ffeedd" },
//                                 "attachments": { "hat": null },
//                                 "slots": [ {"name": "scarf", "bone": "head", "after": "head"} ] } },
//     "animations": { "run": { "duration": 0.5,
//                     "bones": { "tail": { "rotate": [ {"time": 0, "angle": -10, "curve": "OutQuad"} ],
//                                          "translate": [ {"time": 0, "x": 0, "y": 0} ],
//                                          "scale": [ {"time": 0, "x": 1, "y": 1, "curve": [0.3, 0, 0.7, 1]} ] } },
//                     "slots": { "head": { "color": [ {"time": 0, "color": "#ffffffff"} ],
//                                          "attachment": [ {"time": 0, "name": "head"} ] } } } } }
//
// A slot's attachment name defaults to the slot's name. A skin's attachment entry for a slot is a
// list of shapes (for the slot's attachment name), {"shapes": [...], "merged": true} (outlines drawn
// under every fill, so the shapes read as one silhouette), null (nothing), or an object mapping
// attachment names to any of these. A skin that extends another falls back to it for everything it does not
// give. Skins may add slots ("after" names the slot to draw above; the end when absent).
// A shape: {"type": "circle|ellipse|rect|polygon|triangle|star|line|arc|glow|text",
//   "x", "y", "rotation", "scaleX", "scaleY", "r", "rx", "ry", "w", "h", "corner",
//   "points": [x, y, ...], "inner", "tips", "innerR", "start", "sweep", "text", "size",
//   "fill": "#rrggbb[aa]" or null, "outer", "line", "width"}.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone; parents come first
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::White();
    std::string attachment;  // set-up attachment name; empty: nothing
};

struct SkinData {
    std::string name;
    int parent = -1;  // index of the skin it extends
    // slot index -> attachment name -> attachment (nullopt: explicitly nothing)
    std::map<int, std::map<std::string, std::optional<Attachment>, std::less<>>> attachments;
    std::map<int, Color> colors;
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // draw order, first drawn first
    std::vector<SkinData> skins;
    std::vector<Animation> animations;
    std::string defaultSkin;  // the skin a new skeleton wears

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    const SkinData* FindSkin(std::string_view skinName) const;
    const Animation* FindAnimation(std::string_view animationName) const;
    // The attachment the skin (or the skins it extends) gives the slot under that name; nullptr if none.
    const Attachment* FindAttachment(const SkinData* skin, int slot, std::string_view attachmentName) const;
    // The slot's set-up colour in the skin (the skin's colour, else the slot's own).
    Color SetupColor(const SkinData* skin, int slot) const;

    // Reads skeleton JSON. On malformed input returns nullptr and says why in `error`.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json, std::string name,
                                                     std::string* error = nullptr);
    // The cached skeleton "<name>" from assets/skeletons/; nullptr (and an error log line) if it
    // cannot be read. Names must stay inside the assets folder.
    static std::shared_ptr<const SkeletonData> Load(std::string_view name);
    // Puts a skeleton in the cache under its name (tests, generated skeletons).
    static void Register(std::shared_ptr<const SkeletonData> data);
    static void ClearCache();
};

}  // namespace engine
