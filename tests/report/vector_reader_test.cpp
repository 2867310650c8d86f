// The reader on vector sections: the run's own after its section and before its latency
// section, vector thread sections after its thread sections, in a file that has every kind of
// section; a vector part cancelled, failed or cut short; and lines that are none of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/results_reader.h"
#include "support/test_paths.h"

namespace {

// The section arrives by reference and is copied into the vector behind `context`, so the tests
// can inspect it after the reader is gone.
void Keep(const ResultsSection &section, void *context) {
    static_cast<std::vector<ResultsSection> *>(context)->push_back(section);
}

// Feeds `bytes` to a fresh reader in pieces of `block` bytes and returns the sections in the order
// they were handed to Keep. `block` must not be zero, or the loop would never advance.
// FinishReading has to come last: only it can tell the reader that no more bytes follow, which is
// what makes a section cut short recognisable.
std::vector<ResultsSection> Read(const std::string &bytes, size_t block) {
    std::vector<ResultsSection> sections;
    SectionReader reader;
    StartReading(&reader, Keep, &sections);
    for (size_t at = 0; at < bytes.size(); at += block)
        ReadBytes(&reader, bytes.data() + at, std::min(block, bytes.size() - at));
    FinishReading(&reader);
    return sections;
}

std::string Golden(const char *name) {
    return ReadFileBytes(SourcePath("tests/golden/") + name);
}

// Where the section whose title begins with `title` begins in `bytes`: its leading empty line
// (npos when there is none).
size_t SectionStart(const std::string &bytes, const std::string &title) {
    // The match begins at the line break that forms the empty line itself, so a cut here leaves
    // the preceding line its own ending and gives the empty line to the new section. It needs CRLF
    // bytes, so cut before WithoutCarriageReturns is applied.
    const size_t at = bytes.find("\r\n" + title);
    return at;
}

const char vectorThreadsTitle[] =
    "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, Vector AVX2, 4 Threads";
const char threadsTitle[] =
    "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, 4 Threads";

// What a run with every option writes: its section, its vector section, its latency section,
// its thread sections, its vector thread sections.
std::string EveryKind() {
    const std::string vector = Golden("vector-sections.txt");
    const std::string threads = Golden("threads-after-section.txt");
    const size_t vectorThreads = SectionStart(vector, vectorThreadsTitle);
    const size_t threadSections = SectionStart(threads, threadsTitle);
    // EXPECT is used because ASSERT cannot return from a function with a result. A missing thread
    // title would therefore go on to `substr(npos)`, which throws.
    EXPECT_NE(vectorThreads, std::string::npos);
    EXPECT_NE(threadSections, std::string::npos);
    // The one-thread vector section goes between the run and its latency section, since a part
    // joins only the section before it. Whatever precedes the first thread section in the threads
    // file is dropped, so the run appears once.
    return Golden("section-13-rows.txt") + vector.substr(0, vectorThreads) +
           Golden("latency-huge-19-rows.txt") + threads.substr(threadSections) +
           vector.substr(vectorThreads);
}

std::string WithoutCarriageReturns(std::string bytes) {
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    return bytes;
}

TEST(VectorReader, ReadsEveryKindOfSectionOfOneRun) {
    const std::string bytes = EveryKind();
    for (const std::string &file : {bytes, WithoutCarriageReturns(bytes)}) {
        // Whole file, single bytes and 61-byte pieces must all give the same sections. The small
        // blocks split lines, fields and CRLF pairs between calls, so the reader has to carry
        // unfinished lines over from one call to the next.
        for (size_t block : {file.size(), size_t{1}, size_t{61}}) {
            SCOPED_TRACE(block);
            const std::vector<ResultsSection> sections = Read(file, block);
            // The run with its vector and latency parts is one record; three thread sections and
            // three vector thread sections make the other six.
            ASSERT_EQ(sections.size(), 7u);
            const ResultsSection &run = sections[0];
            EXPECT_EQ(run.kind, singleThreadSection);
            EXPECT_EQ(run.status, sectionCompleted);
            EXPECT_EQ(run.table.rowsFinished, 13);
            ASSERT_EQ(run.hasVector, 1);
            const VectorFigures &vector = run.vector;
            EXPECT_EQ(vector.status, sectionCompleted);
            EXPECT_STREQ(vector.table.instructionSet, "AVX2");
            EXPECT_EQ(vector.table.threadCount, 0);
            EXPECT_EQ(vector.table.rowsFinished, 13);
            EXPECT_EQ(vector.table.ended, 1);
            EXPECT_EQ(vector.testSeconds, 0.1);
            EXPECT_STREQ(vector.startText, "Tue Dec 22 14:19:02 2026");
            EXPECT_STREQ(vector.endText, "Tue Dec 22 14:21:40 2026");
            EXPECT_STREQ(vector.table.lastCacheText, "L2 1024 KB");
            // Sizes count 1000 bytes to the printed KB: row 12 is labelled 16384 and gives
            // 16384000.
            EXPECT_EQ(vector.table.usedBytes[12], 16384000);
            // The reader can only return what was printed, and halves were rounded to even:
            // 9999999.4 comes back as 9999999, 41136.5 as 41136, and the streaming figure 15065.5
            // as 15066.
            EXPECT_EQ(vector.table.speeds[0][doubleDotColumn], 9999999.0);
            EXPECT_EQ(vector.table.speeds[4][singleDotColumn], 41136.0);
            EXPECT_EQ(vector.table.speeds[12][integerCopyColumn], 7666.0);
            // With a last level of 1024 KB, row 8 (1024) still carries marks and row 9 (2048) is
            // the first with streaming figures.
            for (int r = 0; r < 13; ++r) EXPECT_EQ(vector.table.streamed[r], r >= 9 ? 1 : 0) << r;
            // The writer picks streaming figures by row modulo 4, so row 9 holds the second line
            // of its table (36000), row 10 the third and row 12 the first (13666).
            EXPECT_EQ(vector.table.streaming[9][0], 36000.0);
            EXPECT_EQ(vector.table.streaming[10][1], 15066.0);
            EXPECT_EQ(vector.table.streaming[12][5], 13666.0);
            EXPECT_EQ(vector.hasMachine, 1);
            EXPECT_EQ(vector.machineLine.present, 1);
            EXPECT_STREQ(vector.machineLine.host, "lab");
            EXPECT_EQ(run.hasLatency, 1) << "the latency section after the vector section";
            EXPECT_EQ(run.latency.status, sectionCompleted);
            EXPECT_EQ(run.latency.table.rowsFinished, 19);

            // Both groups of three have the same thread counts and endings, so `i % 3` selects the
            // expected status and rows: 4 threads complete with 3 rows, 15 fail with none, 2 are
            // cancelled after 1. From `i` = 3 on they are vector sections.
            const int32_t counts[6] = {4, 15, 2, 4, 15, 2};
            const int32_t statuses[3] = {sectionCompleted, sectionFailed, sectionCancelled};
            const int32_t rows[3] = {3, 0, 1};
            for (int i = 0; i < 6; ++i) {
                const ResultsSection &section = sections[static_cast<size_t>(1 + i)];
                SCOPED_TRACE(i);
                EXPECT_EQ(section.kind, threadSection);
                // Thread sections carry the index of the run they follow, not their own place in
                // the file.
                EXPECT_EQ(section.index, 1);
                EXPECT_EQ(section.threads.threadCount, counts[i]);
                EXPECT_EQ(section.status, statuses[i % 3]);
                EXPECT_EQ(section.threads.rowsFinished, rows[i % 3]);
                EXPECT_EQ(section.hasVector, i >= 3 ? 1 : 0);
                EXPECT_EQ(section.hasLatency, 0);
            }
            // Section 4 is the first vector thread section. Its sizes, speeds and spreads are in
            // `threads`, while the instruction set and streaming figures are in `vector.table`.
            const ResultsSection &four = sections[4];
            EXPECT_STREQ(four.vector.table.instructionSet, "AVX2");
            EXPECT_EQ(four.vector.table.threadCount, 4);
            // The first row is the first size giving each thread 4000 bytes: 16000 for 4 threads
            // here, 8000 for 2 threads below.
            EXPECT_EQ(four.threads.usedBytes[0], 16000);
            EXPECT_EQ(four.threads.speeds[1][doubleDotColumn], 175586.0);
            EXPECT_EQ(four.threads.rowSpread[2], 1.5);
            // The rows' spreads are 1.02, 1.125 and 1.5, so the worst is the last row's.
            EXPECT_EQ(four.threads.worstSpread, 1.5);
            EXPECT_EQ(four.threads.ended, 1);
            EXPECT_EQ(four.vector.table.streamed[0], 1) << "no cache reported: every size";
            EXPECT_EQ(four.vector.table.streaming[2][3], 26076.0);
            EXPECT_STREQ(four.vector.table.lastCacheText, "none reported");
            EXPECT_STREQ(four.endText, "Tue Dec 22 14:21:40 2026");
            EXPECT_EQ(four.hasMachine, 1);
            EXPECT_EQ(four.machineLine.present, 1);
            EXPECT_EQ(sections[6].threads.usedBytes[0], 8000);
        }
    }
}

// Where the vector part stops, its status says how; the run's own section stays completed,
// and no latency section is taken after a vector part that did not complete.
TEST(VectorReader, TellsHowTheRunsVectorPartEnded) {
    const std::string section = Golden("section-13-rows.txt");
    const std::string vector = Golden("vector-sections.txt");
    const std::string latency = Golden("latency-huge-19-rows.txt");
    const std::string single = vector.substr(0, SectionStart(vector, vectorThreadsTitle));
    // The row labelled 128 is row 5 (4, 8, 16, 32, 64, 128). Adding 2 steps over the preceding
    // CRLF, so text cut here ends with five whole rows.
    const size_t row5 = single.find("\r\n    128 ") + 2;
    struct Case {
        const char *name;
        std::string bytes;
        int32_t status;
        int32_t rows;
        size_t sections;  // a latency section after a vector part cut short is nobody's
    };
    // In the last case, 116 is one full row line: 72 characters of size and speeds, six streaming
    // fields of 7, and CRLF. Skipping it puts the 256 row straight after the 64 row, which is
    // damage rather than a short file.
    const Case cases[] = {
        {"cancelled", section + Golden("vector-cancel-2-rows.txt"), sectionCancelled, 2, 1},
        {"failed", section + Golden("vector-no-memory.txt"), sectionFailed, 0, 1},
        {"cut short in its rows", section + single.substr(0, row5), sectionCutShort, 5, 1},
        {"cut short, then latency", section + single.substr(0, row5) + "\r\n" + latency,
         sectionCutShort, 5, 1},
        {"a row out of its place", section + single.substr(0, row5) + single.substr(row5 + 116),
         sectionDamaged, 5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ResultsSection> sections = Read(c.bytes, c.bytes.size());
        ASSERT_EQ(sections.size(), c.sections);
        EXPECT_EQ(sections[0].status, sectionCompleted);
        // `hasVector` says that a part was taken, not that it completed; `vector.status` must be
        // checked as well.
        EXPECT_EQ(sections[0].hasVector, 1);
        EXPECT_EQ(sections[0].vector.status, c.status);
        EXPECT_EQ(sections[0].vector.table.rowsFinished, c.rows);
        EXPECT_EQ(sections[0].hasLatency, 0);
    }
}

// A row's streaming figures are six figures or six marks, and marks never follow figures
// (the sizes only grow); a vector title with nothing completed before it belongs to no run.
TEST(VectorReader, TakesNoStreamingFiguresOutOfTheirPlace) {
    const std::string section = Golden("section-13-rows.txt");
    const std::string vector = Golden("vector-sections.txt");
    const std::string single = vector.substr(0, SectionStart(vector, vectorThreadsTitle));
    // Printed columns go by operation, then type: dot for double, single and integer, then add,
    // then copy. The tables store them by type first, so 40000, 50000, 40000 for double are spread
    // across this line.
    const std::string row2048 =
        "   2048    40000  20000  13333  50000  25000  16666  40000  20000  13333  36000  18000  "
        "12000  30000  15000  10000";
    ASSERT_NE(single.find(row2048), std::string::npos);
    struct Change {
        const char *name;
        std::string from;
        std::string to;
        int32_t rows;  // read before the changed row
    };
    // Each mark is 7 characters wide, like a streaming figure, so swapping one for the other keeps
    // the line's length.
    const std::string marks = "      -      -      -      -      -      -";
    // The first change keeps one figure and five marks, so only the mixture can be at fault. The
    // second leaves row 9 with its figures and puts marks in row 10, hence 10 rows read. The third
    // drops the last 7 characters, one whole field.
    const Change changes[] = {
        {"figures and marks mixed", row2048, row2048.substr(0, 72) + "  36000" + marks.substr(7),
         9},
        {"marks after figures",
         "   4096    25000  12500   8333  30000  15000  10000  24000  12000   "
         "8000  30131  15066  10043  26076  13038   8692",
         "   4096    25000  12500   8333  30000  15000  10000  24000  12000   8000" + marks, 10},
        {"five streaming figures", row2048, row2048.substr(0, row2048.size() - 7), 9},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        std::string bytes = section + single;
        const size_t at = bytes.find(change.from);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, change.from.size(), change.to);
        const std::vector<ResultsSection> sections = Read(bytes, bytes.size());
        // A damaged vector part does not cost the run its record, and the rows before the damage
        // still count.
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ(sections[0].vector.status, sectionDamaged);
        EXPECT_EQ(sections[0].vector.table.rowsFinished, change.rows);
    }
    const std::vector<ResultsSection> alone = Read(single, single.size());
    EXPECT_TRUE(alone.empty());
}

}  // namespace
