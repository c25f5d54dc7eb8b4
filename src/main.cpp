/*
 * Hands the game's setup to the platform's application entry point.
 */
#include "content/scenes.h"
#include "platform/app.h"

int main(int argc, char** argv) {
    return platform::App::main(argc, argv, game_setup());
}
