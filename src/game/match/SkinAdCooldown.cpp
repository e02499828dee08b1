/*
 * Converts the time of a watched video to and from its stored number and works out the wait that
 * is left. Encode and Decode mirror each other: one adds the epoch offset and sets the top bit,
 * the other clears the top two bits and subtracts the offset. Remaining works on the instants and
 * Format turns its result into text.
 */
#include "game/match/SkinAdCooldown.h"

#include <charconv>
#include <cstdio>

namespace game {

namespace {

using Ticks = SkinAdCooldown::Ticks;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000LL;
// The last tick of 9999-12-31, the largest instant the stored form can name.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999LL;
constexpr std::uint64_t kLocalMark = 0x8000'0000'0000'0000ULL;
constexpr std::uint64_t kKindMask = 0xC000'0000'0000'0000ULL;

}  // namespace

std::string SkinAdCooldown::Encode(Clock::time_point when) {
    std::int64_t ticks = std::chrono::duration_cast<Ticks>(when.time_since_epoch()).count() + kEpochTicks;
    auto marked = static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalMark);
    return std::to_string(marked);
}

std::optional<SkinAdCooldown::Clock::time_point> SkinAdCooldown::Decode(const std::string& stored) {
    std::int64_t value = 0;
    const char* end = stored.data() + stored.size();
    auto [ptr, error] = std::from_chars(stored.data(), end, value);
    if (stored.empty() || error != std::errc{} || ptr != end) return std::nullopt;
    // Clears both top bits, so a number stored with or without the mark gives the same,
    // non-negative ticks.
    auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & ~kKindMask);
    if (ticks > kMaxTicks) return std::nullopt;
    // The system clock's range (about 1678 to 2262 with nanosecond ticks) bounds what can be compared.
    constexpr auto kSpan = std::chrono::duration_cast<Ticks>(Clock::duration::max()).count() - 1;
    std::int64_t sinceEpoch = ticks - kEpochTicks;
    // Must come before the conversion below, which would overflow beyond this span when the clock
    // counts in finer ticks.
    if (sinceEpoch > kSpan || sinceEpoch < -kSpan) return std::nullopt;
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(sinceEpoch)));
}

std::optional<Ticks> SkinAdCooldown::Remaining(Clock::time_point watched, Clock::time_point now) {
    if (watched > now) return kCooldown;
    // A video watched 1 hour ago leaves 23 hours; after exactly 24 hours the rest is zero and the
    // wait is over.
    auto left = std::chrono::duration_cast<Ticks>(watched + kCooldown - now);
    if (left <= Ticks::zero()) return std::nullopt;
    return left;
}

std::string SkinAdCooldown::Format(Ticks remaining) {
    std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    if (seconds < 0) seconds = 0;
    char text[32];
    // For 3725 seconds the parts are 1, 62 % 60 = 2 and 5, giving "01:02:05".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace game
