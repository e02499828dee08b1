#pragma once
// The program: parses the command line, opens the data folder, builds the scene and runs the frame loop.

namespace game {

class GameApp {
public:
    static int Main(int argc, char** argv);
};

}  // namespace game
