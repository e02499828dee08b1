#pragma once
// The support tool for save strings: decode to XML, encode XML (checked first) to a save string, and
// show a save's fields one per line. Run() is the command line of tools/savetool.
#include <iosfwd>
#include <string>

#include "game/persistence/SaveState.h"

namespace game {

class SaveTool {
public:
    // Each throws (engine::CryptoError, SaveFormatError) on bad input.
    static std::string Decode(const std::string& saveString);
    static std::string Encode(const std::string& xml);
    static std::string Show(const std::string& saveString);
    // The record's fields in stored order, "name: value" one per line.
    static std::string Describe(const SaveState& state);

    // savetool [--passphrase P] [--data-dir D] decode|encode|show (the options on either side of the command);
    // reads `in`, writes `out`, reports to `err`. Returns the process exit status.
    static int Run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);
};

}  // namespace game
