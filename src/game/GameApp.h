#pragma once
// The program: parses the command line and runs the application with the scene the options ask for
// (--demo: the engine demo; otherwise the arena).

namespace game {

class GameApp {
public:
    static int Main(int argc, char** argv);
};

}  // namespace game
