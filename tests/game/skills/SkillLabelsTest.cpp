/*
 * Checks the skill names shown when an ultimate fires, from the label table to the text on the
 * canvas. Parameterised cases look up trigger and title by skill, and broken JSON must raise
 * SkillLabelsError. The animation tests build the text on a canvas, call Play and then tick the
 * scene, since the fade and rise advance only with scene time. Each of them resets the global
 * clock before and after itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Hud.h"
#include "game/skills/SkillLabels.h"
#include "game/skills/UltimateTextAnim.h"

using game::SkillLabels;
using game::SkillType;

namespace {

struct LabelRow {
    SkillType skill;
    const char* trigger;
    const char* title;
};

class SkillLabelRow : public ::testing::TestWithParam<LabelRow> {};

TEST_P(SkillLabelRow, ComesFromTheLabelTable) {
    const SkillLabels& labels = SkillLabels::Shared();
    EXPECT_EQ(labels.Trigger(GetParam().skill), GetParam().trigger);
    EXPECT_EQ(labels.Title(GetParam().skill), GetParam().title);
}

// The last row casts 17, which none of the other rows use, and expects the SPEED texts: an unknown
// skill falls back to the sprint instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Skills, SkillLabelRow,
    ::testing::Values(LabelRow{SkillType::SPEED, "Sprint", "速度提升"}, LabelRow{SkillType::HEALTH, "Heal", "治愈"},
                      LabelRow{SkillType::SPIN, "Spin", "旋风冲击"}, LabelRow{SkillType::RAGE, "Rage", "愤怒"},
                      LabelRow{SkillType::DASH, "Dash", "冲击"},
                      LabelRow{SkillType::DOUBLE_PUNCH, "DoublePunch", "二连击"},
                      LabelRow{SkillType::ARMOR, "EnergyShield", "能量保护"},
                      LabelRow{SkillType::MEGA_PUNCH, "MegaPunch", "增肌"},
                      LabelRow{SkillType::INVISIBLE, "Invisible", "隐形"},
                      LabelRow{SkillType::GROUND_ATTACK, "GroundAttack", "爆炸冲击"},
                      LabelRow{static_cast<SkillType>(17), "Sprint", "速度提升"}));

TEST(SkillLabelsText, AMissingSkillOrTextIsNamed) {
    EXPECT_THROW(SkillLabels::FromJson("[1, 2]"), game::SkillLabelsError);
    EXPECT_THROW(SkillLabels::FromJson("{ \"SPEED\": "), game::SkillLabelsError);
    // EXPECT_THROW cannot look at the message, so the exception is caught here to check that it
    // names both the skill and its absent field. FAIL covers the case where nothing is thrown.
    try {
        SkillLabels::FromJson(R"({"SPEED": {"trigger": "Sprint"}})");
        FAIL();
    } catch (const game::SkillLabelsError& e) {
        EXPECT_NE(std::string(e.what()).find("SPEED"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("title"), std::string::npos);
    }
}

TEST(UltimateText, FadesInThenRisesHalfTheCanvasWhileFadingOutAndHides) {
    engine::Time::Reset();
    engine::Scene scene;
    engine::ui::Canvas& canvas = engine::ui::Canvas::Create(scene);
    game::UltimateTextAnim anim;
    anim.BuildText(canvas.Object());
    engine::SceneObject* text = anim.ultimateText;
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->ActiveSelf());

    anim.Play(SkillType::DOUBLE_PUNCH);
    EXPECT_TRUE(text->ActiveSelf());
    EXPECT_EQ(game::Hud::GetText(text), "二连击");
    EXPECT_EQ(game::Hud::GetColor(text), (engine::Color{1, 1, 1, 0}));
    // 13 frames are about 0.22 s: the fade-in is done, while the rise has covered less than 5% of
    // the canvas height.
    for (int i = 0; i < 13; ++i) scene.Tick(1.0f / 60);
    EXPECT_NEAR(game::Hud::GetColor(text).a, 1, 0.02f);
    const float start = game::UltimateTextAnim::kStart.y;
    EXPECT_GT(start, 300) << "the name starts above the player's fighter, not over it";
    EXPECT_LT(game::Hud::AnchoredPosition(text).y, start + 0.05f * canvas.Height());
    for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60);
    EXPECT_GT(game::Hud::AnchoredPosition(text).y, start);
    EXPECT_LT(game::Hud::GetColor(text).a, 1);
    // 13 + 60 + 70 frames make about 2.4 s, by which time the text is hidden and rests half a
    // canvas above its start.
    for (int i = 0; i < 70; ++i) scene.Tick(1.0f / 60);
    EXPECT_FALSE(text->ActiveSelf());
    EXPECT_FLOAT_EQ(game::Hud::AnchoredPosition(text).y, start + 0.5f * canvas.Height());
    engine::Time::Reset();
}

TEST(UltimateText, ANewFiringReplacesTheNameStillShowing) {
    engine::Time::Reset();
    engine::Scene scene;
    engine::ui::Canvas& canvas = engine::ui::Canvas::Create(scene);
    game::UltimateTextAnim anim;
    anim.BuildText(canvas.Object());
    anim.Play(SkillType::RAGE);
    // The second Play comes at about 1.7 s, with the first run still going. 60 frames later the
    // first would be past 2.6 s and hidden, so a visible text below the end height proves a
    // restart.
    for (int i = 0; i < 100; ++i) scene.Tick(1.0f / 60);
    anim.Play(SkillType::RAGE);
    for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60);
    EXPECT_TRUE(anim.ultimateText->ActiveSelf());
    EXPECT_LT(game::Hud::AnchoredPosition(anim.ultimateText).y, game::UltimateTextAnim::kStart.y + 0.5f * canvas.Height());
    engine::Time::Reset();
}

}  // namespace
