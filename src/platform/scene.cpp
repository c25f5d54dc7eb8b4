/*
 * Owns a scene's objects in the order they were added and looks them up by linear scan, passing
 * over reaped ones, which can still be listed while their destroy hooks run.
 */
#include "platform/scene.h"

#include <cassert>

#include "platform/scene_manager.h"

namespace platform {

Scene::Scene(Scene_manager& manager, std::string name)
    : manager_(&manager), name_(std::move(name)) {}

Scene::~Scene() = default;

Game_object& Scene::create(std::string name, Transform* parent) {
    if (parent && &parent->game_object().scene() != this) {
        assert(!"Scene::create: the parent lives in another scene");
        // With asserts off, the parent's scene makes the object, so parent and child still share
        // one owner.
        return parent->game_object().scene().create(std::move(name), parent);
    }
    objects_.push_back(std::make_unique<Game_object>(*this, std::move(name)));
    Game_object& object = *objects_.back();
    if (parent) object.transform().set_parent(parent, false);
    return object;
}

Game_object* Scene::find(std::string_view name) const {
    for (const auto& object : objects_)
        if (!object->reaped_ && object->name == name) return object.get();
    return nullptr;
}

void Scene::roots(std::vector<Game_object*>& out) const {
    // Appends without clearing out, so a caller reusing the vector clears it first.
    for (const auto& object : objects_)
        if (!object->reaped_ && !object->transform().parent()) out.push_back(object.get());
}

}  // namespace platform
