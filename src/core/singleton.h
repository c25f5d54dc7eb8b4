#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/game_object.h"

/// The singleton rule for behaviours with a static instance: the first instance of a scene
/// wins, a later one destroys its own object.
namespace Singleton {

/// The warning logged for a duplicate singleton.
std::string warning(const platform::Behaviour& existing, const platform::Game_object& newcomer);
/// The unqualified class name of a behaviour's dynamic type.
std::string class_name(const platform::Behaviour& behaviour);
/// Logs warning(existing, newcomer) in debug builds.
void report_duplicate(const platform::Behaviour& existing, const platform::Game_object& newcomer);

/// When global is set and its object lives on (not being destroyed), current's object is
/// destroyed at the end of the frame (debug builds log a warning) and global is returned;
/// otherwise current is returned. Call it in awake and store the result as the singleton;
/// clear the singleton in on_destroy only if it is this instance.
template <class T>
T* check(T* current, T* global) {
    if (!global || global == current || global->game_object().destroy_pending()) return current;
    report_duplicate(*global, current->game_object());
    current->game_object().destroy();
    return global;
}

}  // namespace Singleton
