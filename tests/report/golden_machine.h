// The machine and the clock every golden section is written on, so that the golden files differ
// only in their own part.
#pragma once

// The system description's OS, CPU and memory lines and the machine line's facts; the ';' in
// the host's name is one the writer must clean.
void SetGoldenMachine();

// The stamp the writer gives the next start or end line, `text` as ctime() gives it.
void SetGoldenTime(const char *text);
