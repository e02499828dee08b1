/*
 * Turns a save record into its stored string and back, by handing each step to the XML, cipher and
 * text helpers. Writing goes Serialize then Encrypt; reading goes Decrypt then Deserialize, and
 * both sides take the key from the current pass phrase.
 */
#include "game/persistence/Helper.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/TripleDes.h"
#include "game/persistence/SaveCipher.h"
#include "game/persistence/SavePassphrase.h"
#include "game/persistence/SaveXml.h"
#include "game/persistence/TextCodec.h"

namespace game {

std::string Helper::Encrypt(const std::string& input, SaveCipher* kept) {
    const engine::ByteView plain = engine::AsBytes(input);
    // KeyOf reuses the digest while the pass phrase is unchanged; without a kept cipher it is
    // computed on each call.
    if (kept) return engine::Base64::Encode(kept->Encrypt(kept->KeyOf(hash()), plain));
    return engine::Base64::Encode(engine::TripleDes::EncryptEcb(engine::Md5::Of(hash()), plain));
}

std::string Helper::Decrypt(const std::string& input) {
    const engine::Bytes cipher = engine::Base64::Decode(input);
    const auto key = engine::Md5::Of(hash());
    // Sanitizing comes last, on the deciphered bytes, so the XML reader gets valid UTF-8.
    return TextCodec::SanitizeUtf8(engine::ToString(engine::TripleDes::DecryptEcb(key, cipher)));
}

std::string Helper::Serialize(const SaveState& state) { return SaveXml::Write(state); }

SaveState Helper::Deserialize(const std::string& xml) { return SaveXml::Read(xml); }

std::string Helper::hash() { return SavePassphrase::Current(); }

void Helper::SetPassphrase(std::string passphrase) { SavePassphrase::Set(std::move(passphrase)); }

void Helper::LoadPassphrase(const std::optional<std::filesystem::path>& dataDir) { SavePassphrase::Load(dataDir); }

}  // namespace game
