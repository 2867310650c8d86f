// The built-in reference speeds and MIPS the summaries compare a run with.
#pragma once

#include "report/results_table.h"

// The memory ratio rates the nine kernels it always has: dot, add and copy, the first three
// operations, on every type. An operation added after them has no reference speed and
// stays out of it.
const int32_t ratedOperations = 3;
const int ratedColumns = ratedOperations * resultTypes;
static_assert(dotOperation == 0 && addOperation == 1 && copyOperation == 2 &&
                  resultOperations >= ratedOperations,
              "the rated operations come first");

// A rated kernel's column in the reference table: double, single, integer; dot, add, copy
// within each, as the storage columns of the nine.
constexpr int32_t RatedColumn(int32_t operation, int32_t type) {
    return ratedOperations * type + operation;
}

// MB/s by row (4 KB to 16384 KB) and rated column.
extern const double MemoryRatioReference[referenceRows][ratedColumns];

// Reference integer MIPS averages by row.
extern const double MipsReference[referenceRows];
