#include "engine/core/Random.h"

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: fast, small state and identical on every platform.
struct Generator {
    uint64_t seed = 0x5eed;
    uint64_t s[4]{};
    Generator() { Reset(seed); }
    void Reset(uint64_t value) {
        seed = value;
        // The mixing is reversible and its four inputs differ, so at most one word can be zero,
        // even for seed 0. An all-zero state would yield zeros for ever.
        uint64_t x = value;
        for (auto& word : s) {
            x += 0x9e3779b97f4a7c15ULL;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }
    static uint64_t Rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
    uint64_t Next() {
        uint64_t result = Rotl(s[1] * 5, 7) * 9;
        // Taken before s[1] changes below.
        uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};
Generator& Gen() {
    static Generator g;
    return g;
}
// The player's sequence starts from the seed with its top bits turned, far from the game's.
constexpr uint64_t kPlayerStream = 0x9c1a7e5d00000000ULL;
Generator& PlayerGen() {
    static Generator g = [] {
        Generator player;
        player.Reset(Gen().seed ^ kPlayerStream);
        return player;
    }();
    return g;
}

int IntIn(Generator& g, int minInclusive, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // A multiple of span: draws from here up are redone, so no remainder is favoured. With span 6,
    // UINT64_MAX % 6 is 3 and the top four values are redrawn.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do v = g.Next(); while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

// 24 random bits over 2^24, so both 0 and 1 can come out.
float UnitIn(Generator& g) { return static_cast<float>(g.Next() >> 40) / static_cast<float>((1u << 24) - 1); }
}  // namespace

void Random::Seed(uint64_t seed) {
    Gen().Reset(seed);
    PlayerGen().Reset(seed ^ kPlayerStream);
}
uint64_t Random::CurrentSeed() { return Gen().seed; }
uint64_t Random::Next() { return Gen().Next(); }

int Random::Range(int minInclusive, int maxExclusive) { return IntIn(Gen(), minInclusive, maxExclusive); }

int Random::RangeInclusive(int minInclusive, int maxInclusive) { return Range(minInclusive, maxInclusive + 1); }

float Random::Value() { return UnitIn(Gen()); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::PlayerRange(int minInclusive, int maxExclusive) { return IntIn(PlayerGen(), minInclusive, maxExclusive); }

float Random::PlayerRange(float min, float max) { return min + (max - min) * UnitIn(PlayerGen()); }

}  // namespace engine
