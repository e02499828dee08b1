#pragma once
// Runs the cross-promotion exchange: at every new app session it asks the server for a promoted app,
// takes the campaign's icon from the cache in the stored settings or downloads it, and hands the icon to
// the listeners of OnCrossPromotionSuccess (the button). A tap on the button reports the click and opens
// the promoted app's store page. All traffic is HTTPS through the scene's HttpClient; nothing blocks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Task.h"
#include "engine/image/Image.h"
#include "engine/net/HttpResponse.h"
#include "game/crosspromo/CrossPromotionConfig.h"
#include "game/crosspromo/CrossPromotionEvent.h"
#include "game/crosspromo/CrossPromotionRecords.h"
#include "game/crosspromo/CrossPromotionResult.h"
#include "game/match/GameActionEvent.h"

namespace engine {
class HttpExchange;
}

namespace game {

class CrossPromotionHandler : public engine::Component, public engine::SceneSingleton<CrossPromotionHandler> {
public:
    using ImageCallback = std::function<void(std::shared_ptr<engine::Image>)>;

    static constexpr const char* SDK_VERSION = "1.0.1";
    static constexpr std::size_t kAnswerLimit = std::size_t{1} << 20;  // 1 MiB of JSON
    static constexpr std::size_t kImageLimit = std::size_t{4} << 20;   // 4 MiB of icon
    static constexpr int kMaxIconSide = 2048;
    static constexpr double kImageTimeout = 30;  // seconds for an icon download

    static inline CrossPromotionEvent OnCrossPromotionSuccess;

    CrossPromotionConfig config;

    std::string ROOT_URL, API_URL, REQUEST_URL, ACTION_URL;
    static inline std::string API_KEY;
    static inline std::string API_SECRET;
    static inline std::map<std::string, std::string> headers;
    static inline std::optional<CrossPromotionResult> result;
    static inline std::shared_ptr<CrossPromotionActionMeta> commonMeta;
    static inline CrossPromotionRequestAction requestAction;
    static inline CrossPromotionClickAction clickAction;
    static inline int requestTimeout = 5;
    static inline std::optional<std::string> advertisingId;
    static inline std::string runtimePlatform;
    bool clickSending = false;

    bool IsAdLoaded() const { return result.has_value(); }
    bool IsAdShowed() const { return result && result->showed; }
    std::shared_ptr<engine::Image> GetAdTexture();
    void ShowStorePage();
    void RequestAd();
    // Builds the messages from `config`; false (with the reason logged) when the client cannot run.
    bool Initialize();
    void Handle_OnSessionCountChanged();
    void HandleAdvertisingIdentifierCallback(const std::optional<std::string>& advertisingID, bool trackingEnabled,
                                             const std::string& errorMsg);
    static std::string GetConnetionType();
    static std::int64_t GetUTCTimeAsMilliseconds();
    // The cache key of a campaign image: "{id}-{file name without extension}-{version}".
    static std::string ImageCacheKey(const std::string& url, const std::string& campaignId,
                                     const std::string& campaignVersion);

    bool Initialized() const { return initialized_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static constinit inline CrossPromotionHandler*& instance = engine::SceneSingleton<CrossPromotionHandler>::instance_;

    engine::Task DataFromServer(int timeOut);
    engine::Task DownloadImageOrLoadFromCache(std::string url, std::string campaingId, std::string campaignVersion,
                                              ImageCallback callback);
    engine::Task SendClickRoutine(std::string url, int timeOut);
    void CrossPromotionSuccess();
    void RefreshMeta();
    engine::HttpExchange Post(const std::string& url, const std::string& body, int timeOut);
    std::shared_ptr<engine::Image> FromCache(const std::string& key);
    static std::shared_ptr<engine::Image> DecodeIcon(const std::string& bytes);
    void OpenStorePage(const std::string& url);

    bool initialized_ = false;
    GameActionEvent::Token sessionToken_ = 0;
};

}  // namespace game
