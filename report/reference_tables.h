// The built-in reference speeds and MIPS the summaries compare a run with.
#pragma once

#include "report/results_table.h"

// The memory ratio rates the nine kernels it always has: dot, add and copy on double, single
// and integer, the first three operations and types. An operation or type added after them
// has no reference speed and stays out of it.
const int32_t ratedOperations = 3;
const int32_t ratedTypes = 3;
const int ratedColumns = ratedOperations * ratedTypes;
static_assert(dotOperation == 0 && addOperation == 1 && copyOperation == 2 && doubleType == 0 &&
                  singleType == 1 && integerType == 2 && resultOperations >= ratedOperations &&
                  resultTypes >= ratedTypes,
              "the rated operations and types come first");

// A rated kernel's column in the reference table: double, single, integer; dot, add, copy
// within each, as the storage columns of the nine.
constexpr int32_t RatedColumn(int32_t operation, int32_t type) {
    return ratedOperations * type + operation;
}

// MB/s by row (4 KB to 16384 KB) and rated column.
extern const double MemoryRatioReference[referenceRows][ratedColumns];

// Reference integer MIPS averages by row.
extern const double MipsReference[referenceRows];
