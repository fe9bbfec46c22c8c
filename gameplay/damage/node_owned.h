#pragma once
// A part that speaks for another object (a collider for its tower, a boss part
// for its body): component lookups continue on the owner.

#include "engine/core/mixin_cast.h"
#include "engine/core/object.h"

class NodeOwned {
public:
    virtual ~NodeOwned() = default;
    virtual engine::Object* get_node_owner() const = 0;

    /// The first component `find` gives along the chain `object`, its node owner, that
    /// one's owner and so on; null when the chain ends without one. Owner chains are
    /// short; the bound only stops a chain that loops back.
    template <class T, class F>
    static T* find_along_owners(engine::Object* object, F&& find) {
        for (int depth = 0; object && depth < 16; ++depth) {
            if (T* found = find(object)) return found;
            auto* owned = engine::mixin_cast<NodeOwned>(object);
            if (!owned) return nullptr;
            engine::Object* owner = owned->get_node_owner();
            if (owner == object) return nullptr;
            object = owner;
        }
        return nullptr;
    }
};
