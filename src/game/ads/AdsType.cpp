/*
 * Turns an ad kind into its log name and its Java method name through one table indexed by the
 * enum's number. Both lookups pass the range check in Known first. A new kind needs a row at its
 * own position, a larger array size and a higher limit in Known.
 */
#include "game/ads/AdsType.h"

#include <array>

namespace game {
namespace {

struct Names {
    const char* name;
    const char* method;
};

// Row order must follow the enum: ShowWaterFallReward is 16 and reads row 16. A missing row would
// still compile, leaving null pointers at the end.
constexpr std::array<Names, 21> kNames{{
    {"Null", ""},
    {"ShowBanner", "showBanner"},
    {"CloseBanner", "closeBanner"},
    {"ShowNativeBanner", "showNativeBanner"},
    {"CloseNativeBanner", "closeNativeBanner"},
    {"ShowInterstitialAd", "showInterstitialAd"},
    {"ShowReward", "showRewardVideo"},
    {"ShowFullScreenVideo", "showFullVideo"},
    {"ShowNativeInterstitialAd", "showNativeInterstitialAd"},
    {"ShowSplashAd", "showSplashAd"},
    {"ShowMultipleNativeInterstitialAd", "showMultipleNativeInterstitialAd"},
    {"ShowNativePatch", "showNativePatch"},
    {"CloseNativePatch", "closeNativePatch"},
    {"ShowWaterFallBanner", "showWaterFallBannerAd"},
    {"CloseWaterFallBanner", "closeWaterFallBannerAd"},
    {"ShowWaterFallInterstitialAd", "showWaterFallInterstitialAd"},
    {"ShowWaterFallReward", "showWaterFallRewardAd"},
    {"ShowWaterFallPatch", "showWaterFallPatchAd"},
    {"CloseWaterFallPatch", "closeWaterFallPatchAd"},
    {"ShowWaterFallFloatIconAd", "showWaterFallFloatIconAd"},
    {"CloseWaterFallFloatIconAd", "closeWaterFallFloatIconAd"},
}};

// An enum variable can hold any int, so 21 or -1 must be stopped before indexing.
bool Known(AdsType type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) < 21; }

}  // namespace

std::string AdsTypeName(AdsType type) {
    return Known(type) ? kNames[static_cast<size_t>(type)].name : std::to_string(static_cast<int>(type));
}

std::string AdsTypeMethod(AdsType type) { return Known(type) ? kNames[static_cast<size_t>(type)].method : ""; }

}  // namespace game
