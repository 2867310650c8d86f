// The reader's titles in every place: a part that joins the section before it (the run's
// vector and latency sections) only right after a completed section of a kind that takes
// parts, once and in its order; a title's thread count within its bounds; nothing of a refused
// part taken for anyone's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report/results_reader.h"
#include "support/test_paths.h"

namespace {

void Keep(const ResultsSection &section, void *context) {
    static_cast<std::vector<ResultsSection> *>(context)->push_back(section);
}

std::vector<ResultsSection> Read(const std::string &bytes) {
    std::vector<ResultsSection> sections;
    SectionReader reader;
    StartReading(&reader, Keep, &sections);
    ReadBytes(&reader, bytes.data(), bytes.size());
    FinishReading(&reader);
    return sections;
}

std::string Golden(const char *name) {
    return ReadFileBytes(SourcePath("tests/golden/") + name);
}

// The section of `bytes` whose title line begins with `title`, from its leading empty line to
// the next section's.
std::string Section(const std::string &bytes, const std::string &title) {
    const size_t at = bytes.find("\r\n" + title);
    EXPECT_NE(at, std::string::npos) << title;
    const size_t next = bytes.find("\r\n      Memory ", at + 2);
    return bytes.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

const char runTitle[] = "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere\r";
const char vectorTitle[] =
    "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, Vector AVX2\r";
const char vectorThreadsTitle[] =
    "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, Vector AVX2, 4 Threads";
const char threadsTitle[] =
    "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, 4 Threads";

TEST(SectionTitles, AttachAPartOnlyWhereItsRunWroteIt) {
    const std::string run = Golden("section-13-rows.txt");
    const std::string vector = Section(Golden("vector-sections.txt"), vectorTitle);
    const std::string latency = Golden("latency-huge-19-rows.txt");
    const std::string threads = Section(Golden("threads-after-section.txt"), threadsTitle);
    const std::string vectorThreads = Section(Golden("vector-sections.txt"), vectorThreadsTitle);
    const std::string loaded = Golden("loaded-latency-24-rows.txt");
    const std::string cancelled = Golden("section-cancel-first-row.txt");
    const std::string failed = Golden("section-no-memory.txt");
    ASSERT_NE(run.find(runTitle), std::string::npos);
    struct Case {
        const char *name;
        std::string bytes;
        size_t sections;
        // Of the last section read: its kind, whether it took a vector and a latency part.
        int32_t kind;
        int32_t hasVector;
        int32_t hasLatency;
    };
    const Case cases[] = {
        {"vector, then latency", run + vector + latency, 1, singleThreadSection, 1, 1},
        {"a second vector part", run + vector + vector, 1, singleThreadSection, 1, 0},
        {"vector after latency", run + latency + vector, 1, singleThreadSection, 0, 1},
        {"a second latency part", run + latency + latency, 1, singleThreadSection, 0, 1},
        {"latency after a thread section", run + threads + latency, 2, threadSection, 0, 0},
        {"vector after a thread section", run + threads + vector, 2, threadSection, 0, 0},
        {"latency after a vector thread section", run + vectorThreads + latency, 2, threadSection,
         1, 0},
        {"latency after loaded latency", run + loaded + latency, 2, loadedLatencySection, 0, 0},
        {"vector after loaded latency", run + loaded + vector, 2, loadedLatencySection, 0, 0},
        {"vector after a cancelled run", cancelled + vector, 1, singleThreadSection, 0, 0},
        {"latency after a failed run", failed + latency, 1, singleThreadSection, 0, 0},
        {"text between run and latency", run + "other bytes\r\n" + latency, 1, singleThreadSection,
         0, 0},
        {"a thread section between", run + threads + run + vector, 3, singleThreadSection, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ResultsSection> sections = Read(c.bytes);
        ASSERT_EQ(sections.size(), c.sections);
        const ResultsSection &last = sections.back();
        EXPECT_EQ(last.kind, c.kind);
        EXPECT_EQ(last.hasVector, c.hasVector);
        EXPECT_EQ(last.hasLatency, c.hasLatency);
        EXPECT_EQ(sections[0].index, 1);
        if (c.kind == singleThreadSection && c.sections == 1) {
            // A refused part is nobody's: its figures are in no record of the run's.
            EXPECT_EQ(last.vector.table.rowsFinished, c.hasVector ? 13 : 0);
            EXPECT_EQ(last.latency.table.rowsFinished, c.hasLatency ? 19 : 0);
            if (c.hasVector) {
                EXPECT_EQ(last.vector.status, sectionCompleted);
            }
            if (c.hasLatency) {
                EXPECT_EQ(last.latency.status, sectionCompleted);
            }
        }
    }
    EXPECT_TRUE(Read(vector + latency).empty()) << "parts alone belong to no section";
}

// A thread count in a title is one from 1 to 65536, in a thread title and a vector thread
// title alike; a title with any other is no title, and its lines belong to nobody.
TEST(SectionTitles, TakeAThreadCountOnlyWithinItsBounds) {
    const std::string run = Golden("section-13-rows.txt");
    const std::string threads = Section(Golden("threads-after-section.txt"), threadsTitle);
    const std::string vectorThreads = Section(Golden("vector-sections.txt"), vectorThreadsTitle);
    struct Case {
        std::string count;
        int32_t taken;
    };
    const Case counts[] = {{"1", 1}, {"65536", 1}, {"0", 0}, {"65537", 0}, {"-4", 0}, {"04", 0}};
    for (const std::string &section : {threads, vectorThreads}) {
        for (const Case &c : counts) {
            SCOPED_TRACE(c.count);
            std::string bytes = section;
            const size_t at = bytes.find(", 4 Threads at once");
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at + 2, 1, c.count);
            const std::vector<ResultsSection> sections = Read(run + bytes);
            ASSERT_EQ(sections.size(), 1u + static_cast<size_t>(c.taken));
            if (!c.taken) continue;
            EXPECT_EQ(sections[1].kind, threadSection);
            EXPECT_EQ(sections[1].threads.threadCount, std::stoi(c.count));
            EXPECT_EQ(sections[1].index, 1);
            EXPECT_EQ(sections[1].hasVector, section == vectorThreads ? 1 : 0);
            EXPECT_EQ(sections[0].hasLatency + sections[0].hasVector, 0);
        }
    }
}

// Every title the writer prints is the title of one row of the reader's table alone, so that
// the order of the rows hides none: that row, with the form and thread count it gives.
TEST(SectionTitles, EveryWrittenTitleIsOneRowsAlone) {
    struct Title {
        const SectionLayout *layout;
        int32_t kind;
        int32_t form;
        int32_t threads;
    };
    std::vector<Title> titles = {{&bandwidthLayout, singleThreadSection, 0, 0},
                                 {&threadLayout, threadSection, 0, 4},
                                 {&latencyLayout, attachedPart, 0, 0},
                                 {&loadedLayout, loadedLatencySection, 0, 0}};
    for (int32_t set = 0; set < vectorLayoutCount; ++set) {
        titles.push_back({&vectorLayouts[set].single.section, attachedPart, set, 0});
        titles.push_back({&vectorLayouts[set].threads.section, threadSection, set, 4});
    }
    for (const Title &title : titles) {
        char line[200];
        const int length = std::snprintf(line, sizeof line, title.layout->titleFormat,
                                         "Version 3.12", static_cast<int>(title.threads));
        ASSERT_GT(length, 0);
        SCOPED_TRACE(line);
        int32_t matches = 0;
        for (const SectionTitle &row : sectionTitles) {
            LineFields fields;
            const size_t size = static_cast<size_t>(length);
            const int32_t form = row.format ? (MatchLine(row.format, line, size, &fields) ? 1 : 0)
                                            : row.matchForm(line, size, &fields);
            if (form == 0) continue;
            ++matches;
            EXPECT_EQ(row.kind, title.kind);
            EXPECT_EQ(form - 1, title.form);
            EXPECT_EQ(row.counted, title.threads > 0 ? 1 : 0);
            if (row.counted) {
                EXPECT_EQ(fields.numbers[0], title.threads);
            }
            EXPECT_EQ(std::string(fields.text, fields.textLength), "Version 3.12");
        }
        EXPECT_EQ(matches, 1);
    }
}

}  // namespace
