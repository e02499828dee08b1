/*
 * Runs command lines through the registered options and checks which --seconds and --seed values
 * are accepted and that accepted ones arrive unchanged.
 */
#include "engine/app/AppOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct OptionCase {
    std::vector<const char*> args;
    bool accepted;
};

class AppOptionsChecks : public ::testing::TestWithParam<OptionCase> {};

TEST_P(AppOptionsChecks, AcceptOnlyValuesThatMeanWhatTheySay) {
    CLI::App cli;
    engine::AppOptions options;
    options.Register(cli);
    // The parser takes the first entry as the program name, so the case's arguments start at the
    // second.
    std::vector<const char*> argv{"catarena"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    bool parsed = true;
    // A refused value shows up as a ParseError.
    try {
        cli.parse(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
    } catch (const CLI::ParseError&) {
        parsed = false;
    }
    EXPECT_EQ(parsed, GetParam().accepted);
}

// The seed cases sit on both edges of 64 bits: 18446744073709551615 is 2^64 - 1 and passes, one
// more is refused, and -1 must not wrap round to the maximum.
INSTANTIATE_TEST_SUITE_P(
    Values, AppOptionsChecks,
    ::testing::Values(OptionCase{{"--seconds", "nan"}, false}, OptionCase{{"--seconds", "inf"}, false},
                      OptionCase{{"--seconds", "-3"}, false}, OptionCase{{"--seconds", "0"}, false},
                      OptionCase{{"--seconds", "2s"}, false}, OptionCase{{"--seconds", "0.5"}, true},
                      OptionCase{{"--seed", "-1"}, false}, OptionCase{{"--seed", "18446744073709551616"}, false},
                      OptionCase{{"--seed", "99999999999999999999999"}, false}, OptionCase{{"--seed", "0x10"}, false},
                      OptionCase{{"--seed", "+5"}, false}, OptionCase{{"--seed", ""}, false},
                      OptionCase{{"--seed", "18446744073709551615"}, true}, OptionCase{{"--seed", "0"}, true}));

// A detour through double would round this seed up to 2^64, so exact equality rules that out.
TEST(AppOptions, TheLargestSeedIsKeptExactly) {
    CLI::App cli;
    engine::AppOptions options;
    options.Register(cli);
    const char* argv[] = {"catarena", "--seed", "18446744073709551615", "--seconds", "1.25"};
    cli.parse(5, const_cast<char**>(argv));
    EXPECT_EQ(options.seed, UINT64_MAX);
    EXPECT_FLOAT_EQ(*options.seconds, 1.25f);
}

}  // namespace
