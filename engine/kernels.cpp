// The nine transfer kernels. A pass is a scalar loop of four elements a step, closed by a
// compiler barrier; cmake/subsystems.cmake compiles this file without vectorisation or
// library-call idioms, and scripts/check-kernel-code.sh proves it on the object code.
#include "engine/kernels.h"

#include "core/kernel_facts.h"

DotSums dotSums;

namespace {

// Makes the compiler assume memory was read and changed here, so that every store of a pass
// happens and the next pass loads everything afresh: passes are neither merged nor dropped.
inline void EndOfPass() {
    __asm__ __volatile__("" ::: "memory");
}

template <typename T>
void FillWith(T *array, int32_t count, T value) {
    for (int32_t j = 0; j < count; ++j) array[j] = value;
}

template <typename T, T DotSums::*sum>
void DotFill(void *x, void *y, int32_t count, DotSums *sums) {
    FillWith(static_cast<T *>(x), count, T(1));
    FillWith(static_cast<T *>(y), count, T(1));
    sums->*sum = T(0);
}

// Products are added to the sum strictly from left to right, one chain of four additions a
// step (floating-point addition is never regrouped without -ffast-math); the sum is stored
// back after every pass.
template <typename T, T DotSums::*sum>
void DotPasses(void *xArray, void *yArray, int32_t count, int32_t passes, DotSums *sums) {
    const T *x = static_cast<const T *>(xArray);
    const T *y = static_cast<const T *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        T s = sums->*sum;
        for (int32_t m = 0; m < count; m += 4) {
            s = s + x[m] * y[m] + x[m + 1] * y[m + 1] + x[m + 2] * y[m + 2] + x[m + 3] * y[m + 3];
        }
        sums->*sum = s;
        EndOfPass();
    }
}

// With this fill every pass raises the sum by exactly 1.
void IntDotFill(void *x, void *y, int32_t count, DotSums *sums) {
    int32_t *yInt = static_cast<int32_t *>(y);
    FillWith(static_cast<int32_t *>(x), count, 0);
    FillWith(yInt, count, 0);
    if (count > 0) yInt[count - 1] = 1;
    sums->intDot = 0;
}

// Integer additions may be regrouped by the optimiser (into a subtotal of the eight elements
// added to s once a step), which would time a different loop. After this, s is a value the
// compiler knows nothing about, so each addition has to wait for the one before.
inline void AddedInOrder(uint32_t &s) {
    __asm__("" : "+r"(s));
}

// The integer arrays are read as unsigned, so that the additions wrap as defined. The eight
// additions of a step form one chain into s, in the order written.
void IntDotPasses(void *xArray, void *yArray, int32_t count, int32_t passes, DotSums *sums) {
    const uint32_t *x = static_cast<const uint32_t *>(xArray);
    const uint32_t *y = static_cast<const uint32_t *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        uint32_t s = static_cast<uint32_t>(sums->intDot);
        for (int32_t m = 0; m < count; m += 4) {
            s += x[m];
            AddedInOrder(s);
            s += y[m];
            AddedInOrder(s);
            s += x[m + 1];
            AddedInOrder(s);
            s += y[m + 1];
            AddedInOrder(s);
            s += x[m + 2];
            AddedInOrder(s);
            s += y[m + 2];
            AddedInOrder(s);
            s += x[m + 3];
            AddedInOrder(s);
            s += y[m + 3];
            AddedInOrder(s);
        }
        sums->intDot = static_cast<int32_t>(s);
        EndOfPass();
    }
}

template <typename T>
void AddFill(void *x, void *y, int32_t count, DotSums *) {
    FillWith(static_cast<T *>(x), count, T(0));
    FillWith(static_cast<T *>(y), count, T(1));
}

// Integer adds run as uint32_t over the int32_t arrays, so that they wrap as defined.
template <typename T>
void AddPasses(void *xArray, void *yArray, int32_t count, int32_t passes, DotSums *) {
    T *x = static_cast<T *>(xArray);
    const T *y = static_cast<const T *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (int32_t m = 0; m < count; m += 4) {
            x[m] = x[m] + y[m];
            x[m + 1] = x[m + 1] + y[m + 1];
            x[m + 2] = x[m + 2] + y[m + 2];
            x[m + 3] = x[m + 3] + y[m + 3];
        }
        EndOfPass();
    }
}

// Four elements more than the count, since the last step may reach past it.
template <typename T>
void CopyFill(void *xArray, void *yArray, int32_t count, DotSums *) {
    T *x = static_cast<T *>(xArray);
    T *y = static_cast<T *>(yArray);
    for (int32_t j = 0; j < count + 4; ++j) {
        x[j] = T(0);
        y[j] = static_cast<T>(j);
    }
}

template <typename T>
void CopyPasses(void *xArray, void *yArray, int32_t count, int32_t passes, DotSums *) {
    T *x = static_cast<T *>(xArray);
    const T *y = static_cast<const T *>(yArray);
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (int32_t m = 0; m < count; m += 4) {
            x[m] = y[m];
            x[m + 1] = y[m + 1];
            x[m + 2] = y[m + 2];
            x[m + 3] = y[m + 3];
        }
        EndOfPass();
    }
}

}  // namespace

namespace {

// A kernel's entry from the facts of its operation and type.
constexpr TestKernel KernelOf(const char *name, int32_t operation, int32_t type,
                              void (*fill)(void *, void *, int32_t, DotSums *),
                              void (*runPasses)(void *, void *, int32_t, int32_t, DotSums *)) {
    return TestKernel{name,
                      ColumnOf(operation, type),
                      CountFactor(type),
                      BytesCredited(operation, type),
                      fill,
                      runPasses};
}

// The element types the passes run on are the ones the table describes.
static_assert(typeFacts[doubleType].elementBytes == sizeof(double), "double elements");
static_assert(typeFacts[singleType].elementBytes == sizeof(float), "single elements");
static_assert(typeFacts[integerType].elementBytes == sizeof(int32_t), "integer elements");
static_assert(CountFactor(doubleType) == 1 && CountFactor(singleType) == 2 &&
                  CountFactor(integerType) == 2,
              "every kernel's arrays cover 8n bytes");
// The bytes every figure has always been credited: 16 for double dot and add, 8 for double
// copy and for single and integer dot and add, 4 for single and integer copy.
static_assert(BytesCredited(dotOperation, doubleType) == 16 &&
                  BytesCredited(addOperation, doubleType) == 16 &&
                  BytesCredited(copyOperation, doubleType) == 8 &&
                  BytesCredited(dotOperation, singleType) == 8 &&
                  BytesCredited(copyOperation, integerType) == 4,
              "bytes credited per element");

}  // namespace

const TestKernel testKernels[resultColumns] = {
    KernelOf("double dot", dotOperation, doubleType, DotFill<double, &DotSums::doubleDot>,
             DotPasses<double, &DotSums::doubleDot>),
    KernelOf("single dot", dotOperation, singleType, DotFill<float, &DotSums::singleDot>,
             DotPasses<float, &DotSums::singleDot>),
    KernelOf("integer dot", dotOperation, integerType, IntDotFill, IntDotPasses),
    KernelOf("double add", addOperation, doubleType, AddFill<double>, AddPasses<double>),
    KernelOf("single add", addOperation, singleType, AddFill<float>, AddPasses<float>),
    KernelOf("integer add", addOperation, integerType, AddFill<int32_t>, AddPasses<uint32_t>),
    KernelOf("double copy", copyOperation, doubleType, CopyFill<double>, CopyPasses<double>),
    KernelOf("single copy", copyOperation, singleType, CopyFill<float>, CopyPasses<float>),
    KernelOf("integer copy", copyOperation, integerType, CopyFill<int32_t>, CopyPasses<int32_t>),
};

double KernelSpeed(const TestKernel *kernel, int32_t n, int32_t passes, double seconds) {
    double count = static_cast<double>(kernel->countFactor) * n;
    return count * passes * kernel->bytesPerElement * 0.000001 / seconds;
}
