// What the vector kernels' arrays hold before an attempt: the scalar kernels' contents,
// written to exactly `count` elements (the vector kernels reach no further).
#pragma once

#include <cstdint>

#include "engine/kernels.h"

// x = y = 1; the dot's sum in `sums` cleared. For double and float.
template <typename T>
void VectorDotFill(void *x, void *y, int32_t count, DotSums *sums);
// x = y = 0 but y's last element 1, so that every pass raises the integer sum by exactly 1.
void VectorIntegerDotFill(void *x, void *y, int32_t count, DotSums *sums);
// x = 0, y = 1. For double, float and int32_t.
template <typename T>
void VectorAddFill(void *x, void *y, int32_t count, DotSums *sums);
// x = 0, y = its index. For double, float and int32_t.
template <typename T>
void VectorCopyFill(void *x, void *y, int32_t count, DotSums *sums);
