// Sections written by the program's own writer and read back: the same figures for every
// way a run ends, with either line end, in blocks of any size, among other bytes.
#include "report/results_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "report/results_file.h"
#include "report/results_table.h"
#include "report/summaries.h"
#include "report/thread_results.h"
#include "scratch_file.h"
#include "sysinfo/system_description.h"

namespace {

enum class Ending { complete, cancelled, noMemory };

struct RunCase {
    const char *name;
    int rows;  // rows written before the end
    Ending ending;
    int32_t status;
};

void PrintTo(const RunCase &run, std::ostream *os) {
    *os << run.name;
}

const char startStamp[] = "Tue Dec 22 14:17:50 2026\n";
const char endStamp[] = "Wed Dec 23 00:02:07 2026\n";

// Speeds with halves to round, a widened field in row 0 and a seven-digit one in row 1.
double SpeedOf(int row, int column) {
    if (row == 0 && column == 0) return 12345678.5;
    if (row == 1 && column == 3) return 1234567.5;
    return 20000.0 / (1 + row) + 311.25 * column + (row % 2 ? 0.5 : 0.0);
}

// What "%.0f" makes of a figure, as a number again: what the file can give back.
double Printed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return std::strtod(text, nullptr);
}

void Describe() {
    systemDescription = SystemDescription();
    std::snprintf(systemDescription.osLine, sizeof systemDescription.osLine,
                  "OS? Version 6.18,  Linux 6.18.44");
    std::snprintf(systemDescription.cpuLine, sizeof systemDescription.cpuLine,
                  " CPU QuorvTestCPU, Features Code 178BFBFD, Model Code 00A00F11, 2445 MHz");
    std::snprintf(systemDescription.startMemoryLine, sizeof systemDescription.startMemoryLine,
                  " From GlobalMemoryStatus: Size 24680644 KB, Free 24190768 KB");
    systemDescription.availPhysBytes = 22812774400ULL + 1000;
}

// One section through the writer, in the order and with the stores of a run.
void WriteRun(FILE *file, const RunCase &run) {
    resultsTable = ResultsTable();
    runSettings.testSeconds = 0.025;
    Describe();
    std::snprintf(timestampText, sizeof timestampText, "%s", startStamp);
    WriteSectionHeading(file);
    if (run.ending == Ending::noMemory) {
        WriteAllocationFailure(file);
        return;
    }
    WriteColumnHeading(file);
    WriteUnitsLine(file);
    for (int r = 0; r < run.rows; ++r) {
        resultsTable.usedBytes[r] = (16 * 250) << r;
        for (int32_t column : reportColumnOrder) StoreSpeed(r, column, SpeedOf(r, column));
        WriteRowLine(file, r);
    }
    if (run.ending == Ending::cancelled) {
        WriteCancelMark(file);
        return;
    }
    std::snprintf(timestampText, sizeof timestampText, "%s", endStamp);
    WriteEndLine(file);
    ComputeSummaries();
    WriteMemoryRatio(file);
    WriteMips(file);
    WriteSystemLines(file);
}

std::string Written(const std::vector<RunCase> &runs, const char *between = "") {
    ScratchFile out;
    EXPECT_NE(out.file, nullptr);
    for (const RunCase &run : runs) {
        WriteRun(out.file, run);
        WriteResults(out.file, "%s", between);
    }
    return out.Bytes();
}

void Keep(const ResultsSection &section, void *context) {
    static_cast<std::vector<ResultsSection> *>(context)->push_back(section);
}

// Every section of `bytes`, fed in blocks of `block` bytes.
std::vector<ResultsSection> Read(const std::string &bytes, size_t block) {
    std::vector<ResultsSection> sections;
    SectionReader reader;
    StartReading(&reader, Keep, &sections);
    for (size_t at = 0; at < bytes.size(); at += block)
        ReadBytes(&reader, bytes.data() + at, std::min(block, bytes.size() - at));
    FinishReading(&reader);
    return sections;
}

std::string WithoutCarriageReturns(std::string bytes) {
    std::string out;
    for (char c : bytes)
        if (c != '\r') out += c;
    return out;
}

const RunCase runCases[] = {
    {"complete_1_row", 1, Ending::complete, sectionCompleted},
    {"complete_5_rows", 5, Ending::complete, sectionCompleted},
    {"complete_10_rows", 10, Ending::complete, sectionCompleted},
    {"complete_13_rows", 13, Ending::complete, sectionCompleted},
    {"complete_19_rows", 19, Ending::complete, sectionCompleted},
    {"cancelled_in_first_row", 0, Ending::cancelled, sectionCancelled},
    {"cancelled_after_7_rows", 7, Ending::cancelled, sectionCancelled},
    {"no_memory", 0, Ending::noMemory, sectionFailed},
};

class ReportRoundTrip : public ::testing::TestWithParam<RunCase> {};

TEST_P(ReportRoundTrip, ReadsBackTheFiguresTheWriterPrinted) {
    const RunCase &run = GetParam();
    const std::string bytes = Written({run});
    for (const std::string &file : {bytes, WithoutCarriageReturns(bytes)}) {
        const std::vector<ResultsSection> sections = Read(file, file.size());
        ASSERT_EQ(sections.size(), 1u);
        const ResultsSection &s = sections[0];
        const ResultsTable &t = s.table;
        EXPECT_EQ(s.index, 1);
        EXPECT_STREQ(SectionStatusName(s.status), SectionStatusName(run.status));
        EXPECT_STREQ(s.version, versionText);
        EXPECT_EQ(s.testSeconds, 0.025);
        EXPECT_STREQ(s.startText, "Tue Dec 22 14:17:50 2026");
        EXPECT_EQ(t.resultsAvailable, run.ending == Ending::noMemory ? 0 : 1);
        ASSERT_EQ(t.rowsMeasured, run.rows);
        double maxDouble = 0.0;
        double maxSingle = 0.0;
        for (int r = 0; r < run.rows; ++r) {
            EXPECT_EQ(t.usedBytes[r], (16 * 250) << r);
            for (int c = 0; c < resultColumns; ++c)
                EXPECT_EQ(t.speeds[r][c], Printed(SpeedOf(r, c))) << "row " << r << " col " << c;
            if (Printed(SpeedOf(r, 0)) > maxDouble) maxDouble = Printed(SpeedOf(r, 0));
            if (Printed(SpeedOf(r, 3)) > maxSingle) maxSingle = Printed(SpeedOf(r, 3));
        }
        EXPECT_EQ(t.maxDoubleDot, maxDouble);
        EXPECT_EQ(t.maxSingleDot, maxSingle);
        if (run.ending != Ending::complete) {
            EXPECT_STREQ(s.endText, "");
            EXPECT_EQ(t.summaryRows, 0);
            EXPECT_EQ(s.hasMflops, 0);
            EXPECT_EQ(s.hasMachine, 0);
            continue;
        }
        // What the writer left in the run's own record is what the file gives back.
        EXPECT_STREQ(s.endText, "Wed Dec 23 00:02:07 2026");
        ASSERT_EQ(t.summaryRows, resultsTable.summaryRows);
        for (int j = 0; j < t.summaryRows; ++j)
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(t.mips[j][k], Printed(resultsTable.mips[j][k])) << j << " " << k;
        EXPECT_EQ(s.ratioLines, run.rows > 9 ? (run.rows >= 13 ? 2 : 1) : 0);
        for (int i = 0; i < 2 * s.ratioLines; ++i) {
            EXPECT_EQ(t.ratioAverage[i], Printed(resultsTable.ratioAverage[i]));
            EXPECT_EQ(t.ratioStdDev[i], Printed(resultsTable.ratioStdDev[i]));
        }
        EXPECT_EQ(s.hasMflops, 1);
        EXPECT_EQ(t.maxDoubleMflops, Printed(resultsTable.maxDoubleMflops));
        EXPECT_EQ(t.maxSingleMflops, Printed(resultsTable.maxSingleMflops));
        EXPECT_EQ(s.hasMachine, 1);
        EXPECT_STREQ(s.machine.osLine, systemDescription.osLine);
        EXPECT_STREQ(s.machine.cpuLine, systemDescription.cpuLine);
        EXPECT_STREQ(s.machine.startMemoryLine, systemDescription.startMemoryLine);
        EXPECT_EQ(s.machine.availPhysBytes, systemDescription.availPhysBytes >> 10 << 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ReportRoundTrip, ::testing::ValuesIn(runCases),
                         [](const ::testing::TestParamInfo<RunCase> &param) {
                             return std::string(param.param.name);
                         });

std::vector<std::string> Summary(const std::vector<ResultsSection> &sections) {
    std::vector<std::string> lines;
    for (const ResultsSection &s : sections)
        lines.push_back(std::to_string(s.index) + " " + SectionStatusName(s.status) + " " +
                        std::to_string(s.table.rowsMeasured));
    return lines;
}

TEST(ReportReader, FindsEverySectionAmongOtherBytesInBlocksOfAnySize) {
    std::string junk = "junk before\r\n\0\xff binary\n";
    junk += std::string(3000, 'x') + "\n";  // a line longer than any of a section
    junk += "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere\r\n\r\n";
    junk += "no start line after that title\r\n";
    const std::string between = "\r\nbytes between sections\r\n";
    const std::string bytes =
        junk +
        Written({runCases[4], runCases[6], runCases[7], runCases[5], runCases[0]},
                between.c_str()) +
        "trailing bytes without a line end";
    const std::vector<std::string> expected = {"1 completed 19", "2 cancelled 7", "3 failed 0",
                                               "4 cancelled 0", "5 completed 1"};
    for (const std::string &file : {bytes, WithoutCarriageReturns(bytes)}) {
        for (size_t block : {file.size(), size_t{1}, size_t{7}, size_t{4096}})
            EXPECT_EQ(Summary(Read(file, block)), expected) << "blocks of " << block;
    }
}

// A file that stops part-way through a section, as when a run is killed: the section is
// still found, with what was written before the cut.
TEST(ReportReader, KeepsWhatASectionHasWhenTheFileStopsInIt) {
    const std::string whole = Written({runCases[3]});
    struct Cut {
        const char *anchor;  // searched from here on
        const char *after;   // the file ends right after this text
        const char *status;
        int32_t rows;
        int32_t mipsRows;
    };
    const Cut cuts[] = {
        {"", "Stellamere\r\n", nullptr, 0, 0},  // no start line: no section at all
        {"", "x[m]=y[m]\r\n", "cut short", 0, 0},
        {"", "   1024 ", "cut short", 8, 0},  // within a row line: the part is not a row
        {"", "  16384 ", "cut short", 12, 0},
        {"", "End of test Wed Dec 23 00:02:07 2026\r\n", "completed", 13, 0},
        {"Ratio", "    256 ", "completed", 13, 6},
        {"", " SP\r\n", "completed", 13, 13},
    };
    for (const Cut &cut : cuts) {
        const size_t at = whole.find(cut.after, whole.find(cut.anchor));
        ASSERT_NE(at, std::string::npos) << cut.after;
        const std::vector<ResultsSection> sections =
            Read(whole.substr(0, at + std::strlen(cut.after)), 64);
        if (!cut.status) {
            EXPECT_TRUE(sections.empty()) << cut.after;
            continue;
        }
        ASSERT_EQ(sections.size(), 1u) << cut.after;
        EXPECT_STREQ(SectionStatusName(sections[0].status), cut.status) << cut.after;
        EXPECT_EQ(sections[0].table.rowsMeasured, cut.rows) << cut.after;
        EXPECT_EQ(sections[0].table.summaryRows, cut.mipsRows) << cut.after;
        EXPECT_EQ(sections[0].hasMachine, 0) << cut.after;
    }
}

// Lines out of their place end the section there as damaged; they are never taken for
// figures. A run that stops and is followed by the next one is only cut short.
TEST(ReportReader, TakesNoLineOutOfItsPlaceForAFigure) {
    const std::string whole = Written({runCases[2]});
    struct Change {
        const char *from;
        const char *to;
        const char *status;
        int32_t rows;
    };
    const Change changes[] = {
        {"     16    ", "     17    ", "damaged", 2},  // a size that is not the row's
        {"     16    ", "     16   ", "damaged", 2},   // a field one space short
        {"\r\n\r\n                End", "\r\n\r\n\r\n                End", "damaged", 10},
        {"  KBytes", "  Kbytes", "damaged", 0},
        {"  KBytes", "\r\n  KBytes", "damaged", 0},  // an empty line, then more of the section
        // the fault of the issue: a zero-padded speed is no row, and no speed of 25627
        {"     32  ", "     32  00", "damaged", 3},
        {"     32  ", "     32 +", "damaged", 3},
        {"     64  ", "     64 ", "damaged", 4},  // the speed glued to the size
    };
    for (const Change &change : changes) {
        std::string bytes = whole;
        const size_t at = bytes.find(change.from);
        ASSERT_NE(at, std::string::npos) << change.from;
        bytes.replace(at, std::strlen(change.from), change.to);
        const std::vector<ResultsSection> sections = Read(bytes, bytes.size());
        ASSERT_EQ(sections.size(), 1u) << change.to;
        EXPECT_STREQ(SectionStatusName(sections[0].status), change.status) << change.to;
        EXPECT_EQ(sections[0].table.rowsMeasured, change.rows) << change.to;
    }
}

// The golden run with thread sections (a single-thread section, then 4 threads completed,
// 15 threads without memory, 2 threads cancelled after a row): each thread section with its
// count, figures, spreads and end, numbered as the single-thread section before it.
TEST(ReportReader, ReadsThreadSectionsAfterTheirRunsSection) {
    const std::string bytes = ReadFileBytes(SourcePath("tests/golden/threads-after-section.txt"));
    ASSERT_FALSE(bytes.empty());
    for (const std::string &file : {bytes, WithoutCarriageReturns(bytes)}) {
        for (size_t block : {file.size(), size_t{1}, size_t{61}}) {
            SCOPED_TRACE(block);
            const std::vector<ResultsSection> sections = Read(file, block);
            ASSERT_EQ(sections.size(), 4u);
            EXPECT_EQ(sections[0].kind, singleThreadSection);
            EXPECT_EQ(sections[0].status, sectionCompleted);
            EXPECT_EQ(sections[0].table.rowsMeasured, 5);
            EXPECT_EQ(sections[0].hasMachine, 1);
            const int32_t counts[3] = {4, 15, 2};
            const int32_t statuses[3] = {sectionCompleted, sectionFailed, sectionCancelled};
            const int32_t rows[3] = {3, 0, 1};
            for (int i = 0; i < 3; ++i) {
                const ResultsSection &section = sections[static_cast<size_t>(1 + i)];
                EXPECT_EQ(section.kind, threadSection);
                EXPECT_EQ(section.index, 1);
                EXPECT_EQ(section.threads.threadCount, counts[i]);
                EXPECT_EQ(section.status, statuses[i]);
                EXPECT_EQ(section.threads.rowsMeasured, rows[i]);
                EXPECT_STREQ(section.version, "Version 3.12");
                EXPECT_STREQ(section.startText, "Tue Dec 22 14:17:50 2026");
                EXPECT_EQ(section.table.rowsMeasured, 0);
            }
            const ThreadSection &four = sections[1].threads;
            EXPECT_STREQ(sections[1].endText, "Wed Dec 23 00:02:07 2026");
            EXPECT_EQ(sections[1].hasMachine, 1);
            const MachineLine &machine = sections[1].machineLine;
            EXPECT_EQ(machine.present, 1);
            EXPECT_STREQ(machine.cpuName, "QuorvTest CPU 9000 @ 3.40GHz");
            EXPECT_STREQ(machine.host, "lab,3");
            EXPECT_STREQ(machine.os, "Windows 6.1.7601");
            EXPECT_STREQ(machine.hugePages, "") << "unknown";
            EXPECT_STREQ(machine.smt, "on");
            EXPECT_STREQ(machine.governor, "");
            EXPECT_STREQ(machine.hypervisor, "no");
            EXPECT_EQ(sections[0].machineLine.present, 0);
            EXPECT_EQ(four.ended, 1);
            EXPECT_EQ(four.worstSpread, 1.5);
            EXPECT_EQ(four.usedBytes[0], 16000);
            EXPECT_EQ(four.usedBytes[2], 64000);
            EXPECT_EQ(four.speeds[0][doubleDotColumn], 1000000000.0);
            EXPECT_EQ(four.speeds[0][singleDotColumn], 77777778.0);
            EXPECT_EQ(four.speeds[0][integerCopyColumn], 222.0);
            EXPECT_EQ(four.speeds[1][singleDotColumn], 1234568.0);
            EXPECT_EQ(four.rowSpread[0], 1.12);
            EXPECT_EQ(four.rowSpread[2], 1.38);
            EXPECT_EQ(sections[3].threads.ended, 0);
            EXPECT_EQ(sections[3].threads.usedBytes[0], 8000);
        }
    }
}

// A run with all three kinds of section, as the program wrote it: its own section with the
// latency section after it, then a 1-thread and a 2-thread section; each thread section
// carries its run's number, and a latency line never ends up in a thread section or back.
TEST(ReportReader, ReadsARunWithLatencyAndThreadSections) {
    const std::string bytes = ReadFileBytes(SourcePath("tests/quorvreport/fixtures/all-kinds.txt"));
    ASSERT_FALSE(bytes.empty());
    for (size_t block : {bytes.size(), size_t{1}, size_t{97}}) {
        SCOPED_TRACE(block);
        const std::vector<ResultsSection> sections = Read(bytes, block);
        ASSERT_EQ(sections.size(), 3u);
        EXPECT_EQ(sections[0].kind, singleThreadSection);
        EXPECT_EQ(sections[0].status, sectionCompleted);
        EXPECT_EQ(sections[0].table.rowsMeasured, 9);
        EXPECT_EQ(sections[0].hasLatency, 1);
        EXPECT_EQ(sections[0].latency.status, sectionCompleted);
        EXPECT_EQ(sections[0].latency.table.rowsFinished, 9);
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(sections[i].kind, threadSection);
            EXPECT_EQ(sections[i].index, 1);
            EXPECT_EQ(sections[i].status, sectionCompleted);
            EXPECT_EQ(sections[i].threads.threadCount, static_cast<int32_t>(i));
            EXPECT_EQ(sections[i].threads.ended, 1);
            EXPECT_EQ(sections[i].hasLatency, 0);
            EXPECT_EQ(sections[i].hasMachine, 1);
            EXPECT_EQ(sections[i].machineLine.present, 0) << "a file from before the line";
        }
        EXPECT_EQ(sections[0].latency.machineLine.present, 0);
        EXPECT_EQ(sections[1].threads.rowsFinished, 9);
        EXPECT_EQ(sections[2].threads.rowsFinished, 8) << "4 KB on 2 threads is left out";
        EXPECT_EQ(sections[2].threads.usedBytes[0], 8000);
    }
}

// A thread row must have the size its place gives: on 5 threads the first row is 32 KB, so
// the 4-thread rows from 16 KB are none of theirs.
TEST(ReportReader, TakesAThreadRowOnlyAtItsSize) {
    std::string bytes = ReadFileBytes(SourcePath("tests/golden/threads-after-section.txt"));
    const std::string title = "by Orvek Stellamere, 4 Threads at once";
    const size_t at = bytes.find(title);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, title.size(), "by Orvek Stellamere, 5 Threads at once");
    const std::vector<ResultsSection> sections = Read(bytes, bytes.size());
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[1].threads.threadCount, 5);
    EXPECT_EQ(sections[1].status, sectionDamaged) << "a row the writer never writes there";
    EXPECT_EQ(sections[1].threads.rowsMeasured, 0) << "16 KB on 5 threads is below 4 KB each";
}

// A run killed after its rows, and what follows it: the next run, or lines of nobody's.
TEST(ReportReader, TellsARunCutShortFromADamagedOne) {
    const std::string cancelled = Written({runCases[6]});
    const std::string killed = cancelled.substr(0, cancelled.rfind("\r\n\r\n\r\n\r\n") + 2);
    const std::string next = Written({runCases[0]});
    struct Follow {
        std::string after;
        std::vector<std::string> sections;
    };
    const Follow follows[] = {
        {"", {"1 cut short 7"}},
        {next, {"1 cut short 7", "2 completed 1"}},
        {"\r\n" + next, {"1 cut short 7", "2 completed 1"}},
        {"      4", {"1 cut short 7"}},  // an unfinished row, the last bytes of the file
        {"a note\r\n" + next, {"1 damaged 7", "2 completed 1"}},
        {"\r\na note\r\n" + next, {"1 damaged 7", "2 completed 1"}},
        {"    512   9999\r\n", {"1 damaged 7"}},
        // after a whole cancel mark, other lines are no part of the section
        {"\r\n\r\n\r\na note\r\n" + next, {"1 cancelled 7", "2 completed 1"}},
    };
    for (const Follow &follow : follows)
        EXPECT_EQ(Summary(Read(killed + follow.after, 5)), follow.sections) << follow.after;
}

// A row whose first speed is zero-padded ("0006667" for "   6667") is not read as 6667: the
// section stops before it, damaged.
TEST(ReportReader, ReadsNoZeroPaddedSpeed) {
    std::string bytes = Written({runCases[2]});
    const size_t row = bytes.find("\n     32  ") + 1;
    ASSERT_NE(row, std::string::npos + 1);
    size_t field = row + 9;
    while (bytes[field] == ' ') bytes[field++] = '0';
    const std::vector<ResultsSection> sections = Read(bytes, bytes.size());
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_STREQ(SectionStatusName(sections[0].status), "damaged");
    EXPECT_EQ(sections[0].table.rowsMeasured, 3);
}

TEST(ReportReader, ReadsAFileToItsEnd) {
    const std::string path = ScratchPath();
    const std::string bytes = Written({runCases[1], runCases[5]});
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    std::vector<ResultsSection> sections;
    file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadResultsFile(file, Keep, &sections), 0);
    std::fclose(file);
    EXPECT_EQ(Summary(sections), (std::vector<std::string>{"1 completed 5", "2 cancelled 0"}));
}

TEST(ReportReader, TellsAReadError) {
    const std::string path = ScratchPath();
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("a\n", file);
    std::fclose(file);
    // A stream opened for writing only cannot be read, where the C library says so.
    file = std::fopen(path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    char byte;
    const bool reportsIt = std::fread(&byte, 1, 1, file) == 0 && std::ferror(file);
    std::clearerr(file);
    if (!reportsIt) {
        std::fclose(file);
        GTEST_SKIP() << "this C library reports no error for reading a write-only stream";
    }
    std::vector<ResultsSection> sections;
    EXPECT_EQ(ReadResultsFile(file, Keep, &sections), -1);
    std::fclose(file);
    EXPECT_TRUE(sections.empty());
}

}  // namespace
