#include "game/match/screens/MatchScreens.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Joystick.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "game/match/screens/ScreenKit.h"
#include "game/skins/ColorSelector.h"
#include "game/skins/SkillIcons.h"
#include "game/skins/SkinCatalog.h"
#include "game/skins/SkinController.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using K = ScreenKit;

constexpr Vec2 kDesign{1080, 1920};
constexpr Vec2 kCardSize{420, 640};
constexpr float kCardPitch = 470;

const Color kInk{0.13f, 0.11f, 0.2f, 1};
const Color kPanel{0.1f, 0.09f, 0.2f, 0.62f};
const Color kGold = Color::FromHex("#ffd23f");

std::string Goal(const SkinCatalog::Skin& s) {
    if (s.killProgressCount > 0) return "累计击杀 " + std::to_string(s.killProgressCount);
    if (s.oneGameKillCount > 0) return "单局击杀 " + std::to_string(s.oneGameKillCount);
    if (s.scoreCount > 0) return "单局得分 " + std::to_string(s.scoreCount);
    if (s.surviveTime > 0) return "生存 " + std::to_string(s.surviveTime) + " 秒";
    if (s.maxComboCount > 0) return "连击 x" + std::to_string(s.maxComboCount);
    return "抽奖获得";
}

// A full-screen panel that fades in and out.
SceneObject& Screen(SceneObject& root, const std::string& name, bool shown) {
    SceneObject& screen = K::Fill(root, name);
    auto& fade = engine::ui::ScreenTransition::Attach(screen, engine::ui::ScreenTransition::Kind::Fade);
    fade.showSeconds = 0.2f;
    fade.hideSeconds = 0.15f;
    screen.SetActive(shown);
    return screen;
}

// Title of the home screens: the game's name with its Chinese name below.
void Title(SceneObject& screen, float y) {
    K::Label(screen, "Title", "CAT ARENA", {540, y}, {1040, 200}, 150, kGold);
    K::Label(screen, "Subtitle", "喵喵大乱斗", {540, y - 150}, {800, 110}, 76);
}

}  // namespace

void MatchScreens::Build(engine::ui::Canvas& canvas, GameManager& gm, const SkinCatalog& catalog) {
    SceneObject& root = canvas.Object();
    gm.canvas = &root;
    BuildHud(root, gm);
    BuildFirstPlay(root, gm);
    BuildHome(root, gm);
    BuildSkins(root, gm, catalog);
}

// ---------------------------------------------------------------- first play

void MatchScreens::BuildFirstPlay(SceneObject& root, GameManager& gm) {
    SceneObject& screen = Screen(root, "mainScene", false);
    gm.mainScene = &screen;
    K::Panel(screen, "Shade", kDesign * 0.5f, kDesign, Color{0.08f, 0.07f, 0.16f, 0.2f}, 0);
    Title(screen, 1540);
    K::Label(screen, "NameCaption", "你的名字", {540, 1130}, {600, 80}, 46);
    auto& field = K::Panel(screen, "NameField", {540, 1020}, {720, 140}, Color::White(), 60);
    field.outlineColor = K::Darker(kGold, 0.8f);
    field.outlineWidth = 8;
    field.shadowColor = Color{0, 0, 0, 0.3f};
    auto& name = K::Label(field.Object(), "Text", "", {360, 70}, {680, 120}, 64, kInk);
    name.outlineWidth = 0;
    gm.mainSceneInputField = &name.Object();
    SceneObject& breath = K::Breathing(screen, "PlayButtonBreath", {540, 700}, {640, 210});
    K::Button(breath, "PlayButton", "开始游戏", {320, 105}, {640, 210}, Color::FromHex("#4cd964"), 84,
              [&gm] { gm.ClickedPlayButton("EndLess"); })
        .primary = true;
    K::Label(screen, "Hint", "吃掉碎片，击倒对手，成为最强的猫！", {540, 440}, {1000, 80}, 44);
}

// ---------------------------------------------------------------- home with last and best results

void MatchScreens::BuildHome(SceneObject& root, GameManager& gm) {
    SceneObject& screen = Screen(root, "deadScene", false);
    gm.deadScene = &screen;
    Title(screen, 1700);
    BuildResults(screen, gm);
    BuildHomeButtons(screen, gm);
}

void MatchScreens::BuildResults(SceneObject& home, GameManager& gm) {
    auto& panel = K::Panel(home, "Results", {540, 1160}, {980, 640}, kPanel, 48);
    SceneObject& p = panel.Object();
    K::Label(p, "LastCaption", "上一局", {560, 560}, {260, 80}, 52);
    K::Label(p, "BestCaption", "最佳", {820, 560}, {260, 80}, 52, kGold);
    struct Row {
        const char* caption;
        SceneObject** last;
        SceneObject** best;
    };
    const Row rows[] = {{"击杀", &gm.lastKillText, &gm.bestKillText},
                        {"分数", &gm.lastPlayerScoreText, &gm.bestPlayerScoreText},
                        {"生存时间", &gm.lastSurviveTimeText, &gm.bestSurviveTimeText},
                        {"最高连击", &gm.lastMaxComboText, &gm.bestMaxComboText}};
    float y = 450;
    for (const Row& row : rows) {
        K::Panel(p, std::string("Band") + row.caption, {490, y}, {920, 104}, Color{1, 1, 1, 0.08f}, 30);
        auto& caption = K::Label(p, row.caption, row.caption, {190, y}, {300, 90}, 48);
        caption.alignment = engine::TextAnchor::MiddleLeft;
        *row.last = &K::Label(p, std::string("Last") + row.caption, "0", {560, y}, {260, 90}, 58).Object();
        *row.best = &K::Label(p, std::string("Best") + row.caption, "0", {820, y}, {260, 90}, 58, kGold).Object();
        y -= 120;
    }
}

void MatchScreens::BuildHomeButtons(SceneObject& home, GameManager& gm) {
    auto& play = K::SkeletonPlayButton(home, "defaultPlayButton", "开始游戏", {540, 700}, {560, 242},
                                       Color::FromHex("#4cd964"), 76, [&gm] { gm.ClickedPlayButton("EndLess"); });
    play.primary = true;
    gm.defaultPlayButton = &play.Object();
    struct Mode {
        const char* caption;
        const char* model;
        const char* color;
        float x;
    };
    const Mode modes[] = {{"限时", "Time", "#ff9f1c", 150}, {"无尽", "EndLess", "#3a86ff", 410},
                          {"关卡", "Level", "#8e6cff", 670}, {"生存", "Survive", "#ff5a5f", 930}};
    for (const Mode& m : modes) {
        std::string model = m.model;
        K::Button(home, std::string("Mode") + m.model, m.caption, {m.x, 480}, {230, 140}, Color::FromHex(m.color), 56,
                  [&gm, model] { gm.ClickedPlayButton(model); });
    }
    SceneObject& skinsBreath = K::Breathing(home, "skinsButtonBreath", {190, 240}, {220, 220});
    auto& skins = K::Button(skinsBreath, "skinsButton", "皮肤", {110, 110}, {220, 220}, Color::FromHex("#ff70a6"), 58,
                            [&gm] { gm.getSkinsScene(); });
    gm.skinsButtonNewIcon = &K::Circle(skins.Object(), "NewIcon", {200, 200}, 64, Color::FromHex("#ff3b30")).Object();
    K::Label(*gm.skinsButtonNewIcon, "Text", "新", {32, 32}, {64, 64}, 34);
    BuildSocialButtons(home, gm, 450, 240);
    K::Button(home, "LeaderboardButton", "排行", {700, 240}, {190, 190}, Color::FromHex("#2ec4b6"), 52,
              [&gm] { gm.getLeaderboard(); });
    K::Button(home, "RateButton", "评分", {920, 240}, {190, 190}, Color::FromHex("#ffd23f"), 52,
              [&gm] { gm.rateGame(true); });
}

void MatchScreens::BuildSocialButtons(SceneObject& parent, GameManager& gm, float x, float y) {
    struct Social {
        const char* name;
        const char* caption;
        const char* color;
        SceneObject** slot;
        void (GameManager::*press)(int);
    };
    const Social socials[] = {
        {"facebookLikeButton", "f", "#3b5998", &gm.facebookLikeButton, &GameManager::likeFacebook},
        {"twitterLikeButton", "t", "#1da1f2", &gm.twitterLikeButton, &GameManager::followTwitter},
        {"youtubeButton", "▶", "#ff0000", &gm.youtubeButton, &GameManager::SubscribeToYoutube},
        {"instagramButton", "ig", "#c13584", &gm.instagramButton, &GameManager::FollowInstagram}};
    for (const Social& s : socials) {
        auto press = s.press;
        *s.slot = &K::Button(parent, s.name, s.caption, {x, y}, {190, 190}, Color::FromHex(s.color), 80,
                             [&gm, press] { (gm.*press)(1); })
                       .Object();
    }
}

// ---------------------------------------------------------------- in-match HUD

void MatchScreens::BuildHud(SceneObject& root, GameManager& gm) {
    SceneObject& hud = Screen(root, "inGameScene", false);
    gm.inGameScene = &hud;
    auto& zone = K::Panel(hud, "JoystickZone", {270, 640}, {540, 1280}, Color::Clear(), 0);
    zone.raycastTarget = true;
    zone.Object().AddComponent<engine::Joystick>();

    auto& board = K::Panel(hud, "leaderBoard", {270, 1740}, {500, 300}, kPanel, 28);
    gm.leaderBoard = &board.Object();
    for (int i = 0; i < 4; ++i) {
        float y = 255 - 70.0f * static_cast<float>(i);
        SceneObject& row = K::Node(board.Object(), "Row" + std::to_string(i), {250, y}, {480, 64});
        K::Panel(row, "Highlight", {240, 32}, {480, 64}, Color{1, 1, 1, 0.22f}, 18).Object().SetActive(false);
        auto& score = K::Label(row, "Score", "0", {400, 32}, {150, 60}, 38);
        score.alignment = engine::TextAnchor::MiddleRight;
        SceneObject& holder = K::Node(row, "Name", {170, 32}, {320, 60});
        K::Label(holder, "Text", "", {160, 30}, {320, 60}, 38).alignment = engine::TextAnchor::MiddleLeft;
    }
    auto& countdown = K::Panel(hud, "overTimeUI", {540, 1840}, {460, 96}, kPanel, 48);
    gm.overTimeUI = &countdown.Object();
    gm.overTime = &K::Label(countdown.Object(), "overTime", GameManager::CountdownText(GameManager::kMatchTime),
                            {230, 48}, {440, 90}, 56, kGold)
                       .Object();
    gm.overTimeUI->SetActive(false);
    auto& stage = K::Panel(hud, "levelTextUI", {540, 1840}, {460, 96}, kPanel, 48);
    gm.levelTextUI = &stage.Object();
    gm.levelText = &K::Label(stage.Object(), "levelText", "", {230, 48}, {440, 90}, 56, kGold).Object();
    gm.levelTextUI->SetActive(false);
    gm.playerboardKillText = &K::Label(hud, "KillText", "0", {960, 1840}, {200, 70}, 50).Object();
    gm.playerboardTimeText = &K::Label(hud, "TimeText", "0", {960, 1770}, {200, 70}, 50).Object();
    K::Label(hud, "KillIcon", "击杀", {830, 1840}, {120, 70}, 36);
    K::Label(hud, "TimeIcon", "时间", {830, 1770}, {120, 70}, 36);
    gm.playerboardComboText = &K::Label(hud, "BestComboText", "0", {960, 1700}, {200, 70}, 44).Object();
    K::Label(hud, "ComboIcon", "连击", {830, 1700}, {120, 70}, 36);

    auto& attack = K::Button(hud, "attackButton", "拳", {890, 300}, {260, 260}, Color::FromHex("#ff5a5f"), 100, {});
    attack.action = "Attack";
    attack.GetComponent<engine::ui::Image>()->shape = engine::ui::Image::Shape::Circle;
    gm.attackButton = &attack.Object();
    auto& ultimate = K::Button(hud, "ultimateButton", "", {900, 620}, {210, 210}, Color::White(), 40, {});
    ultimate.action = "Ultimate";
    ultimate.GetComponent<engine::ui::Image>()->shape = engine::ui::Image::Shape::Circle;
    gm.ultimateButton = &ultimate.Object();
    gm.playerHeartIcon = &K::Circle(hud, "playerHeartIcon", {60, 1540}, 56, Color::FromHex("#ff3b5c")).Object();
    gm.playerHeartIcon->SetActive(false);
    gm.levelBarHeart = &K::Circle(hud, "levelBarHeart", {60, 1540}, 56, Color::FromHex("#ff3b5c")).Object();
    gm.ultimateTextAnim.BuildText(hud);
}

// ---------------------------------------------------------------- skins screen and cards

void MatchScreens::BuildSkins(SceneObject& root, GameManager& gm, const SkinCatalog& catalog) {
    SceneObject& screen = Screen(root, "skinsScene", false);
    gm.skinsScene = &screen;
    K::Panel(screen, "Shade", kDesign * 0.5f, kDesign, Color{0.08f, 0.07f, 0.16f, 0.8f}, 0);
    K::Label(screen, "Title", "皮肤", {540, 1720}, {600, 140}, 100, kGold);
    float width = kCardPitch * static_cast<float>(catalog.skins.size());
    SceneObject& strip = K::Node(screen, "Strip", {width * 0.5f + 70, 1000}, {width, 760});
    gm.skinsParent = &strip;
    for (size_t i = 0; i < catalog.skins.size(); ++i) BuildCard(strip, catalog, i);
    K::Button(screen, "CloseButton", "返回", {540, 260}, {400, 160}, Color::FromHex("#3a86ff"), 64, {});
}

void MatchScreens::BuildCard(SceneObject& strip, const SkinCatalog& catalog, size_t index) {
    const SkinCatalog::Skin& data = catalog.skins[index];
    SceneObject& card = K::Node(strip, data.skinName, {kCardPitch * (static_cast<float>(index) + 0.5f), 380}, kCardSize);
    auto& skin = card.AddComponent<SkinController>();
    data.ApplyTo(skin);
    skin.skillIcon = SkillIcons::Icon(data.skillType);
    skin.skillGlowIcon = SkillIcons::GlowIcon(data.skillType);
    Vec2 mid = kCardSize * 0.5f;
    skin.background = &K::Panel(card, "Background", mid, kCardSize, data.backgroundColor, 40);
    skin.background->outlineColor = K::Darker(data.skinColor, 0.7f);
    skin.background->outlineWidth = 8;
    skin.background->shadowColor = Color{0, 0, 0, 0.35f};
    skin.circleBackgroundBack = &K::Circle(card, "CircleBack", {210, 410}, 320, K::Darker(data.skinColor, 0.85f).WithAlpha(0.5f));
    skin.circleBackgroundFront = &K::Circle(card, "CircleFront", {210, 410}, 260, data.skinColor);
    SceneObject& preview = K::Node(card, "Preview", {210, 410}, {260, 260});
    auto& anim = preview.AddComponent<engine::SkeletonGraphic>("cat");
    anim.initialSkinName = data.skinName;
    skin.bodyAnimation = &anim;
    skin.nameText = &K::Label(card, "Name", data.displayName, {210, 210}, {400, 80}, 56);
    SceneObject& badge = K::Node(card, "SkillBadge", {345, 565}, {96, 96});
    auto& icon = K::Panel(badge, "MiniSkillIcon", {48, 48}, {96, 96}, Color::White(), 0);
    icon.sprite = skin.skillIcon;
    skin.miniSkillIcon = &icon;
    skin.equipButton = &K::Button(card, "EquipButton", "装备", {210, 85}, {320, 110}, Color::FromHex("#4cd964"), 52,
                                  [&skin] { skin.equipSkin(); })
                            .Object();
    auto& area = K::Panel(card, "EquippedArea", {210, 85}, {320, 110}, kGold, 40);
    skin.equippedArea = &area.Object();
    skin.equippedTextImage = &K::Label(card, "EquippedText", "已装备", {210, 85}, {320, 110}, 52, kInk).Object();
    if (data.isDefaultSkin) BuildColorPanel(card, skin);

    auto& locked = K::Panel(card, "LockedPanel", mid, kCardSize, Color{0.05f, 0.04f, 0.1f, 0.6f}, 40);
    skin.lockedPanel = &locked.Object();
    auto& shackle = K::Panel(locked.Object(), "Shackle", {210, 470}, {84, 100}, Color::Clear(), 40);
    shackle.outlineColor = Color::FromHex("#c9cbd6");
    shackle.outlineWidth = 16;
    auto& lock = K::Panel(locked.Object(), "Lock", {210, 400}, {130, 105}, Color::FromHex("#c9cbd6"), 22);
    lock.outlineColor = kInk;
    lock.outlineWidth = 6;
    K::Circle(lock.Object(), "Keyhole", {65, 50}, 26, kInk);
    auto& progress = K::Panel(locked.Object(), "ProgressPanel", {210, 95}, {380, 150}, Color{0, 0, 0, 0.35f}, 30);
    skin.progressPanel = &progress.Object();
    K::Label(progress.Object(), "Goal", Goal(data), {190, 105}, {360, 60}, 40);
    skin.progressText = &K::Label(progress.Object(), "Progress", "", {190, 40}, {360, 60}, 44, kGold);
    struct Unlock {
        const char* name;
        const char* caption;
        const char* color;
        SceneObject** slot;
    };
    std::string adCaption = "看视频 0/" + std::to_string(data.adWatchCount);
    const Unlock unlocks[] = {{"FacebookButton", "Facebook", "#3b5998", &skin.facebookButton},
                              {"TwitterButton", "Twitter", "#1da1f2", &skin.twitterButton},
                              {"YoutubeButton", "YouTube", "#ff0000", &skin.youtubeButton},
                              {"InstagramButton", "Instagram", "#c13584", &skin.instagramButton},
                              {"AdWatchButton", adCaption.c_str(), "#ff9f1c", &skin.adWatchButton}};
    for (const Unlock& u : unlocks)
        *u.slot = &K::Button(locked.Object(), u.name, u.caption, {210, 85}, {340, 110}, Color::FromHex(u.color), 44,
                             [&skin] { skin.doSkinAction(); })
                       .Object();
}

void MatchScreens::BuildColorPanel(SceneObject& card, SkinController& skin) {
    auto& panel = K::Panel(card, "ChooseColorPanel", {210, 300}, {380, 120}, Color{0, 0, 0, 0.3f}, 40);
    skin.chooseColorPanel = &panel.Object();
    auto& selector = panel.Object().AddComponent<ColorSelector>();
    selector.bodyColor = &K::Circle(panel.Object(), "Swatch", {190, 60}, 90, Color::White());
    selector.defaultSkinAnim = skin.bodyAnimation;
    K::Button(panel.Object(), "Prev", "<", {55, 60}, {90, 90}, Color::FromHex("#3a86ff"), 56,
              [&selector] { selector.getPrevColor(); });
    K::Button(panel.Object(), "Next", ">", {325, 60}, {90, 90}, Color::FromHex("#3a86ff"), 56,
              [&selector] { selector.getNextColor(); });
}

// ---------------------------------------------------------------- the toast, over every screen

void MatchScreens::BuildToast(engine::ui::Canvas& canvas, GameManager& gm) {
    SceneObject& root = canvas.Object();
    auto& toast = K::Panel(root, "Toast", {540, 420}, {860, 120}, Color{0.05f, 0.05f, 0.08f, 0.85f}, 60);
    K::Label(toast.Object(), "Text", "", {430, 60}, {840, 110}, 46);
    gm.toast = &toast.Object();
    gm.toast->SetActive(false);
}

}  // namespace game
