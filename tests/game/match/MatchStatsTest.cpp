/*
 * Plays short seeded bot matches on the fighter fixture and checks the statistics they yield as
 * JSON. One test sets counters by hand and reads them back from the JSON. The other plays one seed
 * twice through a helper that rebuilds the whole fixture each time, so the two results can differ
 * only if something outside the seed steers a match.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/fighter/FighterFixture.h"
#include "game/match/MatchStats.h"

using game::MatchStats;

class MatchStatsTest : public FighterFixture {
protected:
    // A short bot match from a fixed seed; returns its statistics without the wall-clock time.
    nlohmann::json Play(uint64_t seed) {
        // Starts from a fresh scene, so nothing left by gtest's own SetUp or an earlier call
        // reaches this match; the seed has to come after it.
        TearDown();
        SetUp();
        engine::Random::Seed(seed);
        MatchStats stats;
        stats.Listen(Scene().Events());
        AddPools(9, 60);
        Gm().pNames = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
        Gm().tuning.min_x_position = Gm().tuning.min_y_position = -25;
        Gm().tuning.max_x_position = Gm().tuning.max_y_position = 25;
        Gm().SpawnCats();
        Gm().SpawnPieces(40);
        StepSeconds(20);
        MatchStats::RunInfo run{seed, 20, engine::Time::Frame(), 0.5};
        nlohmann::json j = nlohmann::json::parse(stats.ToJson(run, &Gm()));
        j.erase("wall_seconds");
        return j;
    }
};

TEST_F(MatchStatsTest, TheJsonCarriesTheRunTheCountersAndThePlayer) {
    MatchStats stats;
    stats.piecesEaten = 3;
    stats.knockouts = 2;
    stats.CountUltimate(game::SkillType::DASH);
    stats.ReachedLevel(4);
    // A lower level after a higher one must leave the maximum at 4.
    stats.ReachedLevel(2);
    nlohmann::json j = nlohmann::json::parse(stats.ToJson({7, 1.5, 90, 0.25}, &Gm()));
    EXPECT_EQ(j["seed"], 7);
    EXPECT_EQ(j["frames"], 90);
    EXPECT_EQ(j["pieces_eaten"], 3);
    EXPECT_EQ(j["knockouts"], 2);
    EXPECT_EQ(j["max_level"], 4);
    EXPECT_EQ(j["ultimates"]["DASH"], 1);
    EXPECT_EQ(j["ultimates"]["GROUND_ATTACK"], 0);
    for (const char* key : {"score", "kills", "deaths", "max_combo", "level"}) EXPECT_TRUE(j["player"].contains(key));
    EXPECT_DOUBLE_EQ(j["wall_seconds"].get<double>(), 0.25);
}

TEST_F(MatchStatsTest, TheSameSeedPlaysTheSameMatch) {
    nlohmann::json first = Play(321);
    nlohmann::json second = Play(321);
    EXPECT_EQ(first, second);
    // Two matches in which nothing happened would also be equal, so some eating or punching is
    // required.
    EXPECT_GT(first["pieces_eaten"].get<int>() + first["punches_landed"].get<int>(), 0);
}
