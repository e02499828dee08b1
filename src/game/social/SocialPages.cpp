#include "game/social/SocialPages.h"

#include "platform/ConfigSettings.h"

namespace game {

SocialPages SocialPages::Load(const std::optional<std::filesystem::path>& dataDir) {
    SocialPages pages;
    auto read = [&dataDir](const char* env, const char* key, std::string& field) {
        field = platform::ConfigSettings::Get(env, key, field, dataDir);
    };
    read("CATARENA_FACEBOOK_PAGE_ID", "facebookPageId", pages.facebookPageId);
    read("CATARENA_FACEBOOK_PAGE_URL", "facebookPageUrl", pages.facebookPageURL);
    read("CATARENA_TWITTER_NAME", "twitterName", pages.twitterName);
    read("CATARENA_TWITTER_PAGE_URL", "twitterPageUrl", pages.twitterPageURL);
    read("CATARENA_INSTAGRAM_NAME", "instagramName", pages.instagramName);
    read("CATARENA_INSTAGRAM_PAGE_URL", "instagramPageUrl", pages.instagramPageURL);
    read("CATARENA_YOUTUBE_URL", "youtubeChannelUrl", pages.youtubeChannelURL);
    return pages;
}

}  // namespace game
