#pragma once
// The events the match flows send each other. A flow connects in its creation and keeps the
// Connection as a member.
#include "game/match/flows/Signal.h"

namespace game {

struct FlowEvents {
    // The player's fighter finished its knock-out: run the death sequence.
    static inline Signal<> PlayerDeathSequence;
    // The match ended without a revive (or the TIME countdown ran out): show the lottery with its offer.
    static inline Signal<> LotteryRequested;
    // The lottery is over (or skipped): show the match-over screen.
    static inline Signal<> MatchOverRequested;
    // The screenshot button slides in (true) or out (false).
    static inline Signal<bool> ScreenshotButtonSlide;
    // The rate offer of the death sequence: what the end of the match shows of rate and share.
    enum class RateOffer { HideAll, ShowShare, ShowPopup };
    static inline Signal<RateOffer> RateOfferShown;
    // The skins-button preview on the home screen needs refreshing.
    static inline Signal<> SkinButtonRefresh;
    // The first ever play press: open the tutorial in its first-time form.
    static inline Signal<> TutorialRequested;
    // A stage of LEVEL was won (the stage-won screen is about to show).
    static inline Signal<int> StageWon;
};

}  // namespace game
