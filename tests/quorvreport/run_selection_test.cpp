// Selecting runs from a file as it is read: a reading that stops where an earlier one did,
// and the thread sections a run (or a median group of runs) carries.
#include "quorvreport/runs/run_selection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace {

// Each run with its thread sections (and their spreads) and its run-end sections held with it,
// and whether every one was ended once, after its thread sections, with their count.
struct Kept {
    std::vector<ReportRun> runs;
    std::vector<std::string> machines;  // MachineName of each run as it was given
    int32_t ended = 0;
    int32_t endedWrong = 0;
};

// The run as it is given, before its thread sections.
void KeepRun(const ReportRun &run, void *context) {
    Kept &kept = *static_cast<Kept *>(context);
    kept.runs.push_back(run);
    kept.machines.push_back(MachineName(run));
    EXPECT_TRUE(run.threadSections.empty());
    EXPECT_EQ(run.threadSectionCount, 0);
}

void KeepThread(const ReportRun &run, const ResultsSection &section, const CellSpread *spread,
                void *context) {
    ReportRun &held = static_cast<Kept *>(context)->runs.back();
    EXPECT_EQ(run.section.index, held.section.index);
    held.threadSections.push_back(section);
    held.threadSpreads.push_back(spread ? std::make_shared<const CellSpread>(*spread) : nullptr);
}

void KeepEnd(const ReportRun &run, void *context) {
    Kept &kept = *static_cast<Kept *>(context);
    ++kept.ended;
    if (run.threadSectionCount != static_cast<int64_t>(kept.runs.back().threadSections.size()))
        ++kept.endedWrong;
    // Its run-end sections come with its end.
    kept.runs.back().endSections = run.endSections;
}

std::vector<ReportRun> Select(const std::string &path, const Selection &selection, int64_t limit,
                              FileOutcome *outcome, std::vector<std::string> *machines = nullptr) {
    Kept kept;
    *outcome = SelectFromFile(path, selection, limit, RunSink{KeepRun, KeepThread, KeepEnd, &kept});
    EXPECT_EQ(kept.ended, static_cast<int32_t>(kept.runs.size()));
    EXPECT_EQ(kept.endedWrong, 0);
    if (machines) *machines = kept.machines;
    return kept.runs;
}

void WriteBytes(const std::string &path, const std::string &bytes, const char *mode) {
    FILE *file = std::fopen(path.c_str(), mode);
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A run whose latency and thread sections are appended after a first reading: a second
// reading given the first one's bytes sees the run as the first did.
TEST(RunSelection, ASecondReadingStopsWhereTheFirstDid) {
    const std::string kinds = ReadFileBytes(SourcePath("tests/quorvreport/fixtures/all-kinds.txt"));
    const size_t at = kinds.find("      Memory Latency Test");
    ASSERT_NE(at, std::string::npos);
    const std::string path = BuildPath("run-selection-grows.txt");
    WriteBytes(path, kinds.substr(0, at), "wb");
    const Selection all{0, {}, 0};
    FileOutcome first;
    const std::vector<ReportRun> before = Select(path, all, wholeFile, &first);
    EXPECT_EQ(first.bytesRead, static_cast<int64_t>(at));
    WriteBytes(path, kinds.substr(at), "ab");
    FileOutcome second;
    const std::vector<ReportRun> again = Select(path, all, first.bytesRead, &second);
    EXPECT_EQ(second.bytesRead, first.bytesRead);
    for (const std::vector<ReportRun> *runs : {&before, &again}) {
        ASSERT_EQ(runs->size(), 1u);
        EXPECT_EQ((*runs)[0].section.status, sectionCompleted);
        EXPECT_EQ((*runs)[0].section.hasLatency, 0);
        EXPECT_TRUE((*runs)[0].threadSections.empty());
    }
    FileOutcome whole;
    const std::vector<ReportRun> grown = Select(path, all, wholeFile, &whole);
    EXPECT_EQ(whole.bytesRead, static_cast<int64_t>(kinds.size()));
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_EQ(grown[0].section.hasLatency, 1);
    EXPECT_EQ(grown[0].threadSections.size(), 2u);
    std::remove(path.c_str());
}

// The run's machine line comes with the run itself, before its thread sections: from its
// latency section, else from its first thread section (a run with --threads but without
// --latency), in a streamed selection as in a median group; older files have none.
TEST(RunSelection, ARunCarriesTheMachineLineOfItsParts) {
    const std::string named =
        ReadFileBytes(SourcePath("tests/quorvreport/fixtures/named-machines.txt"));
    const size_t latency = named.find("      Memory Latency Test");
    const size_t threads = named.find("      Memory Reading Speed Test", latency);
    ASSERT_NE(threads, std::string::npos);
    const std::string noLatency = named.substr(0, latency) + named.substr(threads);
    struct Case {
        const char *name;
        std::string bytes;
        int32_t hasLatency;
        const char *machine;  // MachineName of the first run as it is given
    };
    const Case cases[] = {
        {"latency and threads", named, 1, "AMD EPYC on vm"},
        {"threads alone", noLatency, 0, "AMD EPYC on vm"},
        {"an older file", ReadFileBytes(SourcePath("tests/quorvreport/fixtures/threads-run.txt")),
         0, ""},
    };
    const std::string path = BuildPath("run-selection-machine.txt");
    for (const Case &c : cases) {
        WriteBytes(path, c.bytes, "wb");
        for (const Selection &selection : {Selection{0, {}, 0}, Selection{0, {}, 1}}) {
            FileOutcome outcome;
            std::vector<std::string> machines;
            const std::vector<ReportRun> runs =
                Select(path, selection, wholeFile, &outcome, &machines);
            ASSERT_FALSE(runs.empty()) << c.name;
            EXPECT_EQ(runs.front().section.hasLatency, c.hasLatency) << c.name;
            EXPECT_FALSE(runs.front().threadSections.empty()) << c.name;
            EXPECT_EQ(machines.front(), c.machine) << c.name << ", median " << selection.median;
        }
    }
    std::remove(path.c_str());
}

// A run-end section goes with the run before it when that run stands alone; of two of one
// kind (a section repeated in a file put together by hand) the run keeps the last, so that no
// output gives a kind's part twice; a median group takes none.
TEST(RunSelection, ARunKeepsTheLastRunEndSectionOfEachKind) {
    const std::string run =
        ReadFileBytes(SourcePath("tests/quorvreport/fixtures/loaded-latency-run.txt"));
    const size_t at = run.find("      Memory Loaded Latency Test");
    ASSERT_NE(at, std::string::npos);
    std::string again = run.substr(at);
    const size_t figure = again.find("    156.06");
    ASSERT_NE(figure, std::string::npos);
    again.replace(figure, 10, "    999.25");
    const std::string path = BuildPath("run-selection-run-end.txt");
    WriteBytes(path, run + "\n" + again, "wb");
    for (const Selection &selection :
         {Selection{0, {}, 0}, Selection{0, {1}, 0}, Selection{1, {}, 0}, Selection{0, {}, 1}}) {
        FileOutcome outcome;
        const std::vector<ReportRun> runs = Select(path, selection, wholeFile, &outcome);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].threadSections.size(), 1u);
        if (selection.median) {
            EXPECT_TRUE(runs[0].endSections.empty());
            continue;
        }
        ASSERT_EQ(runs[0].endSections.size(), 1u) << "last " << selection.lastOnly;
        EXPECT_EQ(runs[0].endSections[0]->kind, loadedLatencySection);
        EXPECT_EQ(runs[0].endSections[0]->loaded.nanoseconds[0], 999.25);
        EXPECT_EQ(EndSectionOf(runs[0], loadedLatencySection), runs[0].endSections[0].get());
    }
    std::remove(path.c_str());
}

}  // namespace
