#pragma once
// The one-day wait between two videos watched for the same skin. The time of the last video is stored
// under skin name + "AdTime" as a decimal signed 64-bit number: the instant in UTC as 100-nanosecond
// ticks since 0001-01-01 00:00 with the top bit set (the mark of a local time, which makes the number
// negative). Everything is computed on instants, so midnight and daylight-saving changes play no part.
// A clock set back before the stored time restarts the wait from now instead of stretching it past a day.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class SkinAdCooldown {
public:
    using Clock = std::chrono::system_clock;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr Ticks kCooldown = std::chrono::duration_cast<Ticks>(std::chrono::hours(24));

    static std::string TimeKey(const std::string& skinName) { return skinName + "AdTime"; }
    static std::string CountKey(const std::string& skinName) { return "AdWatchCount" + skinName; }

    // The stored form of an instant.
    static std::string Encode(Clock::time_point when);
    // The instant of a stored value; nullopt for an empty, malformed or out-of-range one.
    static std::optional<Clock::time_point> Decode(const std::string& stored);

    // How long the wait still runs at `now` after a video at `watched`: nullopt once it is over. A
    // `watched` later than `now` (the clock went back) counts as a full day.
    static std::optional<Ticks> Remaining(Clock::time_point watched, Clock::time_point now);
    // "HH:mm:ss", seconds cut off; a full day reads "24:00:00".
    static std::string Format(Ticks remaining);
};

}  // namespace game
