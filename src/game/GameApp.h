#pragma once
// The program: parses the command line and runs the application with the scene the options ask for
// (--demo: the engine demo; otherwise the arena).
#include <functional>

namespace engine {
class Application;
}

namespace game {

class GameApp {
public:
    // `started`, when given, is called once the scene is built, before the first frame (measurements
    // install their frame probes there).
    static int Main(int argc, char** argv, const std::function<void(engine::Application&)>& started = {});
};

}  // namespace game
