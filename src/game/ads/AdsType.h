#pragma once
// The ad request kinds and the Java method the ad manager calls for each.
#include <string>

namespace game {

enum class AdsType {
    Null = 0,
    ShowBanner = 1,
    CloseBanner = 2,
    ShowNativeBanner = 3,
    CloseNativeBanner = 4,
    ShowInterstitialAd = 5,
    ShowReward = 6,
    ShowFullScreenVideo = 7,
    ShowNativeInterstitialAd = 8,
    ShowSplashAd = 9,
    ShowMultipleNativeInterstitialAd = 10,
    ShowNativePatch = 11,
    CloseNativePatch = 12,
    ShowWaterFallBanner = 13,
    CloseWaterFallBanner = 14,
    ShowWaterFallInterstitialAd = 15,
    ShowWaterFallReward = 16,
    ShowWaterFallPatch = 17,
    CloseWaterFallPatch = 18,
    ShowWaterFallFloatIconAd = 19,
    CloseWaterFallFloatIconAd = 20,
};

// "ShowWaterFallReward"; the number for values outside the enum.
std::string AdsTypeName(AdsType type);
// "showWaterFallRewardAd"; empty for Null and values outside 1 to 20.
std::string AdsTypeMethod(AdsType type);

}  // namespace game
