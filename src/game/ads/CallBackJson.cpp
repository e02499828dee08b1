/*
 * Reads an ad event message in two steps: Parse checks the JSON and keeps its fields as text, then
 * Placement turns param into a number.
 */
#include "game/ads/CallBackJson.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace game {
namespace {

// Lenient, as these fields are informative only: a missing or null value gives an empty text, a
// number its JSON form.
std::string TextField(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace

std::optional<CallBackJson> CallBackJson::Parse(const std::string& text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<CallBackJson> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    auto param = json.find("param");
    if (param == json.end() || param->is_null()) return fail("no param");
    if (!param->is_string() && !param->is_number_integer()) return fail("param is not a text");
    CallBackJson message;
    message.type = TextField(json, "type");
    // Both "101" and a bare 101 end as the text 101.
    message.param = param->is_string() ? param->get<std::string>() : param->dump();
    message.msg = TextField(json, "msg");
    return message;
}

std::optional<int> CallBackJson::Placement() const {
    int value = 0;
    const char* begin = param.data();
    const char* end = begin + param.size();
    // Overflow sets problem, and trailing characters leave last short of end.
    auto [last, problem] = std::from_chars(begin, end, value);
    if (param.empty() || problem != std::errc{} || last != end) return std::nullopt;
    return value;
}

}  // namespace game
