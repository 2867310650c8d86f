// The options beyond the keywords: taken anywhere on the command line, their values checked
// (a table of good and of malformed ones), and every other command line left as it was.
#include "core/extra_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings.h"

namespace {

const int32_t usableCpus = 6;  // what `all` stands for in these cases

struct Taken {
    int32_t result;
    std::string remaining;  // the command line left for the keyword rules
};

Taken Take(const std::string &commandLine, int32_t cpus = usableCpus) {
    std::vector<char> text(commandLine.begin(), commandLine.end());
    text.push_back(0);
    ResetExtraOptions();
    const int32_t result = TakeExtraOptions(text.data(), cpus);
    return {result, std::string(text.data())};
}

std::vector<int32_t> ThreadCounts() {
    return std::vector<int32_t>(extraOptions.threadCounts,
                                extraOptions.threadCounts + extraOptions.threadCountCount);
}

struct GoodCase {
    const char *commandLine;
    const char *remaining;
    int32_t latency;
    std::vector<int32_t> threadCounts;
    int32_t repeatCount;
};

const GoodCase goodCases[] = {
    {"--latency", "         ", 1, {}, 1},
    {"Auto --latency KB 64", "Auto           KB 64", 1, {}, 1},
    {"Auto KB 64 msecs 5 --latency", "Auto KB 64 msecs 5          ", 1, {}, 1},
    {"--LATENCY auto", "          auto", 1, {}, 1},
    {"\t--latency\tAuto", "\t         \tAuto", 1, {}, 1},
    {"--threads 4 Auto", "            Auto", 0, {4}, 1},
    {"Auto --threads all", "Auto              ", 0, {6}, 1},
    {"Auto --threads 1,2,4,6", "Auto                  ", 0, {1, 2, 4, 6}, 1},
    {"--threads 1,ALL --threads 2", "                           ", 0, {2}, 1},
    {"--threads 006", "             ", 0, {6}, 1},
    {"--repeat 3 Auto", "           Auto", 0, {}, 3},
    {"--repeat 1", "          ", 0, {}, 1},
    {"--repeat 100", "            ", 0, {}, 100},
    {"a --repeat 2 --latency --threads 2,3 KB 8",
     "a                                    KB 8",
     1,
     {2, 3},
     2},
    // Only whole words are options: these go to the keyword rules as they are.
    {"Auto,--latency", "Auto,--latency", 0, {}, 1},
    {"--latency=1 --latencyx -latency --thread 2 --repeats 2",
     "--latency=1 --latencyx -latency --thread 2 --repeats 2",
     0,
     {},
     1},
};

TEST(ExtraOptions, TakenAnywhereWithTheirValues) {
    for (const GoodCase &c : goodCases) {
        SCOPED_TRACE(c.commandLine);
        const Taken taken = Take(c.commandLine);
        EXPECT_EQ(taken.result, 1);
        EXPECT_STREQ(extraOptions.refusal, "");
        EXPECT_EQ(taken.remaining, c.remaining);
        EXPECT_EQ(extraOptions.latency, c.latency);
        EXPECT_EQ(ThreadCounts(), c.threadCounts);
        EXPECT_EQ(extraOptions.repeatCount, c.repeatCount);
    }
}

struct BadCase {
    const char *commandLine;
    const char *refusal;
};

const BadCase badCases[] = {
    {"Auto --threads x",
     "--threads: \"x\" is not a thread count (a count, all, or counts separated by commas)"},
    {"--threads",
     "--threads needs a list of thread counts (a count, all, or counts separated by "
     "commas)"},
    {"Auto --threads   ",
     "--threads needs a list of thread counts (a count, all, or counts "
     "separated by commas)"},
    {"--threads 0", "--threads: 0 threads, but this process may use 1 to 6 CPUs"},
    {"--threads 7", "--threads: 7 threads, but this process may use 1 to 6 CPUs"},
    {"--threads 1,2,99", "--threads: 99 threads, but this process may use 1 to 6 CPUs"},
    {"--threads 1234567890",
     "--threads: \"1234567890\" is not a thread count (a count, all, or counts separated by "
     "commas)"},
    {"--threads -1",
     "--threads: \"-1\" is not a thread count (a count, all, or counts separated by commas)"},
    {"--threads +2",
     "--threads: \"+2\" is not a thread count (a count, all, or counts separated by commas)"},
    {"--threads 1,,2",
     "--threads: \"1,,2\" is not a thread count (a count, all, or counts separated by commas)"},
    {"--threads 2,",
     "--threads: \"2,\" is not a thread count (a count, all, or counts separated by commas)"},
    {"--threads 2,x3",
     "--threads: \"x3\" is not a thread count (a count, all, or counts separated by commas)"},
    {"--threads KB 64",
     "--threads: \"KB\" is not a thread count (a count, all, or counts separated by commas)"},
    {"--repeat", "--repeat needs a number of runs"},
    {"--repeat 0", "--repeat: \"0\" is not a number of runs from 1 to 100"},
    {"--repeat 101", "--repeat: \"101\" is not a number of runs from 1 to 100"},
    {"--repeat two", "--repeat: \"two\" is not a number of runs from 1 to 100"},
    {"--repeat 3x", "--repeat: \"3x\" is not a number of runs from 1 to 100"},
    {"--repeat --latency", "--repeat: \"--latency\" is not a number of runs from 1 to 100"},
    // The first refusal is the one told.
    {"--repeat 0 --threads x", "--repeat: \"0\" is not a number of runs from 1 to 100"},
};

TEST(ExtraOptions, MalformedValuesAreRefused) {
    for (const BadCase &c : badCases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(Take(c.commandLine).result, 0);
        EXPECT_STREQ(extraOptions.refusal, c.refusal);
    }
}

TEST(ExtraOptions, ListsAndWordsHaveBounds) {
    std::string list = "1";
    for (int i = 1; i < maxThreadCounts; ++i) list += ",1";
    EXPECT_EQ(Take("--threads " + list).result, 1);
    EXPECT_EQ(extraOptions.threadCountCount, maxThreadCounts);
    EXPECT_EQ(Take("--threads " + list + ",1").result, 0);
    EXPECT_EQ(
        std::string(extraOptions.refusal).rfind("--threads: more than 64 counts in \"1,1,", 0), 0u)
        << extraOptions.refusal;

    // A refused word is quoted only in part, so that the refusal stays one short line.
    EXPECT_EQ(Take("--repeat " + std::string(3000, '9')).result, 0);
    EXPECT_EQ(std::string(extraOptions.refusal),
              "--repeat: \"" + std::string(40, '9') + "\" is not a number of runs from 1 to 100");

    // `all` is the count of CPUs this process may use, however many.
    EXPECT_EQ(Take("--threads all", 1).result, 1);
    EXPECT_EQ(ThreadCounts(), std::vector<int32_t>{1});
    EXPECT_EQ(Take("--threads 2", 1).result, 0);
    EXPECT_EQ(Take("--threads 512", 512).result, 1);
}

// Command lines without the options reach the keyword rules exactly as before, and those with
// them leave what the other words ask for; the five-word rule counts the words that remain.
struct SettingsAfterOptions {
    const char *commandLine;
    int32_t batchMode;
    int32_t sizeCount;
    double testSeconds;
    const char *commandText;
};

const SettingsAfterOptions settingsCases[] = {
    {"", 0, 17, 0.1, "None"},
    {"Auto, KB 1000, msecs 200", 1, 8, 0.2, "AUTO KB 1000 MSECS 200 "},
    {"x y z w v auto", 0, 17, 0.1, "X Y Z W V "},
    {"a b c d e", 1, 17, 0.1, "A B C D E "},
    {"--latency", 0, 17, 0.1, "None"},
    {"Auto --latency KB 64", 1, 5, 0.1, "AUTO KB 64 "},
    {"KB --latency 64 Auto", 1, 5, 0.1, "KB 64 AUTO "},
    {"x y z w --latency auto", 1, 17, 0.1, "X Y Z W AUTO "},
    {"--threads 2 --repeat 3 x y z w --latency auto", 1, 17, 0.1, "X Y Z W AUTO "},
    {"--latency x y z w v auto", 0, 17, 0.1, "X Y Z W V "},
    {"msecs --repeat 2 50", 0, 17, 0.05, "MSECS 50 "},
};

TEST(ExtraOptions, KeywordRulesSeeTheRest) {
    const uint64_t oneGiB = uint64_t(1) << 30;
    for (const SettingsAfterOptions &c : settingsCases) {
        SCOPED_TRACE(c.commandLine);
        std::string text = c.commandLine;
        std::vector<char> line(text.begin(), text.end());
        line.push_back(0);
        ResetExtraOptions();
        ASSERT_EQ(TakeExtraOptions(line.data(), usableCpus), 1);
        ResetShellRecords();
        StoreCommandLine(line.data());
        InitRunSettings(oneGiB, UINT64_MAX);
        EXPECT_EQ(runSettings.batchMode, c.batchMode);
        EXPECT_EQ(runSettings.sizeCount, c.sizeCount);
        EXPECT_DOUBLE_EQ(runSettings.testSeconds, c.testSeconds);
        EXPECT_STREQ(runSettings.commandText, c.commandText);
    }
}

TEST(ExtraOptions, LineWithoutThemIsUntouched) {
    const char *lines[] = {"",
                           "Auto KB 64 msecs 5",
                           " ,, auto,,kb,,,64,, ",
                           "-- - --x --help",
                           "\t\tA\tB\t",
                           "--LATENC --threadsall --repeat3"};
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        const Taken taken = Take(line);
        EXPECT_EQ(taken.result, 1);
        EXPECT_EQ(taken.remaining, line);
        EXPECT_EQ(extraOptions.latency, 0);
        EXPECT_EQ(extraOptions.threadCountCount, 0);
        EXPECT_EQ(extraOptions.repeatCount, 1);
    }
    ResetExtraOptions();
    EXPECT_EQ(TakeExtraOptions(nullptr, usableCpus), 1);
}

}  // namespace
