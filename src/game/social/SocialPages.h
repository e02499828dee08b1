#pragma once
// The maker's page id, account names and page addresses, read as settings (environment, config.json,
// built-in default), and the app links and web pages built from them.
#include <filesystem>
#include <optional>
#include <string>

namespace game {

struct SocialPages {
    std::string facebookPageId = "1623402364566153";
    std::string facebookPageURL = "https://www.facebook.com/catarenagame";
    std::string twitterName = "catarenagame";
    std::string twitterPageURL = "https://twitter.com/catarenagame";
    std::string instagramName = "catarenagame";
    std::string instagramPageURL = "https://www.instagram.com/catarenagame";
    std::string youtubeChannelURL = "https://www.youtube.com/@catarenagame";

    static SocialPages Load(const std::optional<std::filesystem::path>& dataDir = std::nullopt);

    std::string FacebookAppURL() const { return "fb://page/" + facebookPageId; }
    std::string TwitterAppURL() const { return "twitter://user?screen_name=" + twitterName; }
    std::string InstagramAppURL() const { return "instagram://user?username=" + instagramName; }
};

}  // namespace game
