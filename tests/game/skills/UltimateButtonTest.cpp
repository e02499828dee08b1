/*
 * Checks how the player's controller mirrors the ultimate meter on the button: fill amount, icon
 * colour and glow. PlayerWithButton gives the controller bare image objects in place of the real
 * screen. The tests then change the fighter's skill state and tick the scene, because the button
 * is refreshed during frames and not at the moment of the change.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/Hud.h"
#include "SkillFixture.h"

using game::Cat;
using game::Hud;
using game::SkillType;

namespace {

class UltimateButton : public SkillFixture {
protected:
    // Player must come first, since it creates the controller that the parts are attached to.
    Cat& PlayerWithButton(SkillType skill) {
        Cat& cat = Player({0, 0, 0}, skill);
        game::PlayerController& input = *cat.pController;
        button_ = &Part("ultimateButton");
        button_->AddComponent<engine::ui::Button>();
        glow_ = &Part("glow");
        meter_ = &Part("meter");
        input.ultimateButton = input.ultimateButtonImage = button_;
        input.ultimateButtonGlowImage = glow_;
        input.ultimateCooldownImage = meter_;
        return cat;
    }
    engine::SceneObject& Part(const char* name) {
        engine::SceneObject& object = Scene().CreateObject(name);
        object.AddComponent<engine::ui::Image>();
        return object;
    }
    const engine::Tween& Glow(Cat& cat) { return cat.pController->ultimateGlowTween; }

    // Null until PlayerWithButton has run; the objects belong to the scene and go away with it.
    engine::SceneObject* button_ = nullptr;
    engine::SceneObject* glow_ = nullptr;
    engine::SceneObject* meter_ = nullptr;
};

TEST_F(UltimateButton, AFullMeterShowsAWhiteIconAndAnEndlessGlow) {
    Cat& cat = PlayerWithButton(SkillType::DASH);
    Frames(2);
    EXPECT_FLOAT_EQ(Hud::GetFill(meter_), 1);
    EXPECT_EQ(Hud::GetColor(button_), engine::Color::White());
    EXPECT_TRUE(Glow(cat).IsPlaying());
    // Three seconds later the glow must still be playing, which a single pulse would not be.
    Run(3);
    EXPECT_TRUE(Glow(cat).IsPlaying());
}

TEST_F(UltimateButton, AMeterJustShortOfFullIsGreyWithoutGlow) {
    Cat& cat = PlayerWithButton(SkillType::DASH);
    // Lets the glow start first, so the test covers stopping it and clearing its alpha.
    Frames(2);
    cat.skillState.ultimateValue = 0.999f;
    cat.skillState.canUseUltimate = false;
    Frames(1);
    EXPECT_FLOAT_EQ(Hud::GetFill(meter_), 0.999f);
    EXPECT_EQ(Hud::GetColor(button_), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(Glow(cat).IsPlaying());
    EXPECT_EQ(Hud::GetColor(glow_).a, 0);
}

TEST_F(UltimateButton, FiringEmptiesTheFillAndEatingRefillsItWithTheGlowBack) {
    Cat& cat = PlayerWithButton(SkillType::SPEED);
    Frames(2);
    cat.Ultimate();
    Frames(1);
    EXPECT_FLOAT_EQ(Hud::GetFill(meter_), 0);
    EXPECT_FALSE(Glow(cat).IsPlaying());
    // A count of 4 needs 4 / 2 = 2 pieces, so each adds 0.5: the first leaves the glow off, the
    // second brings it back.
    cat.skillState.pieceCountForUltimate = 4;
    cat.GainUltimateValue();
    Frames(1);
    EXPECT_FLOAT_EQ(Hud::GetFill(meter_), 0.5f);
    EXPECT_FALSE(Glow(cat).IsPlaying());
    cat.GainUltimateValue();
    Frames(1);
    EXPECT_TRUE(Glow(cat).IsPlaying());
}

TEST_F(UltimateButton, TheHealsIconIsLeftToTheHealthStep) {
    Cat& cat = PlayerWithButton(SkillType::HEALTH);
    // This shade is neither the white nor the 0.5 grey of the other skills, so any write by the
    // meter step would show.
    Hud::SetColor(button_, engine::Color{0.2f, 0.2f, 0.2f, 1});
    cat.vitals.health = cat.vitals.maxHealth;
    Frames(1);
    EXPECT_EQ(Hud::GetColor(button_), (engine::Color{0.2f, 0.2f, 0.2f, 1}));
}

}  // namespace
