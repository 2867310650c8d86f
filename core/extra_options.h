// The options of this program beyond its keywords (--latency, --vector, --loaded-latency,
// --threads LIST, --repeat N, --results FILE, --help, --version): they may stand anywhere on
// the command line and are taken out of it before the keyword rules read it. No keyword
// begins with `-`, so every word that does (other than a negative number, which the keyword
// rules read) is one of ours or is refused; a command line without such words means what it
// always meant.
#pragma once

#include <cstdint>

const int32_t maxThreadCounts = 64;   // counts one --threads list may hold
const int32_t maxRepeatCount = 100;   // whole runs one --repeat may ask for
const int32_t maxResultsPath = 1024;  // bytes of a --results file name, its zero included

enum ExtraAnswer : int32_t {
    answerNone,     // make the run the command line asks for
    answerHelp,     // -h or --help: print the usage and end, status 0
    answerVersion,  // --version: print the version and end, status 0
};

// A field of the record stands beside its option's row of extraOptionTable below: a flag is
// its field and its row, nothing else.
struct ExtraOptions {
    int32_t latency = 0;        // 1 when --latency was given
    int32_t loadedLatency = 0;  // 1 when --loaded-latency was given (2 CPUs or more)
    int32_t vector = 0;         // 1 when --vector was given
    int32_t threadCounts[maxThreadCounts] = {};  // --threads: each count as given, 1 to usable CPUs
    int32_t threadCountCount = 0;                // entries of threadCounts; 0 without --threads
    int32_t repeatCount = 1;                // --repeat: whole runs, 1 to maxRepeatCount; else 1
    char resultsPath[maxResultsPath] = "";  // --results: the file as given; "" for the default
    int32_t answer = answerNone;            // an ExtraAnswer: help or version asked for anywhere
    char refusal[192] = "";  // why a word was refused: one line, no line end; empty if none was
};

// How an option's word is read: a flag alone, a name and its value, or a question answered
// instead of a run.
enum OptionKind : int32_t { flagOption, valueOption, answerOption };

// A flag's own condition on this machine: nullptr when it may be given, else the refusal's
// text after the option's name.
typedef const char *(*FlagCheck)(int32_t usableCpus);

// One chases, the others load.
inline const char *NeedsTwoCpus(int32_t usableCpus) {
    return usableCpus >= 2
               ? nullptr
               : " needs 2 CPUs or more (one chases, the others load), but this process may use 1";
}

struct ExtraOption {
    const char *name;
    OptionKind kind;
    int32_t ExtraOptions::*flag;  // a flag's field, set to 1 when it is given; else nullptr
    FlagCheck check;              // a flag's condition, or nullptr for none
};

// Every option. The order is the one a refusal suggests from when two are equally near: a new
// option goes last.
inline constexpr ExtraOption extraOptionTable[] = {
    {"--latency", flagOption, &ExtraOptions::latency, nullptr},
    {"--loaded-latency", flagOption, &ExtraOptions::loadedLatency, NeedsTwoCpus},
    {"--threads", valueOption, nullptr, nullptr},
    {"--repeat", valueOption, nullptr, nullptr},
    {"--results", valueOption, nullptr, nullptr},
    {"--help", answerOption, nullptr, nullptr},
    {"-h", answerOption, nullptr, nullptr},
    {"--version", answerOption, nullptr, nullptr},
    {"--vector", flagOption, &ExtraOptions::vector, nullptr},
};

extern ExtraOptions extraOptions;

// Takes every option out of `commandLine` in place and fills extraOptions from them. Words
// are separated by blanks (spaces, tabs) and commas, as the keyword rules separate them; an
// option's name is matched without regard to case; a value follows as the next word or after
// `=` (--threads=2). A --results name may be written in double quotes, blanks and all. The
// taken text goes, its separators stay, so that the other words keep their order and the
// keyword rules see what they would have seen without the options. LIST is a count, `all`
// or counts separated by commas (`all` standing for `usableCpus`), each 1 to `usableCpus`
// and none twice; N is 1 to maxRepeatCount; --loaded-latency needs 2 usable CPUs or more. Returns 1
// when every word was good; 0 when one was refused (unknown, a value malformed or missing, an
// option given twice), with extraOptions.refusal saying which (the first met), after which the
// program must make no run. -h, --help and --version set `answer` wherever they stand, refusals or
// not.
int32_t TakeExtraOptions(char *commandLine, int32_t usableCpus);

// After the settings are read: 1 when every --threads count has a size of the run that gives
// each thread the bytes of the smallest row; else 0, with extraOptions.refusal naming the
// smallest KB keyword value that would.
int32_t CheckThreadCountsFit();

// The results file a run writes: the --results file, or the program's own name.
const char *ResultsFilePath();

// Puts extraOptions back to its program-start values (for tests).
void ResetExtraOptions();
