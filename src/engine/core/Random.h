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

    // Draws of stand-ins for the player (the autopilot, the screen pilot): a second sequence from the same
    // seed, so what a pilot chooses never shifts the game's own draws and a recorded match replays from
    // its input alone.
    static int PlayerRange(int minInclusive, int maxExclusive);
    static float PlayerRange(float min, float max);

private:
    static uint64_t Next();
};

}  // namespace engine
