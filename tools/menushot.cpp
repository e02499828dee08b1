// Shows one menu screen or popup of the real game as a player meets it, and writes the frame as PNG.
// The screen is opened through the game's own operations a little after start; headless unless asked.
//   menushot --screen skins --screenshot skins.png [--after 1.5] [--data-dir DIR]
// Screens: first, home, tutorial1, tutorial2, rate, skins, colour, skinad, skinad-cooldown, skill, unlock,
// screenshot-popup, flash, pause, toast, name, prematch; in a match (played by the game's own steps: a
// knock-out by a bot, the popups' buttons): time, level, levelup, revive, lottery, wheel, prize,
// matchover, results, stagewon.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenTransition.h"
#include "game/fighter/Cat.h"
#include "game/match/GameManager.h"
#include "game/match/SkinAdCooldown.h"
#include "game/match/Tutorial.h"
#include "game/match/flows/DeathFlow.h"
#include "game/match/flows/LotteryFlow.h"
#include "game/match/flows/MatchStartFlow.h"
#include "game/match/flows/MenusFlow.h"
#include "game/match/flows/PauseFlow.h"
#include "game/match/flows/ResultsFlow.h"
#include "game/match/flows/SkinScreenFlow.h"
#include "game/match/flows/Stored.h"
#include "game/persistence/SaveManager.h"
#include "game/skins/SkinController.h"
#include "shot/HeadlessShot.h"

namespace {

using game::GameManager;
using game::MenusFlow;
using game::SkinScreenFlow;

// Searches the manager's skin list by exact skinName and gives null when nothing matches.
// GameManager::Instance must exist by then; Opener checks that before it runs any opener.
game::SkinController* Skin(const std::string& name) {
    for (game::SkinController* skin : GameManager::Instance->skinsList)
        if (skin->skinName == name) return skin;
    return nullptr;
}

// The strip moves the opposite way to the index: Card(3) puts it at minus three pitches, Card(0)
// back at zero. Without a skin screen instance the call does nothing.
void Card(int index) {
    if (SkinScreenFlow* skins = SkinScreenFlow::Instance()) skins->SetStripPosition(-SkinScreenFlow::kCardPitch * index);
}

// Built once, on the first call, and looked up by Opener with the --screen name. "first" and
// "home" need no action, because they differ only in the progress that main stores before the
// match starts.
const std::map<std::string, std::function<void()>>& Openers() {
    static const std::map<std::string, std::function<void()>> openers{
        {"first", [] {}},
        {"home", [] {}},
        {"name", [] {
             MenusFlow* menus = MenusFlow::Instance();
             menus->homeNameField->ActivateInputField();
             menus->homeNameField->SetText("小猫咪");
         }},
        {"tutorial1", [] { MenusFlow::Instance()->getTutorialScene(false); }},
        {"tutorial2", [] {
             MenusFlow* menus = MenusFlow::Instance();
             menus->getTutorialScene(false);
             // The second tutorial page is reached by going on from the first, so getTutorialScene
             // has to run before this.
             menus->tutorialMobileAttack->OpenNextTutorial();
         }},
        {"rate", [] {
             GameManager* gm = GameManager::Instance;
             // The dead scene is hidden first, then the offer is passed in outright, so the popup
             // doesn't depend on the stored progress earning it.
             engine::ui::ScreenTransition::Hide(gm->deadScene);
             MenusFlow::Instance()->ApplyRateOffer(game::RateOfferShown::Offer::ShowPopup);
         }},
        {"skins", [] { GameManager::Instance->getSkinsScene(); }},
        {"colour", [] {
             // Stored before the screen opens, so that a read of the flag during opening already
             // sees 1. Card comes last because it needs the screen's instance.
             game::Stored::SetInt("SlideToPositionbuild9Update", 1);
             GameManager::Instance->getSkinsScene();
             Skin("defaultSkin")->equipSkin();
             Card(0);
         }},
        {"locked", [] {
             game::Stored::SetInt("SlideToPositionbuild9Update", 1);
             GameManager::Instance->getSkinsScene();
             Card(3);
         }},
        {"skinad", [] {
             GameManager::Instance->getSkinsScene();
             game::SkinController* skin = Skin("gangsta");
             GameManager::Instance->GetSkinAdPanel(skin->skinName, skin->adWatchCount, skin);
         }},
        {"skinad-cooldown", [] {
             GameManager::Instance->getSkinsScene();
             game::SkinController* skin = Skin("gangsta");
             // Count and time are stored under keys made from this skin's name, before the panel
             // is asked for. The time lies three hours back: a run at 12:00 stores 09:00, so the
             // panel meets a wait already under way.
             game::Stored::SetInt(game::SkinAdCooldown::CountKey(skin->skinName), 1);
             game::Stored::SetString(game::SkinAdCooldown::TimeKey(skin->skinName),
                                     game::SkinAdCooldown::Encode(game::SkinAdCooldown::Clock::now() -
                                                                  std::chrono::hours(3)));
             GameManager::Instance->GetSkinAdPanel(skin->skinName, skin->adWatchCount, skin);
         }},
        {"skill", [] {
             GameManager::Instance->getSkinsScene();
             SkinScreenFlow::Instance()->OpenSkillPopup(Skin("ninja"));
         }},
        {"unlock", [] { SkinScreenFlow::Instance()->StartUnlockScreen(Skin("witch")); }},
        {"toast", [] { GameManager::Instance->ShowToast(GameManager::Instance->tuning.closeToastText); }},
        {"prematch", [] { GameManager::Instance->ClickedPlayButton("EndLess"); }},
    };
    return openers;
}

// Opens the screen at `at` seconds; the match screens start a match first and act later.
class Opener : public engine::Component {
public:
    std::string screen;
    float at = 0.6f;

    void OnUpdate() override {
        // A missing GameManager only delays the opening: the test is repeated each frame until it
        // exists. After that done_ lets the action run a single time.
        if (done_ || engine::Time::Now() < at || !GameManager::Instance) return;
        done_ = true;
        auto it = Openers().find(screen);
        // A name without an opener is ignored, and the frame then shows whatever the game displays
        // by itself.
        if (it != Openers().end()) it->second();
    }

private:
    bool done_ = false;
};

// The player's fighter is knocked out by the first bot, as in a fight.
void KnockOut() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->player || gm->player->vitals.isDead || gm->cats.empty()) return;
    // With health down to 1 a minimal hit is enough. It goes through TakeDamage, with the bot as
    // its source, instead of setting isDead, so the game's own handling of a hit runs.
    gm->player->vitals.health = 1;
    gm->player->TakeDamage(gm->cats.front(), gm->cats.front()->catName, 1, 1);
}

// Pieces eaten until the player's fighter has the score of its next level (it levels up on its next frame).
void LevelUp() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->player) return;
    const auto& levels = gm->tuning.levels;
    int next = 0;
    // Adds up the limits of the levels up to the current one. With limits 10, 20 and 30 and
    // currentLevel 2, next is 30. The size test keeps the index inside the table at the top level.
    for (size_t k = 0; k < levels.size() && k < static_cast<size_t>(gm->player->progress.currentLevel); ++k) next += levels[k].limitScore;
    // The score has to pass the sum, not just equal it, so with next at 30 eating goes on until at
    // least 31. The cap of 1000 ends the loop even if the score stops rising.
    for (int i = 0; i < 1000 && gm->player->progress.score <= next; ++i) gm->player->gainScore(4, false, false, false, 1);
}

// A list's first step should have 0 here: MatchOpener starts it at its own `at` without reading
// this value, yet StepsSeconds would still add it to the run.
struct Step {
    float after;  // seconds after the previous step
    std::function<void()> act;
};

// The steps that bring a match screen up, each a while after the one before.
std::vector<Step> MatchSteps(const std::string& screen) {
    // The flows are looked up when a step acts, not here, because main builds the list before the
    // scene exists.
    auto death = [] { return game::DeathFlow::Instance(); };
    auto lottery = [] { return game::LotteryFlow::Instance(); };
    const Step knockOut{0, KnockOut};
    const Step decline{2.5f, [death] { death()->CloseGetPreviousLevelPopup(); }};
    const Step spin{1, [lottery] { lottery()->OnFreeLotteryUI(); }};
    // The key goes through the input queue, so the pause is reached the way a key press reaches
    // it.
    if (screen == "pause") return {{0, [] { engine::Input::QueueKey(engine::Key::P, true); }}};
    if (screen == "flash") return {{0, [] { MenusFlow::Instance()->takeScreenshot(); }}};
    if (screen == "screenshot-popup")
        return {{0, [] { MenusFlow::Instance()->takeScreenshot(); }}, {2.5f, [] { MenusFlow::Instance()->getScreenshotScreen(); }}};
    if (screen == "levelup") return {{0, LevelUp}};
    if (screen == "revive") return {knockOut};
    if (screen == "lottery") return {knockOut, decline};
    if (screen == "wheel") return {knockOut, decline, spin};
    if (screen == "prize")
        return {knockOut, decline, spin, {7.5f, [] { SkinScreenFlow::Instance()->closeSkinUnlockedScreen(); }}};
    // Both skip the lottery; "results" goes one step further, so its steps take 4.5 seconds
    // against 3.5.
    if (screen == "matchover" || screen == "results") {
        std::vector<Step> steps{knockOut, decline, {1, [lottery] { lottery()->OnSkipLotteryUI(); }}};
        if (screen == "results") steps.push_back({1, [] { game::ResultsFlow::Instance()->GetMatchResults(); }});
        return steps;
    }
    if (screen == "stagewon")
        return {{0, [] {
                     GameManager* gm = GameManager::Instance;
                     // The manager and the fighter each keep a score, and both get the same value
                     // so they agree. At currentLevel 3 that is 1501, one above 500 per level.
                     gm->playerScore = gm->player->progress.score = gm->currentLevel * 500 + 1;
                 }}};
    return {};  // time, level: the match screen as it plays
}

// Screens not listed here keep the match's default mode.
const std::map<std::string, std::string>& MatchModes() {
    static const std::map<std::string, std::string> modes{{"time", "TIME"}, {"level", "LEVEL"}, {"stagewon", "LEVEL"}};
    return modes;
}

// Must agree with MatchSteps. A screen with steps that is missing here would get an Opener, and
// its steps would never run. "time" and "level" belong here although they have no steps.
bool InMatch(const std::string& screen) {
    static const char* const screens[] = {"pause",  "flash",   "screenshot-popup", "time",      "level",   "levelup",
                                          "revive", "lottery", "wheel",            "prize",     "matchover", "results",
                                          "stagewon"};
    return std::find(std::begin(screens), std::end(screens), screen) != std::end(screens);
}

// For "wheel" this is 0 + 2.5 + 1 = 3.5 seconds; an empty list gives 0.
float StepsSeconds(const std::vector<Step>& steps) {
    float total = 0;
    for (const Step& step : steps) total += step.after;
    return total;
}

// Plays the steps in a running match, the first at `at` seconds.
class MatchOpener : public engine::Component {
public:
    std::vector<Step> steps;
    float at = 5;

    void OnUpdate() override {
        if (next_ >= steps.size() || engine::Time::Now() < due_) return;
        // due_ is still 0 before the first step, so this test alone holds that step back.
        if (next_ == 0 && engine::Time::Now() < at) return;
        steps[next_].act();
        ++next_;
        // The wait counts from the frame in which the last step ran, so a late frame delays the
        // following steps instead of shortening their waits. At most one step runs per frame.
        if (next_ < steps.size()) due_ = engine::Time::Now() + steps[next_].after;
    }

private:
    size_t next_ = 0;
    double due_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    HeadlessShot shot("menushot", "Screenshot of one menu screen or popup");
    std::string screen = "home";
    float after = 1.2f;
    shot.cli.add_option("--screen", screen, "first, home, name, tutorial1, tutorial2, rate, skins, colour, locked, skinad, "
                                            "skinad-cooldown, skill, unlock, toast, prematch, pause, flash, screenshot-popup, "
                                            "time, level, levelup, revive, lottery, wheel, prize, matchover, results, stagewon");
    shot.cli.add_option("--after", after, "Seconds after opening that the frame is taken")->check(CLI::NonNegativeNumber);
    if (auto exit = shot.Parse(argc, argv)) return *exit;
    const bool inMatch = InMatch(screen);
    const std::vector<Step> steps = MatchSteps(screen);
    // A match gets 5 seconds to get going before its first step; a menu needs only a moment.
    float at = inMatch ? 5.0f : 0.6f;
    shot.match.endless = inMatch;
    // The autopilot plays only under these three; the knock-out and level-up screens are brought
    // about by their steps.
    shot.match.autoplay = screen == "pause" || screen == "flash" || screen == "screenshot-popup";
    if (auto mode = MatchModes().find(screen); mode != MatchModes().end()) shot.match.mode = mode->second;
    // Runs after the scene is built and before the match is set up. "first" skips it and keeps the
    // stored progress as it is; the others get a returning player's records, written to storage by
    // Save.
    auto prepare = [&screen](engine::Scene&) {
        if (screen != "first" && game::SaveManager::Instance()) {
            game::SaveManager& save = *game::SaveManager::Instance();
            save.state.isFirstPlay = false;
            save.state.lastKill = 3;
            save.state.lastScore = 1250;
            save.state.lastSurviveTime = 74;
            save.state.lastMaxCombo = 4;
            save.state.bestKill = 7;
            save.state.bestScore = 4820;
            save.state.bestSurviveTime = 191;
            save.state.bestMaxCombo = 6;
            save.state.totalKillCount = 12;
            save.Save();
            game::Stored::SetInt("TutorialSeen", 1);
        }
    };
    auto open = [&](engine::SceneObject& object) {
        if (inMatch) {
            auto& opener = object.AddComponent<MatchOpener>();
            opener.steps = steps;
            opener.at = at;
        } else {
            auto& opener = object.AddComponent<Opener>();
            opener.screen = screen;
            opener.at = at;
        }
    };
    // The steps' waits are added so that the frame falls about `after` seconds past the last step:
    // "results" runs 5 + 1.2 + 4.5 = 10.7 seconds by default, "skins" 1.8.
    return shot.Run(at + after + StepsSeconds(steps), prepare, {"MenuShot", open});
}
