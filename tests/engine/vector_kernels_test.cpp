// The vector kernels: the choice of a set by the CPU's features, each set's table, and every
// kernel of every set this CPU can run against the scalar kernel of its column.
#include "engine/vector_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

TEST(VectorDispatch, TakesTheWidestSetTheFeaturesAllow) {
    struct Case {
        uint32_t features;
        const char *instructionSet;
    };
    const Case cases[] = {
        {0u, "SSE2"},
        {vectorSse2, "SSE2"},
        {vectorAvx2, "AVX2"},
        {vectorSse2 | vectorAvx2, "AVX2"},
        {vectorAvx512, "AVX-512"},
        {vectorSse2 | vectorAvx512, "AVX-512"},
        {vectorSse2 | vectorAvx2 | vectorAvx512, "AVX-512"},
        // Bits the dispatcher does not know lift nothing above the floor.
        {vectorSse2 | 0xFFFFFFF8u, "SSE2"},
        {vectorAvx2 | 0xFFFFFFF8u, "AVX2"},
    };
    for (const Case &c : cases) {
        const VectorKernelSet *set = ChooseVectorKernels(c.features);
        ASSERT_NE(set, nullptr);
        EXPECT_STREQ(set->instructionSet, c.instructionSet) << "features " << c.features;
    }
}

// A CPU as cpuid and XCR0 describe it.
struct FakeCpu {
    uint32_t maxLeaf;   // leaf 0 EAX
    uint32_t leaf1Ecx;  // OSXSAVE (27), AVX (28)
    uint32_t leaf1Edx;  // SSE2 (26)
    uint32_t leaf7Ebx;  // AVX2 (5), AVX-512F (16)
    uint64_t xcr0;      // the register state the OS saves
};
FakeCpu fakeCpu;

void FakeCpuid(uint32_t leaf, uint32_t regs[4]) {
    regs[0] = leaf == 0 ? fakeCpu.maxLeaf : 0;
    regs[1] = 0;
    regs[2] = leaf == 1 ? fakeCpu.leaf1Ecx : 0;
    regs[3] = leaf == 1 ? fakeCpu.leaf1Edx : 0;
}

// Answers leaf 7 even above the highest leaf, as some CPUs answer with another leaf's bits:
// only the highest leaf tells whether it means anything.
void FakeCpuidSub(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]) {
    regs[0] = regs[2] = regs[3] = 0;
    regs[1] = leaf == 7 && subleaf == 0 ? fakeCpu.leaf7Ebx : 0;
}

uint64_t FakeRegisterState() {
    return fakeCpu.xcr0;
}

class FakeCpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform.cpuid = FakeCpuid;
        platform.cpuidSub = FakeCpuidSub;
        platform.readEnabledRegisterState = FakeRegisterState;
    }
    void TearDown() override { platform = realPlatform; }
};

TEST_F(FakeCpuTest, AWiderSetNeedsItsBitsAndTheOsSavingItsRegisters) {
    const uint32_t sse2 = 1u << 26, osxsave = 1u << 27, avx = 1u << 28;
    const uint32_t avx2 = 1u << 5, avx512 = 1u << 16;
    struct Case {
        const char *what;
        FakeCpu cpu;
        uint32_t features;
    };
    const Case cases[] = {
        {"SSE2 alone", {1, 0, sse2, 0, 0}, vectorSse2},
        {"AVX2, YMM saved", {7, osxsave | avx, sse2, avx2, 0x7}, vectorSse2 | vectorAvx2},
        {"AVX2, YMM not saved", {7, osxsave | avx, sse2, avx2, 0x3}, vectorSse2},
        {"AVX2 without AVX", {7, osxsave, sse2, avx2, 0x7}, vectorSse2},
        {"leaf 7 above the highest", {6, osxsave | avx, sse2, avx2 | avx512, 0xE7}, vectorSse2},
        {"AVX-512, ZMM saved",
         {7, osxsave | avx, sse2, avx2 | avx512, 0xE7},
         vectorSse2 | vectorAvx2 | vectorAvx512},
        {"AVX-512, ZMM not saved",
         {7, osxsave | avx, sse2, avx2 | avx512, 0x7},
         vectorSse2 | vectorAvx2},
        {"AVX-512, upper ZMM registers not saved",
         {7, osxsave | avx, sse2, avx2 | avx512, 0x67},
         vectorSse2 | vectorAvx2},
        {"nothing", {7, 0, 0, 0, 0}, 0u},
    };
    for (const Case &c : cases) {
        fakeCpu = c.cpu;
        EXPECT_EQ(CpuVectorFeatures(), c.features) << c.what;
    }
    EXPECT_STREQ(ChooseVectorKernels(CpuVectorFeatures())->instructionSet, "SSE2")
        << "the floor on a CPU that says nothing";
}

// gcc's own cpuid reading (libgcc, which also asks the OS about the wider registers) as a
// second opinion on ours.
TEST(VectorDispatch, CpuFeaturesAgreeWithTheCompilersReading) {
    uint32_t features = CpuVectorFeatures();
    __builtin_cpu_init();
    EXPECT_TRUE(features & vectorSse2);
    EXPECT_EQ((features & vectorAvx2) != 0, __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ((features & vectorAvx512) != 0, __builtin_cpu_supports("avx512f") != 0);
}

const uint32_t everySet[] = {vectorSse2, vectorAvx2, vectorAvx512};

// The scalar kernel of a storage column (testKernels is in run order).
const TestKernel &ScalarOfColumn(int32_t column) {
    for (const TestKernel &kernel : testKernels) {
        if (kernel.column == column) return kernel;
    }
    ADD_FAILURE() << "no scalar kernel of column " << column;
    return testKernels[0];
}

TEST(VectorKernelTable, SameColumnsAndWeightsAsTheScalarKernels) {
    const int32_t streamedColumns[streamingKernels] = {
        doubleAddColumn,  singleAddColumn,  integerAddColumn,
        doubleCopyColumn, singleCopyColumn, integerCopyColumn,
    };
    for (uint32_t feature : everySet) {
        const VectorKernelSet *set = ChooseVectorKernels(feature);
        SCOPED_TRACE(set->instructionSet);
        for (int32_t k = 0; k < resultColumns; ++k) {
            const TestKernel &vector = set->kernels[k];
            EXPECT_STREQ(vector.name, testKernels[k].name);
            EXPECT_EQ(vector.column, testKernels[k].column);
            EXPECT_EQ(vector.countFactor, testKernels[k].countFactor);
            EXPECT_EQ(vector.bytesPerElement, testKernels[k].bytesPerElement);
        }
        for (int32_t k = 0; k < streamingKernels; ++k) {
            const TestKernel &streaming = set->streaming[k];
            const TestKernel &scalar = ScalarOfColumn(streamedColumns[k]);
            EXPECT_EQ(streaming.column, streamedColumns[k]);
            EXPECT_EQ(std::string(streaming.name), std::string(scalar.name) + ", streaming");
            EXPECT_EQ(streaming.countFactor, scalar.countFactor);
            EXPECT_EQ(streaming.bytesPerElement, scalar.bytesPerElement);
        }
    }
}

const size_t guardBytes = 256;

// An array of `elements` of up to 8 bytes on a 64-byte line, guard bytes before and after;
// x and y take different guards, so that a copy of y's guard into x's shows.
struct GuardedArray {
    GuardedArray(int32_t elements, unsigned char guard)
        : bytes(static_cast<size_t>(elements) * 8 + 2 * guardBytes + 64, guard), guardByte(guard) {
        uintptr_t start = reinterpret_cast<uintptr_t>(bytes.data()) + guardBytes;
        start = (start + 63) & ~uintptr_t(63);
        data = reinterpret_cast<unsigned char *>(start);
    }
    // True when nothing outside the first `used` bytes of the array was written.
    bool GuardsIntact(size_t used) const {
        for (const unsigned char *p = bytes.data(); p < data; ++p) {
            if (*p != guardByte) return false;
        }
        for (const unsigned char *p = data + used; p < bytes.data() + bytes.size(); ++p) {
            if (*p != guardByte) return false;
        }
        return true;
    }
    std::vector<unsigned char> bytes;
    unsigned char guardByte;
    unsigned char *data;
};

enum ElementType { kDouble, kSingle, kInteger };

ElementType TypeOfColumn(int32_t column) {
    if (column == doubleDotColumn || column == doubleAddColumn || column == doubleCopyColumn) {
        return kDouble;
    }
    if (column == singleDotColumn || column == singleAddColumn || column == singleCopyColumn) {
        return kSingle;
    }
    return kInteger;
}

size_t ElementSize(ElementType type) {
    return type == kDouble ? 8 : 4;
}

// Contents with fractions and signs for the floating-point types, and values that wrap when
// added for the integer one.
void FillVaried(unsigned char *array, ElementType type, int32_t count, uint32_t seed) {
    for (int32_t j = 0; j < count; ++j) {
        uint32_t u = (static_cast<uint32_t>(j) + seed) * 2654435761u;
        double value = static_cast<double>(u % 1000u) / 64.0 - 7.0;
        unsigned char *at = array + static_cast<size_t>(j) * ElementSize(type);
        if (type == kDouble) {
            std::memcpy(at, &value, sizeof value);
        } else if (type == kSingle) {
            float single = static_cast<float>(value);
            std::memcpy(at, &single, sizeof single);
        } else {
            std::memcpy(at, &u, sizeof u);
        }
    }
}

// The sum of the products' magnitudes over one pass, for the rounding bound of a dot.
double MagnitudeOfProducts(const unsigned char *x, const unsigned char *y, ElementType type,
                           int32_t count) {
    double total = 0;
    for (int32_t j = 0; j < count; ++j) {
        size_t at = static_cast<size_t>(j) * ElementSize(type);
        if (type == kDouble) {
            double a, b;
            std::memcpy(&a, x + at, sizeof a);
            std::memcpy(&b, y + at, sizeof b);
            total += std::fabs(a * b);
        } else {
            float a, b;
            std::memcpy(&a, x + at, sizeof a);
            std::memcpy(&b, y + at, sizeof b);
            total += std::fabs(static_cast<double>(a) * b);
        }
    }
    return total;
}

// Counts that end in every part of a kernel: none, only the scalar tail, single vectors and
// a tail, whole steps of four vectors and all of it, for vectors of 2 to 16 elements.
const int32_t tailCounts[] = {0, 1, 3, 5, 7, 15, 17, 31, 33, 63, 64, 65, 127, 129, 255, 257, 1001};
const int32_t passesRun = 3;

class VectorSetTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        if (!(CpuVectorFeatures() & GetParam())) GTEST_SKIP() << "this CPU lacks the set";
        set = ChooseVectorKernels(GetParam());
    }
    const VectorKernelSet *set = nullptr;
};

// Runs `vector` and the scalar kernel of its column on the same contents; x and y must end
// alike in the first `count` elements, the dot sums alike (floating point within the bound
// of two summation orders: each sum of P * c products is within (P * c) * eps * sum of the
// products' magnitudes of the exact one), and nothing outside the c elements written.
void ExpectSameAsScalar(const TestKernel &vector, int32_t count) {
    SCOPED_TRACE(std::string(vector.name) + ", count " + std::to_string(count));
    const TestKernel &scalar = ScalarOfColumn(vector.column);
    ElementType type = TypeOfColumn(vector.column);
    size_t used = static_cast<size_t>(count) * ElementSize(type);
    GuardedArray x(count, 0xA5), y(count, 0x5A);
    std::vector<double> scalarX(static_cast<size_t>(count) + 4),
        scalarY(static_cast<size_t>(count) + 4);
    FillVaried(x.data, type, count, 1u);
    FillVaried(y.data, type, count, 977u);
    std::memcpy(scalarX.data(), x.data, used);
    std::memcpy(scalarY.data(), y.data, used);

    DotSums vectorSums{0.25, 0.25f, 12345};
    DotSums scalarSums = vectorSums;
    double magnitude = type == kInteger ? 0 : MagnitudeOfProducts(x.data, y.data, type, count);
    vector.runPasses(x.data, y.data, count, passesRun, &vectorSums);
    scalar.runPasses(scalarX.data(), scalarY.data(), count, passesRun, &scalarSums);

    EXPECT_EQ(std::memcmp(x.data, scalarX.data(), used), 0) << "x differs";
    EXPECT_EQ(std::memcmp(y.data, scalarY.data(), used), 0) << "y differs";
    EXPECT_TRUE(x.GuardsIntact(used)) << "x written outside its elements";
    EXPECT_TRUE(y.GuardsIntact(used)) << "y written outside its elements";
    double terms = static_cast<double>(passesRun) * count;
    EXPECT_NEAR(vectorSums.doubleDot, scalarSums.doubleDot,
                2 * terms * std::numeric_limits<double>::epsilon() * passesRun * magnitude);
    EXPECT_NEAR(vectorSums.singleDot, scalarSums.singleDot,
                2 * terms * std::numeric_limits<float>::epsilon() * passesRun * magnitude);
    EXPECT_EQ(vectorSums.intDot, scalarSums.intDot);
}

TEST_P(VectorSetTest, EveryKernelEndsAsTheScalarOneWithinItsElements) {
    for (const TestKernel &kernel : set->kernels) {
        for (int32_t count : tailCounts) ExpectSameAsScalar(kernel, count);
    }
}

TEST_P(VectorSetTest, EveryStreamingKernelEndsAsTheScalarOneWithinItsElements) {
    for (const TestKernel &kernel : set->streaming) {
        for (int32_t count : tailCounts) ExpectSameAsScalar(kernel, count);
    }
}

// After its own fill, every kernel's figure stands for work done: the dot sums count the
// passes exactly (c a pass for double and single, 1 for integer), adds count up by one a
// pass, copies leave x equal to its index.
TEST_P(VectorSetTest, FilledKernelsCountTheirPasses) {
    const int32_t count = 129;
    const int32_t passes = 5;
    for (const TestKernel &kernel : set->kernels) {
        SCOPED_TRACE(kernel.name);
        ElementType type = TypeOfColumn(kernel.column);
        size_t used = static_cast<size_t>(count) * ElementSize(type);
        GuardedArray x(count, 0xA5), y(count, 0x5A);
        DotSums sums{7.0, 7.0f, 7};
        kernel.fill(x.data, y.data, count, &sums);
        EXPECT_TRUE(x.GuardsIntact(used) && y.GuardsIntact(used)) << "fill reached too far";
        kernel.runPasses(x.data, y.data, count, passes, &sums);
        if (kernel.column == doubleDotColumn) {
            EXPECT_EQ(sums.doubleDot, count * passes);
        } else if (kernel.column == singleDotColumn) {
            EXPECT_EQ(sums.singleDot, count * passes);
        } else if (kernel.column == integerDotColumn) {
            EXPECT_EQ(sums.intDot, passes);
        }
        int32_t typeIndex = static_cast<int32_t>(type);
        if (kernel.column == ColumnOf(dotOperation, typeIndex)) continue;
        bool add = kernel.column == ColumnOf(addOperation, typeIndex);
        for (int32_t j = 0; j < count; ++j) {
            double expected = add ? passes : j;
            double got = 0;
            const unsigned char *at = x.data + static_cast<size_t>(j) * ElementSize(type);
            if (type == kDouble) {
                std::memcpy(&got, at, sizeof got);
            } else if (type == kSingle) {
                float single;
                std::memcpy(&single, at, sizeof single);
                got = single;
            } else {
                int32_t integer;
                std::memcpy(&integer, at, sizeof integer);
                got = integer;
            }
            ASSERT_EQ(got, expected) << "element " << j;
        }
    }
}

TEST_P(VectorSetTest, NoPassesTouchNothing) {
    for (const TestKernel &kernel : set->kernels) {
        GuardedArray x(64, 0xA5), y(64, 0x5A);
        DotSums sums{1.0, 1.0f, 1};
        kernel.runPasses(x.data, y.data, 64, 0, &sums);
        EXPECT_TRUE(x.GuardsIntact(0) && y.GuardsIntact(0)) << kernel.name;
        EXPECT_EQ(sums.doubleDot, 1.0);
        EXPECT_EQ(sums.singleDot, 1.0f);
        EXPECT_EQ(sums.intDot, 1);
    }
}

std::string SetName(const ::testing::TestParamInfo<uint32_t> &info) {
    return info.param == vectorSse2 ? "Sse2" : info.param == vectorAvx2 ? "Avx2" : "Avx512";
}

INSTANTIATE_TEST_SUITE_P(EverySet, VectorSetTest, ::testing::ValuesIn(everySet), SetName);

}  // namespace
