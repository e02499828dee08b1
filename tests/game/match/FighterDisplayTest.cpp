/*
 * Checks in a running match whether a fighter's markers are really shown: the player's arrow
 * across knock-outs, and the crown and name of a leader who turns invisible. What counts is the
 * state of the whole object tree, since a marker can be switched on itself and still be hidden.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/control/PlayerController.h"
#include "game/match/RunningMatchFixture.h"

using game::Cat;

namespace {
bool Drawn(const engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }
// A renderer must pass its own two switches as well as its object's; null counts as not drawn.
bool Drawn(const engine::Renderer2D* renderer) {
    return renderer && renderer->Object().ActiveInHierarchy() && renderer->Enabled() && renderer->visible;
}
}  // namespace

class FighterDisplayTest : public RunningMatchFixture {};

TEST_F(FighterDisplayTest, ThePlayersArrowComesBackAfterEachKnockOut) {
    ASSERT_TRUE(Drawn(player->arrowSprite));
    // The second life shows that the arrow can still hide and return after one comeback.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        player->vitals.health = 1;
        player->TakeDamage(gm->cats.front(), gm->cats.front()->catName, 1, 1);
        ASSERT_TRUE(player->vitals.isDead);
        Frames(70);  // into the death sequence: the arrow is hidden with the killer message
        EXPECT_FALSE(Drawn(player->arrowSprite));
        // A revive, then a restart, brings the player back: a reset through a fresh enable.
        ASSERT_TRUE(BringThePlayerBack());
        EXPECT_TRUE(Drawn(player->arrowSprite));
        EXPECT_TRUE(Drawn(player->pController->arrowParent));
    }
}

TEST_F(FighterDisplayTest, AnInvisibleBotLeadingTheRankingShowsNoCrown) {
    Cat* leader = gm->cats.front();
    leader->progress.score = 1000000;
    leader->equippedSkin = SkinWith(game::SkillType::INVISIBLE);
    ASSERT_NE(leader->equippedSkin, nullptr);
    // The ranking gets a frame to give the crown to the new leader.
    Frames(1);
    ASSERT_TRUE(Drawn(leader->firstRankCursor));
    leader->skillState.canUseUltimate = true;
    leader->Ultimate();
    ASSERT_TRUE(leader->skillState.isInvisible);
    Frames(2);
    EXPECT_TRUE(leader->firstRankCursor->ActiveSelf());  // the ranking still names it the leader
    // The crown itself is active, so what hides it is an inactive parent.
    EXPECT_FALSE(Drawn(leader->firstRankCursor));
    EXPECT_FALSE(Drawn(leader->playerName));
    ASSERT_TRUE(RunFramesUntil([&] { return !leader->skillState.isInvisible; }));
    Frames(1);
    EXPECT_TRUE(Drawn(leader->firstRankCursor));
    EXPECT_TRUE(Drawn(leader->playerName));
}
