/*
 * Turns the cross-promotion records into JSON text and back, and wraps that text in an enciphered
 * envelope. Outgoing actions pass through Write and then Seal; a sealed answer passes through Open
 * and then one of the Read methods. The readers share Parse for the outer object and the Text and
 * Object helpers for its members, so they treat missing and mistyped members alike. No state is
 * kept between calls.
 */
#include "game/crosspromo/CrossPromotionJson.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "game/persistence/QuillorySecurity.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kIndent = 4;

Json MetaJson(const CrossPromotionActionMeta& m) {
    // A list of name and value pairs becomes a JSON object, and ordered_json keeps the pairs in
    // the order written here.
    return Json{{"udid", m.udid},
                {"platform", m.platform},
                {"advertising_id", m.advertising_id},
                {"bundle_id", m.bundle_id},
                {"session_id", m.session_id},
                {"sdk_version", m.sdk_version},
                {"os_version", m.os_version},
                {"device", m.device},
                {"connection_type", m.connection_type},
                {"app_version", m.app_version},
                {"app_build", m.app_build},
                {"engine_version", m.engine_version},
                {"client_ts", m.client_ts}};
}

Json ActionJson(const CrossPromotionAction& action) {
    Json json;
    json["type"] = action.type;
    // An action without a meta record still gets the member, written as null.
    json["meta"] = action.meta ? MetaJson(*action.meta) : Json(nullptr);
    return json;
}

Json Parse(const std::string& text) {
    try {
        Json json = Json::parse(text);
        // Arrays and bare values are valid JSON but have no named members, so "[1]" would
        // otherwise read as an answer with everything missing.
        if (!json.is_object()) throw std::runtime_error("the answer is not a JSON object");
        return json;
    } catch (const Json::parse_error& e) {
        // The library's exception is not a runtime_error, so it is rethrown as one and callers see
        // a single type for bad input.
        throw std::runtime_error(e.what());
    }
}

// A text member; absent or null leaves it empty.
std::string Text(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return "";
    if (!it->is_string()) throw std::runtime_error(std::string("member \"") + name + "\" is not a text");
    return it->get<std::string>();
}

// Returns a reference, either into the object passed in or to the static empty one. The parsed
// JSON must therefore stay in a named variable while the result is used, as the readers below do.
const Json& Object(const Json& object, const char* name) {
    static const Json kEmpty = Json::object();
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return kEmpty;
    if (!it->is_object()) throw std::runtime_error(std::string("member \"") + name + "\" is not an object");
    return *it;
}

// Takes the base record by reference, so the same code fills the common part of the plain, fill
// and error answers.
void ReadBase(const Json& json, CrossPromotionResponse& response) {
    response.status = Text(json, "status");
    response.req_id = Text(json, "req_id");
}

}  // namespace

std::string CrossPromotionJson::Write(const CrossPromotionRequestAction& action) {
    Json json = ActionJson(action);
    // Added after the common members, so the text runs type, meta, placement.
    json["placement"] = Json{{"placement_type", action.placement.placement_type}};
    return json.dump(kIndent);
}

std::string CrossPromotionJson::Write(const CrossPromotionClickAction& action) {
    Json json = ActionJson(action);
    const auto& d = action.data;
    json["data"] = Json{{"req_id", d.req_id},
                        {"strategy", Json{{"id", d.strategy.id}, {"version", d.strategy.version}}},
                        {"campaign", Json{{"id", d.campaign.id}, {"version", d.campaign.version}}}};
    return json.dump(kIndent);
}

CrossPromotionResponse CrossPromotionJson::ReadResponse(const std::string& text) {
    CrossPromotionResponse response;
    ReadBase(Parse(text), response);
    return response;
}

CrossPromotionFillResponse CrossPromotionJson::ReadFillResponse(const std::string& text) {
    const Json json = Parse(text);
    CrossPromotionFillResponse fill;
    ReadBase(json, fill);
    // A missing section reads as an empty object, so {"status":"FILL"} gives a record with empty
    // addresses and ids instead of an exception. The braces below assign by position and must
    // follow the field order of the records.
    const Json& project = Object(json, "project");
    fill.project = {Text(project, "store_url"), Text(project, "bundle_id")};
    const Json& campaign = Object(json, "campaign");
    fill.campaign = {Text(campaign, "id"), Text(campaign, "version"), Text(campaign, "image_url")};
    const Json& strategy = Object(json, "strategy");
    fill.strategy = {Text(strategy, "id"), Text(strategy, "version")};
    return fill;
}

CrossPromotionErrorResponse CrossPromotionJson::ReadErrorResponse(const std::string& text) {
    const Json json = Parse(text);
    CrossPromotionErrorResponse error;
    ReadBase(json, error);
    error.code = Text(json, "code");
    error.message = Text(json, "message");
    return error;
}

std::string CrossPromotionJson::Seal(const std::string& json, const std::string& secret) {
    // The cipher text goes between the quotes without escaping, so it must contain no quote or
    // backslash.
    return "{\"data\":\"" + QuillorySecurity::EncryptStringAES(json, secret) + "\"}";
}

std::string CrossPromotionJson::Open(const std::string& envelope, const std::string& secret) {
    const Json json = Parse(envelope);
    Data data{Text(json, "data")};
    // Text gives an empty string for an absent or null member, so those cases and an empty text
    // all stop here, before deciphering.
    if (data.data.empty()) throw std::runtime_error("the answer has no member \"data\"");
    return QuillorySecurity::DecryptStringAES(data.data, secret);
}

}  // namespace game
