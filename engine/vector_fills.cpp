// The vector kernels' fills, compiled with the engine's own flags: no instruction set's file
// holds code that another set's kernels would call.
#include "engine/vector_fills.h"

namespace {

template <typename T>
void FillArray(T *array, int32_t count, T value) {
    for (int32_t j = 0; j < count; ++j) array[j] = value;
}

}  // namespace

template <typename T>
void VectorDotFill(void *x, void *y, int32_t count, DotSums *sums) {
    FillArray(static_cast<T *>(x), count, T(1));
    FillArray(static_cast<T *>(y), count, T(1));
    // The element size picks the sum to clear: 8 bytes for double, otherwise the float one. The
    // other sums keep their values.
    if constexpr (sizeof(T) == sizeof(double)) {
        sums->doubleDot = 0;
    } else {
        sums->singleDot = 0;
    }
}

void VectorIntegerDotFill(void *x, void *y, int32_t count, DotSums *sums) {
    int32_t *yInt = static_cast<int32_t *>(y);
    FillArray(static_cast<int32_t *>(x), count, 0);
    FillArray(yInt, count, 0);
    // Without the check, a count of 0 would write before the array. With a count of 1 the only
    // element of y is the 1.
    if (count > 0) yInt[count - 1] = 1;
    sums->intDot = 0;
}

// The sums go unused, but the parameter stays so that every fill can be called with the same
// arguments.
template <typename T>
void VectorAddFill(void *x, void *y, int32_t count, DotSums *) {
    FillArray(static_cast<T *>(x), count, T(0));
    FillArray(static_cast<T *>(y), count, T(1));
}

template <typename T>
void VectorCopyFill(void *xArray, void *yArray, int32_t count, DotSums *) {
    T *x = static_cast<T *>(xArray);
    T *y = static_cast<T *>(yArray);
    for (int32_t j = 0; j < count; ++j) {
        x[j] = T(0);
        // Exact in float only up to 16777216; the index 16777217 is rounded to 16777216.
        y[j] = static_cast<T>(j);
    }
}

// The templates are defined in this file alone, so other files can link only to the element types
// instantiated here. Integers have no VectorDotFill; VectorIntegerDotFill serves them.
template void VectorDotFill<double>(void *, void *, int32_t, DotSums *);
template void VectorDotFill<float>(void *, void *, int32_t, DotSums *);
template void VectorAddFill<double>(void *, void *, int32_t, DotSums *);
template void VectorAddFill<float>(void *, void *, int32_t, DotSums *);
template void VectorAddFill<int32_t>(void *, void *, int32_t, DotSums *);
template void VectorCopyFill<double>(void *, void *, int32_t, DotSums *);
template void VectorCopyFill<float>(void *, void *, int32_t, DotSums *);
template void VectorCopyFill<int32_t>(void *, void *, int32_t, DotSums *);
