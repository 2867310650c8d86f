// What both programs do the same way: the start-up records, the first step once the main
// window shows, and the main window's menu commands. Front-end operations do the showing.
#pragma once

#include <cstdint>

// The records the program starts from, in this order: the command line (upper-cased in place,
// so pass a copy), the machine description, with its memory line kept for the end of every
// run, the settings that follow from the memory, the address space and the command line, and
// the machine's identity for the machine lines.
// Blocks for the clock measurement (at least 0.1 s).
void ReadStartupRecords(char *commandLine);

// Once the main window shows: the first Test Panel, or in batch mode the runs (one, or the
// --repeat count, until one does not complete), after which the program is to end
// (quitRequested). Blocks for the runs.
void StartProgram();

// A command of the main window's menu (IDM_* of resources/resource.h), wherever it comes
// from; any other number does nothing. Returns when it has been carried out (for Run Tests,
// when its runs have ended: one, or the --repeat count until one does not complete).
void DoCommand(int32_t command);
