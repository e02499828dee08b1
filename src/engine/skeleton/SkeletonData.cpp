/*
 * Turns a skeleton's JSON text into an immutable, shared SkeletonData and keeps the results in a
 * cache by name. Parse reads bones, slots, skins and animations in that order, because later
 * sections refer to earlier ones by index: a slot stores a bone index, while skins and timelines
 * store slot indices. The small readers throw on bad input, and Parse turns the exception into a
 * null result with a message, so a half-read skeleton does not get out. The finders at the end
 * serve both the parser and whoever holds the finished data; skin lookups there follow the chain
 * of parent skins.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown by the readers below for input that is valid JSON but not a valid skeleton. It derives
// from std::runtime_error so that the single std::exception handler in Parse catches it together
// with the errors of nlohmann::json.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key and an explicit null both give the fallback, while a value of another type is an
// error rather than a silent default. On a j that is not an object, find returns end(), so the
// fallback comes back there too.
float Num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw ParseError(std::string("\"") + key + "\" must be a number");
    return it->get<float>();
}

// Same rules as Num. Callers that need a name rely on the empty fallback: a missing name, a null
// or a non-object entry comes back as "" and is refused by their own check.
std::string Str(const Json& j, const char* key, std::string fallback = {}) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw ParseError(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

// Length and digits are checked before FromHex sees the text, so "#fff" (4 characters) is refused,
// while "#ffffff" (7) and "#ffffff80" (9) pass.
Color ParseColor(const Json& j) {
    if (!j.is_string()) throw ParseError("a colour must be a \"#rrggbb\" or \"#rrggbbaa\" string");
    std::string text = j.get<std::string>();
    if (text.size() != 7 && text.size() != 9) throw ParseError("bad colour \"" + text + "\"");
    // The lambda takes unsigned char because isxdigit is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    if (text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
        throw ParseError("bad colour \"" + text + "\"");
    return Color::FromHex(text.c_str());
}

Color ColorOr(const Json& j, const char* key, Color fallback) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? fallback : ParseColor(*it);
}

// Reads a flat list, so [0, 0, 1, 0] gives the two points (0, 0) and (1, 0). A missing key gives
// no points; unlike in Num, an explicit null is an error.
std::vector<Vec2> ParsePoints(const Json& j) {
    std::vector<Vec2> points;
    auto it = j.find("points");
    if (it == j.end()) return points;
    if (!it->is_array() || it->size() % 2 != 0) throw ParseError("\"points\" must be a list of x, y pairs");
    for (size_t i = 0; i + 1 < it->size(); i += 2) {
        if (!(*it)[i].is_number() || !(*it)[i + 1].is_number()) throw ParseError("\"points\" must hold numbers");
        points.push_back({(*it)[i].get<float>(), (*it)[i + 1].get<float>()});
    }
    return points;
}

// "triangle" shares ShapeKind::Polygon, so the kind alone cannot tell the two apart; ParseShape
// keeps the type string for its three-point check.
ShapeKind ParseKind(const std::string& type) {
    static const std::map<std::string, ShapeKind, std::less<>> kinds = {
        {"circle", ShapeKind::Circle}, {"ellipse", ShapeKind::Ellipse}, {"rect", ShapeKind::Rect},
        {"polygon", ShapeKind::Polygon}, {"triangle", ShapeKind::Polygon}, {"star", ShapeKind::Star},
        {"line", ShapeKind::Line},     {"arc", ShapeKind::Arc},         {"glow", ShapeKind::Glow},
        {"text", ShapeKind::Text}};
    auto it = kinds.find(type);
    if (it == kinds.end()) throw ParseError("unknown shape type \"" + type + "\"");
    return it->second;
}

constexpr int kMostStarTips = 64;  // more is no star at any drawn size, and costs a frame's time

Shape ParseShape(const Json& j) {
    if (!j.is_object()) throw ParseError("a shape must be an object");
    Shape s;
    std::string type = Str(j, "type", "circle");
    s.kind = ParseKind(type);
    s.offset = {Num(j, "x", 0), Num(j, "y", 0)};
    s.rotation = Num(j, "rotation", 0);
    s.scale = {Num(j, "scaleX", 1), Num(j, "scaleY", 1)};
    s.radius = Num(j, "r", 0.5f);
    // An ellipse given just "r" becomes a circle of that radius, since both radii fall back to it;
    // radius must therefore be read first.
    s.radii = {Num(j, "rx", s.radius), Num(j, "ry", s.radius)};
    s.size = {Num(j, "w", 1), Num(j, "h", 1)};
    s.cornerRadius = Num(j, "corner", 0);
    s.points = ParsePoints(j);
    s.innerRatio = Num(j, "inner", 0.5f);
    const float tips = Num(j, "tips", 5);
    // Written as a negated range so that a NaN would fail too, and done before the cast, which is
    // undefined for values an int cannot hold. Fractions are cut: 5.9 becomes 5, but 64.5 is
    // refused.
    if (!(tips >= 2 && tips <= kMostStarTips)) throw ParseError("\"tips\" must be 2 to " + std::to_string(kMostStarTips));
    s.tips = static_cast<int>(tips);
    s.innerRadius = Num(j, "innerR", 0);
    s.startAngle = Num(j, "start", 0);
    s.sweep = Num(j, "sweep", 360);
    s.text = Str(j, "text");
    s.textSize = Num(j, "size", 0.5f);
    // A missing "fill" and a null one differ here: missing means filled with white, null means not
    // filled at all. That is why the key is looked up directly before ColorOr, which treats both
    // alike.
    auto fill = j.find("fill");
    s.filled = !(fill != j.end() && fill->is_null());
    if (s.filled) s.fill = ColorOr(j, "fill", Color::White());
    // The default outer colour is the fill colour at zero alpha, so this has to come after the
    // fill is settled.
    s.outer = ColorOr(j, "outer", s.fill.WithAlpha(0));
    s.line = ColorOr(j, "line", Color::Black());
    // Giving a line colour is enough to get an outline 0.04 wide; without "line" the width is 0
    // unless "width" sets it.
    s.lineWidth = Num(j, "width", j.contains("line") ? 0.04f : 0.0f);
    if (type == "triangle" && s.points.size() != 3) throw ParseError("a triangle needs three points");
    if ((s.kind == ShapeKind::Polygon || s.kind == ShapeKind::Line) && s.points.size() < 2)
        throw ParseError("a " + type + " needs points");
    return s;
}

// Accepts three forms: one shape object, a list of shapes, or an object whose "shapes" holds
// either of those. Just the last form can carry "merged", and a value there that is not a boolean
// counts as false.
Attachment ParseAttachment(const Json& j, const std::string& name) {
    Attachment a;
    a.name = name;
    const Json* shapes = &j;
    if (j.is_object() && j.contains("shapes")) {
        shapes = &j["shapes"];
        auto merged = j.find("merged");
        a.merged = merged != j.end() && merged->is_boolean() && merged->get<bool>();
    }
    if (shapes->is_object()) {
        a.shapes.push_back(ParseShape(*shapes));
    } else if (shapes->is_array()) {
        for (const Json& s : *shapes) a.shapes.push_back(ParseShape(s));
    } else {
        throw ParseError("attachment \"" + name + "\" must be a shape or a list of shapes");
    }
    // The first shape's rectangle replaces the bounds instead of being joined to them, so the
    // default rectangle cannot widen the result. An empty list leaves the default bounds.
    bool first = true;
    for (const Shape& s : a.shapes) {
        Rect b = s.Bounds();
        a.bounds = first ? b : a.bounds.Union(b);
        first = false;
    }
    return a;
}

// FindBone sees the bones read so far, which forces parents to be listed before their children and
// makes cycles impossible: a bone naming itself or a later bone is refused. A parent's index is
// thus smaller than its child's, so one pass in list order meets parents first.
void ParseBones(const Json& root, SkeletonData& data) {
    auto it = root.find("bones");
    if (it == root.end() || !it->is_array() || it->empty()) throw ParseError("\"bones\" must list at least one bone");
    for (const Json& b : *it) {
        BoneData bone;
        bone.name = Str(b, "name");
        if (bone.name.empty()) throw ParseError("every bone needs a name");
        if (data.FindBone(bone.name) >= 0) throw ParseError("bone \"" + bone.name + "\" is listed twice");
        std::string parent = Str(b, "parent");
        if (!parent.empty()) {
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0) throw ParseError("bone \"" + bone.name + "\" names an unknown (or later) parent");
        }
        bone.x = Num(b, "x", 0);
        bone.y = Num(b, "y", 0);
        bone.rotation = Num(b, "rotation", 0);
        // "scale" is the fallback for both axes: "scale": 2 with "scaleX": 3 gives 3 and 2.
        bone.scaleX = Num(b, "scaleX", Num(b, "scale", 1));
        bone.scaleY = Num(b, "scaleY", Num(b, "scale", 1));
        data.bones.push_back(bone);
    }
}

// Bones must have been read already. The default bone is the first one, which exists because
// ParseBones refuses an empty list.
SlotData ParseSlot(const Json& s, const SkeletonData& data) {
    SlotData slot;
    slot.name = Str(s, "name");
    if (slot.name.empty()) throw ParseError("every slot needs a name");
    std::string bone = Str(s, "bone", data.bones.front().name);
    slot.bone = data.FindBone(bone);
    if (slot.bone < 0) throw ParseError("slot \"" + slot.name + "\" names an unknown bone \"" + bone + "\"");
    slot.color = ColorOr(s, "color", Color::White());
    auto att = s.find("attachment");
    // Three cases: no key means an attachment named like the slot, null means the slot starts with
    // nothing, and a string names the attachment.
    slot.attachment = att == s.end() ? slot.name : (att->is_null() ? std::string{} : Str(s, "attachment"));
    return slot;
}

// Position in data.slots is the draw order. With an empty after the slot goes last; otherwise it
// goes right behind the named slot and pushes later ones up by one. With body, head and a hat
// after body, hat gets index 1 and head moves from 1 to 2, so no slot index may be stored until
// the last call.
void AddSlot(SkeletonData& data, SlotData slot, const std::string& after) {
    if (data.FindSlot(slot.name) >= 0) throw ParseError("slot \"" + slot.name + "\" is listed twice");
    if (after.empty()) {
        data.slots.push_back(std::move(slot));
        return;
    }
    int index = data.FindSlot(after);
    if (index < 0) throw ParseError("slot \"" + slot.name + "\" is to follow an unknown slot \"" + after + "\"");
    // Of two slots inserted after the same one, the later insertion ends up nearer to it: adding A
    // then B after body gives body, B, A.
    data.slots.insert(data.slots.begin() + index + 1, std::move(slot));
}

void ParseSlots(const Json& root, SkeletonData& data) {
    auto it = root.find("slots");
    if (it == root.end()) return;
    if (!it->is_array()) throw ParseError("\"slots\" must be a list");
    // The empty last argument means that "after" has no effect in the main list; the order of the
    // list decides.
    for (const Json& s : *it) AddSlot(data, ParseSlot(s, data), {});
}

// Skins are read in two passes: slots they add first (slot indices must be final), then the rest.
void ParseSkinSlots(const Json& skins, SkeletonData& data) {
    // nlohmann::json keeps object keys sorted, so skins are visited by name and not in file order.
    // A slot may follow one added by a skin whose name sorts earlier, but not one from a later
    // skin. Added slots belong to the whole skeleton, whichever skin is current.
    for (auto& [name, skin] : skins.items()) {
        if (!skin.is_object()) throw ParseError("skin \"" + name + "\" must be an object");
        auto slots = skin.find("slots");
        if (slots == skin.end()) continue;
        if (!slots->is_array()) throw ParseError("the slots of skin \"" + name + "\" must be a list");
        for (const Json& s : *slots) AddSlot(data, ParseSlot(s, data), Str(s, "after"));
    }
}

// Fills one skin, keyed by slot index. It needs the final slot list, so ParseSkinSlots must have
// run for the whole set of skins.
void ParseSkinBody(const std::string& name, const Json& skin, SkeletonData& data, SkinData& out) {
    if (auto attachments = skin.find("attachments"); attachments != skin.end()) {
        if (!attachments->is_object()) throw ParseError("the attachments of skin \"" + name + "\" must be an object");
        for (auto& [slotName, entry] : attachments->items()) {
            int slot = data.FindSlot(slotName);
            if (slot < 0) throw ParseError("skin \"" + name + "\" names an unknown slot \"" + slotName + "\"");
            auto& bySlot = out.attachments[slot];
            // An entry without attachment names is stored under the name the slot shows at set-up,
            // or under the slot's own name if it starts empty.
            std::string defaultName = data.slots[slot].attachment.empty() ? slotName : data.slots[slot].attachment;
            if (entry.is_null()) {
                // An explicit null is stored, not skipped: in FindAttachment it hides what a
                // parent skin has under this name.
                bySlot[defaultName] = std::nullopt;
            } else if (entry.is_array() || (entry.is_object() && (entry.contains("type") || entry.contains("shapes")))) {
                // A list, or an object with "type" or "shapes", is one attachment. A lone shape
                // therefore has to spell out its "type" here, even though ParseShape has a default
                // for it.
                bySlot[defaultName] = ParseAttachment(entry, defaultName);
            } else if (entry.is_object()) {
                // Any other object maps attachment names to shapes, such as "open" and "shut" for
                // a mouth slot. Null hides a single name, as above.
                for (auto& [attName, shapes] : entry.items())
                    bySlot[attName] = shapes.is_null() ? std::nullopt
                                                       : std::optional<Attachment>(ParseAttachment(shapes, attName));
            } else {
                throw ParseError("skin \"" + name + "\" has a bad attachment for \"" + slotName + "\"");
            }
        }
    }
    if (auto colors = skin.find("colors"); colors != skin.end()) {
        if (!colors->is_object()) throw ParseError("the colours of skin \"" + name + "\" must be an object");
        for (auto& [slotName, color] : colors->items()) {
            int slot = data.FindSlot(slotName);
            if (slot < 0) throw ParseError("skin \"" + name + "\" colours an unknown slot \"" + slotName + "\"");
            // ParseColor is called directly, so null is an error here; to inherit a colour, leave
            // the slot out.
            out.colors[slot] = ParseColor(color);
        }
    }
}

void ParseSkins(const Json& root, SkeletonData& data) {
    auto it = root.find("skins");
    if (it == root.end()) return;
    if (!it->is_object()) throw ParseError("\"skins\" must be an object");
    ParseSkinSlots(*it, data);
    // The whole list of skins exists before any body is read. This lets "extends" name a skin that
    // comes later, and since the vector no longer grows, the reference out and the pointer p below
    // stay valid.
    for (auto& [name, skin] : it->items()) data.skins.push_back(SkinData{name});
    size_t index = 0;
    for (auto& [name, skin] : it->items()) {
        // Both loops walk the same sorted object, so the counter matches the name to its entry.
        SkinData& out = data.skins[index++];
        std::string parent = Str(skin, "extends");
        if (!parent.empty()) {
            const SkinData* p = data.FindSkin(parent);
            if (!p) throw ParseError("skin \"" + name + "\" extends an unknown skin \"" + parent + "\"");
            // FindSkin points into data.skins, so the difference from the start is the index.
            // Indices, unlike pointers, survive a move of the vector.
            out.parent = static_cast<int>(p - data.skins.data());
        }
        ParseSkinBody(name, skin, data, out);
    }
    // A chain without a loop has fewer parents than there are skins, so more steps than skins
    // proves a loop. With a extending b and b extending a, the third step exceeds 2 and throws.
    // Without this check the parent walks in FindAttachment and SetupColor might not end.
    for (const SkinData& skin : data.skins) {  // no cycles of "extends"
        int steps = 0;
        for (int p = skin.parent; p >= 0; p = data.skins[p].parent)
            if (++steps > static_cast<int>(data.skins.size()))
                throw ParseError("skin \"" + skin.name + "\" extends itself");
    }
}

// The default-built curve stands for linear: it is returned for a missing key, for null and for
// "linear".
AnimationCurve ParseCurve(const Json& key) {
    AnimationCurve curve;
    auto it = key.find("curve");
    if (it == key.end() || it->is_null()) return curve;
    if (it->is_array()) {
        if (it->size() != 4) throw ParseError("a bezier curve needs four numbers");
        curve.kind = AnimationCurve::Kind::Bezier;
        // The x values are time, and clamping them to 0..1 keeps the curve from running backwards
        // in it. The y values stay free, so a curve may overshoot. An element that is not a number
        // makes get throw, which Parse catches.
        curve.x1 = std::clamp((*it)[0].get<float>(), 0.0f, 1.0f);
        curve.y1 = (*it)[1].get<float>();
        curve.x2 = std::clamp((*it)[2].get<float>(), 0.0f, 1.0f);
        curve.y2 = (*it)[3].get<float>();
        return curve;
    }
    static const std::map<std::string, Ease, std::less<>> eases = {
        {"InSine", Ease::InSine},     {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
        {"InQuad", Ease::InQuad},     {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
        {"InCubic", Ease::InCubic},   {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
        {"InBack", Ease::InBack},     {"OutBack", Ease::OutBack},       {"InOutBack", Ease::InOutBack},
        {"InExpo", Ease::InExpo},     {"OutExpo", Ease::OutExpo},       {"OutElastic", Ease::OutElastic},
        {"OutBounce", Ease::OutBounce}};
    // A value that is neither list nor string becomes an empty name, which ends in the "unknown
    // curve" error below.
    std::string name = it->is_string() ? it->get<std::string>() : std::string{};
    if (name == "linear") return curve;
    if (name == "stepped") {
        curve.kind = AnimationCurve::Kind::Stepped;
        return curve;
    }
    auto e = eases.find(name);
    if (e == eases.end()) throw ParseError("unknown curve \"" + name + "\"");
    curve.kind = AnimationCurve::Kind::Eased;
    curve.ease = e->second;
    return curve;
}

// Builds one timeline for a bone or slot index. The duration argument is a running maximum that
// the caller passes to one timeline after another, so it ends as the latest key time of the
// animation.
AnimationTimeline ParseTimeline(const Json& keys, AnimationTimeline::Kind kind, int target, float& duration) {
    if (!keys.is_array() || keys.empty()) throw ParseError("a timeline must be a non-empty list of keys");
    AnimationTimeline line{kind, target, {}};
    // Scale rests at 1 and the others at 0, so an axis left out of a key has no effect: a scale
    // key with just "x": 2 gives 2 and 1, while "value": 2 gives 2 and 2.
    float defaultValue = kind == AnimationTimeline::Kind::Scale ? 1.0f : 0.0f;
    for (const Json& k : keys) {
        AnimationKey key;
        key.time = Num(k, "time", 0);
        if (key.time < 0) throw ParseError("key times cannot be negative");
        key.curve = ParseCurve(k);
        switch (kind) {
            case AnimationTimeline::Kind::Rotate: key.value[0] = Num(k, "angle", Num(k, "value", 0)); break;
            case AnimationTimeline::Kind::Translate:
            case AnimationTimeline::Kind::Scale:
                key.value[0] = Num(k, "x", Num(k, "value", defaultValue));
                key.value[1] = Num(k, "y", Num(k, "value", defaultValue));
                break;
            case AnimationTimeline::Kind::Color: {
                Color c = ColorOr(k, "color", Color::White());
                key.value[0] = c.r;
                key.value[1] = c.g;
                key.value[2] = c.b;
                key.value[3] = c.a;
                break;
            }
            // A missing or null name becomes the empty string, for which FindAttachment gives
            // nothing.
            case AnimationTimeline::Kind::Attachment: key.attachment = Str(k, "name"); break;
        }
        duration = std::max(duration, key.time);
        line.keys.push_back(std::move(key));
    }
    // Keys may be written in any order. The sort is stable, so keys with equal times keep their
    // file order, which keeps an instant jump from one value to another the right way round.
    std::stable_sort(line.keys.begin(), line.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return line;
}

// Needs the final bones and slots, since timelines store indices. Unknown bone or slot names are
// errors, but unknown keys beneath them are ignored.
Animation ParseAnimation(const std::string& name, const Json& j, const SkeletonData& data) {
    if (!j.is_object()) throw ParseError("animation \"" + name + "\" must be an object");
    Animation anim;
    anim.name = name;
    float lastKey = 0;
    if (auto bones = j.find("bones"); bones != j.end()) {
        for (auto& [boneName, lines] : bones->items()) {
            int bone = data.FindBone(boneName);
            if (bone < 0) throw ParseError("animation \"" + name + "\" names an unknown bone \"" + boneName + "\"");
            static const std::pair<const char*, AnimationTimeline::Kind> kinds[] = {
                {"rotate", AnimationTimeline::Kind::Rotate},
                {"translate", AnimationTimeline::Kind::Translate},
                {"scale", AnimationTimeline::Kind::Scale}};
            for (auto [key, kind] : kinds)
                if (auto it = lines.find(key); it != lines.end())
                    anim.timelines.push_back(ParseTimeline(*it, kind, bone, lastKey));
        }
    }
    if (auto slots = j.find("slots"); slots != j.end()) {
        for (auto& [slotName, lines] : slots->items()) {
            int slot = data.FindSlot(slotName);
            if (slot < 0) throw ParseError("animation \"" + name + "\" names an unknown slot \"" + slotName + "\"");
            if (auto it = lines.find("color"); it != lines.end())
                anim.timelines.push_back(ParseTimeline(*it, AnimationTimeline::Kind::Color, slot, lastKey));
            if (auto it = lines.find("attachment"); it != lines.end())
                anim.timelines.push_back(ParseTimeline(*it, AnimationTimeline::Kind::Attachment, slot, lastKey));
        }
    }
    // Without "duration" the animation ends at its last key. An explicit value wins even if it
    // differs: keys up to 0.8 with "duration": 1.2 give 1.2.
    anim.duration = Num(j, "duration", lastKey);
    if (anim.duration < 0) throw ParseError("animation \"" + name + "\" has a negative duration");
    return anim;
}

void ParseAnimations(const Json& root, SkeletonData& data) {
    auto it = root.find("animations");
    if (it == root.end()) return;
    if (!it->is_object()) throw ParseError("\"animations\" must be an object");
    for (auto& [name, anim] : it->items()) data.animations.push_back(ParseAnimation(name, anim, data));
}

// A function-local static is built on first use, so callers running during static initialisation
// find it ready. std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    return cache;
}

}  // namespace

// Exact match by linear search, -1 if there is none. Parsing refuses duplicates, so at most one
// bone fits in parsed data.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

// The index returned is also the slot's place in the draw order.
int SkeletonData::FindSlot(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

// The pointer leads into this object's vector, so it is valid only while the SkeletonData lives;
// whoever keeps it must also hold the shared_ptr.
const SkinData* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const SkinData& s : skins)
        if (s.name == skinName) return &s;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const Animation& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

// Walks from the skin up through its parents, and the nearest skin that mentions the name for this
// slot decides. A null skin or an empty name gives nullptr.
const Attachment* SkeletonData::FindAttachment(const SkinData* skin, int slot, std::string_view attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    for (const SkinData* s = skin; s; s = s->parent >= 0 ? &skins[s->parent] : nullptr) {
        auto bySlot = s->attachments.find(slot);
        if (bySlot == s->attachments.end()) continue;
        auto att = bySlot->second.find(attachmentName);
        if (att == bySlot->second.end()) continue;
        // An entry without a value ends the search instead of passing it on: if ninja extends base
        // and sets the hat to null, no hat is found although base has one.
        return att->second ? &*att->second : nullptr;
    }
    return nullptr;
}

// The same walk for colours, ending at the slot's own colour when no skin in the chain sets one or
// skin is null. The slot index is not checked and must be valid.
Color SkeletonData::SetupColor(const SkinData* skin, int slot) const {
    for (const SkinData* s = skin; s; s = s->parent >= 0 ? &skins[s->parent] : nullptr) {
        auto it = s->colors.find(slot);
        if (it != s->colors.end()) return it->second;
    }
    return slots[slot].color;
}

// Returns nullptr on failure and then fills error if one is given; on success error is left
// untouched. The four readers must stay in this order, as each relies on the indices settled
// before it.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, std::string name, std::string* error) {
    try {
        Json root = Json::parse(json);
        if (!root.is_object()) throw ParseError("the skeleton must be a JSON object");
        auto data = std::make_shared<SkeletonData>();
        data->name = std::move(name);
        ParseBones(root, *data);
        ParseSlots(root, *data);
        ParseSkins(root, *data);
        ParseAnimations(root, *data);
        // Without "defaultSkin" the first skin is taken, which is the first by name because the
        // JSON keys are sorted. A skeleton without skins has an empty default, and the check below
        // skips it.
        data->defaultSkin = Str(root, "defaultSkin", data->skins.empty() ? std::string{} : data->skins.front().name);
        if (!data->defaultSkin.empty() && !data->FindSkin(data->defaultSkin))
            throw ParseError("the default skin \"" + data->defaultSkin + "\" is not defined");
        return data;
    } catch (const std::exception& e) {  // nlohmann errors and ours
        if (error) *error = e.what();
        return nullptr;
    }
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view name) {
    auto& cache = Cache();
    // A skeleton that failed is remembered as nullptr, so its error is logged once, not on every use.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path = "skeletons/" + std::string(name) + ".json";
    std::optional<std::string> text = Resources::LoadText(path);
    std::string error;
    auto data = text ? Parse(*text, std::string(name), &error) : nullptr;
    if (!text) Log::Error("Skeleton \"" + std::string(name) + "\": cannot read " + path);
    else if (!data) Log::Error("Skeleton \"" + std::string(name) + "\": " + error);
    // Failures are stored as well, so a file mended later is not read again until ClearCache, or
    // until Register puts data under that name.
    cache.emplace(std::string(name), data);
    return data;
}

// Puts ready-made data where Load finds it under its own name, replacing an earlier entry or a
// remembered failure. Holders of the replaced data keep their copy alive through their shared_ptr.
// Null is ignored.
void SkeletonData::Register(std::shared_ptr<const SkeletonData> data) {
    if (data) Cache()[data->name] = std::move(data);
}

// Skeletons in use live on through their shared_ptr. The next Load reads the file again, and
// registered data has to be registered anew.
void SkeletonData::ClearCache() { Cache().clear(); }

}  // namespace engine
