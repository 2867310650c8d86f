// The three operations as the plain loops they are, compiled as well as the compiler can for
// this machine (bench/CMakeLists.txt: -O3 -march=native), for the vector kernels to be
// measured against. The dots may sum in any order (an OpenMP simd reduction), which a vector
// reduction needs; the loops stay loops, never library calls.
#include "bench/compiler_loops.h"

#include "core/kernel_facts.h"
#include "engine/vector_fills.h"

namespace {

inline void EndOfPass() {
    __asm__ __volatile__("" ::: "memory");
}

template <typename T, T DotSums::*sum>
void DotLoop(void *xArray, void *yArray, int32_t count, int32_t passes, DotSums *sums) {
    const T *x = static_cast<const T *>(xArray);
    const T *y = static_cast<const T *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        T s = T(0);
#pragma omp simd reduction(+ : s)
        for (int32_t m = 0; m < count; ++m) s += x[m] * y[m];
        sums->*sum += s;
        EndOfPass();
    }
}

void IntegerDotLoop(void *xArray, void *yArray, int32_t count, int32_t passes, DotSums *sums) {
    const uint32_t *x = static_cast<const uint32_t *>(xArray);
    const uint32_t *y = static_cast<const uint32_t *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        uint32_t s = 0;
        for (int32_t m = 0; m < count; ++m) s += x[m] + y[m];
        sums->intDot = static_cast<int32_t>(static_cast<uint32_t>(sums->intDot) + s);
        EndOfPass();
    }
}

template <typename T>
void AddLoop(void *xArray, void *yArray, int32_t count, int32_t passes, DotSums *) {
    T *x = static_cast<T *>(xArray);
    const T *y = static_cast<const T *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (int32_t m = 0; m < count; ++m) x[m] = x[m] + y[m];
        EndOfPass();
    }
}

template <typename T>
void CopyLoop(void *xArray, void *yArray, int32_t count, int32_t passes, DotSums *) {
    T *x = static_cast<T *>(xArray);
    const T *y = static_cast<const T *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (int32_t m = 0; m < count; ++m) x[m] = y[m];
        EndOfPass();
    }
}

constexpr TestKernel LoopOf(const char *name, int32_t operation, int32_t type,
                            void (*fill)(void *, void *, int32_t, DotSums *),
                            void (*runPasses)(void *, void *, int32_t, int32_t, DotSums *)) {
    return TestKernel{name,
                      ColumnOf(operation, type),
                      CountFactor(type),
                      BytesCredited(operation, type),
                      fill,
                      runPasses};
}

}  // namespace

// In the scalar kernels' order, with their columns and weights, filled as the vector kernels
// are (exactly c elements).
const TestKernel compilerLoops[resultColumns] = {
    LoopOf("double dot", dotOperation, doubleType, VectorDotFill<double>,
           DotLoop<double, &DotSums::doubleDot>),
    LoopOf("single dot", dotOperation, singleType, VectorDotFill<float>,
           DotLoop<float, &DotSums::singleDot>),
    LoopOf("integer dot", dotOperation, integerType, VectorIntegerDotFill, IntegerDotLoop),
    LoopOf("double add", addOperation, doubleType, VectorAddFill<double>, AddLoop<double>),
    LoopOf("single add", addOperation, singleType, VectorAddFill<float>, AddLoop<float>),
    LoopOf("integer add", addOperation, integerType, VectorAddFill<int32_t>, AddLoop<uint32_t>),
    LoopOf("double copy", copyOperation, doubleType, VectorCopyFill<double>, CopyLoop<double>),
    LoopOf("single copy", copyOperation, singleType, VectorCopyFill<float>, CopyLoop<float>),
    LoopOf("integer copy", copyOperation, integerType, VectorCopyFill<int32_t>, CopyLoop<int32_t>),
};
