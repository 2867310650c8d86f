// The options beyond the keywords: taken anywhere on the command line, their values checked
// (a table of good and of malformed ones), and every other command line left as it was.
#include "core/extra_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"

namespace {

// The expected lists and refusal texts in the tables spell this number out: `--threads all` gives
// {6}, 7 is refused with "1 to 6 CPUs", and "6,all" names 6 twice. Changing it means changing
// those rows too.
const int32_t usableCpus = 6;  // what `all` stands for in these cases

// `result` is what TakeExtraOptions returned: 1 when the line was accepted, 0 when it was refused.
// The option values themselves stay in the global extraOptions and are read from there.
struct Taken {
    int32_t result;
    std::string remaining;  // the command line left for the keyword rules
};

// Runs one command line from a clean start. TakeExtraOptions cuts the options out of the text in
// place, so it gets a writable copy. The reset comes first because extraOptions is global and
// would otherwise still hold the previous case's values and refusal. What a call leaves in
// extraOptions lasts until the next Take, so check it before calling again.
Taken Take(const std::string &commandLine, int32_t cpus = usableCpus) {
    std::vector<char> text(commandLine.begin(), commandLine.end());
    // The iterator range leaves out the string's terminating zero, so it is added by hand; it also
    // keeps data() usable for an empty command line.
    text.push_back(0);
    ResetExtraOptions();
    const int32_t result = TakeExtraOptions(text.data(), cpus);
    // Reads up to the first zero byte, so the result is the shortened line and not the whole
    // buffer: "--latency" leaves "".
    return {result, std::string(text.data())};
}

// Copies just the first threadCountCount entries, so that one comparison checks both the length
// and the order of the list. The result is empty when --threads was not given.
std::vector<int32_t> ThreadCounts() {
    return std::vector<int32_t>(extraOptions.threadCounts,
                                extraOptions.threadCounts + extraOptions.threadCountCount);
}

// One accepted command line and the full state expected after it. An option the line does not give
// is expected at its reset value: latency 0, no thread counts, repeatCount 1, an empty path.
struct GoodCase {
    const char *commandLine;
    const char *remaining;
    int32_t latency;
    std::vector<int32_t> threadCounts;
    int32_t repeatCount;
    const char *resultsPath;
};

// The taken text goes and its separators stay, so the keyword rules see the other words as
// they were.
const GoodCase goodCases[] = {
    {"--latency", "", 1, {}, 1, ""},
    {"Auto --latency KB 64", "Auto  KB 64", 1, {}, 1, ""},
    {"Auto KB 64 msecs 5 --latency", "Auto KB 64 msecs 5 ", 1, {}, 1, ""},
    {"--LATENCY auto", " auto", 1, {}, 1, ""},
    {"\t--latency\tAuto", "\t\tAuto", 1, {}, 1, ""},
    {"--threads 4 Auto", " Auto", 0, {4}, 1, ""},
    {"Auto --threads all", "Auto ", 0, {6}, 1, ""},
    {"Auto --threads 1,2,4,6", "Auto ", 0, {1, 2, 4, 6}, 1, ""},
    {"--threads 006", "", 0, {6}, 1, ""},
    {"--repeat 3 Auto", " Auto", 0, {}, 3, ""},
    {"--repeat 1", "", 0, {}, 1, ""},
    {"--repeat 100", "", 0, {}, 100, ""},
    {"a --repeat 2 --latency --threads 2,3 KB 8", "a    KB 8", 1, {2, 3}, 2, ""},
    // Commas separate words for the options as for the keywords.
    {"Auto,--latency", "Auto,", 1, {}, 1, ""},
    {"Auto,--latency,KB,8", "Auto,,KB,8", 1, {}, 1, ""},
    {"Auto,--repeat,2,KB,8", "Auto,,KB,8", 0, {}, 2, ""},
    // A value after `=`, commas and all.
    {"--threads=2 Auto", " Auto", 0, {2}, 1, ""},
    {"--threads=1,2 Auto", " Auto", 0, {1, 2}, 1, ""},
    {"--repeat=2 Auto", " Auto", 0, {}, 2, ""},
    {"--results out.txt Auto", " Auto", 0, {}, 1, "out.txt"},
    {"Auto --results=Lab3/Run,1.txt", "Auto ", 0, {}, 1, "Lab3/Run,1.txt"},
    {"--results \"C:\\My Files\\a.txt\" Auto", " Auto", 0, {}, 1, "C:\\My Files\\a.txt"},
    {"--results=\"a b\" KB 8", " KB 8", 0, {}, 1, "a b"},
    // Negative numbers are the keyword rules' to read.
    {"Auto KB -5 msecs -.5", "Auto KB -5 msecs -.5", 0, {}, 1, ""},
};

// Each row checks the fields of the options it does not use as well, so an option that spills into
// another's field fails here, as does one that eats a separator or a neighbouring word.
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
        EXPECT_STREQ(extraOptions.resultsPath, c.resultsPath);
        // An empty path in extraOptions means that --results was not given, and ResultsFilePath
        // then falls back to the default file name. A given path must come back unchanged, with
        // its letter case, commas and blanks kept.
        EXPECT_STREQ(ResultsFilePath(), c.resultsPath[0] ? c.resultsPath : "ZiraVEDO.txt");
        EXPECT_EQ(extraOptions.answer, answerNone);
    }
}

// One refused command line and its exact message. What remains of the text after a refusal is not
// checked.
struct BadCase {
    const char *commandLine;
    const char *refusal;
};

// The messages are compared whole, so their wording is fixed here. A value option takes the next
// word whatever it is: "--threads KB 64" complains about KB, and "--repeat --latency" about
// --latency. An empty element gets the whole list quoted ("1,,2"), a bad one just itself ("x3" out
// of "2,x3"). A number such as 99 gets the CPU range message, while the ten digits of 1234567890
// are refused as no count. The option is named as typed, as in "--REPEAT is given twice".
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
    // Words starting with a dash that are no option, with the nearest option when one is close.
    {"Auto --thread 1 KB 8 msecs 1", "unknown option --thread; did you mean --threads?"},
    {"Auto --latncy KB 8 msecs 1", "unknown option --latncy; did you mean --latency?"},
    {"-latency Auto", "unknown option -latency; did you mean --latency?"},
    {"Auto,-latency", "unknown option -latency; did you mean --latency?"},
    {"-v", "unknown option -v; did you mean --version?"},
    {"--repeats 2", "unknown option --repeats; did you mean --repeat?"},
    {"--result x.txt", "unknown option --result; did you mean --results?"},
    {"--HELP2", "unknown option --HELP2; did you mean --help?"},
    {"--re 2", "unknown option --re (QuorvRun --help lists the options)"},
    {"--frobnicate", "unknown option --frobnicate (QuorvRun --help lists the options)"},
    {"Auto --", "unknown option -- (QuorvRun --help lists the options)"},
    {"Auto - KB 8", "unknown option - (QuorvRun --help lists the options)"},
    {"--threadsall", "unknown option --threadsall; did you mean --threads?"},
    {"--thread=2", "unknown option --thread=2; did you mean --threads?"},
    // Values where there must be none, and options or counts given twice.
    {"--latency=yes", "--latency takes no value; give it alone"},
    {"--latency= Auto", "--latency takes no value; give it alone"},
    {"--latency --latency", "--latency is given twice; give it once"},
    {"--threads 1 --threads 2", "--threads is given twice; give it once"},
    {"--threads 1,ALL --threads 2", "--threads is given twice; give it once"},
    {"--repeat 2 Auto --REPEAT 3", "--REPEAT is given twice; give it once"},
    {"--threads 1,1",
     "--threads: the count 1 is given twice in \"1,1\" (each count makes one section)"},
    {"--threads 6,all",
     "--threads: the count 6 is given twice in \"6,all\" (each count makes one section)"},
    {"--threads=x",
     "--threads: \"x\" is not a thread count (a count, all, or counts separated by commas)"},
    {"--repeat=", "--repeat needs a number of runs"},
    {"--results", "--results needs a file name"},
    {"--results --latency", "--results: \"--latency\" is not a file name"},
    {"--results \"\"", "--results: \"\" is not a file name"},
    {"--results a --results b", "--results is given twice; give it once"},
};

// --vector is a flag of its own: it sets its field alone, beside --latency or not, and is
// refused as the other flags are.
TEST(ExtraOptions, VectorIsAFlagOfItsOwn) {
    // In the third row the comma between --threads and its value goes with the option, while the
    // commas around the two options stay, so "Auto,--vector,--threads,2" leaves "Auto,,".
    const struct {
        const char *commandLine;
        const char *remaining;
        int32_t latency;
        int32_t vector;
    } cases[] = {
        {"Auto --vector KB 64", "Auto  KB 64", 0, 1},
        {"--latency --VECTOR auto", "  auto", 1, 1},
        {"Auto,--vector,--threads,2", "Auto,,", 0, 1},
        {"Auto --latency", "Auto ", 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        const Taken taken = Take(c.commandLine);
        EXPECT_EQ(taken.result, 1);
        EXPECT_EQ(taken.remaining, c.remaining);
        EXPECT_EQ(extraOptions.latency, c.latency);
        EXPECT_EQ(extraOptions.vector, c.vector);
    }
    // One row for each way to misuse a flag: given twice, given a value, and misspelt closely
    // enough to get a suggestion.
    const BadCase refused[] = {
        {"--vector --vector", "--vector is given twice; give it once"},
        {"--vector=avx2", "--vector takes no value; give it alone"},
        {"Auto --vectr", "unknown option --vectr; did you mean --vector?"},
    };
    for (const BadCase &c : refused) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(Take(c.commandLine).result, 0);
        EXPECT_STREQ(extraOptions.refusal, c.refusal);
    }
}

// Every flag of the table, a new one too, is taken by the one path: it sets its own field and
// no other flag's, and is refused twice or with a value as every flag is.
TEST(ExtraOptions, EachFlagRowSetsItsOwnFieldAlone) {
    // Walks the program's own option table, so a flag added there is tested without a new row
    // here.
    for (const ExtraOption &flag : extraOptionTable) {
        // Options of other kinds, such as those that take a value, follow different rules and are
        // covered by the tables above.
        if (flag.kind != flagOption) continue;
        const std::string name = flag.name;
        SCOPED_TRACE(name);
        // Runs with the default of six CPUs, so a flag that needs two of them is accepted too.
        const Taken taken = Take("Auto " + name + " KB 8");
        EXPECT_EQ(taken.result, 1);
        // Two blanks remain, the one before the flag and the one after it.
        EXPECT_EQ(taken.remaining, "Auto  KB 8");
        for (const ExtraOption &other : extraOptionTable) {
            if (other.kind != flagOption) continue;
            // `other.flag` is a pointer to a member of extraOptions, so this reads the field that
            // row sets. Both loops refer to elements of the same table, so equal addresses mean
            // the same row: that one must be 1 and the other flags 0.
            EXPECT_EQ(extraOptions.*other.flag, &other == &flag ? 1 : 0) << other.name;
        }
        EXPECT_EQ(Take(name + " " + name).result, 0);
        // The std::string on the right makes this a comparison of the characters, not of pointers.
        EXPECT_EQ(extraOptions.refusal, name + " is given twice; give it once");
        EXPECT_EQ(Take(name + "=1").result, 0);
        EXPECT_EQ(extraOptions.refusal, name + " takes no value; give it alone");
    }
}

TEST(ExtraOptions, MalformedValuesAreRefused) {
    for (const BadCase &c : badCases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(Take(c.commandLine).result, 0);
        EXPECT_STREQ(extraOptions.refusal, c.refusal);
    }
}

// --loaded-latency takes two CPUs: one chases while the other loads; one alone is refused.
TEST(ExtraOptions, LoadedLatencyNeedsTwoCpus) {
    // 2 is the smallest count that is accepted; 15 shows that a larger one, odd as well, does too.
    for (int32_t cpus : {2, 15}) {
        SCOPED_TRACE(cpus);
        const Taken taken = Take("Auto --LOADED-LATENCY KB 64 --latency", cpus);
        EXPECT_EQ(taken.result, 1);
        EXPECT_EQ(taken.remaining, "Auto  KB 64 ");
        EXPECT_EQ(extraOptions.loadedLatency, 1);
        EXPECT_EQ(extraOptions.latency, 1) << "the two are apart";
    }
    // With one CPU, plain --latency must still be accepted: the CPU check belongs to
    // --loaded-latency.
    EXPECT_EQ(Take("Auto --latency", 1).result, 1);
    EXPECT_EQ(extraOptions.loadedLatency, 0);
    EXPECT_EQ(Take("Auto --loaded-latency", 1).result, 0);
    // The refused option must leave its field at 0, not half taken.
    EXPECT_EQ(extraOptions.loadedLatency, 0);
    EXPECT_STREQ(extraOptions.refusal,
                 "--loaded-latency needs 2 CPUs or more (one chases, the others load), but this "
                 "process may use 1");
    // Take's default of six CPUs rules out the CPU refusal, so the message must be the one about
    // giving it twice.
    EXPECT_EQ(Take("--loaded-latency --loaded-latency").result, 0);
    EXPECT_STREQ(extraOptions.refusal, "--loaded-latency is given twice; give it once");
    EXPECT_EQ(Take("--loaded-latncy").result, 0);
    EXPECT_STREQ(extraOptions.refusal,
                 "unknown option --loaded-latncy; did you mean --loaded-latency?");
}

TEST(ExtraOptions, ListsAndWordsHaveBounds) {
    // Builds "1,2,3" and so on up to maxThreadCounts. The counts all differ and 512 CPUs put them
    // in range, so neither the duplicate check nor the range check can refuse the list.
    std::string list = "1";
    for (int i = 2; i <= maxThreadCounts; ++i) list += "," + std::to_string(i);
    EXPECT_EQ(Take("--threads " + list, 512).result, 1);
    EXPECT_EQ(extraOptions.threadCountCount, maxThreadCounts);
    // 65 is a new count and within 512 CPUs, so the length of the list is the one thing left to
    // refuse. The 65 here and the 64 in the message are literals and must follow maxThreadCounts
    // if it changes.
    EXPECT_EQ(Take("--threads " + list + ",65", 512).result, 0);
    // rfind with position 0 can match at the very start alone, so this tests for a prefix. The
    // rest of the message is left open because the long list is quoted only in part.
    EXPECT_EQ(
        std::string(extraOptions.refusal).rfind("--threads: more than 64 counts in \"1,2,", 0), 0u)
        << extraOptions.refusal;

    // A refused word is quoted only in part, so that the refusal stays one short line.
    EXPECT_EQ(Take("--repeat " + std::string(3000, '9')).result, 0);
    // Of the 3000 digits, the first 40 are quoted.
    EXPECT_EQ(std::string(extraOptions.refusal),
              "--repeat: \"" + std::string(40, '9') + "\" is not a number of runs from 1 to 100");

    // `all` is the count of CPUs this process may use, however many.
    EXPECT_EQ(Take("--threads all", 1).result, 1);
    EXPECT_EQ(ThreadCounts(), std::vector<int32_t>{1});
    EXPECT_EQ(Take("--threads 2", 1).result, 0);
    // The upper limit is inclusive: 512 threads on 512 CPUs are accepted.
    EXPECT_EQ(Take("--threads 512", 512).result, 1);
}

// Command lines without the options reach the keyword rules exactly as before, and those with
// them leave what the other words ask for; the five-word rule counts the words that remain.
struct SettingsAfterOptions {
    // The run settings expected from the words that remain. `commandText` holds them in upper case
    // with a blank after each, or "None" when there are none; `testSeconds` is the msecs value
    // divided by 1000, or 0.1 without one.
    const char *commandLine;
    int32_t batchMode;
    int32_t sizeCount;
    double testSeconds;
    const char *commandText;
};

// Sizes double from 4 KB, so KB 64 gives five (4, 8, 16, 32, 64) and KB 1000 gives eight, ending
// at 512. In "x y z w v auto" the keyword is the sixth word and is dropped, so batch mode stays 0;
// in "x y z w --latency auto" it is the fifth once the option is gone, and counts. "KB --latency
// 64 Auto" shows that an option between a keyword and its number does not part them.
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

// Follows the order of the program's start: the options are taken first, then the keywords are
// stored from what is left, then the settings are worked out. Storing the keywords first would let
// the options use up places among the five words.
TEST(ExtraOptions, KeywordRulesSeeTheRest) {
    const uint64_t oneGiB = uint64_t(1) << 30;
    for (const SettingsAfterOptions &c : settingsCases) {
        SCOPED_TRACE(c.commandLine);
        std::string text = c.commandLine;
        std::vector<char> line(text.begin(), text.end());
        line.push_back(0);
        ResetExtraOptions();
        // An assertion that ends the test, because settings worked out from a refused line would
        // mean nothing.
        ASSERT_EQ(TakeExtraOptions(line.data(), usableCpus), 1);
        ResetShellRecords();
        StoreCommandLine(line.data());
        // Fixed figures in place of the machine's own memory, so that the expected size counts
        // hold wherever the test runs.
        InitRunSettings(oneGiB, UINT64_MAX);
        EXPECT_EQ(runSettings.batchMode, c.batchMode);
        EXPECT_EQ(runSettings.sizeCount, c.sizeCount);
        EXPECT_DOUBLE_EQ(runSettings.testSeconds, c.testSeconds);
        EXPECT_STREQ(runSettings.commandText, c.commandText);
    }
}

TEST(ExtraOptions, LineWithoutThemIsUntouched) {
    // Lines that come close to the option rules without meeting them: runs of separators, tabs,
    // negative numbers, whose dash is followed by a digit, and "x-latency" and "KB--threads",
    // where the dashes stand inside a word.
    const char *lines[] = {"",
                           "Auto KB 64 msecs 5",
                           " ,, auto,,kb,,,64,, ",
                           "\t\tA\tB\t",
                           "KB -5 msecs -3",
                           "Auto KB 8.5 msecs 1e0",
                           "x-latency KB--threads"};
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        const Taken taken = Take(line);
        EXPECT_EQ(taken.result, 1);
        // Compared character for character, so even repeated commas and blanks must survive.
        EXPECT_EQ(taken.remaining, line);
        EXPECT_EQ(extraOptions.latency, 0);
        EXPECT_EQ(extraOptions.threadCountCount, 0);
        EXPECT_EQ(extraOptions.repeatCount, 1);
        EXPECT_EQ(extraOptions.answer, answerNone);
    }
    ResetExtraOptions();
    // A null command line is accepted as one without options.
    EXPECT_EQ(TakeExtraOptions(nullptr, usableCpus), 1);
}

// -h, --help and --version are answered wherever they stand, even beside a refused word.
TEST(ExtraOptions, HelpAndVersionAnywhere) {
    struct Case {
        const char *commandLine;
        int32_t answer;
        int32_t result;
    };
    // The first answer on the line wins: "--version --help" answers the version. "--thread 2
    // --help" gives both an answer and result 0, so a caller has to look at the answer before the
    // result, as WinMain does. "--help=1" is refused as a flag with a value and answers nothing.
    const Case cases[] = {
        {"--help", answerHelp, 1},
        {"Auto --help", answerHelp, 1},
        {"Auto KB 8 -h", answerHelp, 1},
        {"-H", answerHelp, 1},
        {"--version Auto", answerVersion, 1},
        {"Auto,--VERSION", answerVersion, 1},
        {"--thread 2 --help", answerHelp, 0},
        {"--help=1", answerNone, 0},
        {"--version --help", answerVersion, 1},
        {"-h Auto --version", answerHelp, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(Take(c.commandLine).result, c.result);
        EXPECT_EQ(extraOptions.answer, c.answer);
    }
}

// A thread count for which no size of the run gives every thread the smallest row's 4 KB is
// refused with the smallest KB that would do.
TEST(ExtraOptions, ThreadCountsMustFitTheSizes) {
    // `fits` is what CheckThreadCountsFit returns, and `refusal` stays empty when it is 1.
    struct Case {
        const char *commandLine;
        int32_t fits;
        const char *refusal;
    };
    // The largest size must hold 4 KB for each thread. With KB 8, two threads get exactly 4 KB and
    // pass; three need 12 KB, and the next size that holds it is 16. In "3,6" with KB 16, three
    // threads fit, but six need 24 KB, so 6 is the count named and 32 the size offered.
    const Case cases[] = {
        {"Auto KB 8 --threads 2", 1, ""},
        {"Auto KB 8 --threads 4", 0,
         "--threads 4: no size of this run (the largest is 8 KB) gives every thread 4 KB; KB 16 "
         "is the smallest that does"},
        {"Auto KB 4 --threads 1,2", 0,
         "--threads 2: no size of this run (the largest is 4 KB) gives every thread 4 KB; KB 8 "
         "is the smallest that does"},
        {"Auto KB 8 --threads 3", 0,
         "--threads 3: no size of this run (the largest is 8 KB) gives every thread 4 KB; KB "
         "16 is the smallest that does"},
        {"Auto KB 16 --threads 3", 1, ""},
        {"Auto KB 16 --threads 3,6", 0,
         "--threads 6: no size of this run (the largest is 16 KB) gives every thread 4 KB; KB "
         "32 is the smallest that does"},
        {"Auto --threads all", 1, ""},
        {"Auto KB 8", 1, ""},
    };
    const uint64_t oneGiB = uint64_t(1) << 30;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine);
        // The + 1 copies the terminating zero along, so none has to be added.
        std::vector<char> line(c.commandLine, c.commandLine + std::strlen(c.commandLine) + 1);
        ResetExtraOptions();
        ASSERT_EQ(TakeExtraOptions(line.data(), usableCpus), 1);
        ResetShellRecords();
        StoreCommandLine(line.data());
        InitRunSettings(oneGiB, UINT64_MAX);
        // Needs both the thread counts from TakeExtraOptions and the sizes from InitRunSettings,
        // so it comes after them. On a misfit it writes its message into extraOptions.refusal,
        // where the parser's refusals go too.
        EXPECT_EQ(CheckThreadCountsFit(), c.fits);
        EXPECT_STREQ(extraOptions.refusal, c.refusal);
    }
}

}  // namespace
