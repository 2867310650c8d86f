// The real platform operations of this build, natively and under Wine: counter, memory
// blocks, version and memory figures, CPUID and time-stamp counter.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(Platform, LiveEntriesStartAsTheRealOnes) {
    EXPECT_EQ(platform.queryCounter, realPlatform.queryCounter);
    EXPECT_EQ(platform.allocateZeroed, realPlatform.allocateZeroed);
    EXPECT_EQ(platform.readTimeStamp, realPlatform.readTimeStamp);
}

TEST(Platform, CounterRisesAtANonZeroRate) {
    int64_t frequency = realPlatform.queryFrequency();
    ASSERT_GT(frequency, 0);
    int64_t first = realPlatform.queryCounter();
    int64_t later = first;
    for (int i = 0; i < 100000000 && later == first; ++i) later = realPlatform.queryCounter();
    EXPECT_GT(later, first);
    EXPECT_GE(realPlatform.queryCounter(), later);
}

TEST(Platform, AllocatedBlockIsZeroFilledAndWritable) {
    const size_t bytes = 4 * 1024 * 1024 + 100;
    unsigned char *block = static_cast<unsigned char *>(realPlatform.allocateZeroed(bytes));
    ASSERT_NE(block, nullptr);
    size_t nonZero = 0;
    for (size_t i = 0; i < bytes; ++i) nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<unsigned char>(i * 7);
    EXPECT_EQ(block[bytes - 1], static_cast<unsigned char>((bytes - 1) * 7));
    realPlatform.release(block, bytes);
    // Repeated rounds would run out of memory if release kept the blocks.
    for (int round = 0; round < 64; ++round) {
        void *big = realPlatform.allocateZeroed(64 * 1024 * 1024);
        ASSERT_NE(big, nullptr) << "round " << round;
        static_cast<unsigned char *>(big)[0] = 1;
        realPlatform.release(big, 64 * 1024 * 1024);
    }
}

TEST(Platform, AbsurdRequestFailsWithoutAborting) {
    EXPECT_EQ(realPlatform.allocateZeroed(SIZE_MAX / 2), nullptr);
    EXPECT_EQ(realPlatform.allocateZeroed(SIZE_MAX), nullptr);
}

TEST(Platform, MoreThanTheMachineHoldsIsRefused) {
    PhysicalMemory memory;
    realPlatform.readPhysicalMemory(&memory);
    uint64_t tooMuch = memory.totalBytes + memory.totalBytes / 2;
    if (tooMuch > SIZE_MAX / 2) GTEST_SKIP() << "address space smaller than the memory";
    EXPECT_EQ(realPlatform.allocateZeroed(static_cast<size_t>(tooMuch)), nullptr);
}

TEST(Platform, OsVersionIsPlausible) {
    OsVersion version;
    std::memset(&version, 0x55, sizeof version);
    realPlatform.readOsVersion(&version);
    EXPECT_GT(version.majorVersion, 0u);
    EXPECT_LT(version.majorVersion, 100u);
    EXPECT_LT(version.minorVersion, 1000u);
    EXPECT_NE(std::memchr(version.csdVersion, 0, sizeof version.csdVersion), nullptr);
    EXPECT_LE(version.platformId, 3u);
}

TEST(Platform, PhysicalMemoryIsPlausible) {
    PhysicalMemory memory;
    realPlatform.readPhysicalMemory(&memory);
    EXPECT_GE(memory.totalBytes, uint64_t(64) * 1024 * 1024);
    EXPECT_GT(memory.availBytes, 0u);
    EXPECT_LE(memory.availBytes, memory.totalBytes);
}

TEST(Platform, ProcessorTypeIsPentiumClassOrLater) {
    EXPECT_GE(realPlatform.readProcessorType(), 386u);
}

TEST(Platform, CpuidLeafZeroNamesTheVendor) {
    uint32_t regs[4] = {0, 0, 0, 0};
    realPlatform.cpuid(0, regs);
    EXPECT_GE(regs[0], 1u);  // leaf 1 exists on every processor we meet
    char vendor[13];
    std::memcpy(vendor, &regs[1], 4);      // EBX
    std::memcpy(vendor + 4, &regs[3], 4);  // EDX
    std::memcpy(vendor + 8, &regs[2], 4);  // ECX
    vendor[12] = 0;
    for (int i = 0; i < 12; ++i) {
        EXPECT_GE(vendor[i], 0x20) << vendor;
        EXPECT_LT(vendor[i], 0x7f) << vendor;
    }
    uint32_t leaf1[4] = {0, 0, 0, 0};
    realPlatform.cpuid(1, leaf1);
    EXPECT_NE(leaf1[0], 0u);  // family, model and stepping
}

TEST(Platform, TimeStampCounterIncreases) {
    uint64_t first = realPlatform.readTimeStamp();
    uint64_t later = first;
    for (int i = 0; i < 100000000 && later == first; ++i) later = realPlatform.readTimeStamp();
    EXPECT_GT(later, first);
}

}  // namespace
