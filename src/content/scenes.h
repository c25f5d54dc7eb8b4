#pragma once

#include <string>

#include "platform/app.h"

/// Registers every scene of the game and loads what they need; the setup main() runs.
platform::Game_setup game_setup();
