/*
 * Fills the page settings through the shared settings reader.
 */
#include "game/social/SocialPages.h"

#include "platform/ConfigSettings.h"

namespace game {

SocialPages SocialPages::Load(const std::optional<std::filesystem::path>& dataDir) {
    using P = SocialPages;
    P pages;
    // Each entry ties an environment variable and a config key to the field that receives the
    // value. The defaults are already in pages, so a setting found nowhere keeps its built-in
    // value. A new field needs its own entry here, or it stays fixed at its default.
    platform::ConfigSettings::Read(pages,
                                   {{"CATARENA_FACEBOOK_PAGE_ID", "facebookPageId", &P::facebookPageId},
                                    {"CATARENA_FACEBOOK_PAGE_URL", "facebookPageUrl", &P::facebookPageURL},
                                    {"CATARENA_TWITTER_NAME", "twitterName", &P::twitterName},
                                    {"CATARENA_TWITTER_PAGE_URL", "twitterPageUrl", &P::twitterPageURL},
                                    {"CATARENA_INSTAGRAM_NAME", "instagramName", &P::instagramName},
                                    {"CATARENA_INSTAGRAM_PAGE_URL", "instagramPageUrl", &P::instagramPageURL},
                                    {"CATARENA_YOUTUBE_URL", "youtubeChannelUrl", &P::youtubeChannelURL}},
                                   dataDir);
    return pages;
}

}  // namespace game
