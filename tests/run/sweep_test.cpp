// Whole runs at small sizes through the recording front end: the file's section, the
// Running Log refreshes, cancel, and each way a run can fail.
#include "run/sweep.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/platform.h"
#include "report/results_file.h"
#include "report/results_table.h"
#include "shell/panels.h"
#include "support/recording_frontend.h"
#include "support/run_fixture.h"
#include "support/test_paths.h"
#include "sysinfo/system_description.h"

namespace fs = std::filesystem;

namespace {

// Drives RunTests with a recording front end and a counting platform in place of the real ones,
// then compares the results file with the records the run leaves in globals such as resultsTable,
// shellState and runOutcome. The fixture resets that shared state before a test, which then calls
// ConfigureRun, sets a fault or a refresh hook if it needs one, runs, and checks. Together the
// cases pin the order of a run: open and claim the file, write the first heading lines, get two
// buffers, measure and write row by row, then close the section. A stop at any of the tested
// stages must keep what was already written and release the buffers already had.
std::string RowLine(int row) {
    const double *s = resultsTable.speeds[row];
    char line[200];
    // The table keeps the three operations of one number type side by side, while the file groups
    // the three types under one operation. So the first printed group is s[0], s[3], s[6]: the
    // same operation in double, single and integer.
    std::snprintf(line, sizeof line, "%7d  %7.0f%7.0f%7.0f%7.0f%7.0f%7.0f%7.0f%7.0f%7.0f",
                  resultsTable.usedBytes[row] / 1000, s[0], s[3], s[6], s[1], s[4], s[7], s[2],
                  s[5], s[8]);
    return line;
}

// Each test runs in a fresh working folder with settings from a command line.
class SweepTest : public ::testing::Test {
protected:
    // The platform is replaced and the folder entered before any run, because the run opens
    // resultsFileName relative to the working folder. A fresh folder matters since runs append to
    // a file they find there.
    void SetUp() override {
        ResetShellRecords();
        ResetRecordingFrontEnd();
        resultsTable = ResultsTable();
        UseCountingPlatform();
        home = EnterFreshFolder("sweep-work");
    }
    // The folder and the platform are process-wide, so both go back or the next test would inherit
    // them.
    void TearDown() override {
        fs::current_path(home);
        platform = realPlatform;
    }

    // Counts ended lines: a CRLF at the very end adds no further empty entry, which the exact line
    // counts below rely on.
    std::vector<std::string> FileLines() { return SplitCrLf(ReadFileBytes(resultsFileName)); }

    std::string home;
};

const char *const headingLines[] = {
    "",
    "      Memory Reading Speed Test Version 3.12 by Orvek Stellamere",
    "",
};

// KB 16 gives three rows, of 4, 8 and 16 KB, so the counts below are written as a fixed part plus
// a part for each row.
TEST_F(SweepTest, CompletedInteractiveRunWritesWholeSectionAndShowsPanel) {
    ConfigureRun("KB 16 MSECS 1");
    shellState.testsRunning = 1;
    ASSERT_EQ(runSettings.sizeCount, 3);

    EXPECT_EQ(RunTests(), 1);

    EXPECT_EQ(runOutcome, runCompleted);
    EXPECT_EQ(shellState.quitRequested, 0);
    EXPECT_EQ(shellState.testsRunning, 0);
    EXPECT_EQ(resultsTable.rowsMeasured, 3);
    // One refresh before the first kernel, then ten a row: one after each of the nine kernels and
    // one when the row is finished, 31 in all. Escape is read once a kernel, hence 27 reads.
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 1 + 10 * 3);
    EXPECT_EQ(recordingFrontEnd.escapeReads, 9 * 3);
    EXPECT_EQ(recordingFrontEnd.showTestPanelCalls, 1);
    EXPECT_EQ(recordingFrontEnd.closeRunningLogCalls, 0);
    EXPECT_EQ(recordingFrontEnd.rectangleCalls, 1);
    EXPECT_EQ(fakePlatform.releases.load(), 2);
    EXPECT_TRUE(recordingFrontEnd.failures.empty());
    EXPECT_EQ(
        recordingFrontEnd.statusTexts,
        (std::vector<std::string>{"                          Allocating Memory  ",
                                  "                           Running Tests                    "}));

    std::vector<std::string> lines = FileLines();
    ASSERT_GE(lines.size(), 30u);
    // The section opens with an empty line, which separates it from an earlier section in the same
    // file.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i], headingLines[i]);
    // MSECS 1 appears here as 0.001 seconds. Only the start of the line is compared, since the
    // time that follows differs from run to run.
    EXPECT_EQ(lines[3].rfind("      0.001 seconds per test, Start ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[5], "  Memory    s=s+x[m]*y[m] Int+     x[m]=x[m]+y[m]         x[m]=y[m]");
    EXPECT_EQ(lines[8], "");
    for (int row = 0; row < 3; ++row) {
        // Sizes double from 4000 bytes, so a printed KByte is 1000 bytes here: row 2 holds 16000
        // and prints as 16.
        EXPECT_EQ(resultsTable.usedBytes[row], 4000 << row);
        for (int column = 0; column < 9; ++column) EXPECT_GT(resultsTable.speeds[row][column], 0.0);
        // Nine heading lines, 0 to 8, come before the first row.
        EXPECT_EQ(lines[static_cast<size_t>(9 + row)], RowLine(row))
            << "the file shows the table's figures";
    }
    EXPECT_EQ(lines[13].rfind("                End of test ", 0), 0u) << lines[13];
    EXPECT_EQ(lines[16], " Millions of Instructions Per Second Integer Tests");
    EXPECT_EQ(resultsTable.summaryRows, 3);
    // The last figure is the available memory that the description holds after the run, in units
    // of 1024 bytes, unlike the sizes in the rows.
    EXPECT_EQ(lines[lines.size() - 3],
              std::string(systemDescription.startMemoryLine) + ", at end " +
                  std::to_string(systemDescription.availPhysBytes >> 10) + " KB");
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines[lines.size() - 1], "");
    EXPECT_DOUBLE_EQ(resultsTable.maxDoubleDot,
                     std::max({resultsTable.speeds[0][0], resultsTable.speeds[1][0],
                               resultsTable.speeds[2][0]}));
}

// AUTO turns batch mode on: the run closes its own Running Log and leaves no Test Panel open, the
// reverse of the interactive run above.
TEST_F(SweepTest, BatchRunClosesRunningLogAndOpensNoPanel) {
    ConfigureRun("AUTO KB 8 MSECS 1");
    ASSERT_EQ(runSettings.batchMode, 1);

    EXPECT_EQ(RunTests(), 1);

    EXPECT_EQ(recordingFrontEnd.showTestPanelCalls, 0);
    EXPECT_EQ(recordingFrontEnd.closeRunningLogCalls, 1);
    EXPECT_EQ(shellState.runningLogWindow, nullptr);
    EXPECT_EQ(recordingFrontEnd.rectangleCalls, 1);
}

TEST_F(SweepTest, EscapeAfterFirstKernelOfRowThreeCancels) {
    ConfigureRun("KB 32 MSECS 1");
    shellState.testsRunning = 1;
    // Reads 1 to 27 belong to rows 0 to 2, so read 28 follows the first kernel of row 3.
    recordingFrontEnd.escapeFromRead = 3 * 9 + 1;

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runCancelled);
    EXPECT_EQ(shellState.quitRequested, 1);
    EXPECT_EQ(shellState.testsRunning, 1);
    // The row under way counts as measured as soon as it has one figure, but as finished only with
    // all nine, so the two counts differ by one here.
    EXPECT_EQ(resultsTable.rowsMeasured, 4);
    EXPECT_EQ(resultsTable.rowsFinished, 3) << "the rows the file holds";
    EXPECT_GT(resultsTable.speeds[3][0], 0.0);
    for (int column = 1; column < 9; ++column) EXPECT_EQ(resultsTable.speeds[3][column], 0.0);
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 1 + 10 * 3 + 1);
    EXPECT_EQ(recordingFrontEnd.rectangleCalls, 0);
    EXPECT_EQ(recordingFrontEnd.showTestPanelCalls, 0);
    EXPECT_EQ(fakePlatform.releases.load(), 2);

    const std::string bytes = ReadFileBytes(resultsFileName);
    std::vector<std::string> lines = SplitCrLf(bytes);
    // Nine heading lines, three rows and the three empty lines of the cancel mark. Row 3 has a
    // figure in the table but no line in the file.
    ASSERT_EQ(lines.size(), 9u + 3u + 3u) << bytes;
    for (int row = 0; row < 3; ++row) EXPECT_EQ(lines[static_cast<size_t>(9 + row)], RowLine(row));
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\r\n\r\n\r\n\r\n")
        << "row end, then the cancel mark";
}

// What the Running Log is told at each refresh: a row is finished from the refresh after its
// ninth kernel, the one just before its line is written, and not before.
TEST_F(SweepTest, RowCountsAsFinishedFromTheRefreshBeforeItsLineIsWritten) {
    ConfigureRun("AUTO KB 16 MSECS 1");
    ASSERT_EQ(runSettings.sizeCount, 3);
    std::vector<int> finished;
    std::vector<int> linesInFile;
    recordingFrontEnd.onRefresh = [&] {
        finished.push_back(resultsTable.rowsFinished);
        // The file is read while the run still has it open, so this sees a row only if the run has
        // flushed it by the next refresh.
        linesInFile.push_back(static_cast<int>(FileLines().size()));
    };

    ASSERT_EQ(RunTests(), 1);

    // For three rows this is 0, then nine 0s and a 1, nine 1s and a 2, nine 2s and a 3.
    std::vector<int> expected = {0};
    for (int row = 0; row < 3; ++row) {
        expected.insert(expected.end(), 9, row);
        expected.push_back(row + 1);
    }
    EXPECT_EQ(finished, expected);
    // Heading and units lines are 9; each refresh after a ninth kernel comes before its row.
    ASSERT_EQ(linesInFile.size(), expected.size());
    // Refresh 0 is left out because 0 % 10 is also 0 and the rule would ask for -1 rows. At
    // refresh 10 one row is finished and none written; at refresh 11 both counts are 1.
    for (size_t i = 1; i < linesInFile.size(); ++i) {
        const int rowsWritten = linesInFile[i] - 9;
        EXPECT_EQ(rowsWritten, i % 10 == 0 ? finished[i] - 1 : finished[i]) << "refresh " << i;
    }
}

TEST_F(SweepTest, ResultsFileThatCannotBeOpenedFailsBeforeWriting) {
    ConfigureRun("KB 8");
    fs::create_directory(resultsFileName);  // a folder in its place stops the open, even as root

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runFailed);
    EXPECT_EQ(shellState.quitRequested, 1);
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot open results file"});
    // Why, for the front end's second line: the open's own error.
    ASSERT_EQ(recordingFrontEnd.failureErrors.size(), 1u);
    EXPECT_NE(recordingFrontEnd.failureErrors[0], 0);
    // Only the first of the two status texts was shown, so the run stopped before it announced the
    // tests.
    EXPECT_EQ(recordingFrontEnd.statusTexts.size(), 1u);
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 0);
    EXPECT_EQ(fakePlatform.releases.load(), 0);
    EXPECT_TRUE(fs::is_empty(resultsFileName));
}

// Another run holds the file: this one writes nothing and fails as an unopenable file.
TEST_F(SweepTest, ResultsFileInUseByAnotherRunFailsBeforeWriting) {
    ConfigureRun("KB 8 MSECS 1");
    FILE *other = OpenResultsFile(resultsFileName);
    ASSERT_NE(other, nullptr);
    // The test itself plays the other run, so the lock has to keep out a second open within the
    // same process too.
    ASSERT_EQ(LockForOneWriter(other), 1);

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runFailed);
    EXPECT_EQ(shellState.quitRequested, 1);
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot open results file"});
    EXPECT_EQ(recordingFrontEnd.failureDetails,
              std::vector<std::string>{"Another run is using the results file"});
    // The open itself succeeded, so there is no system error to report and the reason travels as a
    // detail text instead.
    EXPECT_EQ(recordingFrontEnd.failureErrors, std::vector<int>{0});
    // The detail must not stay set after the failure, or a later one could show the wrong reason.
    EXPECT_EQ(shellState.failureDetail, nullptr);
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 0);
    EXPECT_EQ(fakePlatform.releases.load(), 0);
    // The file is closed before the second run because the lock lasts as long as this handle.
    std::fclose(other);
    EXPECT_TRUE(fs::is_empty(resultsFileName));

    // Once the other run has closed the file, a run takes it.
    ResetRecordingFrontEnd();
    EXPECT_EQ(RunTests(), 1);
    EXPECT_TRUE(recordingFrontEnd.failures.empty());
}

// The results file refuses every write (a link to /dev/full): the run fails at the heading
// instead of reporting success.
TEST_F(SweepTest, ResultsFileThatRefusesWritesFailsTheRun) {
    std::error_code error;
    // The error_code form keeps a system that refuses links from throwing, so the test can skip
    // instead.
    fs::create_symlink("/dev/full", resultsFileName, error);
    if (error || !fs::exists("/dev/full")) GTEST_SKIP() << "no link to /dev/full here";
    ConfigureRun("KB 8 MSECS 1");

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runFailed);
    EXPECT_EQ(shellState.quitRequested, 1);
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot write results file"});
    // Writes to /dev/full fail with ENOSPC, but buffered output shows that only when flushed. No
    // refresh and no release means the heading was flushed and checked before the buffers were
    // asked for.
    EXPECT_EQ(recordingFrontEnd.failureErrors, std::vector<int>{ENOSPC});
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 0);
    EXPECT_EQ(fakePlatform.releases.load(), 0);
}

#ifndef _WIN32
// A file-size limit lets the heading and the first rows through and then refuses: the run
// fails there, releases both buffers, and what was written stays as it was.
class FileSizeLimitTest : public SweepTest, public ::testing::WithParamInterface<int> {
protected:
    FileSizeLimit fileSizeLimit;
};

TEST_P(FileSizeLimitTest, FailsAtTheFirstRefusedWriteKeepingWhatWasWritten) {
    ConfigureRun("KB 16 MSECS 1");
    // A complete run first gives the lines to compare with.
    ASSERT_EQ(RunTests(), 1);
    const std::string whole = ReadFileBytes(resultsFileName);
    // Without the removal the second run would append, and the limit would count the first
    // section's bytes as well.
    fs::remove(resultsFileName);
    ResetRecordingFrontEnd();
    // The first run already released two buffers; the count starts again so that the 2 below
    // belongs to the limited run alone.
    fakePlatform.releases = 0;
    const size_t limit = static_cast<size_t>(GetParam());
    ASSERT_LT(limit, whole.size());
    ASSERT_TRUE(fileSizeLimit.Set(limit));

    EXPECT_EQ(RunTests(), 0);
    // Lifted before the checks so that nothing they write falls under the limit.
    fileSizeLimit.Lift();

    EXPECT_EQ(runOutcome, runFailed);
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot write results file"});
    EXPECT_EQ(fakePlatform.releases.load(), 2);
    EXPECT_EQ(recordingFrontEnd.rectangleCalls, 0);
    // The same lines as a whole run up to the limit (rows and stamps differ in their digits).
    const std::string cut = ReadFileBytes(resultsFileName);
    EXPECT_LE(cut.size(), limit);
    std::vector<std::string> cutLines = SplitCrLf(cut), wholeLines = SplitCrLf(whole);
    ASSERT_GE(cutLines.size(), 4u);
    // The last line may be cut in the middle, so it is left out. The others match in length
    // because their fields have fixed widths, though the digits differ.
    for (size_t i = 0; i + 1 < cutLines.size(); ++i)
        EXPECT_EQ(cutLines[i].size(), wholeLines[i].size()) << "line " << i;
    EXPECT_EQ(cutLines[1], wholeLines[1]);
}

// A limit within the rows, and one within the closing lines.
INSTANTIATE_TEST_SUITE_P(WithinRowsOrClosing, FileSizeLimitTest, ::testing::Values(500, 900));
#endif

// allocationsLeft 0: the first buffer fails; 1: the second fails and the first is released.
class AllocationFailureTest : public SweepTest, public ::testing::WithParamInterface<int> {};

TEST_P(AllocationFailureTest, WritesMarkAfterHeadingAndReleasesWhatItGot) {
    ConfigureRun("KB 8");
    // The parameter is also the number of buffers obtained before the failure, and so the number
    // of releases expected.
    fakePlatform.allocationsLeft = GetParam();
    resultsTable.resultsAvailable = 0;

    EXPECT_EQ(RunTests(), 0);

    EXPECT_EQ(runOutcome, runFailed);
    EXPECT_EQ(shellState.quitRequested, 1);
    EXPECT_EQ(recordingFrontEnd.failures, std::vector<std::string>{"Cannot allocate memory"});
    EXPECT_EQ(fakePlatform.releases.load(), GetParam());
    EXPECT_EQ(resultsTable.resultsAvailable, 0);
    EXPECT_EQ(recordingFrontEnd.refreshCalls, 0);
    const std::string bytes = ReadFileBytes(resultsFileName);
    std::vector<std::string> lines = SplitCrLf(bytes);
    // Six heading lines, the failure line and an empty one. The remaining three heading lines of a
    // whole run are written only once both buffers are there.
    ASSERT_EQ(lines.size(), 8u) << bytes;
    EXPECT_EQ(lines[5], "  Memory    s=s+x[m]*y[m] Int+     x[m]=x[m]+y[m]         x[m]=y[m]");
    EXPECT_EQ(lines[6], "Cannot allocate memory");
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(FirstOrSecondBuffer, AllocationFailureTest, ::testing::Values(0, 1));

TEST_F(SweepTest, SecondRunStartsFromZeroedSpeedsAndMaxima) {
    ConfigureRun("KB 8 MSECS 1");
    ASSERT_EQ(RunTests(), 1);
    const std::string firstSection = ReadFileBytes(resultsFileName);
    // Far above any measured speed, so a maximum carried over would win every comparison and show
    // up.
    resultsTable.maxSingleDot = 1e12;  // must not survive into the next run

    int refreshes = 0;
    PanelContents log;
    recordingFrontEnd.onRefresh = [&] {
        if (++refreshes != 2) return;  // the refresh after the first kernel of row 0
        BuildRunningLog(&log);
        EXPECT_EQ(resultsTable.rowsMeasured, 1);
        // With one figure measured, the maximum must equal it exactly; an old maximum or a
        // leftover speed would break this or the loop below.
        EXPECT_EQ(resultsTable.maxDoubleDot, resultsTable.speeds[0][0]);
        EXPECT_EQ(resultsTable.maxSingleDot, 0.0);
        for (int row = 0; row < resultRows; ++row)
            for (int column = 0; column < resultColumns; ++column)
                if (row || column) {
                    EXPECT_EQ(resultsTable.speeds[row][column], 0.0);
                }
    };
    ASSERT_EQ(RunTests(), 1);

    // Six heading lines and one row make seven, and the selected line, counted from 0, is that
    // row.
    EXPECT_EQ(log.results.count, 7) << "the heading block and one row";
    EXPECT_EQ(log.results.selected, 6);
    const std::string both = ReadFileBytes(resultsFileName);
    ASSERT_GT(both.size(), firstSection.size());
    EXPECT_EQ(both.substr(0, firstSection.size()), firstSection) << "earlier section untouched";
    // The new section's own leading empty line follows directly on the old bytes.
    EXPECT_EQ(both.substr(firstSection.size(), 2), "\r\n");
}

}  // namespace
