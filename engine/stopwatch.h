// The interval timer on the performance counter, and the engine's instance of it.
#pragma once

#include <cstdint>

struct Stopwatch {
    int64_t startCount;     // counter value taken by the last Start
    double elapsedSeconds;  // seconds computed by the last Elapsed
};

// The measurement engine's timer; the clock measurement has its own (sysinfo).
extern Stopwatch engineStopwatch;

// One counter reading into startCount, nothing else.
void Start(Stopwatch *watch);

// Seconds since the last Start: counter first, then the frequency (asked every time),
// full 64-bit difference. Stores the result in elapsedSeconds and returns it.
double Elapsed(Stopwatch *watch);
