// The stored-settings reader: any bytes as settings.db must open (or be set aside), read and take a write.
#include "FuzzSupport.h"
#include "engine/storage/StoredSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto dir = fuzz::Scratch() / "settings";
    std::filesystem::remove_all(dir);
    fuzz::WriteFile(dir / engine::StoredSettings::kFileName, fuzz::Text(data, size));
    engine::StoredSettings settings(dir);
    settings.HasKey("save");
    settings.GetString("save");
    settings.GetInt("SessionCount");
    settings.GetValue("LEVEL");
    settings.SetString("save", "written");
    if (settings.Problem().empty() && settings.GetString("save") != "written") std::abort();
    return 0;
}
