#pragma once
// The records of the cross-promotion exchange. Their JSON member names are the field names, in field
// order, base fields first (CrossPromotionJson writes and reads them). Both outgoing actions share one
// device description.
#include <cstdint>
#include <memory>
#include <string>

namespace game {

struct CrossPromotionActionMeta {
    std::string udid;
    std::string platform;
    std::string advertising_id;
    std::string bundle_id;
    int session_id = 0;
    std::string sdk_version;
    std::string os_version;
    std::string device;
    std::string connection_type;
    std::string app_version;
    int app_build = 0;
    std::string engine_version;
    std::int64_t client_ts = 0;
};

struct CrossPromotionActionPlacement {
    std::string placement_type;
};

struct CrossPromotionActionStrategy {
    std::string id;
    std::string version;
    void SetData(std::string newId, std::string newVersion) {
        id = std::move(newId);
        version = std::move(newVersion);
    }
};

struct CrossPromotionActionCampaign {
    std::string id;
    std::string version;
    void SetData(std::string newId, std::string newVersion) {
        id = std::move(newId);
        version = std::move(newVersion);
    }
};

struct CrossPromotionActionData {
    std::string req_id;
    CrossPromotionActionStrategy strategy;
    CrossPromotionActionCampaign campaign;
};

struct CrossPromotionAction {
    std::string type;
    std::shared_ptr<CrossPromotionActionMeta> meta;
};

struct CrossPromotionRequestAction : CrossPromotionAction {
    CrossPromotionActionPlacement placement;
};

struct CrossPromotionClickAction : CrossPromotionAction {
    CrossPromotionActionData data;
};

struct CrossPromotionResponse {
    std::string status;
    std::string req_id;
};

struct CrossPromotionResponseProject {
    std::string store_url;
    std::string bundle_id;
};

struct CrossPromotionResponseCampaign {
    std::string id;
    std::string version;
    std::string image_url;
};

struct CrossPromotionResponseStrategy {
    std::string id;
    std::string version;
};

struct CrossPromotionFillResponse : CrossPromotionResponse {
    CrossPromotionResponseProject project;
    CrossPromotionResponseCampaign campaign;
    CrossPromotionResponseStrategy strategy;
};

struct CrossPromotionErrorResponse : CrossPromotionResponse {
    std::string code;
    std::string message;
};

// The envelope: the Base64 cipher text of a record's JSON text.
struct Data {
    std::string data;
};

}  // namespace game
