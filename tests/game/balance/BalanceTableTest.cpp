/*
 * Checks the path from recorded lives through CSV text to balance figures grouped by skin and by
 * skill, with bots and player kept apart. The writer belongs to the ledger and the reader to the
 * table, so the two must agree on columns. Bad input must be reported by its line.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/balance/BalanceTable.h"
#include "game/match/FighterLedger.h"

using game::BalanceTable;
using game::FighterLedger;

TEST(BalanceTable, ReadsTheMatchLinesAndSumsUpPerSkinAndSkill) {
    std::vector<FighterLedger::Life> lives(3);
    lives[0] = {false, "ninja", game::SkillType::INVISIBLE, 0, 60, true, 2, 1000, 3, 1};
    lives[1] = {false, "ninja", game::SkillType::INVISIBLE, 10, 40, false, 0, 3000, 5, 3};
    lives[2] = {true, "punk", game::SkillType::GROUND_ATTACK, 0, 120, false, 4, 9000, 9, 2};
    BalanceTable table;
    table.Add(BalanceTable::ParseLives(FighterLedger::ToCsv(lives)));
    ASSERT_EQ(table.LifeCount(), 3u);

    auto bots = table.Rows(false);
    ASSERT_EQ(bots.size(), 2u);  // one skin row, one skill row
    const BalanceTable::Row& ninja = bots[0];
    EXPECT_EQ(ninja.kind, "skin");
    EXPECT_EQ(ninja.group, "ninja");
    EXPECT_EQ(ninja.lives, 2u);
    EXPECT_DOUBLE_EQ(ninja.knockouts.mean, 1);
    // This is the sample deviation: knockouts 2 and 0 lie 1 from their mean, and 2 divided by n -
    // 1 = 1 gives the root of 2.
    EXPECT_NEAR(ninja.knockouts.sd, 1.41421356, 1e-6);
    EXPECT_DOUBLE_EQ(ninja.deaths.mean, 0.5);
    EXPECT_DOUBLE_EQ(ninja.score.mean, 2000);
    EXPECT_DOUBLE_EQ(ninja.survival.mean, 45);
    // Rates are averaged per life, not pooled; 4 ultimates over 90 s would give about 2.67 instead
    // of 3.5.
    EXPECT_DOUBLE_EQ(ninja.ultimatesPerMinute.mean, (1.0 + 6.0) / 2);  // 1 in 60 s, 3 in 30 s
    EXPECT_EQ(bots[1].kind, "skill");
    EXPECT_EQ(bots[1].group, "INVISIBLE");

    auto player = table.Rows(true);
    ASSERT_EQ(player.size(), 2u);
    EXPECT_EQ(player[1].group, "GROUND_ATTACK");
    EXPECT_DOUBLE_EQ(player[0].ultimatesPerMinute.mean, 1);
    // A single life has no n - 1 to divide by, so its deviation is defined as 0.
    EXPECT_DOUBLE_EQ(player[0].score.sd, 0);

    std::string csv = BalanceTable::ToCsv(bots);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "kind,group,lives,knockouts_mean,knockouts_sd,deaths_mean,deaths_sd,score_mean,score_sd,level_mean,"
              "level_sd,survival_s_mean,survival_s_sd,ultimates_per_min_mean,ultimates_per_min_sd");
}

TEST(BalanceTable, AMalformedLineIsNamed) {
    const std::string header = "fighter,skin,skill,start_s,end_s,knocked_out,knockouts,score,level,ultimates\n";
    // The rows are one field short, of an unknown fighter kind, and with a word where a number
    // belongs.
    for (const std::string bad : {"bot,ninja,INVISIBLE,0,60,1,2,1000,3\n", "cat,ninja,INVISIBLE,0,60,1,2,1000,3,1\n",
                                  "bot,ninja,INVISIBLE,0,sixty,1,2,1000,3,1\n"}) {
        try {
            BalanceTable::ParseLives(header + "bot,a,SPEED,0,1,0,0,0,1,0\n" + bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(BalanceTable::ParseLives(header).empty());
}
