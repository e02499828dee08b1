/*
 * Checks that the player's draws and the game's come from separate sequences, and that seeding
 * again repeats the player's draws.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Random;

std::vector<int> GameDraws(bool playerDrawsBetween) {
    Random::Seed(77);
    std::vector<int> draws;
    for (int i = 0; i < 50; ++i) {
        // The value is dropped: only its effect on the following game draw matters, and the two
        // runs must give the same fifty numbers.
        if (playerDrawsBetween) Random::PlayerRange(0, 1000);
        draws.push_back(Random::Range(0, 1 << 30));
    }
    return draws;
}

TEST(Random, ThePlayersDrawsNeverShiftTheGamesAndRepeatWithTheSeed) {
    EXPECT_EQ(GameDraws(true), GameDraws(false));
    Random::Seed(77);
    const int first = Random::PlayerRange(0, 1 << 30);
    const float second = Random::PlayerRange(-1.0f, 1.0f);
    Random::Seed(77);
    EXPECT_EQ(Random::PlayerRange(0, 1 << 30), first);
    EXPECT_EQ(Random::PlayerRange(-1.0f, 1.0f), second);
    Random::Seed(77);
    EXPECT_NE(Random::Range(0, 1 << 30), first) << "the player's sequence is the game's";
}

}  // namespace
