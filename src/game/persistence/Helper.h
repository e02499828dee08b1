#pragma once
// The save string: the record's XML text, Triple DES (ECB, key = MD5 of the save pass phrase), Base64.
#include <filesystem>
#include <optional>
#include <string>

#include "game/persistence/SaveState.h"

namespace game {

class SaveCipher;

class Helper {
public:
    // Base64 cipher text of input. Equal inputs give equal outputs. With `kept`, the blocks unchanged
    // since the last text enciphered through it are not enciphered again (the same answer).
    static std::string Encrypt(const std::string& input, SaveCipher* kept = nullptr);
    // Plain text of a save string. Throws engine::CryptoError on bad Base64 or a failed decipher;
    // malformed UTF-8 in the result becomes U+FFFD.
    static std::string Decrypt(const std::string& input);

    static std::string Serialize(const SaveState& state);
    // Throws SaveFormatError when the text does not read as a SaveState.
    static SaveState Deserialize(const std::string& xml);

    // The save pass phrase (see SavePassphrase for where it comes from). Never log it.
    static std::string hash();
    static void SetPassphrase(std::string passphrase);
    // Resolves the pass phrase again from the environment and <dataDir>/config.json.
    static void LoadPassphrase(const std::optional<std::filesystem::path>& dataDir);
};

}  // namespace game
