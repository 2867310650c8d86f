// Loaded-latency sections read back in a file that mixes every kind of section: each keeps its
// figures, setup lines and status and belongs to the run before it; a line the writer would not
// write there makes it damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/results_reader.h"
#include "support/test_paths.h"

namespace {

// The path goes through SourcePath, and the bytes come back with the CR LF ends the golden files
// hold, which the replacements further down rely on.
std::string Golden(const char *name) {
    return ReadFileBytes(SourcePath("tests/golden/") + name);
}

// Feeds `bytes` to a SectionReader in pieces of `block` bytes and returns the sections in the
// order the reader reports them. A small block makes lines arrive in fragments. `block` must not
// be 0, or the loop would not advance.
std::vector<ResultsSection> ReadAll(const std::string &bytes, size_t block = 65536) {
    std::vector<ResultsSection> sections;
    SectionReader reader;
    StartReading(
        &reader,
        [](const ResultsSection &section, void *context) {
            // The lambda captures nothing, so the vector reaches it through the context pointer.
            // push_back stores a copy, which stays usable after the reader is gone.
            static_cast<std::vector<ResultsSection> *>(context)->push_back(section);
        },
        &sections);
    // The last piece is cut to what remains: 12 bytes with a block of 5 go in as 5, 5 and 2.
    for (size_t at = 0; at < bytes.size(); at += block)
        ReadBytes(&reader, bytes.data() + at, std::min(block, bytes.size() - at));
    // Only this call tells the reader that no more bytes follow, so it has to come before the
    // sections are returned.
    FinishReading(&reader);
    return sections;
}

// Turns CR LF line ends into bare LF, so the same expectations can be checked on a file with
// either ending.
std::string WithoutCr(const std::string &bytes) {
    std::string out;
    for (char c : bytes)
        if (c != '\r') out += c;
    return out;
}

TEST(LoadedLatencyReader, ReadsItsSectionsAmongEveryOtherKind) {
    // Run 1: bandwidth and latency; run 2: bandwidth, thread sections and loaded latency; run 3:
    // bandwidth and a cancelled loaded-latency section in 4 KB pages; run 4: one whose loaded
    // part had no memory.
    const std::string file = Golden("section-13-rows.txt") + Golden("latency-huge-19-rows.txt") +
                             Golden("threads-after-section.txt") +
                             Golden("loaded-latency-24-rows.txt") + Golden("section-5-rows.txt") +
                             Golden("loaded-latency-4k-cancel-5-rows.txt") +
                             Golden("section-1-row.txt") + Golden("loaded-latency-no-memory.txt");
    // Six readings with one set of expectations: two line endings times three block sizes. A block
    // of 1 splits each CR LF pair between two calls, so the reader must carry a partial line over
    // from one call to the next.
    for (const std::string &bytes : {file, WithoutCr(file)}) {
        for (size_t block : {size_t(1), size_t(5), size_t(65536)}) {
            SCOPED_TRACE(block);
            const std::vector<ResultsSection> all = ReadAll(bytes, block);
            // These pointers stay valid because `all` is const and outlives them.
            std::vector<const ResultsSection *> loaded;
            std::vector<int32_t> kinds;
            for (const ResultsSection &s : all) {
                kinds.push_back(s.kind);
                if (s.kind == loadedLatencySection) loaded.push_back(&s);
            }
            // An assertion, not an expectation, because loaded[0] to loaded[2] are used below.
            ASSERT_EQ(loaded.size(), 3u);
            EXPECT_EQ(kinds.front(), singleThreadSection);
            EXPECT_TRUE(all[0].hasLatency) << "the latency section stays with its run";
            EXPECT_EQ(all[0].latency.table.rowsMeasured, 19);
            // Counted from the end, so the number of thread sections does not matter. The last
            // five entries are run 2's loaded section, run 3, its loaded section, run 4 and its
            // loaded section; the entry before them is the last thread section.
            EXPECT_EQ(kinds[kinds.size() - 5], loadedLatencySection);
            EXPECT_EQ(kinds[kinds.size() - 6], threadSection);

            const ResultsSection &whole = *loaded[0];
            // The index numbers runs, not entries in `all`: the latency, thread and loaded
            // sections do not raise it.
            EXPECT_EQ(whole.index, 2) << "it belongs to the run before it";
            EXPECT_EQ(whole.status, sectionCompleted);
            EXPECT_STREQ(whole.version, "Version 3.12");
            EXPECT_DOUBLE_EQ(whole.testSeconds, 0.1);
            EXPECT_STREQ(whole.startText, "Tue Dec 22 14:21:02 2026");
            EXPECT_STREQ(whole.endText, "Tue Dec 22 14:21:40 2026");
            const LoadedLatency &l = whole.loaded;
            EXPECT_EQ(l.begun, 1);
            EXPECT_EQ(l.chaseCpu, 0);
            EXPECT_EQ(l.chaseKB, 262144);
            EXPECT_EQ(l.hugePages, 1);
            EXPECT_EQ(l.loadThreads, 14);
            EXPECT_EQ(l.loadKB, 262144);
            EXPECT_STREQ(l.loadCpus, "1-10, 12, 14-16");
            ASSERT_EQ(l.rowsFinished, loadedRows);
            // Figures come back as printed, not as measured: the fixed record has 98765.4 here,
            // and the row holds whole MB/s.
            EXPECT_DOUBLE_EQ(l.loadMBs[0], 98765);
            EXPECT_DOUBLE_EQ(l.nanoseconds[0], 412.37);
            EXPECT_DOUBLE_EQ(l.loadMBs[12], 12345678901.0) << "wider than its field";
            // The double nearest to 2.675 lies just below it, so two decimals give 2.67. The last
            // row's 0.125 is exact, a true tie, and goes to the even 0.12.
            EXPECT_DOUBLE_EQ(l.nanoseconds[12], 2.67);
            EXPECT_DOUBLE_EQ(l.nanoseconds[23], 0.12);
            EXPECT_EQ(whole.machineLine.present, 1);
            EXPECT_STREQ(whole.machineLine.cpuName, "QuorvTest CPU 9000 @ 3.40GHz");
            EXPECT_EQ(whole.hasMachine, 1);

            const ResultsSection &cancelled = *loaded[1];
            EXPECT_EQ(cancelled.index, 3);
            EXPECT_EQ(cancelled.status, sectionCancelled);
            EXPECT_EQ(cancelled.loaded.hugePages, 0);
            EXPECT_STREQ(cancelled.loaded.hugeAbsentText, "transparent huge pages set to never");
            EXPECT_EQ(cancelled.loaded.rowsFinished, 5);
            // Row 4 is the last of the five rows finished. Its 80000.5 is a tie too and was
            // printed as the even 80000.
            EXPECT_DOUBLE_EQ(cancelled.loaded.loadMBs[4], 80000);

            const ResultsSection &failed = *loaded[2];
            EXPECT_EQ(failed.index, 4);
            EXPECT_EQ(failed.status, sectionFailed);
            // Without memory the writer stops after the heading and the failure line, so there are
            // no setup lines to read.
            EXPECT_EQ(failed.loaded.begun, 0);
            EXPECT_EQ(all.back().kind, loadedLatencySection);
        }
    }
}

// Lines of a loaded-latency section the writer never writes at their place: each ends the
// section there as damaged, and what it read up to that line stays.
TEST(LoadedLatencyReader, TakesNoLineTheWriterWouldNotWrite) {
    // This golden file holds a single section with no run before it, so each altered copy must
    // give exactly one result.
    const std::string whole = Golden("loaded-latency-24-rows.txt");
    struct Case {
        const char *name;
        std::string from;  // a line of the golden file
        std::string to;    // what it becomes ("" drops it)
        int32_t rows;      // rows read before the damage
    };
    // `rows` follows from where the changed line stands. A bad chase or reason line comes before
    // the first row, giving 0; a bad second row leaves 1; dropping the last row leaves 23; a
    // changed note comes after all 24.
    const Case cases[] = {
        {"a row out of order", "    read      25     97002    398.20\r\n",
         "    read      50     97002    398.20\r\n", 1},
        {"a copy row among the read rows", "    read      25     97002    398.20\r\n",
         "    copy      25     97002    398.20\r\n", 1},
        {"no chase line", " Chase: CPU 0, 262144 KB in 2 MB pages, a random cycle\r\n", "", 0},
        {"pages of no such size", " Chase: CPU 0, 262144 KB in 2 MB pages, a random cycle\r\n",
         " Chase: CPU 0, 262144 KB in 1 GB pages, a random cycle\r\n", 0},
        {"a reason line with huge pages had", "  Kernel   Delay      Load   Latency\r\n",
         " huge pages: not available (why)\r\n  Kernel   Delay      Load   Latency\r\n", 0},
        {"the end line before the last row", "    copy   25600      1125      0.12\r\n", "", 23},
        {"a note changed", " Delay: a calibrated spin", " Delay: a sleep", 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = whole;
        const size_t at = bytes.find(c.from);
        // If the golden text changes, the case stops here instead of passing unaltered bytes or
        // calling replace with npos, which throws.
        ASSERT_NE(at, std::string::npos);
        // `from` includes its CR LF in the cases that drop a line, so an empty `to` leaves no
        // blank line behind.
        bytes.replace(at, c.from.size(), c.to);
        const std::vector<ResultsSection> all = ReadAll(bytes);
        // The lines after the damage must not open a second section.
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].kind, loadedLatencySection);
        EXPECT_EQ(all[0].status, sectionDamaged);
        EXPECT_EQ(all[0].loaded.rowsFinished, c.rows);
    }
}

}  // namespace
