// The options of this program beyond its keywords (--latency, --threads LIST, --repeat N):
// they may stand anywhere on the command line and are taken out of it before the keyword
// rules read it, so that a command line without them means what it always meant.
#pragma once

#include <cstdint>

const int32_t maxThreadCounts = 64;  // counts one --threads list may hold
const int32_t maxRepeatCount = 100;  // whole runs one --repeat may ask for

struct ExtraOptions {
    int32_t latency;                        // 1 when --latency was given
    int32_t threadCounts[maxThreadCounts];  // --threads: each count as given, 1 to usable CPUs
    int32_t threadCountCount;               // entries of threadCounts; 0 without --threads
    int32_t repeatCount;                    // --repeat: whole runs, 1 to maxRepeatCount; else 1
    char refusal[160];  // why a value was refused: one line, no line end; empty if none was
};

extern ExtraOptions extraOptions;

// Takes every --latency, --threads LIST and --repeat N out of `commandLine` in place and fills
// extraOptions from them. Words are separated by blanks (spaces, tabs); the option names are
// matched without regard to case, and a taken word (with its value) is overwritten by blanks,
// so that every other word stays where it was. A later --threads or --repeat replaces an
// earlier one. LIST is a count, `all` or counts separated by commas (`all` standing for
// `usableCpus`); each count must be 1 to `usableCpus`. N is 1 to maxRepeatCount. Returns 1 when
// every value was good; 0 when one was malformed or missing, with extraOptions.refusal saying
// which (the first one met), after which the program must make no run.
int32_t TakeExtraOptions(char *commandLine, int32_t usableCpus);

// Puts extraOptions back to its program-start values (for tests).
void ResetExtraOptions();
