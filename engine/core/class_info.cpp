/*
 * Answers class queries by walking parent pointers up to the root, whose null parent ends each
 * loop.
 */
#include "engine/core/class_info.h"

namespace engine {

bool ClassInfo::is_a(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (c->name_ == name) return true;
    return false;
}

// The result points into a class's property vector, so a later add_property there can invalidate
// it.
const PropertyInfo* ClassInfo::find_property(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        for (const auto& p : c->properties_)
            if (p.name == name) return &p;
    return nullptr;
}

std::vector<const PropertyInfo*> ClassInfo::all_properties() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->parent_) chain.push_back(c);
    std::vector<const PropertyInfo*> out;
    // Unlike find_property, this keeps both entries when a derived class reuses a base's property
    // name.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& p : (*it)->properties_) out.push_back(&p);
    return out;
}

} // namespace engine
