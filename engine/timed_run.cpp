// Timed runs: attempts of one kernel at one size, the pass count recalibrated after each
// attempt until one lasts the test time.
#include "engine/timed_run.h"

#include <cstdint>

#include "core/settings.h"
#include "engine/stopwatch.h"

int32_t passCount;
volatile std::sig_atomic_t attemptsStopRequested = 0;

namespace {

// Truncated toward zero and held within the range of passCount, so that very long test
// times saturate the count instead of overflowing it.
int32_t SaturatedPasses(double passes) {
    if (passes >= INT32_MAX) return INT32_MAX;
    if (passes <= INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(passes);
}

}  // namespace

int32_t InitialPasses(int32_t n) {
    int32_t passes = 6400000 / n;
    return passes == 0 ? 1 : passes;
}

void AdjustPasses() {
    double elapsed = engineStopwatch.elapsedSeconds;
    double target = runSettings.testSeconds;
    if (elapsed >= target) return;
    if (elapsed < target * 0.125) {
        // Exact in double, so the same as the integer product wherever that fits.
        passCount = SaturatedPasses(passCount * 10.0);
    } else {
        passCount = SaturatedPasses(target * 1.25 / elapsed * passCount + 1);
    }
}

double TimedRun(const TestKernel *kernel, void *x, void *y, int32_t n) {
    int32_t count = kernel->countFactor * n;
    passCount = InitialPasses(n);
    for (;;) {
        kernel->fill(x, y, count, &dotSums);
        Start(&engineStopwatch);
        kernel->runPasses(x, y, count, passCount, &dotSums);
        Elapsed(&engineStopwatch);
        const int32_t timed = passCount;
        AdjustPasses();
        if (engineStopwatch.elapsedSeconds >= runSettings.testSeconds) break;
        // Without these an attempt of a saturated count would be repeated forever, and a
        // stop request would wait for the whole timed run.
        if (timed == INT32_MAX || attemptsStopRequested) {
            passCount = timed;
            break;
        }
    }
    return KernelSpeed(kernel, n, passCount, engineStopwatch.elapsedSeconds);
}
