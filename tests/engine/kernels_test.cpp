// The nine kernels: their table, fills, what passes do to the arrays and sums, how far a
// pass reaches, and the speed formula.
#include "engine/kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Runs the nine kernels through the testKernels table and checks the bytes and sums they leave
// behind. A test fills a guarded pair of arrays, may plant values of its own, runs some passes and
// reads the result back through ElementAt, Get or the shared dotSums. The fill has to come first,
// because it sets the array contents and clears a dot kernel's sum. Kernels work in steps of four
// elements, so a count of 250 takes 63 steps and reaches element 251, while counts of 500 or 1000
// end exactly on a step.
const int32_t firstN = 250;  // the first size, whose double count is no multiple of four
const unsigned char guardByte = 0xA5;

// The x and y arrays of a kernel with `elements` of up to 8 bytes each, every byte a guard
// value at first, so that what a kernel writes (and what it leaves) shows.
struct Arrays {
    // The storage is doubles whatever the kernel's type, so 4-byte elements fill only the first
    // half and the rest stays guard bytes.
    explicit Arrays(int32_t elements)
        : x(static_cast<size_t>(elements)), y(static_cast<size_t>(elements)) {
        std::memset(x.data(), guardByte, x.size() * sizeof(double));
        std::memset(y.data(), guardByte, y.size() * sizeof(double));
    }
    std::vector<double> x;
    std::vector<double> y;
};

// Here j counts elements of T, not doubles: Get<float>(array, 3) reads bytes 12 to 15, the second
// half of array[1]. Copying the bytes avoids reading a double through a pointer to another type.
// Nothing checks the range, so the caller must keep j inside the array.
template <typename T>
T Get(const std::vector<double> &array, int32_t j) {
    T value;
    std::memcpy(
        &value,
        reinterpret_cast<const unsigned char *>(array.data()) + static_cast<size_t>(j) * sizeof(T),
        sizeof value);
    return value;
}

// The counterpart of Get, with the same indexing. Callers name T so that the value is converted to
// the kernel's element type before its bytes are stored.
template <typename T>
void Set(std::vector<double> &array, int32_t j, T value) {
    std::memcpy(
        reinterpret_cast<unsigned char *>(array.data()) + static_cast<size_t>(j) * sizeof(T),
        &value, sizeof value);
}

// True when every byte from byte `from` to the end still holds the guard value.
bool GuardedFrom(const std::vector<double> &array, size_t from) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(array.data());
    // The start is a byte offset, so callers multiply by the element size. All bytes of an element
    // count: an integer 165 shares its low byte with the guard 0xA5, but its three zero bytes
    // still give the write away. An offset at or past the end gives true.
    for (size_t i = from; i < array.size() * sizeof(double); ++i) {
        if (bytes[i] != guardByte) return false;
    }
    return true;
}

enum ElementType { kDouble, kSingle, kInteger };

// A double holds every float and int32_t exactly, so one return type serves all kernels and the
// tests can compare with == and no tolerance.
double ElementAt(const std::vector<double> &array, ElementType type, int32_t j) {
    switch (type) {
        case kDouble:
            return Get<double>(array, j);
        case kSingle:
            return Get<float>(array, j);
        case kInteger:
            return Get<int32_t>(array, j);
    }
    return 0;
}

size_t ElementSize(ElementType type) {
    return type == kDouble ? 8 : 4;
}

enum Operation { kDot, kAdd, kCopy };

struct KernelCase {
    const char *name;
    // The table runs operation by operation, but the columns are grouped by type: column = 3 *
    // type + operation, with the enum values below. Integer dot is 3 * 2 + 0 = 6 though it runs
    // third.
    int32_t column;
    // Elements per double of the row's size: 250 doubles and 2 * 250 floats or integers are both
    // 2000 bytes per array.
    int32_t countFactor;
    // Dots and adds are credited with an element of both arrays, copies with one element only,
    // hence 16 against 8 for doubles.
    int32_t bytesPerElement;
    ElementType type;
    Operation operation;
};

// Run order.
const KernelCase kernelCases[9] = {
    {"double dot", 0, 1, 16, kDouble, kDot},    {"single dot", 3, 2, 8, kSingle, kDot},
    {"integer dot", 6, 2, 8, kInteger, kDot},   {"double add", 1, 1, 16, kDouble, kAdd},
    {"single add", 4, 2, 8, kSingle, kAdd},     {"integer add", 7, 2, 8, kInteger, kAdd},
    {"double copy", 2, 1, 8, kDouble, kCopy},   {"single copy", 5, 2, 4, kSingle, kCopy},
    {"integer copy", 8, 2, 4, kInteger, kCopy},
};

// The dot sum a kernel keeps, as a double; 0 for the kernels without one.
double SumOf(const KernelCase &kase) {
    if (kase.operation != kDot) return 0;
    switch (kase.type) {
        case kDouble:
            return dotSums.doubleDot;
        case kSingle:
            return dotSums.singleDot;
        case kInteger:
            return dotSums.intDot;
    }
    return 0;
}

// A nonzero start value shows whether a fill really clears its sum; a leftover 0 would pass
// unnoticed.
void SpoilSums() {
    dotSums.doubleDot = 77;
    dotSums.singleDot = 77;
    dotSums.intDot = 77;
}

TEST(KernelTable, RunOrderColumnsAndWeights) {
    for (int i = 0; i < 9; ++i) {
        const KernelCase &kase = kernelCases[i];
        SCOPED_TRACE(kase.name);
        EXPECT_STREQ(testKernels[i].name, kase.name);
        EXPECT_EQ(testKernels[i].column, kase.column);
        EXPECT_EQ(testKernels[i].countFactor, kase.countFactor);
        EXPECT_EQ(testKernels[i].bytesPerElement, kase.bytesPerElement);
    }
}

TEST(KernelFill, WritesExactlyTheTableContentsAndClearsTheSum) {
    for (int i = 0; i < 9; ++i) {
        const KernelCase &kase = kernelCases[i];
        SCOPED_TRACE(kase.name);
        int32_t count = kase.countFactor * firstN;
        // Copy fills write four elements beyond the count, 254 doubles or 504 floats or integers
        // at this size; the other fills stop at the count.
        int32_t filled = kase.operation == kCopy ? count + 4 : count;
        Arrays arrays(count + 16);
        SpoilSums();

        testKernels[i].fill(arrays.x.data(), arrays.y.data(), count, &dotSums);

        for (int32_t j = 0; j < filled; ++j) {
            double x = ElementAt(arrays.x, kase.type, j);
            double y = ElementAt(arrays.y, kase.type, j);
            switch (kase.operation) {
                case kDot:
                    if (kase.type == kInteger) {
                        ASSERT_EQ(x, 0) << j;
                        // A single 1 in the last element makes the sum depend on a pass getting
                        // all the way to the end.
                        ASSERT_EQ(y, j == count - 1 ? 1 : 0) << j;
                    } else {
                        ASSERT_EQ(x, 1) << j;
                        ASSERT_EQ(y, 1) << j;
                    }
                    break;
                case kAdd:
                    ASSERT_EQ(x, 0) << j;
                    ASSERT_EQ(y, 1) << j;
                    break;
                case kCopy:
                    ASSERT_EQ(x, 0) << j;
                    ASSERT_EQ(y, j) << j;
                    break;
            }
        }
        EXPECT_TRUE(GuardedFrom(arrays.x, static_cast<size_t>(filled) * ElementSize(kase.type)));
        EXPECT_TRUE(GuardedFrom(arrays.y, static_cast<size_t>(filled) * ElementSize(kase.type)));
        if (kase.operation == kDot) {
            EXPECT_EQ(SumOf(kase), 0);
        }
    }
}

TEST(KernelPasses, NoneWhenTheCountIsZeroOrLess) {
    // The lowest value is there for loops that count down: decrementing it before the test would
    // overflow instead of staying negative.
    const int32_t counts[] = {0, -1, std::numeric_limits<int32_t>::min()};
    for (int i = 0; i < 9; ++i) {
        for (int32_t passes : counts) {
            SCOPED_TRACE(testKernels[i].name);
            SCOPED_TRACE(passes);
            int32_t count = testKernels[i].countFactor * firstN;
            Arrays arrays(count + 16);
            testKernels[i].fill(arrays.x.data(), arrays.y.data(), count, &dotSums);
            // Taken after the fill, so that the comparison covers both the filled elements and the
            // guard bytes behind them.
            Arrays before = arrays;
            double sum = SumOf(kernelCases[i]);

            testKernels[i].runPasses(arrays.x.data(), arrays.y.data(), count, passes, &dotSums);

            EXPECT_EQ(std::memcmp(arrays.x.data(), before.x.data(), 8 * arrays.x.size()), 0);
            EXPECT_EQ(std::memcmp(arrays.y.data(), before.y.data(), 8 * arrays.y.size()), 0);
            EXPECT_EQ(SumOf(kernelCases[i]), sum);
        }
    }
}

TEST(KernelPasses, IntegerDotSumCountsThePasses) {
    const TestKernel &kernel = testKernels[2];
    int32_t count = 2 * firstN;
    Arrays arrays(count + 4);
    kernel.fill(arrays.x.data(), arrays.y.data(), count, &dotSums);
    kernel.runPasses(arrays.x.data(), arrays.y.data(), count, 37, &dotSums);
    // x is all 0 after the fill, so products would sum to 0. The 37 comes from adding the elements
    // of x and y: the lone 1 in y counts once per pass.
    EXPECT_EQ(dotSums.intDot, 37);
}

TEST(KernelPasses, AddsCountUpEveryFilledElementByOnePerPass) {
    const int32_t passes = 37;
    for (int i = 3; i <= 5; ++i) {
        const KernelCase &kase = kernelCases[i];
        SCOPED_TRACE(kase.name);
        // A multiple of four, so that the passes reach exactly the filled elements.
        int32_t count = kase.countFactor * 2 * firstN;
        Arrays arrays(count + 4);
        testKernels[i].fill(arrays.x.data(), arrays.y.data(), count, &dotSums);
        testKernels[i].runPasses(arrays.x.data(), arrays.y.data(), count, passes, &dotSums);
        for (int32_t j = 0; j < count; ++j) {
            ASSERT_EQ(ElementAt(arrays.x, kase.type, j), passes) << j;
            ASSERT_EQ(ElementAt(arrays.y, kase.type, j), 1) << j;
        }
    }
}

TEST(KernelPasses, CopyLeavesXEqualToItsIndex) {
    for (int i = 6; i <= 8; ++i) {
        const KernelCase &kase = kernelCases[i];
        SCOPED_TRACE(kase.name);
        int32_t count = kase.countFactor * 2 * firstN;
        Arrays arrays(count + 8);
        testKernels[i].fill(arrays.x.data(), arrays.y.data(), count, &dotSums);
        // The second pass tells copying from accumulating, which would leave 2 * j.
        testKernels[i].runPasses(arrays.x.data(), arrays.y.data(), count, 2, &dotSums);
        for (int32_t j = 0; j < count; ++j) ASSERT_EQ(ElementAt(arrays.x, kase.type, j), j) << j;
        // The four extra filled elements are past the last step and keep the fill's zero.
        for (int32_t j = count; j < count + 4; ++j) EXPECT_EQ(ElementAt(arrays.x, kase.type, j), 0);
    }
}

TEST(KernelPasses, IntegerAdditionsWrap) {
    int32_t count = 2 * firstN;
    Arrays arrays(count + 4);
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();

    testKernels[2].fill(arrays.x.data(), arrays.y.data(), count, &dotSums);
    // Must follow the fill, which zeroes x. The pass then adds max and the 1 at the end of y,
    // which wraps to min. In the add below, y[0] = 1 does the same to x[0] alone.
    Set<int32_t>(arrays.x, 0, max);
    testKernels[2].runPasses(arrays.x.data(), arrays.y.data(), count, 1, &dotSums);
    EXPECT_EQ(dotSums.intDot, min);

    testKernels[5].fill(arrays.x.data(), arrays.y.data(), count, &dotSums);
    Set<int32_t>(arrays.x, 0, max);
    testKernels[5].runPasses(arrays.x.data(), arrays.y.data(), count, 1, &dotSums);
    EXPECT_EQ(Get<int32_t>(arrays.x, 0), min);
}

// x = 1e20, 1, -1e20, 1, then zeros: added strictly from left to right, each small term is
// lost against 1e20 (also in an 80-bit register) except the last, so the sum stays 1 pass
// after pass; any other grouping, or a pass summed apart from s, gives 0 or 2.
template <typename T>
void ExpectLeftToRightDot(const TestKernel &kernel, int32_t count, const T &sum) {
    // The sum parameter is a reference into dotSums, so it shows the value after the passes and
    // not the one at the call.
    Arrays arrays(count + 4);
    kernel.fill(arrays.x.data(), arrays.y.data(), count, &dotSums);
    const T values[4] = {T(1e20), T(1), T(-1e20), T(1)};
    // y keeps the fill's ones, so each product is just x[j]. The first pass runs 1e20, 1e20, 0, 1;
    // the next starts from 1, loses it against 1e20 and ends at 1 again.
    for (int32_t j = 0; j < count; ++j) Set<T>(arrays.x, j, j < 4 ? values[j] : T(0));
    kernel.runPasses(arrays.x.data(), arrays.y.data(), count, 3, &dotSums);
    EXPECT_EQ(sum, T(1));
}

TEST(KernelPasses, DotProductsAddFromLeftToRight) {
    ExpectLeftToRightDot<double>(testKernels[0], firstN * 2, dotSums.doubleDot);
    ExpectLeftToRightDot<float>(testKernels[1], firstN * 2, dotSums.singleDot);
}

// At the first size the double kernels take 63 steps: elements 250 and 251 are touched,
// element 252 on is not. Values placed there show both.
class FirstSizeDoubleKernel : public ::testing::Test {
protected:
    void Fill(int kernel) {
        testKernels[kernel].fill(arrays.x.data(), arrays.y.data(), firstN, &dotSums);
        // Two different values, neither of them the fill's 1, make each of the two extra elements
        // recognisable in a sum.
        Set<double>(arrays.x, 250, 2.0);
        Set<double>(arrays.y, 250, 2.0);
        Set<double>(arrays.x, 251, 3.0);
        Set<double>(arrays.y, 251, 3.0);
    }
    void Run(int kernel, int32_t passes) {
        testKernels[kernel].runPasses(arrays.x.data(), arrays.y.data(), firstN, passes, &dotSums);
    }
    Arrays arrays{firstN + 16};
};

TEST_F(FirstSizeDoubleKernel, DotReadsTwoElementsPastTheCountAndNoMore) {
    Fill(0);
    // A NaN that is read turns the whole sum into NaN, which equals nothing, so one read too far
    // fails the test.
    Set<double>(arrays.x, 252, std::nan(""));
    Set<double>(arrays.y, 252, std::nan(""));
    Run(0, 3);
    // Each pass adds 250 ones, 4 and 9, which is 263, and three passes give 789.
    EXPECT_EQ(dotSums.doubleDot, 3 * (250 + 2 * 2 + 3 * 3));
}

TEST_F(FirstSizeDoubleKernel, AddWritesTwoElementsPastTheCountAndNoMore) {
    Fill(3);
    Run(3, 3);
    EXPECT_EQ(Get<double>(arrays.x, 249), 3.0);
    EXPECT_EQ(Get<double>(arrays.x, 250), 2.0 + 3 * 2.0);
    EXPECT_EQ(Get<double>(arrays.x, 251), 3.0 + 3 * 3.0);
    EXPECT_TRUE(GuardedFrom(arrays.x, 252 * 8));
    EXPECT_TRUE(GuardedFrom(arrays.y, 252 * 8));
}

TEST_F(FirstSizeDoubleKernel, CopyWritesTwoElementsPastTheCountAndNoMore) {
    // Calls the kernel's fill directly, because Fill would replace y[250] and y[251], which must
    // hold their own index here.
    testKernels[6].fill(arrays.x.data(), arrays.y.data(), firstN, &dotSums);
    Run(6, 1);
    for (int32_t j = 0; j < 252; ++j) ASSERT_EQ(Get<double>(arrays.x, j), j) << j;
    // y holds 252 and 253 here, so zeros in x show that the pass stopped before them; the fill
    // itself ends at element 254.
    EXPECT_EQ(Get<double>(arrays.x, 252), 0.0);
    EXPECT_EQ(Get<double>(arrays.x, 253), 0.0);
    EXPECT_TRUE(GuardedFrom(arrays.x, 254 * 8));
}

TEST(KernelSpeed, CreditsCountTimesPassesTimesBytesPerSecond) {
    struct Case {
        int kernel;
        // The row's size in doubles; the speed uses countFactor * n. For kernel 8 that is 500 *
        // 1000 * 4 bytes in 0.5 s, or 4.0 megabytes of 10^6 bytes per second.
        int32_t n;
        int32_t passes;
        double seconds;
        double megabytesPerSecond;
    };
    const Case cases[] = {
        // The first size credits 250 doubles although its passes touch 252.
        {0, 250, 256000, 0.11, 9309.090909090909},
        {1, 250, 256000, 0.11, 9309.090909090909},
        {3, 250, 256000, 0.11, 9309.090909090909},
        {8, 250, 1000, 0.5, 4.0},
        // c * P = 131072000 * 100 is beyond 32 bits.
        {1, 65536000, 100, 1.0, 104857.6},
        {6, 65536000, 2147483647, 1.0, 1125899906318.336},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testKernels[c.kernel].name);
        EXPECT_DOUBLE_EQ(KernelSpeed(&testKernels[c.kernel], c.n, c.passes, c.seconds),
                         c.megabytesPerSecond);
    }
}

}  // namespace
