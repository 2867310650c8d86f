// Batch mode's console: the Running Log as plain text on standard output, failures on
// standard error. Works on a terminal and without one (a pipe, a file, cron).
#pragma once

// Checks whether standard output is a terminal; call before the run.
void StartBatchConsole();

// Prints what the Running Log shows now that was not printed yet: on a terminal its notes,
// once; the heading block, each finished row (as the log's finishedLines says: from the
// refresh after which the run writes it to the results file), and on a terminal the row
// being measured, redrawn in place. On a terminal a line in columns is cut to the width it
// has now. Without a terminal only finished lines are printed, whole, with no control
// characters.
void ConsoleRefreshRunningLog();

// End of the run's log: prints any line still missing and leaves the cursor on a new line.
void ConsoleCloseRunningLog();

// After the run, whatever its end: clears a row left half-drawn by a cancel, since the
// results file does not keep that row either.
void ConsoleEndRun();
