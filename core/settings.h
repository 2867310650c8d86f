// The records every part of the program reads: run settings, size table and shell state,
// and the two start-up operations that fill the first two from the command line and RAM.
#pragma once

#include <cstdint>

// A window as the front end knows it (an HWND on Win32); nullptr when there is none.
typedef void *WindowHandle;

const int maxSizeCount = 19;

// The version the program reports in its dialogs, About box and results file.
extern const char versionText[];

struct RunSettings {
    double testSeconds;      // target length of one timed attempt, seconds (0.1 by default)
    int32_t sizeCount;       // sizes in a run, 1 to 19 after InitRunSettings
    int32_t batchMode;       // 1 when a command-line token starts with A
    char commandText[1024];  // the rebuilt command line, or "None"
    int32_t ramKB;           // installed RAM in units of 1024 bytes, saturated at INT32_MAX
    int32_t maxTestedKB;     // largest row of a run, in units of 1000 bytes
    int16_t escBaseline;     // escape-key state read once at start-up
    int32_t screenWidth;     // screen size in pixels, for the closing rectangle
    int32_t screenHeight;
};

struct SizeTable {
    int32_t elementCount[maxSizeCount];     // [r]: doubles per array in row r, 250 * 2^r
    int32_t bufferBytes[maxSizeCount + 1];  // [k], k = 1..19: bytes per work buffer for k sizes
};

// Doubles per array in row `row` of every run: 250 * 2^row.
constexpr int32_t ElementCountOfRow(int32_t row) {
    return int32_t(250) << row;
}
// The bytes a row uses: both arrays of `elementCount` doubles.
constexpr int32_t RowBytesOf(int32_t elementCount) {
    return 16 * elementCount;
}
// 1 when a row of `elementCount` doubles per array in all, split between `threads` threads,
// gives every thread at least the bytes of the smallest row; a thread section leaves out the
// rows that do not. In 64 bits: the largest row on many threads is past RowBytesOf's range.
constexpr int32_t RowFitsThreads(int32_t elementCount, int32_t threads) {
    return int64_t(16) * elementCount >= int64_t(RowBytesOf(ElementCountOfRow(0))) * threads ? 1
                                                                                             : 0;
}

struct ShellState {
    WindowHandle mainWindow;        // the main window; the terminal itself on a terminal
    WindowHandle testPanelWindow;   // the Test Panel opened last
    WindowHandle runningLogWindow;  // the Tests Running Log
    int32_t quitRequested;          // 1 ends the message loop and the program
    int32_t testsRunning;           // 1 while a run started by Run Tests is under way
    const char *failureDetail;      // while a run failure is shown: why, as a second line
    int32_t resultsFileError;       // errno of the open, write or close of the results file
                                    // that failed the last run; 0 when none did
};

// A KB or msecs keyword whose value the command-line rules left aside (no number after it,
// or none above 0) or read otherwise than it was typed, so that a front end can say so.
// Filled by InitRunSettings, for the last keyword of each letter.
struct IgnoredKeyword {
    int32_t ignored;     // 1 when the keyword was given and no value above 0 came of it
    int32_t readInPart;  // 1 when the word after it is more than the number read (8.5, 1E0)
                         // or a number past the 32-bit range, which was clamped
    int32_t valueRead;   // the value the rules use, 0 when none
    char keyword[256];   // the keyword as given, upper-cased ("KB", "MSECS")
    char value[256];     // the word after it, "" when it was the last one
};

struct IgnoredKeywords {
    IgnoredKeyword kbLimit;       // K: the sizes then follow the installed memory
    IgnoredKeyword milliseconds;  // M: the test time then stays 0.1 seconds
};

extern RunSettings runSettings;
extern SizeTable sizeTable;
extern ShellState shellState;
extern IgnoredKeywords ignoredKeywords;

// Upper-cases a..z of `text` in place and copies at most 1023 bytes of it into commandText.
void StoreCommandLine(char *text);

// Fills sizeTable and runSettings (all but escBaseline and the screen size) from the
// installed memory in bytes, the address space the process can still map in bytes, and
// commandText. ramKB is the installed memory; the sizes follow the smaller of the two, so
// that a 32-bit process never plans buffers it cannot map. Call once, after StoreCommandLine.
void InitRunSettings(uint64_t totalPhysBytes, uint64_t availVirtualBytes);

// Resets runSettings, sizeTable, shellState and ignoredKeywords to their program-start
// values (for tests).
void ResetShellRecords();
