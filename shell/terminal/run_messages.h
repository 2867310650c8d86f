// What the Linux program says on standard error about its command line and how its runs
// ended, so that a cancel or a failure never passes without a word.
#pragma once

// One warning line for each KB or msecs keyword whose value the command-line rules ignore
// or read otherwise than it was typed, naming the words and what the run uses. Call after
// the settings are read.
void WarnIgnoredKeywords();

// When `commandLine` (what the options left of it) is longer than the keyword rules read,
// one line saying so and where they stop.
void WarnIfCut(const char *commandLine);

// A failure that stops the run: keeps the message and its second line (the lock's holder,
// or the results file's path and the system's error text). In batch mode it prints both at
// once; the screen prints them on leaving (PrintHowTheRunEnded).
void NoteRunFailure(const char *message);

// The end of a run that completed (counted for the closing line of a --repeat series).
void NoteRunCompleted();

// After the last run, once the terminal is ours no more: a cancelled run says how many rows
// of each part it had begun (bandwidth, latency, thread sections) are in which results file,
// and in a batch series which run of how many it was; in the
// interactive program a completed run says where its results are and a failed one repeats its
// failure.
void PrintHowTheRunEnded();
