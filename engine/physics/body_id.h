#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// Value handle of a body or area in a PhysicsWorld: a slot and that slot's
/// generation. A removed body's id goes stale and every world call rejects it
/// (PhysicsWorld::is_valid). Default-constructed ids are null.
struct BodyId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is never handed out

    constexpr bool is_null() const { return generation == 0; }
    constexpr bool operator==(const BodyId&) const = default;
    /// Slot first, then generation; only for containers, not the query order.
    constexpr bool operator<(const BodyId& o) const {
        return slot != o.slot ? slot < o.slot : generation < o.generation;
    }

    /// Packs into one number (generation high, slot low); 0 for the null id.
    constexpr std::uint64_t to_u64() const {
        return (static_cast<std::uint64_t>(generation) << 32) | slot;
    }
    static constexpr BodyId from_u64(std::uint64_t v) {
        return {static_cast<std::uint32_t>(v & 0xFFFFFFFFu), static_cast<std::uint32_t>(v >> 32)};
    }
};

inline constexpr BodyId NULL_BODY_ID{};

} // namespace engine

template <>
struct std::hash<engine::BodyId> {
    size_t operator()(const engine::BodyId& id) const noexcept { return std::hash<std::uint64_t>()(id.to_u64()); }
};
