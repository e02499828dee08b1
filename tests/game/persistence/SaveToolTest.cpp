/*
 * Runs the save tool inside the test process, with strings in place of the standard streams, and
 * checks its exit status and both outputs. Most tests encipher a small record with Helper and hand
 * the result to a command through RunTool. Helper's passphrase is global, so tests that encipher
 * with another one put the default back before the run; only the tool's own options can then make
 * decoding succeed. Two parameterised suites cover where options may stand and which message each
 * bad input gives.
 */
#include "game/persistence/SaveTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "PersistenceFixture.h"
#include "game/persistence/Helper.h"

namespace {

using game::SaveTool;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Calls SaveTool::Run in the form main would, with args taken by value so that the program name
// can be put in front.
ToolRun RunTool(std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), "savetool");
    std::vector<const char*> argv;
    // The pointers refer to the strings inside args, so args must not change between this loop and
    // the end of the run.
    for (const auto& a : args) argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = SaveTool::Run(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

// The record has no XML declaration and no line breaks, and it leaves out most fields. Decode must
// therefore return the text as it was, not a record written anew.
const std::string kXml = "<SaveState><bestScore>88</bestScore><skinsStatus><SkinStatus name=\"Pirate\">"
                         "<isLocked>false</isLocked></SkinStatus></skinsStatus>"
                         "<equippedSkinName>Pirate</equippedSkinName></SaveState>";

class PersistenceSaveTool : public PersistenceFixture {};

TEST_F(PersistenceSaveTool, DecodeGivesTheXmlText) {
    // The added newline imitates piped or pasted input; decode has to accept it after the Base64
    // text.
    const auto run = RunTool({"decode"}, game::Helper::Encrypt(kXml) + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kXml + "\n");
}

TEST_F(PersistenceSaveTool, EncodeThenDecodeRoundTrips) {
    const auto encoded = RunTool({"encode"}, kXml + "\n");
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    // The newline that ended the input is not enciphered: the output equals the enciphered kXml
    // without it, followed by one newline of its own. The comparison also relies on the same text
    // and passphrase giving the same save string each time.
    EXPECT_EQ(encoded.out, game::Helper::Encrypt(kXml) + "\n");
    EXPECT_EQ(RunTool({"decode"}, encoded.out).out, kXml + "\n");
}

TEST_F(PersistenceSaveTool, ShowListsTheFieldsOnePerLine) {
    const auto run = RunTool({"show"}, game::Helper::Encrypt(kXml));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("bestScore: 88\n"), std::string::npos);
    // The record does not contain isFirstPlay or socialButtonNextId, so these lines show that
    // defaults are listed too.
    EXPECT_NE(run.out.find("isFirstPlay: true\n"), std::string::npos);
    // One skin gives the singular "entry"; the test below expects "0 entries" for an empty list.
    // The stored isLocked of false is shown as "unlocked".
    EXPECT_NE(run.out.find("skinsStatus: 1 entry\n  \"Pirate\": unlocked\n"), std::string::npos);
    EXPECT_NE(run.out.find("equippedSkinName: \"Pirate\"\n"), std::string::npos);
    EXPECT_NE(run.out.find("socialButtonNextId: 0\n"), std::string::npos);
}

TEST_F(PersistenceSaveTool, DescribeShowsAnAbsentSkinName) {
    game::SaveState state;
    // The brackets in "(none)" and the absence of quotes set a missing name apart from a real one,
    // which is shown quoted.
    EXPECT_NE(SaveTool::Describe(state).find("equippedSkinName: (none)\n"), std::string::npos);
    EXPECT_NE(SaveTool::Describe(state).find("skinsStatus: 0 entries\n"), std::string::npos);
}

TEST_F(PersistenceSaveTool, PassphraseOptionIsUsed) {
    game::Helper::SetPassphrase("ToolPassphrase123");
    const std::string saveString = game::Helper::Encrypt(kXml);
    // With the default back in place, a tool that ignored the option would try the wrong
    // passphrase and fail.
    game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    const auto run = RunTool({"--passphrase", "ToolPassphrase123", "decode"}, saveString);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kXml + "\n");
}

TEST_F(PersistenceSaveTool, PassphraseComesFromTheConfigOfTheDataFolder) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tool reads it.
    std::ofstream(dir_ / "config.json") << R"({"savePassphrase": "ConfigPhrase4567"})";
    game::Helper::SetPassphrase("ConfigPhrase4567");
    const std::string saveString = game::Helper::Encrypt(kXml);
    game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    const auto run = RunTool({"--data-dir", dir_.string(), "decode"}, saveString);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kXml + "\n");
}

TEST_F(PersistenceSaveTool, TheHelpOfACommandTellsOfTheOptions) {
    // The input is empty because asking for help must succeed without reading a save string.
    const auto run = RunTool({"decode", "--help"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: savetool decode"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--passphrase P and --data-dir DIR may come before or after the command"), std::string::npos)
        << run.out;
}

// The options are accepted before or after the command, as people type them.
struct OptionPlace {
    // This becomes part of the test's name, so it must be unique in the list and hold only letters
    // and digits.
    const char* label;
    std::vector<std::string> args;  // "DIR" stands for the test's data folder, whose config names ConfigPhrase4567
    const char* passphrase;         // the one the save string was enciphered with
};

class PersistenceSaveToolOptionPlace : public PersistenceSaveTool, public ::testing::WithParamInterface<OptionPlace> {};

TEST_P(PersistenceSaveToolOptionPlace, DecodesWithThePassphraseTheOptionsSelect) {
    // The config is written for every case, even those that never name the folder, so that only
    // the options differ between them.
    std::ofstream(dir_ / "config.json") << R"({"savePassphrase": "ConfigPhrase4567"})";
    game::Helper::SetPassphrase(GetParam().passphrase);
    const std::string saveString = game::Helper::Encrypt(kXml);
    game::Helper::SetPassphrase(game::SavePassphrase::kDefault);
    std::vector<std::string> args = GetParam().args;
    // The folder is known only once the fixture exists, so "DIR" is replaced in a copy of the
    // arguments at run time.
    for (std::string& arg : args)
        if (arg == "DIR") arg = dir_.string();
    const auto run = RunTool(args, saveString);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kXml + "\n");
}

// In BothSides the folder's config and the option name different passphrases, and the save string
// uses the option's. It decodes only if an explicit passphrase wins over the config.
INSTANTIATE_TEST_SUITE_P(
    PersistenceSaveTool, PersistenceSaveToolOptionPlace,
    ::testing::Values(OptionPlace{"PassphraseFirst", {"--passphrase", "Tool123", "decode"}, "Tool123"},
                      OptionPlace{"PassphraseAfter", {"decode", "--passphrase", "Tool123"}, "Tool123"},
                      OptionPlace{"PassphraseAfterWithEquals", {"decode", "--passphrase=Tool123"}, "Tool123"},
                      OptionPlace{"DataDirAfter", {"decode", "--data-dir", "DIR"}, "ConfigPhrase4567"},
                      OptionPlace{"BothSides", {"--data-dir", "DIR", "decode", "--passphrase", "Tool123"}, "Tool123"}),
    [](const auto& info) { return std::string(info.param.label); });

struct BadInput {
    const char* label;
    std::vector<std::string> args;
    std::string input;
    std::string message;
};

class PersistenceSaveToolBadInput : public PersistenceSaveTool, public ::testing::WithParamInterface<BadInput> {};

// A failed run must leave the normal output empty, so that a pipe never takes half a result for a
// save.
TEST_P(PersistenceSaveToolBadInput, FailsWithAClearMessage) {
    const auto run = RunTool(GetParam().args, GetParam().input);
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// One save string serves two cases. With another passphrase it cannot be deciphered at all; with
// the one in force it can, and show then fails a step later because the content is not XML. The
// expected messages are fragments, matched anywhere in the error output.
INSTANTIATE_TEST_SUITE_P(
    PersistenceSaveTool, PersistenceSaveToolBadInput,
    ::testing::Values(BadInput{"DecodeNotBase64", {"decode"}, "not a save!", "savetool: error: invalid Base64"},
                      BadInput{"DecodeWrongPassphrase", {"--passphrase", "Wrong", "decode"}, "rwYxvD4WXe0=",
                               "savetool: error: cannot decipher the save string"},
                      BadInput{"EncodeNotXml", {"encode"}, "hello", "savetool: error: not XML"},
                      BadInput{"EncodeWrongRoot", {"encode"}, "<Other />", "savetool: error: root element"},
                      BadInput{"ShowNotASave", {"show"}, "rwYxvD4WXe0=", "savetool: error: not XML"},
                      BadInput{"NoCommand", {}, "", "A subcommand is required"},
                      BadInput{"UnknownCommand", {"explode"}, "", "subcommand"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
