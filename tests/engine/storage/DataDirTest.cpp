#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StorageDataDir, ExplicitPathWins) {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(engine::DataDir::Resolve(std::filesystem::path("/tmp/explicit")), "/tmp/explicit");
}

TEST(StorageDataDir, UsesXdgDataHome) {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(engine::DataDir::Resolve(), "/xdg/data/catarena");
}

TEST(StorageDataDir, FallsBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
    ScopedEnv home("HOME", "/home/player");
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(engine::DataDir::Resolve(), "/home/player/.local/share/catarena");
    }
}

}  // namespace
