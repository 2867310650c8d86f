// The latency kernel. Compiled with the kernels' flags (cmake/subsystems.cmake), so that
// scripts/check-kernel-code.sh can prove the chase is one plain load a hop, no prefetch.
#include "engine/chase.h"

void *const *ChaseHops(void *const *start, uint64_t hops) {
    void *const *p = start;
    for (uint64_t step = hops / 8; step > 0; --step) {
        p = static_cast<void *const *>(*p);
        p = static_cast<void *const *>(*p);
        p = static_cast<void *const *>(*p);
        p = static_cast<void *const *>(*p);
        p = static_cast<void *const *>(*p);
        p = static_cast<void *const *>(*p);
        p = static_cast<void *const *>(*p);
        p = static_cast<void *const *>(*p);
    }
    for (uint64_t rest = hops % 8; rest > 0; --rest) p = static_cast<void *const *>(*p);
    return p;
}
