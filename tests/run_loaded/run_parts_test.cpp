// The run's parts table through whole runs: with every part asked for, each part writes its
// section in the table's order and shows its block; a run after it without them makes no
// section of theirs and leaves their records cleared, so that no block of the run before
// is shown again. Every part is asked for through the table's own rows.
#include "run/run_parts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/extra_options.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "report/results_table.h"
#include "run/sweep.h"
#include "support/recording_frontend.h"
#include "support/run_fixture.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

const std::string ownTitle = "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere";

// What a section's title line says it is; "" for a line that is no title.
std::string KindOfTitle(const std::string &line) {
    if (line.rfind("      Memory Latency Test", 0) == 0) return "latency";
    if (line.rfind("      Memory Loaded Latency Test", 0) == 0) return "loaded latency";
    if (line.rfind(ownTitle, 0) != 0) return "";
    const bool vector = line.find(", Vector ") != std::string::npos;
    const bool threads = line.find(" Threads at once") != std::string::npos;
    if (vector) return threads ? "vector threads" : "vector";
    return threads ? "threads" : line == ownTitle ? "bandwidth" : "";
}

// Little memory free, so that the loaded latency's buffers keep the run's own size.
void LittleMemory(PhysicalMemory *memory) {
    realPlatform.readPhysicalMemory(memory);
    memory->availBytes = 8u << 20;
}

// The lines a part's block adds to an empty list.
int BlockLines(const RunPartRow &row, PanelDialog dialog) {
    static PanelList list;
    list.count = 0;
    list.selected = -1;
    row.addBlock(&list, dialog, pendingAsZero, 0);
    return list.count;
}

class RunPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        int32_t cpus[maxUsableCpus];
        if (realPlatform.listUsableCpus(cpus, maxUsableCpus) < 3) GTEST_SKIP() << "needs 3 CPUs";
        ResetShellRecords();
        ResetRecordingFrontEnd();
        ResetExtraOptions();
        resultsTable = ResultsTable();
        UseCountingPlatform();
        platform.readPhysicalMemory = LittleMemory;
        home = EnterFreshFolder("run-parts-work");
        ConfigureRun("AUTO KB 16 MSECS 1");
    }
    void TearDown() override {
        if (home.empty()) return;
        fs::current_path(home);
        platform = realPlatform;
        ResetExtraOptions();
    }

    // The kinds of the sections the results file holds from line `from` on, in order.
    std::vector<std::string> SectionKinds(size_t from) {
        const std::vector<std::string> lines = SplitCrLf(ReadFileBytes(resultsFileName));
        std::vector<std::string> kinds;
        for (size_t i = from; i < lines.size(); ++i)
            if (!KindOfTitle(lines[i]).empty()) kinds.push_back(KindOfTitle(lines[i]));
        return kinds;
    }

    std::string home;
};

TEST_F(RunPartsTest, EveryPartInTheTablesOrderThenARunWithoutThemClearsTheirRecords) {
    for (int32_t i = 0; i < runPartCount; ++i)
        if (runParts[i].askedBy) extraOptions.*runParts[i].askedBy = 1;
    extraOptions.threadCounts[0] = 2;
    extraOptions.threadCountCount = 1;

    ASSERT_EQ(RunTests(), 1);

    EXPECT_EQ(SectionKinds(0),
              (std::vector<std::string>{"bandwidth", "vector", "latency", "threads",
                                        "vector threads", "loaded latency"}))
        << "one section a row, in the table's order";
    for (int32_t i = 0; i < runPartCount; ++i) {
        SCOPED_TRACE(i);
        if (!runParts[i].addBlock) continue;
        EXPECT_GT(BlockLines(runParts[i], inTestPanel), 0);
        EXPECT_GT(BlockLines(runParts[i], inRunningLog), 0);
    }

    const size_t linesBefore = SplitCrLf(ReadFileBytes(resultsFileName)).size();
    ResetExtraOptions();
    ASSERT_EQ(RunTests(), 1);

    EXPECT_EQ(SectionKinds(linesBefore), std::vector<std::string>{"bandwidth"});
    for (int32_t i = 0; i < runPartCount; ++i) {
        SCOPED_TRACE(i);
        const RunPartRow &row = runParts[i];
        if (!row.addBlock || (!row.askedBy && !row.perThreadCount)) continue;
        EXPECT_EQ(BlockLines(row, inTestPanel), 0) << "its record is cleared";
        EXPECT_EQ(BlockLines(row, inRunningLog), 0) << "its record is cleared";
    }
}

}  // namespace
