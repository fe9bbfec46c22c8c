#pragma once
// A part that speaks for another object (a collider for its tower, a boss part
// for its body): component lookups continue on the owner.

namespace engine {
class Object;
}

class NodeOwned {
public:
    virtual ~NodeOwned() = default;
    virtual engine::Object* get_node_owner() const = 0;
};
