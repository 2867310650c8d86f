// A results file that stops taking bytes in any part of a run: the run fails saying why, the
// file is cut back to its last whole line, and the next run starts on a line of its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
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

namespace {

const char sectionStart[] =
    "\r\n      Memory Reading Speed Test Version 3.12 by Orvek Stellamere\r\n";

class WriteFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        ResetRecordingFrontEnd();
        ResetExtraOptions();
        resultsTable = ResultsTable();
        UseCountingPlatform();
        home = EnterFreshFolder("write-failure-work");
        ConfigureRun("AUTO KB 8 MSECS 1");
    }
    void TearDown() override {
        std::filesystem::current_path(home);
        platform = realPlatform;
        ResetExtraOptions();
    }
    void Write(const std::string &bytes) {
        FILE *file = std::fopen(resultsFileName, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::string home;
};

// A file whose last line was torn (by an earlier failure, or by hand) gets a line end before
// the new section; what was there stays byte for byte.
TEST_F(WriteFailureTest, AFileEndingInATornLineGetsALineEndFirst) {
    const std::string before = "earlier run\r\n      Memor";
    Write(before);

    EXPECT_EQ(RunTests(), 1);

    const std::string bytes = ReadFileBytes(resultsFileName);
    EXPECT_EQ(bytes.substr(0, before.size()), before);
    EXPECT_EQ(bytes.substr(before.size(), 2 + sizeof sectionStart - 1),
              "\r\n" + std::string(sectionStart));
}

// A file that ends in a line end, or is empty, gets the section right after it.
TEST_F(WriteFailureTest, AFileEndingInALineEndGetsTheSectionRightAfterIt) {
    for (const std::string &before : {std::string("earlier run\r\n"), std::string()}) {
        Write(before);
        EXPECT_EQ(RunTests(), 1);
        const std::string bytes = ReadFileBytes(resultsFileName);
        EXPECT_EQ(bytes.substr(0, before.size() + sizeof sectionStart - 1), before + sectionStart);
    }
}

#ifndef _WIN32
// Where, in a whole run with every part, the file stops taking bytes: a few bytes past the
// start of the line in which the text given first stands.
struct Limit {
    const char *where;
    const char *text;
    size_t past;
};

void PrintTo(const Limit &limit, std::ostream *out) {
    *out << limit.where;
}

const Limit limits[] = {
    {"heading", " seconds per test", 5},
    {"bandwidth rows", "   Used     MB/S", 90},
    {"bandwidth tail", " Millions of Instructions", 5},
    {"bandwidth machine lines", " From GlobalMemoryStatus", 5},
    {"latency rows", "   Used    ns/load", 40},
    {"latency tail", " Caches reported", 5},
    {"thread heading", "  Memory         s=s+x[m]", 5},
    {"thread rows", "  MB/S  slow/fast", 40},
    {"thread tail", " Largest spread", 5},
    {"vector heading", "NT x[m]=x[m]+y[m]      NT x[m]=y[m]", 5},
    {"vector rows", "   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S   MB/S", 130},
    {"vector tail", " NT: add and copy", 5},
    {"vector thread heading", "x[m]=y[m]                 NT x[m]", 5},
};

class PartSizeLimitTest : public WriteFailureTest, public ::testing::WithParamInterface<Limit> {
protected:
    void SetUp() override {
        WriteFailureTest::SetUp();
        extraOptions.latency = 1;
        extraOptions.vector = 1;
        extraOptions.threadCounts[0] = 1;
        extraOptions.threadCountCount = 1;
    }
    FileSizeLimit fileSizeLimit;
};

// The run fails with the error of the write that failed, in every part; the file keeps its
// whole lines only, and the next run's section starts on a line of its own.
TEST_P(PartSizeLimitTest, FailsWithTheWritesErrorAndLeavesNoTornLine) {
    const Limit &limit = GetParam();
    ASSERT_EQ(RunTests(), 1);
    const std::string whole = ReadFileBytes(resultsFileName);
    const size_t at = whole.find(limit.text);
    ASSERT_NE(at, std::string::npos) << limit.text;
    const size_t lineStart = whole.rfind("\r\n", at) + 2;
    const size_t cap = lineStart + limit.past;
    std::remove(resultsFileName);
    ResetRecordingFrontEnd();
    ASSERT_TRUE(fileSizeLimit.Set(cap));

    EXPECT_EQ(RunTests(), 0);
    fileSizeLimit.Lift();

    EXPECT_EQ(runOutcome, runFailed);
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot write results file"});
    EXPECT_EQ(recordingFrontEnd.failureErrors, std::vector<int>{EFBIG});
    EXPECT_EQ(fakePlatform.held.load(), 0) << "every block released";
    const std::string cut = ReadFileBytes(resultsFileName);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut.substr(cut.size() - 2), "\r\n") << "no torn line at the end";
    // Every line but the one the limit tore, the same as in the whole run.
    const std::vector<std::string> cutLines = SplitCrLf(cut), wholeLines = SplitCrLf(whole);
    ASSERT_LE(cutLines.size(), wholeLines.size());
    for (size_t i = 0; i < cutLines.size(); ++i)
        EXPECT_EQ(cutLines[i].size(), wholeLines[i].size()) << "line " << i;
    const std::string upToCap = whole.substr(0, cap);
    EXPECT_EQ(cut.size(), upToCap.rfind("\r\n") + 2) << "every whole line the limit let through";

    ResetRecordingFrontEnd();
    EXPECT_EQ(RunTests(), 1);
    const std::string next = ReadFileBytes(resultsFileName);
    EXPECT_EQ(next.substr(0, cut.size()), cut);
    EXPECT_EQ(next.substr(cut.size(), sizeof sectionStart - 1), sectionStart);
}

INSTANTIATE_TEST_SUITE_P(EveryPart, PartSizeLimitTest, ::testing::ValuesIn(limits),
                         [](const ::testing::TestParamInfo<Limit> &limit) {
                             std::string name = limit.param.where;
                             for (char &c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });
#endif

}  // namespace
