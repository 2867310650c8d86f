// Files that mix bandwidth and latency sections, read back: each latency section belongs to
// the completed section right before it, with its figures, status and lines; one on its own
// belongs to no run; either line end and blocks of any size give the same.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "report/results_reader.h"
#include "support/test_paths.h"

namespace {

std::string Golden(const char *name) {
    return ReadFileBytes(SourcePath("tests/golden/") + name);
}

// Feeds the bytes to a reader in pieces of `block` bytes, which must be above zero or the loop
// never ends, and collects the sections in the order the reader hands them over. The lambda
// captures nothing; the vector reaches it as the context pointer.
std::vector<ResultsSection> ReadAll(const std::string &bytes, size_t block = 65536) {
    std::vector<ResultsSection> sections;
    SectionReader reader;
    StartReading(
        &reader,
        [](const ResultsSection &section, void *context) {
            // Keeps a copy, so the tests do not depend on how long the reader's own section lives.
            static_cast<std::vector<ResultsSection> *>(context)->push_back(section);
        },
        &sections);
    // The last piece may be shorter: 16 bytes in blocks of 7 go in as 7, 7 and 2.
    for (size_t at = 0; at < bytes.size(); at += block)
        ReadBytes(&reader, bytes.data() + at, std::min(block, bytes.size() - at));
    // Tells the reader that no more bytes follow. Until then it cannot know whether a latency
    // section still comes after the last run, or whether a section without an end is cut short.
    FinishReading(&reader);
    return sections;
}

std::string WithoutCr(std::string bytes) {
    std::string out;
    for (char c : bytes)
        if (c != '\r') out += c;
    return out;
}

TEST(LatencyReader, ReadsTheLatencySectionWithTheRunBeforeIt) {
    const std::string file = Golden("section-13-rows.txt") + Golden("latency-19-rows.txt");
    // Two line ends times three block sizes make six readings with the same expectations. Blocks
    // of one byte split the lines, and the CR LF pairs, between calls; blocks of seven cut them at
    // shifting places.
    for (const std::string &bytes : {file, WithoutCr(file)}) {
        for (size_t block : {size_t(1), size_t(7), size_t(65536)}) {
            SCOPED_TRACE(block);
            const std::vector<ResultsSection> sections = ReadAll(bytes, block);
            // Two sections in the file but one result: the latency part hangs on the run, and its
            // 19 rows are counted apart from the run's 13.
            ASSERT_EQ(sections.size(), 1u);
            const ResultsSection &s = sections[0];
            EXPECT_EQ(s.status, sectionCompleted);
            EXPECT_EQ(s.table.rowsMeasured, 13);
            EXPECT_EQ(s.hasMachine, 1);
            ASSERT_EQ(s.hasLatency, 1);
            const LatencyResults &l = s.latency;
            EXPECT_EQ(l.status, sectionCompleted);
            EXPECT_DOUBLE_EQ(l.testSeconds, 0.1);
            EXPECT_STREQ(l.startText, "Tue Dec 22 14:19:02 2026");
            EXPECT_STREQ(l.endText, "Tue Dec 22 14:19:40 2026");
            EXPECT_STREQ(l.table.cachesText, "L1d 48 KB, L2 1024 KB, L3 32768 KB");
            EXPECT_EQ(l.machineLine.present, 1);
            EXPECT_STREQ(l.machineLine.cpuName, "QuorvTest CPU 9000 @ 3.40GHz");
            // The golden machine's host is "lab;3"; the file holds it with a comma.
            EXPECT_STREQ(l.machineLine.host, "lab,3");
            EXPECT_EQ(l.hasMachine, 1) << "the description lines after the machine line";
            EXPECT_EQ(s.machineLine.present, 0) << "the run's own section has none";
            EXPECT_EQ(l.table.begun, 1);
            EXPECT_EQ(l.table.rowsMeasured, 19);
            // A printed KB stands for 1000 bytes here: the row shown as 1048576 KB is
            // 1,048,576,000 bytes, which still fits 32 bits.
            EXPECT_EQ(l.table.usedBytes[18], 4000 << 18);
            EXPECT_DOUBLE_EQ(l.table.nanoseconds[0][randomChainColumn], 1.23);
            // The reader can give back no more than the two decimals in the file: 0.125 was
            // written as 0.12, 409.995 as 410.00 and 12345.678 as 12345.68.
            EXPECT_DOUBLE_EQ(l.table.nanoseconds[2][pageChainColumn], 0.12);
            EXPECT_DOUBLE_EQ(l.table.nanoseconds[17][randomChainColumn], 410.0);
            EXPECT_DOUBLE_EQ(l.table.nanoseconds[18][randomChainColumn], 12345.68);
            EXPECT_EQ(l.hasMachine, 1);
            EXPECT_STREQ(
                l.machine.cpuLine,
                " CPU QuorvTestCPU, Features Code BFEBFBFF, Model Code 000306A9, 3392 MHz");
        }
    }
}

// Today's three-column sections and the two-column ones of earlier versions, in one file:
// each keeps its own columns; a Huge column holds figures, or the mark and the reason.
TEST(LatencyReader, ReadsTwoAndThreeColumnSectionsAlike) {
    // A completed run stands before each latency section, as one without a run would be dropped.
    // The four pairs cover figures in Huge, no Huge column, the mark in Huge, and a cancelled
    // section with figures.
    const std::string bytes = Golden("section-13-rows.txt") + Golden("latency-huge-19-rows.txt") +
                              Golden("section-5-rows.txt") + Golden("latency-19-rows.txt") +
                              Golden("section-5-rows.txt") + Golden("latency-no-huge-5-rows.txt") +
                              Golden("section-5-rows.txt") +
                              Golden("latency-huge-cancel-3-rows.txt");
    for (const std::string &text : {bytes, WithoutCr(bytes)}) {
        const std::vector<ResultsSection> sections = ReadAll(text, 5);
        ASSERT_EQ(sections.size(), 4u);
        const LatencyTable &huge = sections[0].latency.table;
        EXPECT_EQ(sections[0].latency.status, sectionCompleted);
        EXPECT_EQ(huge.hugeColumn, 1);
        EXPECT_EQ(huge.hugeAvailable, 1);
        EXPECT_EQ(huge.rowsMeasured, 19);
        EXPECT_DOUBLE_EQ(huge.nanoseconds[12][hugeChainColumn], 60.12);
        EXPECT_DOUBLE_EQ(huge.nanoseconds[18][hugeChainColumn], 12345.68);
        EXPECT_DOUBLE_EQ(huge.nanoseconds[18][randomChainColumn], 12345.68);
        EXPECT_EQ(sections[1].latency.status, sectionCompleted);
        EXPECT_EQ(sections[1].latency.table.hugeColumn, 0);
        EXPECT_EQ(sections[1].latency.table.rowsMeasured, 19);
        // hugeColumn tells that the heading has the column, hugeAvailable that it holds figures;
        // here the first is 1 and the second 0.
        const LatencyTable &none = sections[2].latency.table;
        EXPECT_EQ(sections[2].latency.status, sectionCompleted);
        EXPECT_EQ(none.hugeColumn, 1);
        EXPECT_EQ(none.hugeAvailable, 0);
        EXPECT_EQ(none.rowsMeasured, 5);
        EXPECT_STREQ(none.hugeAbsentText, "transparent huge pages set to never");
        // The n/a mark leaves a plain zero, so hugeAvailable must be checked before a huge figure
        // is used.
        EXPECT_EQ(none.nanoseconds[4][hugeChainColumn], 0.0);
        EXPECT_EQ(sections[3].latency.status, sectionCancelled);
        EXPECT_EQ(sections[3].latency.table.rowsMeasured, 3);
        EXPECT_DOUBLE_EQ(sections[3].latency.table.nanoseconds[2][hugeChainColumn], 1.24);
    }
}

// A Huge column that mixes a figure and the mark, a three-figure row under the two-column
// heading, and the reason line where huge pages were had are no lines the writer writes.
TEST(LatencyReader, TakesNoHugeColumnTheWriterWouldNotWrite) {
    // `from` is text of a good golden file and `to` takes its place. The n/a mark is padded to the
    // width of a figure, so swapping one for the other leaves the columns aligned and only the mix
    // is wrong.
    struct Case {
        const char *golden;
        const char *from;
        const char *to;
    };
    const Case cases[] = {
        {"latency-huge-19-rows.txt", "      8       1.24      1.23      1.21",
         "      8       1.24      1.23       n/a"},
        {"latency-no-huge-5-rows.txt", "     16       1.24      0.12       n/a",
         "     16       1.24      0.12      1.00"},
        {"latency-19-rows.txt", "      8       1.24      1.23",
         "      8       1.24      1.23      1.21"},
        {"latency-huge-19-rows.txt", " in Huge, one load a hop\r\n",
         " in Huge, one load a hop\r\n huge pages: not available (x)\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        std::string latency = Golden(c.golden);
        const size_t at = latency.find(c.from);
        // If the golden text changes and `from` is no longer found, the case stops here; replacing
        // at npos would throw.
        ASSERT_NE(at, std::string::npos);
        latency.replace(at, std::strlen(c.from), c.to);
        const std::vector<ResultsSection> sections =
            ReadAll(Golden("section-5-rows.txt") + latency);
        // What becomes of the bytes after the bad line is left open, hence a lower bound. The run
        // itself is still the first section, and the damage shows in its latency part.
        ASSERT_GE(sections.size(), 1u);
        EXPECT_EQ(sections[0].latency.status, sectionDamaged);
    }
}

TEST(LatencyReader, KnowsHowTheLatencyPartEnded) {
    // `begun` tells whether the section got as far as its columns: a cancelled one did, while one
    // without memory ends right after its heading.
    struct Case {
        const char *golden;
        int32_t status;
        int32_t rows;
        int32_t begun;
    };
    const Case cases[] = {
        {"latency-cancel-3-rows.txt", sectionCancelled, 3, 1},
        {"latency-no-memory.txt", sectionFailed, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        const std::vector<ResultsSection> sections =
            ReadAll(Golden("section-5-rows.txt") + Golden(c.golden));
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ(sections[0].status, sectionCompleted) << "the run's bandwidth part completed";
        ASSERT_EQ(sections[0].hasLatency, 1);
        EXPECT_EQ(sections[0].latency.status, c.status);
        EXPECT_EQ(sections[0].latency.table.rowsMeasured, c.rows);
        EXPECT_EQ(sections[0].latency.table.begun, c.begun);
        // The writer puts the system lines after a completed end only, so neither of these
        // sections has a description.
        EXPECT_EQ(sections[0].latency.hasMachine, 0);
    }
    // Cut in its rows (a killed run): what was there, cut short.
    const std::string whole = Golden("latency-19-rows.txt");
    // 8192 KB is row 11 (4 << 11), so the cut leaves rows 0 to 10, eleven in all. With neither an
    // end line nor a cancel mark, the status is cut short and not cancelled.
    const std::string cut = whole.substr(0, whole.find("   8192"));
    const std::vector<ResultsSection> sections = ReadAll(Golden("section-5-rows.txt") + cut);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].latency.status, sectionCutShort);
    EXPECT_EQ(sections[0].latency.table.rowsMeasured, 11);
}

// In file order: a latency section with no run before it, a 1-row run, a 5-row run with its
// cancelled latency part, stray bytes, a cancelled run followed by a latency section, and a 10-row
// run. Only the 5-row run may end up with a latency part.
TEST(LatencyReader, PairsEachWithItsOwnRunOnly) {
    const std::string bytes = Golden("latency-19-rows.txt") + Golden("section-1-row.txt") +
                              Golden("section-5-rows.txt") + Golden("latency-cancel-3-rows.txt") +
                              "other bytes\r\n" + Golden("section-cancel-first-row.txt") +
                              Golden("latency-19-rows.txt") + Golden("section-10-rows.txt");
    const std::vector<ResultsSection> sections = ReadAll(bytes);
    ASSERT_EQ(sections.size(), 4u) << "a latency section is no run of its own";
    EXPECT_EQ(sections[0].table.rowsMeasured, 1);
    EXPECT_EQ(sections[0].hasLatency, 0);
    EXPECT_EQ(sections[1].table.rowsMeasured, 5);
    EXPECT_EQ(sections[1].hasLatency, 1);
    // Three rows show that the part is the cancelled one right after this run, not one of the two
    // 19-row sections.
    EXPECT_EQ(sections[1].latency.table.rowsMeasured, 3);
    EXPECT_EQ(sections[2].status, sectionCancelled);
    EXPECT_EQ(sections[2].hasLatency, 0) << "a cancelled run never wrote one";
    EXPECT_EQ(sections[3].table.rowsMeasured, 10);
    // The latency section before this run is not carried forward to it, though the cancelled run
    // could not take it.
    EXPECT_EQ(sections[3].hasLatency, 0);
    // The index counts runs from 1; the latency section that opens the file uses up no number.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sections[static_cast<size_t>(i)].index, i + 1);
}

}  // namespace
