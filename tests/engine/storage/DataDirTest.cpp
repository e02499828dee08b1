/*
 * Checks the order in which the data folder is chosen: an explicit path, then XDG_DATA_HOME, then
 * a folder under HOME. The variables are set through ScopedEnvironment objects local to each test.
 */
#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/ScopedEnvironment.h"

namespace {

TEST(StorageDataDir, ExplicitPathWins) {
    ScopedEnvironment xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(engine::DataDir::Resolve(std::filesystem::path("/tmp/explicit")), "/tmp/explicit");
}

TEST(StorageDataDir, UsesXdgDataHome) {
    ScopedEnvironment xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(engine::DataDir::Resolve(), "/xdg/data/catarena");
}

TEST(StorageDataDir, FallsBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
    ScopedEnvironment home("HOME", "/home/player");
    // The cast gives the list one element type; a bare nullptr would have its own.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnvironment xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(engine::DataDir::Resolve(), "/home/player/.local/share/catarena");
    }
}

}  // namespace
