#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"

namespace platform {

class Scene_manager;

/// A loaded scene: owns its objects. Scenes are made by Scene_manager.
class Scene final {
public:
    Scene(Scene_manager& manager, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Scene_manager& manager() const { return *manager_; }

    /// Makes a new, active object in this scene, under parent when given (the parent's
    /// scene must be this one).
    Game_object& create(std::string name, Transform* parent = nullptr);
    /// The first object made with this name, or nullptr.
    Game_object* find(std::string_view name) const;
    /// The objects without a parent, in creation order.
    void roots(std::vector<Game_object*>& out) const;
    std::size_t object_count() const { return objects_.size(); }

private:
    friend class Scene_manager;
    friend class Game_object;

    Scene_manager* manager_;
    std::string name_;
    std::vector<std::unique_ptr<Game_object>> objects_;
};

}  // namespace platform
