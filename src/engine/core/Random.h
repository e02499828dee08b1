#pragma once
// The one seedable random generator of the whole game: the same seed replays a run exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform integer in [minInclusive, maxInclusive].
    static int RangeInclusive(int minInclusive, int maxInclusive);
    // Uniform real in [min, max], both bounds included.
    static float Range(float min, float max);
    // Uniform real in [0, 1].
    static float Value();

private:
    static uint64_t Next();
};

}  // namespace engine
