// What a kernel's figure counts. The program credits the bytes its kernels have always been
// credited (copy one array, dot and add both); a pass reads and writes more than that for
// add and copy, and other benchmarks print the bytes moved.
#pragma once

#include <cstdint>

struct KernelBytes {
    int32_t credited;  // bytes per element the figure counts
    int32_t moved;     // bytes per element a pass reads and writes (no write-allocate reads)
};

// Of `operation` (0 dot, 1 add, 2 copy) on `type` (0 double, 1 single, 2 integer).
KernelBytes BytesPerElement(int32_t operation, int32_t type);

// The rate of bytes moved from a figure of `operation`, in MB/s as the figure is.
double MovedRate(double figure, int32_t operation);
