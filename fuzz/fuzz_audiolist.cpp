// The "audiolist" text resource reader of the audio manager (clip name, clip path per line).
#include "FuzzSupport.h"
#include "engine/resources/Resources.h"
#include "game/ui/AudioManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto assets = fuzz::Scratch() / "assets";
    fuzz::WriteFile(assets / "audiolist.txt", fuzz::Text(data, size));
    engine::Resources::SetAssetsDir(assets);
    game::AudioManager manager;
    manager.LoadAudioClip();
    return 0;
}
