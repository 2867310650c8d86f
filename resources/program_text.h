// The program's version, its window titles, the results file's name and the About box's
// lines, shared by the resource script, both front ends, QuorvReport and the GUI driver.
// Plain macros, so that the resource compiler reads them too.
#pragma once

#define QR_VERSION_TEXT "Version 3.12"

// The results file, in the current folder.
#define QR_RESULTS_FILE_NAME "ZiraVEDO.txt"

// The main window's title from start-up, and from the first Test Panel on.
#define QR_STARTUP_TITLE " Test Memory"
#define QR_TEST_PANEL_TITLE " Quorvin Memory Test"

// The About box, line by line; the third is this program's own.
#define QR_ABOUT_LINE_1 "Windows Quorvin Memory Test"
#define QR_ABOUT_LINE_2 QR_VERSION_TEXT
#define QR_ABOUT_LINE_3 "Nine transfer tests over a doubling series of sizes"
#define QR_ABOUT_LINE_4 "The program writes and reads memory, testing"
#define QR_ABOUT_LINE_5 "at 4KB, 8KB, 16KB.. up to 25% of RAM size and"
#define QR_ABOUT_LINE_6 "measuring performance in MBytes Per Second."
#define QR_ABOUT_LINE_7 "Batch parameters can be used for different"
#define QR_ABOUT_LINE_8 "maximum RAM tested and test running time, default is"
#define QR_ABOUT_LINE_9 "0.1 seconds or about 1 second for 9 tests + overheads. "
#define QR_ABOUT_LINE_10 "Command is QuorvRun Auto, KB nn, msecs mm where"
#define QR_ABOUT_LINE_11 "nn is maximum KBytes, mm milliseconds test time and"
#define QR_ABOUT_LINE_12 "Auto runs the program and exits automatically."
#define QR_ABOUT_LINE_13 "Results are saved in file " QR_RESULTS_FILE_NAME "."

#ifndef RC_INVOKED
const int aboutLineCount = 13;
const char *const aboutLines[aboutLineCount] = {
    QR_ABOUT_LINE_1,  QR_ABOUT_LINE_2,  QR_ABOUT_LINE_3,  QR_ABOUT_LINE_4, QR_ABOUT_LINE_5,
    QR_ABOUT_LINE_6,  QR_ABOUT_LINE_7,  QR_ABOUT_LINE_8,  QR_ABOUT_LINE_9, QR_ABOUT_LINE_10,
    QR_ABOUT_LINE_11, QR_ABOUT_LINE_12, QR_ABOUT_LINE_13,
};
#endif
