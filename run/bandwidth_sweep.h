// The bandwidth sweep, the first part of every run: every size, the nine timed kernels each.
#pragma once

#include "run/run_part.h"

// Its heading, work buffers, rows and tail (end line, memory ratio, MIPS) for MeasurePart.
extern const RunPart bandwidthPart;
