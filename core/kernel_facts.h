// What the program knows of its kernels, said once: each operation's formula text, the arrays
// its figure credits and a pass moves, and its name in titles; each data type's label and
// element bytes. The engine checks its kernels against this table when it is compiled; the
// panels, the results file's headings, the page, the charts and the exports read it.
#pragma once

#include <cstdint>

#include "core/results_grid.h"

struct OperationFacts {
    const char *formula;         // one step at index m, as the headings print it
    int32_t arraysCredited;      // arrays whose bytes a figure counts
    int32_t arraysMoved;         // arrays a pass reads and writes (no write-allocate reads)
    const char *moves;           // which arrays a pass reads and writes
    const char *name;            // as chart titles begin
    const char *integerFormula;  // the integer kernel's step where it differs, else nullptr
};

struct TypeFacts {
    const char *label;     // as the headings print it
    int32_t elementBytes;  // bytes of one element
};

// Indexed by ResultOperation. Copy has always been credited with one array; the integer dot
// adds where the others multiply.
inline constexpr OperationFacts operationFacts[resultOperations] = {
    {"s=s+x[m]*y[m]", 2, 2, "reads x, y", "Dot product", "s=s+x[m]+y[m]"},
    {"x[m]=x[m]+y[m]", 2, 3, "reads x, y, writes x", "Add", nullptr},
    {"x[m]=y[m]", 1, 2, "reads y, writes x", "Copy", nullptr},
};

// Indexed by ResultType.
inline constexpr TypeFacts typeFacts[resultTypes] = {{"Dble", 8}, {"Sngl", 4}, {"Int", 4}};

// Every kernel's arrays cover this many bytes per double element of the size (n), whatever
// their type: the double kernels run n elements, the others 2n.
const int32_t bytesPerSizeElement = 8;

// Bytes a figure of `operation` on `type` counts per element and pass (B).
constexpr int32_t BytesCredited(int32_t operation, int32_t type) {
    return operationFacts[operation].arraysCredited * typeFacts[type].elementBytes;
}

// Bytes a pass of `operation` on `type` reads and writes per element.
constexpr int32_t BytesMoved(int32_t operation, int32_t type) {
    return operationFacts[operation].arraysMoved * typeFacts[type].elementBytes;
}

// Elements per array of `type` for a size of n doubles, as a multiple of n (c = factor * n).
constexpr int32_t CountFactor(int32_t type) {
    return bytesPerSizeElement / typeFacts[type].elementBytes;
}
