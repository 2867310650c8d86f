// Bytes credited and moved per element: dot reads x and y; add reads x and y and writes x;
// copy reads y and writes x.
#include "quorvreport/kernel_bytes.h"

namespace {

const int32_t elementBytes[3] = {8, 4, 4};
const int32_t arraysCredited[3] = {2, 2, 1};
const int32_t arraysMoved[3] = {2, 3, 2};

}  // namespace

KernelBytes BytesPerElement(int32_t operation, int32_t type) {
    return KernelBytes{arraysCredited[operation] * elementBytes[type],
                       arraysMoved[operation] * elementBytes[type]};
}

double MovedRate(double figure, int32_t operation) {
    return figure * arraysMoved[operation] / arraysCredited[operation];
}
