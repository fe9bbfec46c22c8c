/*
 * Counts connection ids up from 1, since 0 means none.
 */
#include "engine/core/signal.h"

namespace engine::detail {

uint64_t next_connection_id() {
    static uint64_t next = 0;
    return ++next;
}

} // namespace engine::detail
