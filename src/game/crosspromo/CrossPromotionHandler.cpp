/*
 * Asks a server for an ad when the session count changes, gets the ad's icon, passes it to
 * listeners, and later reports the click and opens the store page. OnCreate comes first: it claims
 * the single instance, lets Initialize build the messages, and asks for the advertising identifier
 * that DataFromServer waits for. A session change leads to RequestAd, which cancels running
 * sequences and starts a new exchange. The ad lives in the static result, which GetAdTexture and
 * ShowStorePage read; it stays empty until an icon has been decoded. Network waits are coroutine
 * conditions, so starting a request does not hold up the caller.
 */
#include "game/crosspromo/CrossPromotionHandler.h"

#include <chrono>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/crypto/Base64.h"
#include "engine/image/Png.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpExchange.h"
#include "engine/storage/StoredSettings.h"
#include "game/crosspromo/CrossPromotionJson.h"
#include "game/social/Utils.h"
#include "platform/DeviceInfo.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

namespace game {
namespace {

using engine::Log;

// Outlives a single handler, so the idle message is logged once per process even when Initialize
// runs again.
bool g_idleReported = false;

// Paths are appended with their own leading slash, so "host//" must become "host". Text made up of
// slashes alone becomes empty, which Initialize treats as no address.
std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// The key goes into a query: everything outside the unreserved characters is percent-encoded.
std::string QueryValue(const std::string& text) {
    // Each escaped byte becomes three characters, high half first: '/' is 0x2F, so index 2 and
    // index 15 give "%2F". The loop variable is unsigned because isalnum is undefined for negative
    // values and a signed byte would give a negative table index.
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Width and height from a PNG header, to refuse pictures too big to decode before decoding them
// (0 x 0 for anything else: the decoder tells what is wrong with it).
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
    // The 24 bytes are the 8-byte signature, the first chunk's 4-byte length and 4-byte type, then
    // two 4-byte sizes. Checking the length first keeps the reads at 16 to 23 inside the text.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    // Joins four bytes, most significant first: 00 00 02 00 gives 2 * 256 = 512. The inner uint8_t
    // cast stops bytes above 127 from being sign-extended into the other positions.
    auto word = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

// Store pages open in whatever handles them on the device; only web and store addresses are opened.
bool IsStoreAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------- creation and settings

void CrossPromotionHandler::OnCreate() {
    // The state below is static and shared, so a handler that fails to claim the place must leave
    // before touching it.
    if (!Claim(this, true)) return;
    advertisingId.reset();
    headers["Content-Type"] = "application/json";
    runtimePlatform = "Android";
    if (!Initialize()) return;
    // The answer may come after this handler has given up its place, so the callback compares the
    // pointer with the current instance before using the object.
    platform::DeviceInfo::RequestAdvertisingIdentifier(
        [this](const std::string& id, bool tracking, const std::string& error) {
            if (instance == this) HandleAdvertisingIdentifierCallback(id, tracking, error);
        });
}

// Starts from "not initialized" and sets the flag on the last step, so each early return leaves
// RequestAd disabled. OnCreate must have set runtimePlatform before this, because it is copied
// into the meta record here.
bool CrossPromotionHandler::Initialize() {
    initialized_ = false;
    result.reset();
    API_KEY = config.API_KEY;
    API_SECRET = config.API_SECRET;
    ROOT_URL = WithoutTrailingSlash(config.rootUrl);
    if (ROOT_URL.empty()) {
        if (!g_idleReported) Log::Debug("Cross-promotion is off: no server address is set (CATARENA_CROSSPROMO_URL)");
        g_idleReported = true;
        return false;
    }
    if (ROOT_URL.rfind("https://", 0) != 0) {
        Log::Error("Cross-promotion is off: the server address must start with https://");
        return false;
    }
    // Lengths in bytes: the secret's bytes are the AES-256 key, so 32 characters means 32 bytes.
    if (API_KEY.size() != 32) {
        Log::Error("Crosspromo - Check your api key");
        return false;
    }
    if (API_SECRET.size() != 32) {
        Log::Error("Crosspromo - Check your api secret");
        return false;
    }
    // The addresses end in "api_key=", and the encoded key is appended when a message is posted.
    API_URL = ROOT_URL + "/api/v1";
    REQUEST_URL = API_URL + "/ad?api_key=";
    ACTION_URL = API_URL + "/action?api_key=";

    // Both actions below hold this same record, so one RefreshMeta call updates the request and
    // the click message together. The session, connection and time set here are starting values,
    // replaced before each send.
    commonMeta = std::make_shared<CrossPromotionActionMeta>();
    CrossPromotionActionMeta& m = *commonMeta;
    m.udid = platform::DeviceInfo::DeviceUniqueIdentifier();
    m.platform = runtimePlatform;
    m.advertising_id = "";
    m.bundle_id = platform::DeviceInfo::PackageId();
    m.session_id = 0;
    m.sdk_version = SDK_VERSION;
    m.os_version = platform::DeviceInfo::OperatingSystem();
    m.device = platform::DeviceInfo::Model();
    m.connection_type = "";
    m.app_version = platform::DeviceInfo::AppVersion();
    m.app_build = config.BUILD;
    m.engine_version = platform::DeviceInfo::EngineVersion();
    m.client_ts = GetUTCTimeAsMilliseconds();

    // The actions are static and can outlive a handler, so they are rebuilt from blank to drop the
    // data of an earlier click.
    clickAction = CrossPromotionClickAction{};
    clickAction.type = "CLICK";
    clickAction.meta = commonMeta;
    requestAction = CrossPromotionRequestAction{};
    requestAction.type = "REQUEST";
    requestAction.meta = commonMeta;
    requestAction.placement.placement_type = "CENTER_LEFT";
    initialized_ = true;
    return true;
}

void CrossPromotionHandler::HandleAdvertisingIdentifierCallback(const std::optional<std::string>& advertisingID,
                                                                bool /*trackingEnabled*/, const std::string& /*errorMsg*/) {
    // An absent identifier is stored as an empty text, not left unset: DataFromServer waits for a
    // value to exist, and an empty one also lets it go on.
    advertisingId = advertisingID.value_or("");
    if (commonMeta) commonMeta->advertising_id = *advertisingId;
}

void CrossPromotionHandler::OnEnable() {
    if (instance != this) return;
    sessionToken_ = Utils::OnSessionCountChanged.Subscribe([this] { Handle_OnSessionCountChanged(); });
}

void CrossPromotionHandler::OnDisable() {
    // Zero stands for "not subscribed", as in a handler that OnEnable turned away. Such a handler
    // also stops at the instance check below, so it cannot clear the owner's ad.
    if (sessionToken_) Utils::OnSessionCountChanged.Unsubscribe(sessionToken_);
    sessionToken_ = 0;
    if (instance != this) return;
    result.reset();
    clickSending = false;  // its timed sequence ends with the object
}

void CrossPromotionHandler::OnDestroy() {
    Release(this);
}

// ---------------------------------------------------------------- the ad on offer

std::shared_ptr<engine::Image> CrossPromotionHandler::GetAdTexture() {
    // Fetching the picture counts as showing it: IsAdShowed is true from here on. Without an ad
    // the caller gets null and nothing is marked.
    if (!result) return nullptr;
    result->showed = true;
    return result->texture;
}

void CrossPromotionHandler::Handle_OnSessionCountChanged() { RequestAd(); }

// Clears the old ad before asking for another, so ShowStorePage does nothing in between. Running
// sequences are stopped first, otherwise an older exchange could finish late and overwrite the
// newer result.
void CrossPromotionHandler::RequestAd() {
    result.reset();
    StopAllCoroutines();
    clickSending = false;  // a click report in flight was abandoned with its sequence
    if (!initialized_) return;  // without a valid key no exchange would ever get past its first wait
    StartCoroutine(DataFromServer(requestTimeout));
}

// With no listener the ad stays loaded but unshown, and GetAdTexture can still collect it later.
// The mark is set before the call, so listeners already see the ad as shown.
void CrossPromotionHandler::CrossPromotionSuccess() {
    if (OnCrossPromotionSuccess.Count() == 0 || !result) return;
    result->showed = true;
    OnCrossPromotionSuccess.Invoke(result->texture);
}

std::string CrossPromotionHandler::GetConnetionType() {
    switch (platform::DeviceInfo::InternetReachability()) {
    case platform::NetworkReachability::NotReachable: return "none";
    case platform::NetworkReachability::ReachableViaCarrierDataNetwork: return "carrier";
    case platform::NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
    }
    // Reached when the platform reports a value outside the three cases.
    return "none";
}

std::int64_t CrossPromotionHandler::GetUTCTimeAsMilliseconds() {
    using namespace std::chrono;
    // Counts from the system clock's epoch and drops fractions of a millisecond: 1.5 s after it
    // gives 1500.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Updates the fields that change while the app runs; call it just before writing an action to
// text. It needs commonMeta, which Initialize creates: RequestAd checks for that, and a click
// needs a result that only a finished request can leave.
void CrossPromotionHandler::RefreshMeta() {
    commonMeta->session_id = Utils::SessionCount();
    commonMeta->connection_type = GetConnetionType();
    commonMeta->client_ts = GetUTCTimeAsMilliseconds();
}

// Returns at once with the exchange still under way. The caller keeps it as a local and waits on
// Done before reading the response.
engine::HttpExchange CrossPromotionHandler::Post(const std::string& url, const std::string& body, int timeOut) {
    engine::HttpRequest request = engine::HttpRequest::Post(url, body);
    for (const auto& header : headers) request.headers.push_back(header);
    request.timeoutSeconds = timeOut;
    request.maxBodyBytes = kAnswerLimit;
    request.caFile = config.caFile;
    return engine::HttpClient::Of(GetScene()).Send(std::move(request));
}

// ---------------------------------------------------------------- the exchange

engine::Task CrossPromotionHandler::DataFromServer(int timeOut) {
    // Neither this wait nor the next has a time limit; a later RequestAd stops the sequence and
    // begins again. The meta is refreshed after both, so its time and connection describe the
    // moment of sending, not the moment the session began.
    co_await engine::WaitUntil{[] { return advertisingId.has_value(); }};
    co_await engine::WaitUntil{
        [] { return platform::DeviceInfo::InternetReachability() != platform::NetworkReachability::NotReachable; }};
    result.reset();
    RefreshMeta();
    engine::HttpExchange exchange =
        Post(REQUEST_URL + QueryValue(API_KEY), CrossPromotionJson::Seal(CrossPromotionJson::Write(requestAction), API_SECRET),
             timeOut);
    co_await engine::WaitUntil{[&exchange] { return exchange.Done(); }};
    const engine::HttpResponse answer = exchange.Response();

    if (answer.status == 200) {
        std::string plain;
        CrossPromotionResponse response;
        try {
            plain = CrossPromotionJson::Open(answer.body, API_SECRET);
            // The deciphered text is read twice: first for the status alone, then in full once the
            // status is "FILL". Any other status, including a missing one, ends the exchange
            // without an ad.
            response = CrossPromotionJson::ReadResponse(plain);
        } catch (const std::exception& e) {
            Log::Debug(std::string("cross - response parse error : ") + e.what());
            co_return;
        }
        if (response.status != "FILL") {
            result.reset();
            co_return;
        }
        CrossPromotionFillResponse fill;
        try {
            fill = CrossPromotionJson::ReadFillResponse(plain);
        } catch (const std::exception& e) {
            Log::Debug(std::string("cross success - response parse error : ") + e.what());
            co_return;
        }
        std::shared_ptr<engine::Image> image;
        // The callback writes to a local of this coroutine, which stays alive because the co_await
        // holds it here until the download routine ends. If the image is still null afterwards, no
        // result is stored and no listener is called.
        co_await DownloadImageOrLoadFromCache(fill.campaign.image_url, fill.campaign.id, fill.campaign.version,
                                              [&image](std::shared_ptr<engine::Image> loaded) { image = std::move(loaded); });
        if (image) {
            result.emplace(fill, image, false);
            CrossPromotionSuccess();
        }
    } else if (answer.status >= 400) {
        try {
            // An error body is parsed as it stands, without the envelope that a 200 answer is
            // wrapped in.
            CrossPromotionJson::ReadErrorResponse(answer.body);
        } catch (const std::exception& e) {
            Log::Debug(std::string("cross error - response parse error : ") + e.what());
        }
    } else {
        // Takes any status below 400 other than 200, such as 204. An empty body is replaced by the
        // exchange's own error text so that the log line says something.
        Log::Debug("unknown response -> code : " + std::to_string(answer.status) +
                   " - text : " + (answer.body.empty() ? answer.error : answer.body));
    }
}

std::string CrossPromotionHandler::ImageCacheKey(const std::string& url, const std::string& campaignId,
                                                 const std::string& campaignVersion) {
    // For a path ending "/img/icon.v2.png", id "7" and version "3", the last slash leaves
    // "icon.v2.png", the last dot leaves "icon.v2", and the key is "7-icon.v2-3". A new campaign
    // version therefore misses the cache and is downloaded.
    const size_t slash = url.find_last_of('/');
    std::string file = slash == std::string::npos ? url : url.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos) file = file.substr(0, dot);
    return campaignId + "-" + file + "-" + campaignVersion;
}

std::shared_ptr<engine::Image> CrossPromotionHandler::DecodeIcon(const std::string& bytes) {
    const auto [width, height] = PngSize(bytes);
    // A small file can declare enormous dimensions, so the byte limit on the download is not
    // enough. A side of 2048 passes and 2049 throws; both callers catch the exception.
    if (width > uint32_t(kMaxIconSide) || height > uint32_t(kMaxIconSide))
        throw engine::ImageError("icon of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels is larger than " + std::to_string(kMaxIconSide) + " on a side");
    return std::make_shared<engine::Image>(engine::Png::Decode(engine::AsBytes(bytes)));
}

// Null means "download it", whether the settings are absent, the key is unknown or the entry is
// damaged. Entries are Base64 text because the settings hold the picture as a string.
std::shared_ptr<engine::Image> CrossPromotionHandler::FromCache(const std::string& key) {
    if (!engine::StoredSettings::HasInstance()) return nullptr;
    auto& settings = engine::StoredSettings::Instance();
    if (!settings.HasKey(key)) return nullptr;
    try {
        return DecodeIcon(engine::ToString(engine::Base64::Decode(settings.GetString(key))));
    } catch (const std::exception& e) {
        // A damaged entry is downloaded again and replaced.
        Log::Error("cached cross-promotion icon " + key + " does not decode (" + e.what() + "); downloading it again");
        return nullptr;
    }
}

// The texts are taken by value because a coroutine outlives the call that starts it, and
// references could dangle across the wait. The three endings, cached, failed and downloaded, each
// call the callback once, with null for failure.
engine::Task CrossPromotionHandler::DownloadImageOrLoadFromCache(std::string url, std::string campaingId,
                                                                 std::string campaignVersion, ImageCallback callback) {
    const std::string key = ImageCacheKey(url, campaingId, campaignVersion);
    if (auto cached = FromCache(key)) {
        callback(cached);
        co_return;
    }
    engine::HttpRequest request = engine::HttpRequest::Get(url);
    request.timeoutSeconds = kImageTimeout;
    request.maxBodyBytes = kImageLimit;
    request.followRedirects = true;
    request.caFile = config.caFile;
    engine::HttpExchange download = engine::HttpClient::Of(GetScene()).Send(std::move(request));
    co_await engine::WaitUntil{[&download] { return download.Done(); }};
    const engine::HttpResponse& answer = download.Response();

    // The first failure is the one reported: the transport error, then a status other than 200,
    // then the decoder's message.
    std::string error = answer.error;
    if (error.empty() && answer.status != 200) error = "icon download answered with status " + std::to_string(answer.status);
    std::shared_ptr<engine::Image> image;
    if (error.empty()) {
        try {
            image = DecodeIcon(answer.body);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!image) {
        Log::Debug(error);
        callback(nullptr);
        co_return;
    }
    try {
        // Stores the decoded picture encoded afresh, not the downloaded bytes. Failing to store it
        // costs a new download next time, but the callback below still delivers the icon.
        if (engine::StoredSettings::HasInstance())
            engine::StoredSettings::Instance().SetString(key, engine::Base64::Encode(engine::Png::Encode(*image)));
    } catch (const std::exception& e) {
        Log::Error(std::string("cross-promotion icon not cached: ") + e.what());
    }
    callback(image);
}

// ---------------------------------------------------------------- the click

void CrossPromotionHandler::ShowStorePage() {
    if (!result) return;
    StartCoroutine(SendClickRoutine(result->response.project.store_url, requestTimeout));
}

// The address is a copy because result can be cleared or replaced while the report is under way.
engine::Task CrossPromotionHandler::SendClickRoutine(std::string url, int timeOut) {
    // A second tap during a report is ignored. The flag must be cleared on each way out, or later
    // taps would do nothing; RequestAd and OnDisable clear it for a sequence that was cut short.
    if (clickSending) co_return;
    clickSending = true;
    try {
        RefreshMeta();
        if (!result) throw std::runtime_error("no ad on offer");
        // This reference into result is used up before the wait below; it must not be read after
        // it.
        const CrossPromotionFillResponse& fill = result->response;
        clickAction.data.req_id = fill.req_id;
        clickAction.data.campaign.SetData(fill.campaign.id, fill.campaign.version);
        clickAction.data.strategy.SetData(fill.strategy.id, fill.strategy.version);
    } catch (const std::exception& e) {
        Log::Debug(std::string("crosspromo onClick error : ") + e.what());
        clickSending = false;
        co_return;
    }
    engine::HttpExchange exchange =
        Post(ACTION_URL + QueryValue(API_KEY), CrossPromotionJson::Seal(CrossPromotionJson::Write(clickAction), API_SECRET),
             timeOut);
    co_await engine::WaitUntil{[&exchange] { return exchange.Done(); }};
    const engine::HttpResponse& answer = exchange.Response();
    if (answer.status == 200) {
        try {
            CrossPromotionJson::ReadResponse(CrossPromotionJson::Open(answer.body, API_SECRET));
        } catch (const std::exception& e) {
            Log::Debug(std::string("crosspromo click error : ") + e.what());
        }
    }
    // The store page opens once the report has finished, whatever its outcome: a refused or
    // unreadable answer does not keep the player from the page.
    if (!url.empty()) OpenStorePage(url);
    clickSending = false;
}

void CrossPromotionHandler::OpenStorePage(const std::string& url) {
    if (!IsStoreAddress(url)) {
        Log::Error("cross-promotion store page not opened: not a web or store address");
        return;
    }
    platform::Platform::Urls().Open(url);
}

}  // namespace game
