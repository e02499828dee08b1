#pragma once
// The events the match flows send each other on the scene's event bus (engine::Scene::Events()). A
// flow subscribes in its creation and keeps the Subscription as a member.
namespace game {

// The player's fighter finished its knock-out: run the death sequence.
struct PlayerDeathSequence {};
// The match ended without a revive (or the TIME countdown ran out): show the lottery with its offer.
struct LotteryRequested {};
// The lottery is over (or skipped): show the match-over screen.
struct MatchOverRequested {};
// The screenshot button slides in (true) or out (false).
struct ScreenshotButtonSlide {
    bool in = false;
};
// The rate offer of the death sequence: what the end of the match shows of rate and share.
struct RateOfferShown {
    enum class Offer { HideAll, ShowShare, ShowPopup };
    Offer offer = Offer::HideAll;
};
// The skins-button preview on the home screen needs refreshing.
struct SkinButtonRefresh {};
// The first ever play press: open the tutorial in its first-time form.
struct TutorialRequested {};
// A stage of LEVEL was won; the stage-won screen shows after its delay.
struct StageWon {
    int stage = 0;
};

}  // namespace game
