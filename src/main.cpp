/*
 * Hands the command line to GameApp and returns its exit code.
 */
#include "game/GameApp.h"

int main(int argc, char** argv) { return game::GameApp::Main(argc, argv); }
