/*
 * Checks how queued keys, pointers and stick values become the state that game code reads from
 * Input, and how SDL events get there through SdlInputSource. Queued events become visible with
 * NewFrame, or with a tick of a scene that has one of the input systems. Presses and releases then
 * last one frame, while held keys and pointers stay until let go. Input's state is static and
 * shared, so both fixtures reset it before and after their tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

using engine::Input;
using engine::Key;

namespace {
// Press and Release each end with NewFrame, so one call is one frame and the keys in its list
// change together.
class InputTest : public ::testing::Test {
protected:
    InputTest() { Input::Reset(); }
    ~InputTest() override { Input::Reset(); }
    void Press(std::initializer_list<Key> keys) {
        for (Key k : keys) Input::QueueKey(k, true);
        Input::NewFrame();
    }
    void Release(std::initializer_list<Key> keys) {
        for (Key k : keys) Input::QueueKey(k, false);
        Input::NewFrame();
    }
};

// The list does not own its keys. They live as long as the brace-initialised array of cases, so an
// AxisCase must not be kept beyond that array.
struct AxisCase {
    std::initializer_list<Key> keys;
    float horizontal, vertical;
};
}  // namespace

TEST_F(InputTest, WasdAndArrowsSteer) {
    // Opposite keys cancel out, two keys for the same direction count once, and a diagonal gives 1
    // on both axes without being scaled to unit length.
    const AxisCase cases[] = {
        {{}, 0, 0},
        {{Key::D}, 1, 0},
        {{Key::Left}, -1, 0},
        {{Key::W}, 0, 1},
        {{Key::Down}, 0, -1},
        {{Key::W, Key::D}, 1, 1},
        {{Key::A, Key::D}, 0, 0},
        {{Key::Up, Key::S}, 0, 0},
        {{Key::A, Key::Left}, -1, 0},
    };
    for (const auto& c : cases) {
        Input::Reset();
        Press(c.keys);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    }
    // An unknown axis name reads as 0 and is not an error.
    EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0);
}

TEST_F(InputTest, KeyDownLastsOneFrameHeldStays) {
    Press({Key::Space});
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Release({Key::Space});
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, AConsumedPressIsGoneForTheRestOfTheFrameButTheKeyStaysHeld) {
    Press({Key::Escape, Key::Space});
    Input::ConsumeKeyDown(Key::Escape);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    // The back key is read from the same press, so consuming Escape hides it here too.
    EXPECT_FALSE(Input::BackKeyDown());
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
}

TEST_F(InputTest, ControllerStickHasADeadZoneAndTheKeyboardWins) {
    Input::SetControllerStick({0.1f, -0.15f});
    Input::NewFrame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    // No NewFrame follows: a new stick value is read at once. Beyond the dead zone it comes
    // through unscaled, 0.6 as 0.6.
    Input::SetControllerStick({0.6f, -0.8f});
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.8f);
    // The stick still stands at 0.6, yet the key alone decides the axis.
    Press({Key::A});
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
}

TEST_F(InputTest, TheOnScreenJoystickAxisWinsWhileSet) {
    Press({Key::D});
    Input::SetVirtualAxis("Horizontal", -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
    // D is still held, and DeviceAxis reports it without the virtual axis on top.
    EXPECT_EQ(Input::DeviceAxis("Horizontal"), 1);
    // Setting the virtual axis to zero hands the axis back to the keys.
    Input::SetVirtualAxis("Horizontal", 0);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
}

TEST_F(InputTest, ActionsComeFromKeysControllersAndButtons) {
    Press({Key::Space});
    EXPECT_TRUE(Input::GetButtonDown("Attack"));
    EXPECT_FALSE(Input::GetButtonDown("Ultimate"));
    Release({Key::Space});
    Press({Key::E});
    EXPECT_TRUE(Input::GetButtonDown("Ultimate"));
    Release({Key::E});
    Press({Key::PadA});
    EXPECT_TRUE(Input::ActionKeyDown("Attack"));
    Release({Key::PadA});
    // A triggered action counts as a button press at once, without a frame between, but not as a
    // key press. It ends with the next NewFrame.
    Input::TriggerAction("Ultimate");
    EXPECT_TRUE(Input::GetButtonDown("Ultimate"));
    EXPECT_FALSE(Input::ActionKeyDown("Ultimate"));
    Input::NewFrame();
    EXPECT_FALSE(Input::GetButtonDown("Ultimate"));
}

TEST_F(InputTest, BackKeyIsEscapeAndroidBackOrControllerBack) {
    for (Key k : {Key::Escape, Key::AndroidBack, Key::PadBack}) {
        // Starts each key from a clean state, as the key before it was never released.
        Input::Reset();
        Press({k});
        EXPECT_TRUE(Input::BackKeyDown());
        Input::NewFrame();
        EXPECT_FALSE(Input::BackKeyDown());
    }
}

TEST_F(InputTest, PointersAreTrackedUntilReleased) {
    Input::QueuePointer({engine::PointerEvent::Type::Down, 3, {100, 200}});
    // Both events fall into one frame: the position follows the Move, the press position stays at
    // the Down, and both events remain in the list.
    Input::QueuePointer({engine::PointerEvent::Type::Move, 3, {150, 220}});
    Input::NewFrame();
    ASSERT_TRUE(Input::GetPointer(3));
    EXPECT_EQ(Input::GetPointer(3)->position, (engine::Vec2{150, 220}));
    EXPECT_EQ(Input::GetPointer(3)->pressPosition, (engine::Vec2{100, 200}));
    EXPECT_EQ(Input::PointerEvents().size(), 2u);
    Input::QueuePointer({engine::PointerEvent::Type::Up, 3, {150, 220}});
    Input::NewFrame();
    // The pointer is gone in the very frame that brings its Up event; the event list empties one
    // frame later.
    EXPECT_FALSE(Input::GetPointer(3));
    Input::NewFrame();
    EXPECT_TRUE(Input::PointerEvents().empty());
}

TEST_F(InputTest, EventsQueuedBeforeATickAreSeenInThatFrame) {
    engine::Scene scene;
    scene.AddSystem<engine::InputSystem>();
    Input::QueueKey(Key::W, true);
    // The tick itself must take in the queue, since the test does not call NewFrame.
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
}

TEST(SdlKeyMap, GameKeysMapAndOthersAreUnknown) {
    EXPECT_EQ(engine::SdlInputSource::MapKey(SDLK_w), Key::W);
    EXPECT_EQ(engine::SdlInputSource::MapKey(SDLK_SPACE), Key::Space);
    EXPECT_EQ(engine::SdlInputSource::MapKey(SDLK_AC_BACK), Key::AndroidBack);
    EXPECT_EQ(engine::SdlInputSource::MapKey(SDLK_F11), Key::F11);
    // A key without a mapping gives Unknown, so callers need no separate check for failure.
    EXPECT_EQ(engine::SdlInputSource::MapKey(SDLK_KP_PLUS), Key::Unknown);
    EXPECT_EQ(engine::SdlInputSource::MapControllerButton(SDL_CONTROLLER_BUTTON_A), Key::PadA);
}

TEST(SdlInputSource, WithoutVideoItPumpsNothing) {
    engine::Scene scene;
    auto& source = scene.AddSystem<engine::SdlInputSource>(scene);
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(source.QuitRequested());
    EXPECT_EQ(source.ControllerCount(), 0u);
}

namespace {
// SDL with the dummy video driver: events pushed onto its queue reach Input through the source.
class SdlPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, keeps a video driver that the environment has already chosen.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
        // Drops events left in SDL's queue, which is shared by the whole process, so that a test
        // sees its own.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // SDL copies the event into its queue, so passing the address of a local is fine.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
};
}  // namespace

TEST_F(SdlPumpTest, KeysTouchesAndQuitComeThrough) {
    engine::Scene scene;
    auto& source = scene.AddSystem<engine::SdlInputSource>(scene);
    int heard = 0;
    source.AddListener([&](const SDL_Event&) { ++heard; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_d;
    Push(key);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    Push(finger);
    // A held key makes SDL send further key-down events marked as repeats; the listener hears this
    // one as well.
    SDL_Event repeat = key;
    repeat.key.repeat = 1;
    Push(repeat);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_TRUE(Input::GetKeyDown(Key::D));
    // The finger has SDL id 77 but appears as pointer 0, so the source hands out its own ids.
    auto pointer = Input::GetPointer(0);
    ASSERT_TRUE(pointer);
    // SDL gives finger positions as fractions of the window. On a 1080 by 1920 screen, 0.25
    // becomes 270 and 0.5 becomes 960.
    EXPECT_NEAR(pointer->position.x, 270, 1e-3f);
    EXPECT_NEAR(pointer->position.y, 960, 1e-3f);
    // SDL may put events of its own on the queue, so the three pushed here are a lower bound.
    EXPECT_GE(heard, 3);

    // The finger id is unchanged, which is how the source finds the pointer to release.
    finger.type = SDL_FINGERUP;
    Push(finger);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(Input::GetPointer(0));
    EXPECT_TRUE(source.QuitRequested());
}

TEST_F(SdlPumpTest, TouchMouseEchoesAreIgnored) {
    engine::Scene scene;
    scene.AddSystem<engine::SdlInputSource>(scene);
    SDL_Event echo{};
    echo.type = SDL_MOUSEBUTTONDOWN;
    // SDL can send mouse events for touches, marked with this id. The finger event already makes a
    // pointer, so taking both would count one touch twice.
    echo.button.which = SDL_TOUCH_MOUSEID;
    echo.button.button = SDL_BUTTON_LEFT;
    Push(echo);
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(Input::PointerEvents().empty());
}
