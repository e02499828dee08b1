#pragma once
// What the desktop Android side is showing: the ads on screen and the toast. The desktop ad layer
// draws it; the desktop Android side alone changes it.
#include <map>
#include <optional>
#include <string>

namespace platform {

struct DesktopAdState {
    static constexpr float kVideoSeconds = 5;
    static constexpr float kToastSeconds = 2;

    struct Video {
        int param = 0;
        bool channelStyle = false;  // asked through the older channel methods (their own event messages)
        float remaining = kVideoSeconds;
        bool watched = false;
        bool operator==(const Video&) const = default;
    };
    struct Toast {
        std::string text;
        float remaining = kToastSeconds;
        bool operator==(const Toast&) const = default;
    };

    std::optional<int> bannerParam;
    int bannerAdvert = 0;  // which placeholder advert the banner shows; each fill takes the next
    std::optional<int> interstitialParam;
    int interstitialAdvert = 0;
    bool interstitialChannelStyle = false;
    std::optional<Video> video;
    std::map<int, int> patches;  // placement -> placeholder advert
    std::optional<int> floatIconParam;
    std::optional<Toast> toast;

    bool operator==(const DesktopAdState&) const = default;
};

}  // namespace platform
