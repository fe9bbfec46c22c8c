#pragma once
// What an object that carries statuses offers: its status component, and the
// container status visuals attach to.

namespace engine {
class Node2D;
}
class StatusComponent;

class StatusHolder {
public:
    virtual ~StatusHolder() = default;
    virtual StatusComponent* get_status_component() const = 0;
    /// Where status visuals sit on the body; null when it has none.
    virtual engine::Node2D* get_sprite_container() const { return nullptr; }
};
