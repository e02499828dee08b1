#pragma once
// The ad ids and open ids the distribution channels issued (configuration, read from assets/services.json).
#include <array>
#include <string>

namespace game {

struct ChannelAdIds {
    struct Slot {
        std::string adId, openId;
    };
    std::string bannerOpenId = "10523";  // the waterfall banner of the ad manager
    // OPPO
    Slot oppoNativeBanner, oppoReward;
    std::array<std::string, 4> oppoNativeInterstitials{};
    std::string oppoNativeInterstitialOpenId;
    // VIVO
    Slot vivoBanner, vivoInterstitial, vivoInterstitial2, vivoReward;
    // TOUTIAO: the same id serves as ad id and open id
    std::string toutiaoBanner, toutiaoInterstitial, toutiaoFullScreenVideo, toutiaoReward;

    // From the "ads" section of services.json; a missing or broken file is logged and leaves the defaults.
    static ChannelAdIds Load();
};

}  // namespace game
