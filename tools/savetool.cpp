// savetool: decode, encode and show save strings for support staff and players.
#include <iostream>

#include "game/persistence/SaveTool.h"

int main(int argc, char** argv) { return game::SaveTool::Run(argc, argv, std::cin, std::cout, std::cerr); }
