// The latency sweep a run makes after its bandwidth section when --latency asks for it.
#pragma once

#include <cstdio>

#include "run/sweep.h"

// The latency section on `file`: heading, a buffer for the largest size (4 KB pages), then
// for every size of the run a chain of each kind built and timed, the Running Log refreshed
// after each figure and the row written once both are in; then the end, caches, notes and
// machine lines. A failed allocation or write is reported here and fails the run; ESC (or a
// stop signal) cancels it with the cancel mark. The rows already written stay. Blocks for the
// whole sweep.
RunOutcome MeasureLatency(FILE *file);
