// Bytes credited and moved per element: dot reads x and y; add reads x and y and writes x;
// copy reads y and writes x.
#include "quorvreport/kernel_bytes.h"

#include "core/results_grid.h"

namespace {

const int32_t elementBytes[resultTypes] = {8, 4, 4};         // double, single, integer
const int32_t arraysCredited[resultOperations] = {2, 2, 1};  // dot, add, copy
const int32_t arraysMoved[resultOperations] = {2, 3, 2};

}  // namespace

KernelBytes BytesPerElement(int32_t operation, int32_t type) {
    return KernelBytes{arraysCredited[operation] * elementBytes[type],
                       arraysMoved[operation] * elementBytes[type]};
}

double MovedRate(double figure, int32_t operation) {
    return figure * arraysMoved[operation] / arraysCredited[operation];
}
