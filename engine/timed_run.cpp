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

double NextAttemptCount(double count, double elapsed, double target) {
    if (elapsed >= target) return count;
    // Exact in double, so the same as the integer product wherever that fits.
    if (elapsed < target * 0.125) return count * 10.0;
    return target * 1.25 / elapsed * count + 1;
}

void AdjustPasses() {
    passCount = SaturatedPasses(
        NextAttemptCount(passCount, engineStopwatch.elapsedSeconds, runSettings.testSeconds));
}

void CalibratedAttempts(int32_t initial, AttemptTimer timer, const void *context) {
    passCount = initial;
    for (;;) {
        engineStopwatch.elapsedSeconds = timer(context, passCount);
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
}

namespace {

struct KernelAttempt {
    const TestKernel *kernel;
    void *x;
    void *y;
    int32_t count;  // c
};

// Only the passes lie between Start and Elapsed.
double TimeKernelAttempt(const void *context, int32_t passes) {
    const KernelAttempt &attempt = *static_cast<const KernelAttempt *>(context);
    attempt.kernel->fill(attempt.x, attempt.y, attempt.count, &dotSums);
    Start(&engineStopwatch);
    attempt.kernel->runPasses(attempt.x, attempt.y, attempt.count, passes, &dotSums);
    return Elapsed(&engineStopwatch);
}

}  // namespace

double TimedRun(const TestKernel *kernel, void *x, void *y, int32_t n) {
    const KernelAttempt attempt = {kernel, x, y, kernel->countFactor * n};
    CalibratedAttempts(InitialPasses(n), TimeKernelAttempt, &attempt);
    return KernelSpeed(kernel, n, passCount, engineStopwatch.elapsedSeconds);
}
