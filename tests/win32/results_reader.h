// The results file as the GUI scenarios read it back.
#pragma once

#include <string>

#include "gui_harness.h"

// What the last section of the file says, read back into the results record; the figures
// are whole numbers, which print exactly as the program's own doubles do with "%7.0f".
struct Section {
    int rows;              // row lines
    bool ended;            // "End of test" reached
    bool ratioBlock;       // "Original to 2MB" line present
    int mipsLines;         // MIPS table rows
    bool mflops;           // the maximum MFLOPS line present
    bool machineLines;     // the OS, CPU and memory lines after it, the last as written
    std::string tail;      // the line ends after the last line with text
    std::string lastLine;  // the last line with text
};

// The whole of ZiraVEDO.txt in the working folder; empty when it cannot be read.
std::string ReadResultsFile();

// Reads the last section of ZiraVEDO.txt in the working folder into *section and its
// figures into resultsTable (its latency section's into latencyTable), as the program's reader
// fills them (rows, ratio, MIPS, maximum MFLOPS, with rowsFinished and summaryRows as the file
// shows them). Fails a check when a line feed comes without its CR; false when the file holds no
// section.
bool ReadSection(Section *section);
