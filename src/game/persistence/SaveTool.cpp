/*
 * Turns save strings into readable text and back for the command line. Run parses the arguments,
 * installs a pass phrase, reads the whole input and passes it to the one chosen command. Show
 * chains Decode, the XML reader and Describe; Encode goes the other way. The pass phrase has to be
 * installed before the command runs, because Decode and Encode take none as an argument. A failing
 * command throws, and Run turns that into a message and exit status 1.
 */
#include "game/persistence/SaveTool.h"

#include <iterator>
#include <sstream>

#include <CLI/CLI.hpp>

#include "engine/core/Overloaded.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/storage/DataDir.h"
#include "game/persistence/Helper.h"

namespace game {
namespace {

// Drops the line end that an editor or a pipe leaves after the XML, so it does not become part of
// the enciphered text.
std::string TrimEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::string ReadAll(std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }

const char* YesNo(bool value) { return value ? "true" : "false"; }

void DescribeSkins(std::ostream& out, const std::vector<SaveState::SkinStatus>& skins) {
    out << skins.size() << (skins.size() == 1 ? " entry\n" : " entries\n");
    for (const auto& skin : skins)
        out << "  " << (skin.name ? "\"" + *skin.name + "\"" : std::string("(no name)")) << ": "
            << (skin.isLocked ? "locked" : "unlocked") << '\n';
}

void DescribeField(std::ostream& out, const SaveState& state, const SaveState::Field& field) {
    out << field.name << ": ";
    std::visit(engine::Overloaded{
                   [&](std::int32_t SaveState::*member) { out << state.*member << '\n'; },
                   [&](bool SaveState::*member) { out << YesNo(state.*member) << '\n'; },
                   [&](std::vector<SaveState::SkinStatus> SaveState::*member) { DescribeSkins(out, state.*member); },
                   [&](std::optional<std::string> SaveState::*member) {
                       // The quotes keep an empty name, shown as "", apart from an absent one,
                       // shown as (none).
                       out << (state.*member ? "\"" + *(state.*member) + "\"" : std::string("(none)")) << '\n';
                   },
               },
               field.member);
}

}  // namespace

std::string SaveTool::Decode(const std::string& saveString) {
    // The result is dropped; the call stands outside the try so that its error is not reworded as
    // a deciphering failure.
    engine::Base64::Decode(saveString);  // reports bad Base64 as such
    try {
        return Helper::Decrypt(saveString);
    } catch (const engine::CryptoError& error) {
        throw engine::CryptoError(std::string("cannot decipher the save string (damaged, or written under another "
                                              "pass phrase): ") + error.what());
    }
}

std::string SaveTool::Encode(const std::string& xml) {
    const std::string text = TrimEnd(xml);
    // Run only for its exceptions: what gets enciphered is the caller's own text, so its layout
    // and unknown elements are kept.
    Helper::Deserialize(text);
    return Helper::Encrypt(text);
}

std::string SaveTool::Show(const std::string& saveString) { return Describe(Helper::Deserialize(Decode(saveString))); }

std::string SaveTool::Describe(const SaveState& state) {
    std::ostringstream out;
    for (const auto& field : SaveState::Fields()) DescribeField(out, state, field);
    return out.str();
}

int SaveTool::Run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{"Reads and writes Cat Arena save strings (standard input to standard output)", "savetool"};
    std::string passphrase;
    std::string dataDir;
    app.add_option("--passphrase", passphrase,
                   "save pass phrase (default: $CATARENA_SAVE_PASSPHRASE, then savePassphrase in <data dir>/config.json)");
    app.add_option("--data-dir", dataDir, "data folder whose config.json is read (default: the game's data folder)");
    app.require_subcommand(1);
    app.fallthrough();  // the options may follow the command too ("savetool decode --passphrase P")
    app.footer("--passphrase P and --data-dir DIR may come before or after the command.");
    auto* decode = app.add_subcommand("decode", "save string -> XML text");
    auto* encode = app.add_subcommand("encode", "XML text (checked to be a save record) -> save string");
    auto* show = app.add_subcommand("show", "save string -> the record's fields, one per line");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help requests arrive here too: exit prints them to out and returns 0, while a real
        // mistake goes to err with a nonzero status.
        return app.exit(error, out, err);
    }

    try {
        // A pass phrase on the command line wins and --data-dir then has no effect; an empty one
        // counts as not given.
        if (!passphrase.empty())
            Helper::SetPassphrase(passphrase);
        else
            Helper::LoadPassphrase(dataDir.empty() ? engine::DataDir::Resolve() : engine::DataDir::Resolve(dataDir));
        const std::string input = ReadAll(in);
        // The text is complete before any of it is written, so a failing command leaves out empty.
        if (decode->parsed()) out << Decode(input) << '\n';
        if (encode->parsed()) out << Encode(input) << '\n';
        if (show->parsed()) out << Show(input);
        return 0;
    } catch (const std::exception& error) {
        err << "savetool: error: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace game
