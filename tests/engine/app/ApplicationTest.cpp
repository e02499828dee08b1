/*
 * Runs whole Application instances headless and checks what a run leaves behind: exit code, frame
 * count, clock, log file and screenshot. The fixture supplies a private data directory and
 * headless options. A test adjusts the options first, then builds the Application from them, then
 * calls Run, whose callback fills the scene before frames are stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/image/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from deleting each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("catarena_app_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        options.dataDir = dir;
        options.headless = true;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Both objects are created with false and switched on only once their components are
    // configured. The red 3x3 sprite on a blue background gives two colours that a pixel check can
    // tell apart.
    static void RedBall(Scene& scene) {
        SceneObject& cam = scene.CreateObject("Main Camera", nullptr, false);
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
        cam.SetActive(true);
        SceneObject& ball = scene.CreateObject("ball", nullptr, false);
        auto& s = ball.AddComponent<SpriteRenderer>();
        s.color = Color::Red();
        s.size = {3, 3};
        ball.SetActive(true);
    }
    std::filesystem::path dir;
    AppOptions options;
};

TEST_F(ApplicationTest, HeadlessRunsFixedStepsForTheGivenGameTime) {
    options.seconds = 0.5f;
    Application app(options);
    float lastDelta = 0;
    EXPECT_EQ(app.Run([&](Scene&) {}), 0);
    lastDelta = Time::Delta();
    // Half a second in steps of 1/60 s is 30 frames.
    EXPECT_EQ(app.Frames(), 30);
    EXPECT_NEAR(app.RunTime(), 0.5, 1e-4);
    EXPECT_FLOAT_EQ(lastDelta, 1.0f / 60);
    EXPECT_TRUE(std::filesystem::exists(dir / "catarena.log"));
}

TEST_F(ApplicationTest, HeadlessScreenshotDrawsTheLastFrameOffscreen) {
    options.seconds = 0.1f;
    options.screenshot = (dir / "shot.png").string();
    {
        Application app(options);
        EXPECT_EQ(app.Run(RedBall), 0);
    }
    Image shot = Png::Load(dir / "shot.png");
    ASSERT_EQ(shot.Width(), 1080);
    ASSERT_EQ(shot.Height(), 1920);
    // (540, 960) is the middle of the 1080x1920 image, covered by the ball; (5, 5) is a corner,
    // where only the background shows.
    EXPECT_EQ(shot.At(540, 960), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(shot.At(5, 5), (Rgba8{0, 0, 255, 255}));
}

TEST_F(ApplicationTest, UnwritableScreenshotIsAnErrorExit) {
    options.seconds = 0.05f;
    // The folder is never created, so the file cannot be written and Run has to return 1.
    options.screenshot = (dir / "missing-folder" / "shot.png").string();
    Application app(options);
    EXPECT_EQ(app.Run(RedBall), 1);
}

TEST_F(ApplicationTest, QuitEndsTheRun) {
    Application app(options);  // no --seconds: runs until asked to stop
    struct Quitter : Component {
        void OnUpdate() override {
            // The argument of Quit becomes the return value of Run, and no frame after the fifth
            // is counted.
            if (Time::Frame() == 5) Application::Current()->Quit(3);
        }
    };
    EXPECT_EQ(app.Run([](Scene& s) { s.CreateObject("q").AddComponent<Quitter>(); }), 3);
    EXPECT_EQ(app.Frames(), 5);
}

}  // namespace

TEST_F(ApplicationTest, VerboseOptionPutsTheDebugLinesOnTheTerminal) {
    for (bool verbose : {false, true}) {
        CLI::App cli;
        AppOptions parsed;
        parsed.Register(cli);
        std::vector<std::string> args = {"--headless", "--seconds", "0.1", "--data-dir", dir.string()};
        if (verbose) args.push_back("--verbose");
        std::reverse(args.begin(), args.end());  // CLI11 takes them last first
        cli.parse(args);
        Application app(parsed);
        // Starts as the opposite of the expected value, so the check also fails if the callback is
        // not called.
        bool seen = !verbose;
        app.Run([&](Scene&) { seen = Log::Verbose(); });
        EXPECT_EQ(seen, verbose);
    }
    // The setting is global and outlives the Application, so it is reset for later tests.
    Log::SetVerbose(false);
}
