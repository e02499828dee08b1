/*
 * Checks how SkinAdCooldown stores the moment a video was watched and how it derives the wait that
 * remains from it. Encode and Decode are tested as a round trip through a string. Remaining and
 * Format are tested with a fixed watch time and a chosen "now", so no result depends on the real
 * clock. Remaining gives an empty optional once the wait is over, and Format turns a duration into
 * hours, minutes and seconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/match/SkinAdCooldown.h"

using game::SkinAdCooldown;
using Clock = SkinAdCooldown::Clock;
using namespace std::chrono_literals;

namespace {
// 2026-12-23 23:59:30 UTC.
Clock::time_point LateEvening() { return Clock::time_point(std::chrono::seconds(1798070370)); }
}  // namespace

TEST(SkinAdCooldownTest, TheStoredFormIsUtcTicksWithTheLocalMarkAndReadsBack) {
    // 1970-01-01 00:00 UTC is tick 621355968000000000; the mark makes the number negative.
    EXPECT_EQ(SkinAdCooldown::Encode(Clock::time_point{}), "-8602016068854775808");
    std::string stored = SkinAdCooldown::Encode(LateEvening());
    EXPECT_EQ(stored.front(), '-');
    auto back = SkinAdCooldown::Decode(stored);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(*back - LateEvening()).count(), 0);
    // A value without the mark (an unspecified time) is read as the same instant.
    EXPECT_EQ(SkinAdCooldown::Decode("621355968000000000"), Clock::time_point{});
}

TEST(SkinAdCooldownTest, EmptyOrDamagedValuesMeanNoCooldown) {
    // The last value is a plain number that fits in 64 bits, so it has to be refused for its range
    // and not by the parsing.
    for (const char* bad : {"", "abc", "12x", " 1", "99999999999999999999999", "-", "3155378976000000000"})
        EXPECT_FALSE(SkinAdCooldown::Decode(bad).has_value()) << bad;
}

TEST(SkinAdCooldownTest, TheWaitReadsJustUnderADayAfterAVideoAndEndsAfterADay) {
    Clock::time_point watched = LateEvening();
    auto left = SkinAdCooldown::Remaining(watched, watched + 500ms);
    ASSERT_TRUE(left.has_value());
    // 24 h less 500 ms is 23:59:59.5, and the fraction is cut off, not rounded up to 24:00:00.
    EXPECT_EQ(SkinAdCooldown::Format(*left), "23:59:59");
    EXPECT_EQ(SkinAdCooldown::Format(*SkinAdCooldown::Remaining(watched, watched + 23h + 59min + 59s)), "00:00:01");
    EXPECT_FALSE(SkinAdCooldown::Remaining(watched, watched + 24h).has_value());
    EXPECT_FALSE(SkinAdCooldown::Remaining(watched, watched + 48h).has_value());
}

TEST(SkinAdCooldownTest, MidnightPassesWithoutAJump) {
    Clock::time_point watched = LateEvening();  // 30 s before midnight
    EXPECT_EQ(SkinAdCooldown::Format(*SkinAdCooldown::Remaining(watched, watched + 29s)), "23:59:31");
    EXPECT_EQ(SkinAdCooldown::Format(*SkinAdCooldown::Remaining(watched, watched + 31s)), "23:59:29");
    EXPECT_EQ(SkinAdCooldown::Format(*SkinAdCooldown::Remaining(watched, watched + 1h + 30s)), "22:59:30");
}

TEST(SkinAdCooldownTest, AClockSetBackNeverStretchesTheWaitBeyondADay) {
    Clock::time_point watched = LateEvening();
    // The plain difference would be 24 h + 72 h = 96 h. The result is capped at the full cooldown,
    // which Format writes as 24 hours and does not wrap to 00.
    auto left = SkinAdCooldown::Remaining(watched, watched - 72h);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, SkinAdCooldown::kCooldown);
    EXPECT_EQ(SkinAdCooldown::Format(*left), "24:00:00");
}
