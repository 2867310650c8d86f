// The command line's help, the same in both programs.
#pragma once

// From the usage line to the options, ending in an empty line.
extern const char usageCommandLineText[];

// The exit statuses, from their heading on.
extern const char usageExitStatusText[];
