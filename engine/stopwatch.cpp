// The engine's interval timer: seconds between two readings of the performance counter.
#include "engine/stopwatch.h"

#include "platform/platform.h"

Stopwatch engineStopwatch;

void Start(Stopwatch *watch) {
    watch->startCount = platform.queryCounter();
}

double Elapsed(Stopwatch *watch) {
    // The counter comes first so that the frequency query and the arithmetic fall after the
    // end of the measured interval.
    int64_t now = platform.queryCounter();
    // Subtracting as unsigned keeps the wrap defined for any pair of readings.
    int64_t counts =
        static_cast<int64_t>(static_cast<uint64_t>(now) - static_cast<uint64_t>(watch->startCount));
    int64_t frequency = platform.queryFrequency();
    watch->elapsedSeconds = static_cast<double>(counts) / static_cast<double>(frequency);
    return watch->elapsedSeconds;
}
