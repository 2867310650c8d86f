// The real platform operations of this build, natively and under Wine: counter, memory
// blocks and where the second of two lands, the memory check, version and memory figures,
// CPUID, time-stamp counter, the CPUs the process may use, and the results file cut back to
// its last whole line after a failed write.
#include "platform/platform.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/test_paths.h"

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

// A block in huge pages is zeroed, writable and on a 2 MB boundary, and released for good;
// or there is none, with a reason to print. Which one depends on the machine (Wine and most
// Windows accounts have no lock-pages privilege), so both are checked as they come.
TEST(Platform, AHugePageBlockIsWholeOrTheReasonIsGiven) {
    const size_t bytes = 6 * 1024 * 1024 + 100;
    for (int round = 0; round < 16; ++round) {
        char why[120] = "unchanged";
        unsigned char *block =
            static_cast<unsigned char *>(realPlatform.allocateHuge(bytes, why, sizeof why));
        if (!block) {
            EXPECT_GT(std::strlen(why), 0u);
            EXPECT_STRNE(why, "unchanged");
            EXPECT_EQ(std::strstr(why, "not available"), nullptr) << "the line adds the words";
            return;
        }
        EXPECT_EQ(why[0], 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (2 * 1024 * 1024), 0u);
        size_t nonZero = 0;
        for (size_t i = 0; i < bytes; i += 4096) nonZero += block[i] != 0;
        EXPECT_EQ(nonZero + block[bytes - 1], 0u);
        block[bytes - 1] = 1;
        realPlatform.releaseHuge(block, bytes);
    }
}

// Zero everywhere it is sampled (every 64 KB and the last byte), and writable there.
void ExpectZeroedAndWritable(unsigned char *block, size_t bytes, const char *name) {
    size_t nonZero = 0;
    for (size_t i = 0; i < bytes; i += 0x10000) nonZero += block[i] != 0;
    nonZero += block[bytes - 1] != 0;
    EXPECT_EQ(nonZero, 0u) << name;
    for (size_t i = 0; i < bytes; i += 0x10000) block[i] = 1;
    block[bytes - 1] = 1;
}

// The two work buffers of a run, allocated one after the other as a run does, for 1, 10,
// 17, 18 and 19 sizes. Mapped side by side, buffers of 256 and 512 MB would lie exactly 2^28
// and 2^29 bytes apart, where their arrays slow each other down; the second must start at
// a distance that is no multiple of 1 MB, and each block must still be whole and zeroed.
TEST(Platform, SecondBufferStartsAtNoMultipleOfALargePowerOfTwo) {
    PhysicalMemory memory = {};
    realPlatform.readPhysicalMemory(&memory);
    const size_t bufferBytes[] = {2048, 1 << 20, 128 << 20, 256 << 20, 512 << 20};
    for (size_t bytes : bufferBytes) {
        if (2 * uint64_t(bytes) > memory.availBytes / 2) {
            std::printf("skipped %zu bytes: %llu bytes available\n", bytes,
                        static_cast<unsigned long long>(memory.availBytes));
            continue;
        }
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes, round " << round);
            unsigned char *x = static_cast<unsigned char *>(realPlatform.allocateZeroed(bytes));
            unsigned char *y = static_cast<unsigned char *>(realPlatform.allocateZeroed(bytes));
            ASSERT_NE(x, nullptr);
            ASSERT_NE(y, nullptr);
            const uintptr_t xStart = reinterpret_cast<uintptr_t>(x);
            const uintptr_t yStart = reinterpret_cast<uintptr_t>(y);
            const uintptr_t distance = xStart > yStart ? xStart - yStart : yStart - xStart;
            EXPECT_GE(distance, bytes) << "the blocks overlap";
            EXPECT_NE(distance % (uintptr_t(1) << 20), 0u) << "x - y = " << std::hex << distance;
            ExpectZeroedAndWritable(x, bytes, "x");
            ExpectZeroedAndWritable(y, bytes, "y");
            realPlatform.release(x, bytes);
            realPlatform.release(y, bytes);
        }
    }
}

#ifndef _WIN32
// Linux grants mappings without checking; the platform counts what it has handed out, since
// untouched blocks do not lower the available figure. (Windows charges commits itself.)
PhysicalMemory fedMemory;
void FedPhysicalMemory(PhysicalMemory *memory) {
    *memory = fedMemory;
}

TEST(Platform, BuffersHeldTogetherAreCountedAgainstTheAvailableMemory) {
    const uint64_t MiB = 1024 * 1024;
    struct Case {
        uint64_t availMiB;
        size_t firstMiB, secondMiB;
        bool secondGranted;
    };
    const Case cases[] = {
        {800, 512, 512, false},  // KB 1048576 with 800 MB available
        {600, 400, 400, false}, {600, 400, 200, true},
        {600, 300, 300, true},  {1100, 512, 512, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.availMiB << " MB available, " << c.firstMiB
                                        << " MB then " << c.secondMiB << " MB");
        fedMemory = {64 * 1024 * MiB, c.availMiB * MiB, UINT64_MAX};
        platform.readPhysicalMemory = FedPhysicalMemory;
        void *first = realPlatform.allocateZeroed(c.firstMiB * MiB);
        void *second = realPlatform.allocateZeroed(c.secondMiB * MiB);
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(second != nullptr, c.secondGranted);
        // Once the first is released, its share is free again.
        realPlatform.release(first, c.firstMiB * MiB);
        void *again = realPlatform.allocateZeroed(c.firstMiB * MiB);
        EXPECT_EQ(again != nullptr, c.firstMiB + (second ? c.secondMiB : 0) <= c.availMiB);
        realPlatform.release(again, c.firstMiB * MiB);
        realPlatform.release(second, c.secondMiB * MiB);
        platform = realPlatform;
    }
}
#endif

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
    // At least what any 32-bit process has: 2 GB less the program and its libraries.
    EXPECT_GE(memory.availVirtualBytes, uint64_t(1024) * 1024 * 1024);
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

// The count follows the process's affinity mask: narrowed to one CPU, it is 1; put back, it
// is what it was.
TEST(Platform, UsableCpusFollowTheAffinityMask) {
    const int32_t usable = realPlatform.countUsableCpus();
    ASSERT_GE(usable, 1);
#ifdef _WIN32
    DWORD_PTR processMask = 0, systemMask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask));
    int32_t bits = 0;
    for (DWORD_PTR m = processMask; m; m &= m - 1) ++bits;
    EXPECT_EQ(usable, bits);
    const DWORD_PTR lowest = processMask & (~processMask + 1);
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), lowest));
    EXPECT_EQ(realPlatform.countUsableCpus(), 1);
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), processMask));
#else
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(usable, CPU_COUNT(&before));
    size_t first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(realPlatform.countUsableCpus(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
#endif
    EXPECT_EQ(realPlatform.countUsableCpus(), usable);
}

// A file written in the stream's append mode, with `tail` left in the stream's buffer.
FILE *FileWith(const std::string &path, const std::string &written, const std::string &tail) {
    FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(written.data(), 1, written.size(), file);
    std::fclose(file);
    file = std::fopen(path.c_str(), "ab+");
    std::fwrite(tail.data(), 1, tail.size(), file);
    return file;
}

// What the cut leaves: the bytes before the last line feed beyond the kept ones; nothing when
// no write failed; never fewer than those kept.
TEST(Platform, ClosingAfterAFailedWriteCutsBackToTheLastWholeLine) {
    struct Case {
        const char *before;
        const char *written;  // still in the stream at the close
        int32_t cut;
        const char *after;
    };
    const Case cases[] = {
        {"old\r\n", "one\r\ntw", 1, "old\r\none\r\n"},
        {"old\r\n", "one\r\ntw", 0, "old\r\none\r\ntw"},
        {"old\r\n", "on", 1, "old\r\n"},
        {"ol", "d", 1, "ol"},  // the kept bytes stay, line end or not
        {"", "half", 1, ""},
        {"old\r\n", "one\r\n", 1, "old\r\none\r\n"},
    };
    const std::string path = BuildPath("platform-cut.txt");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + "|" + c.written);
        FILE *file = FileWith(path, c.before, c.written);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(RegularFileSize(file), static_cast<int64_t>(std::strlen(c.before)));
        EXPECT_EQ(CloseCuttingTornLine(file, c.cut, static_cast<int64_t>(std::strlen(c.before))),
                  0);
        EXPECT_EQ(ReadFileBytes(path), c.after);
    }
    std::remove(path.c_str());
}

// A long torn line: the last line feed lies more than one read block back.
TEST(Platform, TheCutFindsALineFeedFarBack) {
    const std::string path = BuildPath("platform-cut-far.txt");
    FILE *file = FileWith(path, "kept\r\n", "line\r\n" + std::string(10000, 'x'));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CloseCuttingTornLine(file, 1, 6), 0);
    EXPECT_EQ(ReadFileBytes(path), "kept\r\nline\r\n");
    std::remove(path.c_str());
}

}  // namespace
