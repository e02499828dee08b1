/*
 * Fills the ad ids of three channels from the "ads" section of the services file. Load walks from
 * the section to each channel, and Text and SlotOf read the single values, giving empty ones for
 * what is missing or of the wrong type. A gap in the file therefore leaves an id empty instead of
 * stopping the load.
 */
#include "game/ads/ChannelAdIds.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/ServicesFile.h"

namespace game {
namespace {

std::string Text(const nlohmann::json& j, const char* key) {
    auto found = j.find(key);
    return found != j.end() && found->is_string() ? found->get<std::string>() : "";
}

ChannelAdIds::Slot SlotOf(const nlohmann::json& j, const char* key) {
    auto found = j.find(key);
    if (found == j.end() || !found->is_object()) return {};
    return {Text(*found, "adId"), Text(*found, "openId")};
}

}  // namespace

ChannelAdIds ChannelAdIds::Load() {
    ChannelAdIds ids;
    const auto ads = platform::ServicesFile::Section("ads");
    if (!ads.is_object()) {
        engine::Log::Error("services.json has no \"ads\" section; the channel ad ids are empty");
        return ids;
    }
    // Replaced only by a non-empty text; otherwise the value the struct starts with stays.
    if (auto open = Text(ads, "bannerOpenId"); !open.empty()) ids.bannerOpenId = open;
    const auto channels = ads.value("channels", nlohmann::json::object());
    // A missing channel becomes an empty object, so the lookups below need no check of their own.
    const auto oppo = channels.value("OPPO", nlohmann::json::object());
    ids.oppoNativeBanner = SlotOf(oppo, "nativeBanner");
    ids.oppoReward = SlotOf(oppo, "reward");
    ids.oppoNativeInterstitialOpenId = Text(oppo, "nativeInterstitialOpenId");
    // Stops at the shorter of the two lengths. An entry that is not text is skipped without
    // shifting the rest: in ["a", 5, "c"], "c" still goes to index 2 if there is room.
    if (auto list = oppo.find("nativeInterstitials"); list != oppo.end() && list->is_array())
        for (size_t i = 0; i < ids.oppoNativeInterstitials.size() && i < list->size(); ++i)
            if ((*list)[i].is_string()) ids.oppoNativeInterstitials[i] = (*list)[i].get<std::string>();
    const auto vivo = channels.value("VIVO", nlohmann::json::object());
    ids.vivoBanner = SlotOf(vivo, "banner");
    ids.vivoInterstitial = SlotOf(vivo, "interstitial");
    ids.vivoInterstitial2 = SlotOf(vivo, "interstitial2");
    ids.vivoReward = SlotOf(vivo, "reward");
    const auto toutiao = channels.value("TOUTIAO", nlohmann::json::object());
    ids.toutiaoBanner = Text(toutiao, "banner");
    ids.toutiaoInterstitial = Text(toutiao, "interstitial");
    ids.toutiaoFullScreenVideo = Text(toutiao, "fullScreenVideo");
    ids.toutiaoReward = Text(toutiao, "reward");
    return ids;
}

}  // namespace game
