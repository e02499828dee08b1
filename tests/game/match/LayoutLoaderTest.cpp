/*
 * Checks how LayoutLoader turns a JSON description into a ScreenLayout, and how it copes with bad
 * input. Most tests parse a layout written in the test and hand it to Build with a table of
 * actions by name; Load does the same for a layout found by its file name. The resulting screen is
 * then searched by part name. Mistakes in a layout are expected to end as log messages with a
 * usable screen left over, so a LogCapture is set up before the build wherever messages matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/Text.h"
#include "game/match/screens/LayoutLoader.h"

using game::LayoutLoader;

// scene must stay declared before canvas: members are initialised in this order, and the canvas is
// created inside the scene.
class LayoutLoaderTest : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::ui::Canvas& canvas = engine::ui::Canvas::Create(scene);
};

// Follows one popup from JSON to a pressed button. Parts are found by name from the screen
// whatever their nesting, while the objects keep the parent given in the layout.
TEST_F(LayoutLoaderTest, ALayoutBuildsItsNamedPartsBindsItsActionsAndMarksThePrimaryButton) {
    auto layout = nlohmann::json::parse(R"({
      "name": "popup", "transition": "pop", "shade": "#00000080",
      "data": { "items": 3 },
      "children": [
        { "type": "panel", "name": "Card", "center": [540, 960], "size": [800, 600], "color": "#2b2250", "children": [
          { "type": "label", "name": "Score", "text": "12", "center": [400, 400], "size": [300, 80], "fontSize": 60 },
          { "type": "button", "name": "Ok", "text": "好", "center": [400, 100], "size": [300, 120], "onClick": "Ok", "primary": true },
          { "type": "button", "name": "Later", "text": "不", "center": [400, 250], "size": [300, 120], "onClick": "Later", "active": false }
        ]}
      ]})");
    int ok = 0;
    // A button's onClick text is looked up in this table; the lambda counts calls so that the
    // press below can be proved to arrive.
    game::ScreenLayout screen = LayoutLoader::Build(canvas.Object(), layout, {{"Ok", [&] { ++ok; }}, {"Later", [] {}}});
    ASSERT_NE(screen.root, nullptr);
    EXPECT_EQ(screen.root->Name(), "popup");
    EXPECT_FALSE(screen.root->ActiveSelf()) << "screens start hidden";
    EXPECT_EQ(screen.root->GetComponent<engine::ui::ScreenTransition>()->kind, engine::ui::ScreenTransition::Kind::Pop);
    ASSERT_NE(screen.Get<engine::ui::Text>("Score"), nullptr);
    EXPECT_EQ(screen.Get<engine::ui::Text>("Score")->text, "12");
    EXPECT_EQ(screen.Find("Score")->Parent()->Name(), "Card");
    EXPECT_FALSE(screen.Find("Later")->ActiveSelf());
    ASSERT_NE(screen.primary, nullptr);
    EXPECT_TRUE(screen.primary->primary);
    EXPECT_EQ(&screen.primary->Object(), screen.Find("Ok"));
    EXPECT_EQ(screen.data.value("items", 0), 3);
    // Build leaves the root hidden, so the screen is shown before its button is pressed.
    screen.root->SetActive(true);
    screen.Get<engine::ui::Button>("Ok")->Press();
    EXPECT_EQ(ok, 1);
}

TEST_F(LayoutLoaderTest, BrokenLayoutsAreReportedAndLeaveAWorkingScreen) {
    engine::LogCapture capture;
    // Four kinds of mistake in one list: an action absent from the table, an unknown node type, a
    // child that is a number, and a center that is text. None may stop the build; the button
    // without an action is still created.
    auto layout = nlohmann::json::parse(R"({ "name": "odd", "children": [
        { "type": "button", "name": "B", "onClick": "Missing" },
        { "type": "sparkle", "name": "S" }, 17, { "type": "panel", "center": "here" } ]})");
    game::ScreenLayout screen = LayoutLoader::Build(canvas.Object(), layout, {});
    EXPECT_TRUE(capture.Contains("no action Missing"));
    EXPECT_TRUE(capture.Contains("unknown node type sparkle"));
    EXPECT_NE(screen.Find("B"), nullptr);
    // Part never leaves the caller without an object: for an unknown name it makes a hidden one
    // and registers it, so the Find afterwards returns the same object. Find alone gives null for
    // an unknown name.
    engine::SceneObject* standIn = &screen.Part("Absent");
    EXPECT_EQ(standIn, screen.Find("Absent")) << "a missing part gets a stand-in";
    EXPECT_FALSE(standIn->ActiveSelf());

    // A file that cannot be read still gives a screen with a root, named after the requested
    // layout.
    game::ScreenLayout missing = LayoutLoader::Load(canvas.Object(), "no-such-screen", {});
    EXPECT_TRUE(capture.Contains("layouts/no-such-screen.json cannot be read"));
    ASSERT_NE(missing.root, nullptr);
    EXPECT_EQ(missing.root->Name(), "no-such-screen");
}

TEST_F(LayoutLoaderTest, EveryLayoutOfTheGameParsesAndBindsOnlyKnownParts) {
    for (const char* name : {"startGameScene", "gameSuccessScene", "gameFailedScene", "matchResult",
                             "getPreviousLevelPopup", "LotteryReward"}) {
        engine::LogCapture capture;
        // The action table is empty, so messages about absent actions are to be expected here and
        // are not checked. A fresh capture per round keeps one layout's messages out of the next
        // round.
        game::ScreenLayout screen = LayoutLoader::Load(canvas.Object(), name, {});
        EXPECT_EQ(screen.root->Name(), name);
        EXPECT_FALSE(capture.Contains("cannot be read")) << name;
        EXPECT_FALSE(capture.Contains("not a JSON object")) << name;
        EXPECT_FALSE(capture.Contains("unknown node type")) << name;
        EXPECT_GT(screen.parts.size(), 3u) << name;
    }
}

TEST_F(LayoutLoaderTest, AFontSizeOutOfRangeIsReportedAndTheDefaultUsed) {
    struct Case {
        const char* fontSize;
        int expected;
    };
    // The limits 1 and 1000 are themselves allowed, and a fraction is cut off: 60.9 becomes 60.
    // 1e30 does not fit into an int, so the range has to be checked before the value is converted.
    for (const Case& c : {Case{"1e30", 48}, Case{"-7", 48}, Case{"0.5", 48}, Case{"1001", 48}, Case{"1", 1},
                          Case{"1000", 1000}, Case{"60.9", 60}}) {
        engine::LogCapture capture;
        auto layout = nlohmann::json::parse(std::string(R"({ "name": "sizes", "children": [
            { "type": "label", "name": "L", "text": "x", "fontSize": )") + c.fontSize + R"( },
            { "type": "button", "name": "B", "text": "y", "fontSize": )" + c.fontSize + " } ]}");
        game::ScreenLayout screen = LayoutLoader::Build(canvas.Object(), layout, {});
        ASSERT_NE(screen.Get<engine::ui::Text>("L"), nullptr);
        EXPECT_EQ(screen.Get<engine::ui::Text>("L")->fontSize, c.expected) << c.fontSize;
        // The text of a button is a component below the button object, so it is searched among the
        // children.
        const auto* buttonText = screen.Find("B")->GetComponentInChildren<engine::ui::Text>(true);
        ASSERT_NE(buttonText, nullptr);
        EXPECT_EQ(buttonText->fontSize, c.expected) << c.fontSize;
        // The message must appear exactly when the default is expected. The test recognises those
        // cases by the value 48, so 48 itself cannot be added as a valid size.
        EXPECT_EQ(capture.Contains("fontSize of L is outside 1 to 1000"), c.expected == 48) << c.fontSize;
    }
}

TEST_F(LayoutLoaderTest, NodesNestedPastTheDepthLimitAreLeftOutInsteadOfOverflowingTheStack) {
    constexpr int kLevels = 20000;  // deep enough to overflow the stack of a screen built level by level
    std::string text = R"({ "name": "deep", "children": [)";
    for (int level = 1; level <= kLevels; ++level) {
        text += R"({ "name": "n)";
        text += std::to_string(level);
        text += R"(", "children": [)";
    }
    // One closing pair for each level opened above; the line after it closes the outer layout
    // object.
    for (int level = 1; level <= kLevels; ++level) text += "]}";
    text += "]}";
    engine::LogCapture capture;
    game::ScreenLayout screen = LayoutLoader::Build(canvas.Object(), nlohmann::json::parse(text), {});
    EXPECT_TRUE(capture.Contains("nested deeper than 64 levels are left out"));
    // Ties the "64" in the message and the names n64 and n65 to the constant, so a changed limit
    // stops the compilation here. The root does not count as a level: n1 is level 1.
    static_assert(LayoutLoader::kMaxDepth == 64);
    EXPECT_NE(screen.Find("n64"), nullptr) << "the deepest level allowed is built";
    EXPECT_EQ(screen.Find("n65"), nullptr);
    // Showing and ticking the screen also walk the tree, so the shortened tree must survive them
    // too.
    screen.root->SetActive(true);
    scene.Tick(1.0f / 60);
}
