#pragma once
#include <cstdint>

namespace engine {

/// Identity of an engine object: a slot index in the low 32 bits and that
/// slot's generation in the high 32 bits, so an id is never handed out twice
/// and a stale id looks up as null. 0 is never a valid id.
using ObjectId = std::uint64_t;
inline constexpr ObjectId INVALID_OBJECT_ID = 0;

} // namespace engine
