// The start-up records and the menu commands both front ends share, through the recording
// front end: which windows each command asks for, in which order, and what it sets.
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/extra_options.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "report/results_table.h"
#include "resources/resource.h"
#include "run/sweep.h"
#include "support/recording_frontend.h"
#include "support/test_paths.h"
#include "sysinfo/system_description.h"

namespace fs = std::filesystem;

namespace {

// Puts the start-up records and the menu commands through whole program flows and checks what they
// leave behind. A test hands a command line to Start, lets StartProgram act on it and may then
// send a menu command. The outcome is read from the recorded window calls, the shell state and the
// results file in the working folder. All of these are globals or files shared between tests, so
// the fixture resets them before each one.
typedef std::vector<std::string> Calls;

// Each test in a fresh working folder, so that a run's results file is its own.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        ResetExtraOptions();
        ResetRecordingFrontEnd();
        platform = realPlatform;
        resultsTable = ResultsTable();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // The names of parameterized tests contain slashes, which would nest folders:
        // "Series/RepeatedRuns" becomes "Series_RepeatedRuns".
        for (char &c : name)
            if (c == '/') c = '_';
        work = fs::path(BuildPath("commands-work")) / name;
        // Emptied first, since several tests take the mere existence of the results file as proof
        // that a run was made.
        fs::remove_all(work);
        fs::create_directories(work);
        home = fs::current_path();
        fs::current_path(work);
    }
    void TearDown() override {
        // Leaves the test's folder and puts the real platform back, so that a failing allocator
        // set by one test does not reach the next.
        fs::current_path(home);
        platform = realPlatform;
        ResetExtraOptions();
    }

    // The text lives in a local array that ends with this call, and a command line over 255
    // characters is cut.
    void Start(const char *commandLine) {
        char text[256];
        std::snprintf(text, sizeof text, "%s", commandLine);
        ReadStartupRecords(text);
    }

    fs::path work, home;
};

TEST_F(CommandsTest, StartupRecordsTakeTheCommandLineAndKeepTheMemoryLine) {
    Start("kb 8, msecs 1 auto");
    EXPECT_STREQ(runSettings.commandText, "KB 8 MSECS 1 AUTO ");
    // Sizes double from 4 KB, so KB 8 gives two of them: 4 and 8.
    EXPECT_EQ(runSettings.sizeCount, 2);
    EXPECT_EQ(runSettings.batchMode, 1);
    EXPECT_DOUBLE_EQ(runSettings.testSeconds, 0.001);
    EXPECT_GT(systemDescription.totalPhysBytes, 0u);
    EXPECT_EQ(runSettings.ramKB, static_cast<int32_t>(systemDescription.totalPhysBytes >> 10));
    EXPECT_STREQ(systemDescription.startMemoryLine, systemDescription.memoryLine);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(systemDescription.startMemoryLine).rfind(" From GlobalMemoryStatus", 0),
              0u);
}

// Without AUTO the start only opens the panel; no run is made, hence no results file.
TEST_F(CommandsTest, InteractiveStartOpensTheFirstTestPanelOnly) {
    Start("KB 8");
    StartProgram();
    EXPECT_EQ(recordingFrontEnd.windowCalls, Calls{"ShowTestPanel"});
    EXPECT_EQ(shellState.quitRequested, 0);
    EXPECT_FALSE(fs::exists(resultsFileName));
}

// With AUTO no Test Panel is ever asked for: the run is made at once, its log closed and the quit
// requested. KB 4 is a single size, hence one finished row.
TEST_F(CommandsTest, BatchStartMakesTheRunAndEndsTheProgram) {
    Start("AUTO KB 4 MSECS 1");
    StartProgram();
    EXPECT_EQ(recordingFrontEnd.windowCalls, Calls{"CloseRunningLog"});
    EXPECT_EQ(shellState.quitRequested, 1);
    EXPECT_EQ(runOutcome, runCompleted);
    EXPECT_EQ(resultsTable.rowsFinished, 1);
    EXPECT_TRUE(fs::exists(resultsFileName));
}

size_t Count(const std::string &text, const std::string &what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

int allocationsLeft;  // allocations that succeed before every later one fails

// With 3 left, calls one to three succeed and the fourth returns null; the count then stays below
// zero, so every later call fails too.
void *FailingAllocate(size_t bytes) {
    if (allocationsLeft-- <= 0) return nullptr;
    return realPlatform.allocateZeroed(bytes);
}

// --repeat N in batch mode: N whole runs, a section each, until one does not complete.
struct SeriesCase {
    const char *name;
    int32_t escapeFromRead;  // 0: no cancel (a run of one size reads the key nine times)
    int allocations;         // allocations that succeed (two a run); -1: all
    size_t sections;         // written to the file
    size_t completed;        // of them with their end line
    RunOutcome outcome;
};

void PrintTo(const SeriesCase &test, std::ostream *os) {
    *os << test.name;
}

class RepeatedRuns : public CommandsTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(RepeatedRuns, MakeTheirSectionsUntilOneDoesNotComplete) {
    const SeriesCase &test = GetParam();
    Start("AUTO KB 4 MSECS 1");
    extraOptions.repeatCount = 3;
    recordingFrontEnd.escapeFromRead = test.escapeFromRead;
    // A negative count leaves the real allocator in place.
    if (test.allocations >= 0) {
        allocationsLeft = test.allocations;
        platform.allocateZeroed = FailingAllocate;
    }

    StartProgram();

    const std::string file = ReadFileBytes(resultsFileName);
    // The title counts the sections begun and the end line those completed, so a run that stops
    // midway adds to the first count only.
    EXPECT_EQ(Count(file, "Memory Reading Speed Test"), test.sections) << file;
    EXPECT_EQ(Count(file, "End of test"), test.completed) << file;
    EXPECT_EQ(runOutcome, test.outcome);
    EXPECT_EQ(shellState.quitRequested, 1);
}

// At nine key reads a run, read 11 is the second of run two, and read 27 is the very last of run
// three, which still costs that run its end line. With three allocations the first run takes two
// and the second gets one of its two; its section is begun all the same.
INSTANTIATE_TEST_SUITE_P(
    Series, RepeatedRuns,
    ::testing::Values(SeriesCase{"AllComplete", 0, -1, 3, 3, runCompleted},
                      // A cancel in the second run ends the whole series.
                      SeriesCase{"CancelInTheSecond", 9 + 2, -1, 2, 1, runCancelled},
                      SeriesCase{"CancelInTheLast", 2 * 9 + 9, -1, 3, 2, runCancelled},
                      SeriesCase{"SecondCannotAllocate", 0, 3, 2, 1, runFailed}),
    [](const ::testing::TestParamInfo<SeriesCase> &test) { return test.param.name; });

TEST_F(CommandsTest, RunTestsMakesTheRepeatsEachUnderItsOwnRunningLog) {
    Start("KB 4 MSECS 1");
    extraOptions.repeatCount = 2;
    StartProgram();
    // Drops the panel call made by the start, so that only the command's own calls are compared.
    recordingFrontEnd.windowCalls.clear();

    DoCommand(IDM_RUN_TESTS);

    EXPECT_EQ(recordingFrontEnd.windowCalls,
              (Calls{"ShowTestPanel", "ShowTestPanel", "ShowTestPanel", "ShowTestPanel"}))
        << "before and after each run";
    EXPECT_EQ(shellState.testsRunning, 0);
    EXPECT_EQ(shellState.quitRequested, 0);
    EXPECT_EQ(runOutcome, runCompleted);
    EXPECT_EQ(Count(ReadFileBytes(resultsFileName), "End of test"), 2u);
}

struct CommandCase {
    const char *name;
    int32_t command;
    Calls calls;  // window operations, in order
    int32_t quitRequested;
    bool runs;  // a results file is written
};

void PrintTo(const CommandCase &test, std::ostream *os) {
    *os << test.name;
}

class MenuCommand : public CommandsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(MenuCommand, AsksForItsWindowsInOrder) {
    const CommandCase &test = GetParam();
    Start("KB 4 MSECS 1");
    StartProgram();
    recordingFrontEnd.windowCalls.clear();

    DoCommand(test.command);

    EXPECT_EQ(recordingFrontEnd.windowCalls, test.calls);
    EXPECT_EQ(shellState.quitRequested, test.quitRequested);
    EXPECT_EQ(shellState.testsRunning, 0);
    EXPECT_EQ(fs::exists(resultsFileName), test.runs);
    if (test.runs) {
        // This counter is not cleared along with windowCalls, so it still includes the start's
        // call: 1 + 2.
        EXPECT_EQ(recordingFrontEnd.showTestPanelCalls, 3) << "start, before, after";
    }
}

// About closes the panel before its box and shows it again afterwards; Exit touches no window, and
// an unknown number changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Commands, MenuCommand,
    ::testing::Values(
        CommandCase{
            "About", IDM_ABOUT, {"CloseTestPanel", "ShowAboutBox", "ShowTestPanel"}, 0, false},
        CommandCase{"Exit", IDM_EXIT, {}, 1, false},
        CommandCase{"DisplayResults", IDM_DISPLAY_RESULTS, {"ShowTestPanel"}, 0, false},
        CommandCase{"RunTests", IDM_RUN_TESTS, {"ShowTestPanel", "ShowTestPanel"}, 0, true},
        CommandCase{"Unknown", 12, {}, 0, false}),
    [](const ::testing::TestParamInfo<CommandCase> &test) { return test.param.name; });

}  // namespace
