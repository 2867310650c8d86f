// What both programs say about a command line that still makes a run, one line at a time.
#pragma once

// Says one line (without its line end) where the program's warnings go.
typedef void (*SayLine)(const char *line);

// One line for each KB or msecs keyword whose value the rules ignore or read otherwise than it
// was typed, naming the words and what the run uses. Call after the settings are read.
void SayKeywordWarnings(SayLine say);

// When `commandLine` (what the options left of it) is longer than the keyword rules read, one
// line saying so and where they stop.
void SayIfCut(const char *commandLine, SayLine say);
