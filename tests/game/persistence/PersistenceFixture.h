#pragma once
// A fresh stored-settings file in a temporary folder, installed as the process-wide store, with the
// save pass phrase set to the built-in default.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/storage/StoredSettings.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SavePassphrase.h"
#include "support/ScratchFolder.h"

class PersistenceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::StoredSettings::Install(std::make_unique<engine::StoredSettings>(dir_));
        game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    }
    void TearDown() override { engine::StoredSettings::Install(std::move(previous_)); }

    engine::StoredSettings& Settings() { return engine::StoredSettings::Instance(); }

    const ScratchFolder scratch_{"persistence-test"};
    const std::filesystem::path dir_ = scratch_.Path();
    std::unique_ptr<engine::StoredSettings> previous_;
};
