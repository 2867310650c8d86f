// Bytes credited and moved per element: dot reads x and y; add reads x and y and writes x;
// copy reads y and writes x.
#include "quorvreport/text/kernel_bytes.h"

#include "core/kernel_facts.h"

KernelBytes BytesPerElement(int32_t operation, int32_t type) {
    return KernelBytes{BytesCredited(operation, type), BytesMoved(operation, type)};
}

double MovedRate(double figure, int32_t operation) {
    const OperationFacts &facts = operationFacts[operation];
    return figure * facts.arraysMoved / facts.arraysCredited;
}
