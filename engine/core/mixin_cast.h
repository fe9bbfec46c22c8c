#pragma once
// mixin_cast<I>(object): `object` as I, a base beside the Object line (an
// interface a class mixes in next to its node base), or null. It answers what
// dynamic_cast<I*> answers; the first cast of each dynamic type asks
// dynamic_cast once and keeps where the I part sits in that type, so every
// later cast of that type is a short scan and an addition. Meant for casts
// that run on every hit or every status, where a cross-cast through
// dynamic_cast walks the whole class graph each time.
//
// The offset of a base within a complete object of one dynamic type is fixed
// (an object being built or torn down has the dynamic type of the part being
// built or torn down, and is cached as that type). The cache is per thread.

#include <cstddef>
#include <limits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace detail {

/// Where the I part of an object sits, by dynamic type; NONE when it has none.
template <class I>
struct MixinOffsets {
    static constexpr std::ptrdiff_t NONE = std::numeric_limits<std::ptrdiff_t>::min();
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };

    static I* cast(Object* object) {
        const std::type_info* type = &typeid(*object);
        std::vector<Entry>& seen = entries();
        std::ptrdiff_t offset = NONE;
        bool found = false;
        for (const Entry& e : seen) {
            if (e.type == type) {
                offset = e.offset;
                found = true;
                break;
            }
        }
        if (!found) {
            I* mixed = dynamic_cast<I*>(object);
            offset = mixed ? reinterpret_cast<char*>(mixed) - reinterpret_cast<char*>(object) : NONE;
            seen.push_back({type, offset});
        }
        return offset == NONE ? nullptr : reinterpret_cast<I*>(reinterpret_cast<char*>(object) + offset);
    }

    static std::vector<Entry>& entries() {
        thread_local std::vector<Entry> seen;
        return seen;
    }
};

} // namespace detail

/// `object` as the mixed-in base I, or null (what dynamic_cast<I*> gives), without a
/// class-graph walk after the first cast of each dynamic type.
template <class I>
I* mixin_cast(Object* object) {
    return object ? detail::MixinOffsets<I>::cast(object) : nullptr;
}

template <class I>
const I* mixin_cast(const Object* object) {
    return mixin_cast<I>(const_cast<Object*>(object));
}

} // namespace engine
