#pragma once
// A fresh stored-settings file in a temporary folder, installed as the process-wide store, with the
// save pass phrase set to the built-in default.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/storage/StoredSettings.h"
#include "game/persistence/Helper.h"
#include "game/persistence/SavePassphrase.h"

class PersistenceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "persistence-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        previous_ = engine::StoredSettings::Install(std::make_unique<engine::StoredSettings>(dir_));
        game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    }
    void TearDown() override {
        engine::StoredSettings::Install(std::move(previous_));
        std::filesystem::remove_all(dir_);
    }

    engine::StoredSettings& Settings() { return engine::StoredSettings::Instance(); }

    std::filesystem::path dir_;
    std::unique_ptr<engine::StoredSettings> previous_;
};
