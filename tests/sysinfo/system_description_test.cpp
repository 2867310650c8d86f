// The description lines and the clock measurement, fed exact values through the platform
// seam: a scripted version, processor, memory, CPUID, counter and time-stamp counter.
#include "sysinfo/system_description.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Swaps the platform's function pointers for fakes that read one global FakeMachine, then checks
// the description lines, the trial rate and the clock measurement against exact values. A test
// fills in the version, processor type and memory; ScriptTrials turns a list of trials into two
// queues, counter readings and tick readings, which FakeCounter and FakeTimeStamp hand out in
// turn. The queues follow the order in which the measurement reads, so a read too many or too few
// shows in ExpectScriptUsedUp. Except for the frequency, the fakes also log their calls in one
// string. SetUp resets this shared state and installs the fakes before a test body runs.
const int64_t fakeFrequency = 1000000;    // counts per second: 10000 counts are 0.01 s
const int64_t firstTrialStart = 5000000;  // counter at the first trial's Start
const int64_t trialSpacing = 3000000;     // counts from one trial's Start to the next

// One trial as the clock measurement sees it: the counter reading of Start, the tick reading
// t0, the first Elapsed reading, then one (ticks, counter) pair per wait.
struct Trial {
    uint64_t t0;
    int64_t firstCounts;  // counts after Start at the first Elapsed
    // The second number counts from the trial's Start, not from the wait before. Empty when the
    // first Elapsed reading is meant to end the trial, so that t1 is not read at all.
    std::vector<std::pair<uint64_t, int64_t>> waits;
};

struct FakeMachine {
    OsVersion version;
    uint32_t processorType;
    PhysicalMemory memory;
    // Registers in the order EAX, EBX, ECX, EDX, for leaf 0 here and leaf 1 below.
    uint32_t leaf0[4];
    uint32_t leaf1[4];
    std::vector<int64_t> counts;
    size_t nextCount;
    std::vector<uint64_t> stamps;
    size_t nextStamp;
    bool overrun;       // the code read more counter or tick values than scripted
    std::string calls;  // V version, P processor, I<leaf> CPUID, T ticks, C counter, M memory
};

// Shared by the fakes because the platform's plain function pointers carry no context of their
// own.
FakeMachine fake;

// Hands out the scripted readings in order. Past the end it sets overrun and jumps 10^12 counts
// ahead, a million seconds at the fake frequency.
int64_t FakeCounter() {
    fake.calls += 'C';
    if (fake.nextCount < fake.counts.size()) return fake.counts[fake.nextCount++];
    fake.overrun = true;
    // Far in the future, so that any waiting loop ends.
    return (fake.counts.empty() ? 0 : fake.counts.back()) + 1000000000000LL;
}

// Leaves no mark in the call log, so the expected call strings do not depend on when or how often
// the frequency is asked for.
int64_t FakeFrequency() {
    return fakeFrequency;
}

void FakeOsVersion(OsVersion *version) {
    fake.calls += 'V';
    *version = fake.version;
}

uint32_t FakeProcessorType() {
    fake.calls += 'P';
    return fake.processorType;
}

void FakePhysicalMemory(PhysicalMemory *memory) {
    fake.calls += 'M';
    *memory = fake.memory;
}

// A leaf other than 0 gets the leaf 1 registers, but the log holds the number asked for, so a
// wrong leaf still shows in a compared call string.
void FakeCpuid(uint32_t leaf, uint32_t regs[4]) {
    fake.calls += 'I' + std::to_string(leaf);
    memcpy(regs, leaf == 0 ? fake.leaf0 : fake.leaf1, 4 * sizeof(uint32_t));
}

uint64_t FakeTimeStamp() {
    fake.calls += 'T';
    if (fake.nextStamp < fake.stamps.size()) return fake.stamps[fake.nextStamp++];
    // The 0 is a placeholder: a test that calls ExpectScriptUsedUp fails on the flag whatever rate
    // comes out of it.
    fake.overrun = true;
    return 0;
}

// Four characters as a register holds them for CPUID's vendor text.
uint32_t Pack(const char *four) {
    // The first character goes into the lowest byte: "Quor" becomes 0x726F7551. The cast to
    // unsigned char comes first so that a character above 127 is not sign-extended over the higher
    // bytes.
    return static_cast<uint32_t>(static_cast<unsigned char>(four[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(four[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(four[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(four[3])) << 24;
}

// Flattens the trials into the two queues in the order the measurement reads them: counter at
// Start, t0, counter at the first Elapsed, then ticks and counter for each wait. Leaves the call
// log alone, so a test that compares calls clears it itself. Ten Steady trials give 30 counter
// readings and 20 tick readings.
void ScriptTrials(const std::vector<Trial> &trials) {
    fake.counts.clear();
    fake.stamps.clear();
    fake.nextCount = 0;
    fake.nextStamp = 0;
    fake.overrun = false;
    int64_t base = firstTrialStart;
    for (const Trial &trial : trials) {
        fake.counts.push_back(base);
        fake.stamps.push_back(trial.t0);
        fake.counts.push_back(base + trial.firstCounts);
        for (const auto &wait : trial.waits) {
            fake.stamps.push_back(wait.first);
            fake.counts.push_back(base + wait.second);
        }
        // The longest scripted trial lasts 25000 counts, far less than this step, so the counter
        // keeps rising from trial to trial.
        base += trialSpacing;
    }
}

// One wait that ends exactly at 0.01 s after `ticks` ticks.
Trial Steady(uint64_t t0, uint32_t ticks) {
    // The first Elapsed reading is 0 counts, which forces one wait; its 10000 counts at 1000000
    // per second are exactly 0.01 s, so a limit test that demanded more than 0.01 s would read
    // past the script. The rate in MHz is ticks / 10000: 9000000 ticks give 900.
    return Trial{t0, 0, {{t0 + ticks, 10000}}};
}

// Nine trials at `ticks` each around one given trial at position `at`.
std::vector<Trial> TenWith(const Trial &special, int at, uint32_t ticks) {
    std::vector<Trial> trials;
    // The t0 values differ from trial to trial, so a t0 kept from an earlier trial would change
    // the tick difference.
    for (int i = 0; i < 10; ++i)
        trials.push_back(i == at ? special : Steady(1000000u * static_cast<uint32_t>(i), ticks));
    return trials;
}

// Checks both directions: overrun catches reads beyond the script, the two indexes catch readings
// left over, as when a trial or a wait is skipped.
void ExpectScriptUsedUp() {
    EXPECT_FALSE(fake.overrun);
    EXPECT_EQ(fake.counts.size(), fake.nextCount);
    EXPECT_EQ(fake.stamps.size(), fake.nextStamp);
}

class SystemDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = FakeMachine();
        // A type that takes the CPUID and clock path; tests of the 386 and 486 path set their own.
        fake.processorType = 586;
        fake.leaf0[0] = 0x16;
        // CPUID spells the vendor in EBX, EDX, ECX, hence the indexes 1, 3, 2. Taking the
        // registers in array order would give "QuortestvCPU".
        fake.leaf0[1] = Pack("Quor");
        fake.leaf0[3] = Pack("vCPU");
        fake.leaf0[2] = Pack("test");
        fake.leaf1[0] = 0x00000F4A;
        // EBX and ECX of leaf 1 hold values unlike EAX and EDX, so a line built from the wrong
        // register does not match.
        fake.leaf1[1] = 0x01020304;
        fake.leaf1[2] = 0x7FFAFBBF;
        fake.leaf1[3] = 0xBFEBFBFF;
        // The description and the stopwatch are globals of the code under test; without the reset,
        // results of one test would be there at the start of the next.
        systemDescription = SystemDescription();
        clockStopwatch = Stopwatch();
        platform.queryCounter = FakeCounter;
        platform.queryFrequency = FakeFrequency;
        platform.readOsVersion = FakeOsVersion;
        platform.readProcessorType = FakeProcessorType;
        platform.readPhysicalMemory = FakePhysicalMemory;
        platform.cpuid = FakeCpuid;
        platform.readTimeStamp = FakeTimeStamp;
    }
    // Puts back the whole table, since platform is global and would otherwise keep pointing at the
    // fakes.
    void TearDown() override { platform = realPlatform; }
};

OsVersion Version(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build,
                  const char *csd) {
    OsVersion version = {};
    version.platformId = platformId;
    version.majorVersion = major;
    version.minorVersion = minor;
    version.buildNumber = build;
    // snprintf cuts a long text to the field and terminates it; the test of an unterminated text
    // overwrites the field afterwards.
    snprintf(version.csdVersion, sizeof version.csdVersion, "%s", csd);
    return version;
}

TEST_F(SystemDescriptionTest, OsLineFollowsThePlatformTable) {
    struct Case {
        OsVersion version;
        const char *line;
    };
    // NT before "OS?", so that a build text left from the call before would show.
    const Case cases[] = {
        {Version(0, 3, 10, 0, ""), " Windows 3.1 Version 3.10,  "},
        {Version(1, 4, 0, 950, ""), " Windows 95 Version 4.0, build 950, "},
        {Version(1, 4, 10, 67765335, " A "), " Windows 98 Version 4.10, build 1111,  A "},
        {Version(1, 4, 90, 3000, " "), " Windows 98 Version 4.90, build 3000,  "},
        {Version(2, 5, 1, 2600, "Service Pack 3"),
         " Windows NT Version 5.1, build 2600, Service Pack 3"},
        {Version(2, 4, 0, 67765335, ""), " Windows NT Version 4.0, build 67765335, "},
        {Version(3, 10, 0, 19045, "SP"), "OS? Version 10.0,  SP"},
    };
    // For platform 1 the line shows the low 16 bits of the build number: 67765335 is 0x040A0457,
    // and 0x0457 is 1111. Platform 2 prints the same number whole. Platforms 0 and 3 print no
    // build, which leaves two blanks after the comma.
    for (const Case &c : cases) {
        char line[200];
        FormatOsLine(&c.version, line, sizeof line);
        EXPECT_STREQ(c.line, line);
    }
}

TEST_F(SystemDescriptionTest, OsLineStopsAtTheEndOfAnUnterminatedServicePackText) {
    OsVersion version = Version(2, 5, 1, 2600, "");
    // Fills the field to its last byte, leaving no terminator. The expected line holds 127
    // characters of it, so the formatter has to stop by the field's size and not by searching for
    // a zero.
    memset(version.csdVersion, 'x', sizeof version.csdVersion);
    char line[200];
    FormatOsLine(&version, line, sizeof line);
    EXPECT_EQ(" Windows NT Version 5.1, build 2600, " + std::string(127, 'x'), line);
}

TEST_F(SystemDescriptionTest, MemoryLineInKilobytesOf1024) {
    struct Case {
        uint64_t total, avail;
        const char *line;
    };
    const Case cases[] = {
        {268000000, 134000000, " From GlobalMemoryStatus: Size 261718 KB, Free 130859 KB"},
        {1023, 0, " From GlobalMemoryStatus: Size 0 KB, Free 0 KB"},
        {16ull << 30, 4ull << 30, " From GlobalMemoryStatus: Size 16777216 KB, Free 4194304 KB"},
        {8ull << 40, (3ull << 40) + 1023,
         " From GlobalMemoryStatus: Size 8589934592 KB, Free 3221225472 KB"},
    };
    // Kilobytes are cut, not rounded: 268000000 / 1024 is 261718.75 and shows as 261718, and 1023
    // bytes show as 0. The 8 TB case gives 8589934592 KB, which does not fit in 32 bits.
    for (const Case &c : cases) {
        char line[200];
        FormatMemoryLine(c.total, c.avail, line, sizeof line);
        EXPECT_STREQ(c.line, line);
    }
}

TEST_F(SystemDescriptionTest, ShortBuffersStayTerminatedAndBounded) {
    char buffer[16];
    memset(buffer, '#', sizeof buffer);
    OsVersion version = Version(2, 5, 1, 2600, "Service Pack 3");
    FormatOsLine(&version, buffer, 8);
    // A size of 8 leaves room for seven characters and the terminator; the '#' at index 8 shows
    // that nothing was written past the stated size.
    EXPECT_STREQ(" Window", buffer);
    EXPECT_EQ('#', buffer[8]);
    memset(buffer, '#', sizeof buffer);
    FormatMemoryLine(268000000, 0, buffer, 6);
    EXPECT_STREQ(" From", buffer);
    EXPECT_EQ('#', buffer[6]);
}

TEST_F(SystemDescriptionTest, OldProcessorsGetAFixedLineWithoutCpuidOrClock) {
    const std::pair<uint32_t, const char *> cases[] = {{386, " CPU Type 80386"},
                                                       {486, " CPU Type 80486"}};
    for (const auto &c : cases) {
        // Marks the fields that the CPUID path would fill. They must come through unchanged, since
        // a 386 or 486 gets no more than its fixed line.
        snprintf(systemDescription.cpuVendor, sizeof systemDescription.cpuVendor, "EarlierText");
        systemDescription.modelCode = 0x11;
        systemDescription.featuresCode = 0x22;
        systemDescription.cpuMHz = 333;
        fake.processorType = c.first;
        fake.calls.clear();
        DescribeSystem();
        EXPECT_STREQ(c.second, systemDescription.cpuLine);
        EXPECT_STREQ("EarlierText", systemDescription.cpuVendor);
        EXPECT_EQ(0x11u, systemDescription.modelCode);
        EXPECT_EQ(0x22u, systemDescription.featuresCode);
        EXPECT_EQ(333u, systemDescription.cpuMHz);
        // No I, T or C in the log: neither CPUID nor the tick counter nor the performance counter
        // was read.
        EXPECT_EQ("VPM", fake.calls);
    }
}

TEST_F(SystemDescriptionTest, LaterProcessorsGetTheCpuidLineFeaturesBeforeModel) {
    for (uint32_t type : {586u, 8664u}) {
        // One trial of 1500.5 MHz among nine of 900 MHz; the line must show the best one, rounded
        // up to 1501.
        ScriptTrials(TenWith(Steady(100, 15005000), 3, 9000000));
        fake.processorType = type;
        fake.calls.clear();
        DescribeSystem();
        EXPECT_STREQ(" CPU QuorvCPUtest, Features Code BFEBFBFF, Model Code 00000F4A, 1501 MHz",
                     systemDescription.cpuLine);
        EXPECT_STREQ("QuorvCPUtest", systemDescription.cpuVendor);
        EXPECT_EQ(0x00000F4Au, systemDescription.modelCode);
        EXPECT_EQ(0xBFEBFBFFu, systemDescription.featuresCode);
        EXPECT_EQ(1501u, systemDescription.cpuMHz);
        // Version, processor, vendor, features, then the clock; memory after the last tick.
        EXPECT_EQ(0u, fake.calls.find("VPI0I1CTC"));
        // find gives the first M, so its standing at the last position also proves that memory was
        // read just once.
        EXPECT_EQ(fake.calls.size() - 1, fake.calls.find('M'));
        ExpectScriptUsedUp();
    }
}

TEST_F(SystemDescriptionTest, TrialRateRoundsHalvesUp) {
    struct Case {
        uint32_t ticks;
        double seconds;
        uint32_t mhz;
    };
    const Case cases[] = {
        {15005000, 0.01, 1501}, {15004999, 0.01, 1500},
        {0, 0.01, 0},           {4294967295u, 0.01, 429497},
        {3000000, 0.012, 250},  {1, 0.0, 0},
        {1, -0.01, 0},          {4294967295u, 1e-9, 0},
    };
    // The rate is ticks / seconds / 1000000, rounded to the nearest whole number: 15005000 ticks
    // in 0.01 s are 1500.5 and give 1501, one tick less gives 1500. A time of zero or below gives
    // 0, and so does a rate too large for 32 bits, as 4294967295 ticks in 1e-9 s.
    for (const Case &c : cases) {
        EXPECT_EQ(c.mhz, TrialMHz(c.ticks, c.seconds)) << c.ticks << " ticks in " << c.seconds;
    }
}

TEST_F(SystemDescriptionTest, ClockMeasurementTakesTheBestOfTenTrials) {
    const uint64_t wrapStart = 0x00000005FFFFFF00ull;  // low half wraps 256 ticks later
    struct Case {
        const char *name;
        std::vector<Trial> trials;
        uint32_t mhz;
    };
    const Case cases[] = {
        {"best in the middle",
         {Steady(0, 9000000), Steady(1, 12000000), Steady(2, 11000000), Steady(3, 15005000),
          Steady(4, 15004999), Steady(5, 8000000), Steady(6, 10000000), Steady(7, 14000000),
          Steady(8, 100), Steady(9, 13000000)},
         1501},
        {"tick counter wraps between t0 and t1", TenWith(Steady(wrapStart, 15005000), 4, 9000000),
         1501},
        // The rate comes from the last ticks and the reading that ended the wait.
        {"several waits",
         TenWith(
             Trial{
                 50, 1000, {{50 + 90000000, 4000}, {50 + 95000000, 8000}, {50 + 18000000, 12000}}},
             6, 9000000),
         1500},
        // Stale ticks from trial 0 minus these t0 would count about 4e9 ticks.
        {"first reading already past 0.01 s",
         {Steady(0, 10000000), Trial{10000000 - 4000000000ull, 10000, {}},
          Trial{10000000 - 4100000000ull, 25000, {}}, Steady(3, 9000000), Steady(4, 9000000),
          Steady(5, 9000000), Steady(6, 9000000), Steady(7, 9000000), Steady(8, 9000000),
          Steady(9, 9000000)},
         1000},
        // With t1 still 0, 0 - 1 would count 2^32 - 1 ticks.
        {"no trial waits", std::vector<Trial>(10, Trial{1, 20000, {}}), 0},
    };
    // In "several waits" 18000000 ticks over 12000 counts, 0.012 s, make 1500 MHz; the 90000000
    // ticks of the first wait would make 7500. In the case after it, a stale t1 would give trial 1
    // a rate of 400000 MHz and beat the true best of 1000.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptTrials(c.trials);
        // Odd values in the engine's stopwatch show that the measurement times itself with
        // clockStopwatch and leaves a timing in progress alone.
        engineStopwatch.startCount = 777;
        engineStopwatch.elapsedSeconds = 7.5;
        // A value that none of the cases expects, so a result that was not stored cannot pass, not
        // even where 0 is expected.
        systemDescription.cpuMHz = 12345;
        EXPECT_EQ(c.mhz, MeasureCpuMHz());
        EXPECT_EQ(c.mhz, systemDescription.cpuMHz);
        // The tenth trial starts at 5000000 + 9 * 3000000 = 32000000, so this also proves that ten
        // trials ran.
        EXPECT_EQ(firstTrialStart + trialSpacing * 9, clockStopwatch.startCount);
        EXPECT_EQ(777, engineStopwatch.startCount);
        EXPECT_EQ(7.5, engineStopwatch.elapsedSeconds);
        ExpectScriptUsedUp();
    }
}

TEST_F(SystemDescriptionTest, SecondDescriptionReplacesLinesButNotTheStartUpCopy) {
    snprintf(systemDescription.startMemoryLine, sizeof systemDescription.startMemoryLine,
             "start-up copy");
    fake.version = Version(2, 5, 1, 2600, "Service Pack 3");
    fake.processorType = 486;
    // The fields are total physical, free physical and free virtual bytes.
    fake.memory = PhysicalMemory{268000000, 134000000, 2000000000};
    DescribeSystem();
    EXPECT_STREQ(" Windows NT Version 5.1, build 2600, Service Pack 3", systemDescription.osLine);
    EXPECT_STREQ(" CPU Type 80486", systemDescription.cpuLine);
    EXPECT_STREQ(" From GlobalMemoryStatus: Size 261718 KB, Free 130859 KB",
                 systemDescription.memoryLine);
    EXPECT_EQ(systemDescription.availVirtualBytes, 2000000000u);

    fake.version = Version(1, 4, 10, 67765335, "");
    fake.processorType = 586;
    fake.memory = PhysicalMemory{16ull << 30, 5ull << 30, 4000000000};
    // The best trial comes first, 2000 MHz against 100 for the others, so slower trials after it
    // must not replace it.
    ScriptTrials(TenWith(Steady(0, 20000000), 0, 1000000));
    DescribeSystem();
    // Shorter than the NT line of the first call, so a tail left over from that line would show.
    EXPECT_STREQ(" Windows 98 Version 4.10, build 1111, ", systemDescription.osLine);
    EXPECT_STREQ(" CPU QuorvCPUtest, Features Code BFEBFBFF, Model Code 00000F4A, 2000 MHz",
                 systemDescription.cpuLine);
    EXPECT_STREQ(" From GlobalMemoryStatus: Size 16777216 KB, Free 5242880 KB",
                 systemDescription.memoryLine);
    EXPECT_EQ(systemDescription.availVirtualBytes, 4000000000u);
    EXPECT_EQ(16ull << 30, systemDescription.totalPhysBytes);
    EXPECT_EQ(5ull << 30, systemDescription.availPhysBytes);
    // DescribeSystem rewrites memoryLine but must leave this copy as it stood before both calls.
    EXPECT_STREQ("start-up copy", systemDescription.startMemoryLine);
}

}  // namespace
