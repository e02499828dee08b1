/*
 * Checks where fighters and pieces appear and what they are given on the way: ids, names, skins
 * and the rank cursor. Enabling a fighter is what places it, so several tests switch an object off
 * and on to run the placement again. The search for a spot draws random points at least 10 inside
 * the arena bounds and weighs their distance to other fighters. Bots and pieces come from pools of
 * a chosen size, which also limits how many can appear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/TextMesh.h"
#include "game/fighter/FighterFixture.h"

using game::Cat;
using engine::Vec3;

class CatSpawnTest : public FighterFixture {};

TEST_F(CatSpawnTest, APooledBotsFirstEnableKeepsItsStateAndTheNextOnePlacesIt) {
    // Built directly, not through AddBot, because AddBot already runs the first enable that is
    // examined here.
    engine::SceneObject& o = prefab_.BuildBot(Scene(), nullptr);
    o.SetPosition({3, 4, 0});
    o.SetActive(true);
    Cat& cat = *o.GetComponent<Cat>();
    EXPECT_TRUE(cat.isFirstEnablePassed);
    EXPECT_EQ(o.Position(), (Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(cat.vitals.bodySize, 0);  // not reset
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_FLOAT_EQ(cat.vitals.health, Gm().tuning.catMinHealth);
    Vec3 p = o.Position();
    EXPECT_NE(p, (Vec3{3, 4, 0}));
    // The margin of 10 leaves -40 to 40 on both axes with the fixture's bounds of 50.
    EXPECT_GE(p.x, Gm().tuning.min_x_position + 10);
    EXPECT_LE(p.x, Gm().tuning.max_x_position - 10);
    EXPECT_GE(p.y, Gm().tuning.min_y_position + 10);
    EXPECT_LE(p.y, Gm().tuning.max_y_position - 10);
}

TEST_F(CatSpawnTest, ThePlayerIsPlacedAfterAtMost151TriesEvenOnACrowdedFloor) {
    // A tiny arena whose every point lies within 7 of a fighter.
    Gm().tuning.min_x_position = Gm().tuning.min_y_position = -12;
    Gm().tuning.max_x_position = Gm().tuning.max_y_position = 12;
    AddBot({0, 0, 0}, "Blocker");
    Cat& player = AddPlayer({0, 0, 0});
    // With the margin of 10 the spawn area is -2 to 2, at most 2.83 from the blocker, so no try
    // can succeed and the search ends at its limit, still placing the player.
    EXPECT_EQ(player.spawnSearch.tryCount, 151);
    EXPECT_TRUE(player.canSpawn);
    Vec3 p = player.Position();
    EXPECT_LE(std::fabs(p.x), 2.0f + 1e-4f);
    EXPECT_LE(std::fabs(p.y), 2.0f + 1e-4f);
}

TEST_F(CatSpawnTest, ThePlayerTakesTheFirstCandidateFarFromEveryone) {
    // The bot stands outside the spawn area but near its corner: (-40, -40) is only 7.07 away, so
    // points there are too close and nearly all others are fine.
    Cat& bot = AddBot({-45, -45, 0}, "Far");
    (void)bot;
    Cat& player = AddPlayer({0, 0, 0});
    // The fighter's own earlier position counts too, so the first try only sets canSpawn once far enough.
    EXPECT_GE(player.spawnSearch.tryCount, 1);
    EXPECT_LT(player.spawnSearch.tryCount, 76);
    EXPECT_GE(player.spawnSearch.dist, 12);
}

TEST_F(CatSpawnTest, BotsCloseToThePlayersSpawnPointAreMovedAway) {
    game::PoolManager& pools = AddPools(17, 4);
    StopPieceTimer();
    // A grid of bots 20 apart: every point of the spawn area lies within 15 of one of them.
    for (int i = 0; i < 16; ++i) {
        engine::SceneObject* bot = pools.Spawn(game::PoolManager::kCatPool);
        ASSERT_NE(bot, nullptr);
        // Columns and rows fall on -30, -10, 10 and 30. The worst spots, a cell's centre or the
        // area's corner, are 14.14 from the nearest bot.
        bot->SetPosition({-30.0f + 20.0f * static_cast<float>(i % 4), -30.0f + 20.0f * static_cast<float>(i / 4), 0});
        Gm().cats.push_back(bot->GetComponent<Cat>());
    }
    Cat& player = AddPlayer({0, 0, 0});
    // AddPlayer moved the player to the origin after its own placement, so a second enable is
    // needed to have it placed among the bots.
    player.Object().SetActive(false);
    player.Object().SetActive(true);
    int moved = 0;
    for (Cat* c : Gm().cats) {
        if (c == &player) continue;
        EXPECT_GE(Vec3::Distance(c->Position(), player.Position()), 15);
        Vec3 p = c->Position();
        // A bot is still on the grid when both coordinates plus 30 are multiples of 20; x = 10
        // gives 40, remainder 0.
        bool onGrid = std::fabs(std::fmod(p.x + 30, 20.0f)) < 1e-3f && std::fabs(std::fmod(p.y + 30, 20.0f)) < 1e-3f;
        moved += !onGrid;
    }
    EXPECT_GE(moved, 1);
}

TEST_F(CatSpawnTest, SpawnedBotsGetIdsInOrderAndDistinctNames) {
    AddPools(3, 4);
    StopPieceTimer();
    Gm().pNames = {"Ann", "Ben", "Cid", "Dot"};
    Gm().SpawnCats();
    ASSERT_EQ(Gm().cats.size(), 3u);  // the pool holds three: spawning stops when it runs dry
    for (size_t i = 0; i < Gm().cats.size(); ++i) EXPECT_EQ(Gm().cats[i]->catId, static_cast<int>(i) + 1);
    EXPECT_NE(Gm().cats[0]->catName, Gm().cats[1]->catName);
    EXPECT_NE(Gm().cats[1]->catName, Gm().cats[2]->catName);
    // A name leaves the list when it is given out, so three bots use up three of four.
    EXPECT_EQ(Gm().pNames.size(), 1u);
    EXPECT_EQ(game::AIManager::Instance->cats, &Gm().cats);
}

TEST_F(CatSpawnTest, PiecesAreScatteredAtLeastSevenInsideTheBounds) {
    game::PoolManager& pools = AddPools(1, 50);
    StopPieceTimer();
    Gm().SpawnPieces(50);
    ASSERT_EQ(pools.SpawnedCount(), 50u);
    for (engine::SceneObject* piece : pools.Spawned()) {
        Vec3 p = piece->Position();
        // The bounds of 50 less a margin of 7.
        EXPECT_GE(p.x, -43);
        EXPECT_LE(p.x, 43);
        EXPECT_GE(p.y, -43);
        EXPECT_LE(p.y, 43);
    }
    Gm().SpawnPieces(5);  // the pool is dry: nothing more
    EXPECT_EQ(pools.SpawnedCount(), 50u);
}

TEST_F(CatSpawnTest, TheRankCursorSitsLeftOfTheNamesFirstHalf) {
    Cat& cat = AddBot({0, 0, 0});
    cat.SetName("A");
    cat.PlaceFirstRankCursor();
    // Half of one character is 0 in whole numbers, so no glyph width is added and only the fixed
    // offset remains.
    EXPECT_FLOAT_EQ(cat.firstRankCursor->LocalPosition().x, -0.4f);
    cat.SetName("Abcdefg");  // seven characters: the first three count
    cat.PlaceFirstRankCursor();
    float seven = cat.firstRankCursor->LocalPosition().x;
    cat.SetName("Abcxxxx");
    cat.PlaceFirstRankCursor();
    // Without a font there are no glyph widths to compare. With one, equal first three letters
    // must give equal positions, whatever follows them.
    if (cat.playerName->ResolvedFont()) {
        EXPECT_LT(seven, -0.4f);
        EXPECT_FLOAT_EQ(cat.firstRankCursor->LocalPosition().x, seven);
    }
}

TEST_F(CatSpawnTest, TheSkinRollTableMapsRollsToSkins) {
    EXPECT_EQ(Cat::SkinNameForRoll(0), nullptr);
    EXPECT_EQ(Cat::SkinNameForRoll(10), nullptr);
    EXPECT_STREQ(Cat::SkinNameForRoll(11), "foxer");
    // 48 and 49 are neighbours on either side of a boundary between two skins.
    EXPECT_STREQ(Cat::SkinNameForRoll(48), "nurse");
    EXPECT_STREQ(Cat::SkinNameForRoll(49), "gangsta");
    EXPECT_STREQ(Cat::SkinNameForRoll(105), "yeniceri");
}

TEST_F(CatSpawnTest, TheRosterResetShowsEveryBotButTheLast) {
    AddPools(4, 4);
    StopPieceTimer();
    engine::SceneObject* roster = Scene().FindAny("[Cat]");
    ASSERT_NE(roster, nullptr);
    Gm().ResetCatRoster();
    EXPECT_TRUE(roster->Child(0).ActiveSelf());
    EXPECT_TRUE(roster->Child(2).ActiveSelf());
    // The pool of four gives children 0 to 3, so index 3 is the last.
    EXPECT_FALSE(roster->Child(3).ActiveSelf());
}
