#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// Value handle of a body or area in a PhysicsWorld: a slot, that slot's
/// generation and the serial of the world that made it. A removed body's id
/// goes stale and every world call rejects it (PhysicsWorld::is_valid); an id
/// of another world (or of one replaced since) is refused with a warning, so
/// it never reaches a body that happens to sit in the same slot.
/// Default-constructed ids are null.
struct BodyId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is never handed out
    std::uint32_t world = 0;       // 0 is never handed out

    constexpr bool is_null() const { return generation == 0; }
    constexpr bool operator==(const BodyId&) const = default;
    /// World, then slot, then generation; only for containers, not the query order.
    constexpr bool operator<(const BodyId& o) const {
        if (world != o.world) return world < o.world;
        return slot != o.slot ? slot < o.slot : generation < o.generation;
    }

    /// Slot and generation in one number (generation high, slot low), for logs;
    /// the world is left out, so equal runs in two worlds print alike.
    constexpr std::uint64_t to_u64() const {
        return (static_cast<std::uint64_t>(generation) << 32) | slot;
    }
};

inline constexpr BodyId NULL_BODY_ID{};

} // namespace engine

template <>
struct std::hash<engine::BodyId> {
    size_t operator()(const engine::BodyId& id) const noexcept {
        return std::hash<std::uint64_t>()(id.to_u64() ^ (static_cast<std::uint64_t>(id.world) * 0x9E3779B97F4A7C15ull));
    }
};
