#pragma once
// The allowed range of every number in the tuning file (assets/tuning.json), checked when it is loaded,
// and the rules between values (a minimum below its maximum, rising level scores). This table is the
// documentation of the ranges: a value outside stops the load with the file, the key and the range named.
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct MatchTuning;

class TuningRanges {
public:
    struct Range {
        double min, max;
    };
    // The range of a number, or of each component of a position, or of a list's length; nullopt for texts.
    static std::optional<Range> For(std::string_view key);
    // Throws TuningError "<source>: "<key>" is <value>, allowed <min> to <max>" for the first value out of range.
    static void Check(const MatchTuning& tuning, const std::string& source);
};

}  // namespace game
