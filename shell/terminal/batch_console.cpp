// The Running Log of a batch run printed line by line, rows redrawn in place on a terminal.
// On a terminal the log's notes come first, and a line in columns (a row, a column heading)
// is cut to the terminal's width, so no row wraps; a line of plain text may wrap, and without
// a terminal every line is printed whole.
#include "shell/terminal/batch_console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "resources/program_text.h"
#include "shell/panels.h"
#include "shell/terminal/text_layout.h"

namespace {

struct BatchConsole {
    int onTerminal;                // standard output is a terminal: the row under way is drawn
    int notesPrinted;              // the notes went out before the heading block
    int linesPrinted;              // results lines printed in full so far
    int partialShown;              // an unfinished row is on the current terminal line
    int failureTold;               // standard output failed and standard error has said so
    int stops[panelTabStopCount];  // the tab stops in columns
    PanelContents panel;           // the log as built at the last refresh
};

BatchConsole console;

// Prints `line` expanded, cut at `maxColumns` when that is above 0.
void PrintLine(const char *line, int maxColumns) {
    char text[4 * panelLineSize];
    int size = static_cast<int>(sizeof text);
    if (maxColumns > 0 && maxColumns < size) size = maxColumns + 1;
    ExpandTabs(line, console.stops, panelTabStopCount, text, size);
    std::fputs(text, stdout);
}

// Columns of the terminal now (it may have been resized), 80 when it does not say.
int TerminalWidth() {
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

void ClearPartial() {
    if (!console.partialShown) return;
    std::fputs("\r\033[K", stdout);
    console.partialShown = 0;
}

// Where the cursor is left in the last column, some terminals have already moved on to
// the next line; a column to spare keeps every line on one.
int LineColumns() {
    return console.onTerminal ? TerminalWidth() - 1 : 0;
}

// The notes say how large the run goes and that ESC cancels it; a pipe gets the log alone.
void PrintNotes() {
    if (!console.onTerminal || console.notesPrinted) return;
    console.notesPrinted = 1;
    const PanelList &notes = console.panel.notes;
    for (int i = 0; i < notes.count; ++i) {
        PrintLine(notes.lines[i], 0);
        std::fputc('\n', stdout);
    }
    std::fputc('\n', stdout);
}

void PrintFinished(int upTo) {
    const PanelList &results = console.panel.results;
    if (upTo > results.count) upTo = results.count;
    if (console.linesPrinted >= upTo) return;
    ClearPartial();
    while (console.linesPrinted < upTo) {
        const char *line = results.lines[console.linesPrinted++];
        PrintLine(line, std::strchr(line, '\t') ? LineColumns() : 0);
        std::fputc('\n', stdout);
    }
}

// The results file is what a run is for, so a console that cannot be written (a full disk,
// a closed descriptor) stops nothing; standard error says so once.
void FlushConsole() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
    const int error = errno;
    if (console.failureTold) return;
    console.failureTold = 1;
    std::fprintf(stderr,
                 "QuorvRun: cannot write the Running Log to standard output (%s); the run goes "
                 "on and its results go to " QR_RESULTS_FILE_NAME "\n",
                 std::strerror(error ? error : EIO));
    std::fflush(stderr);
}

}  // namespace

void StartBatchConsole() {
    console = BatchConsole();
    TabStopColumns(panelTabStops, panelTabStopCount, console.stops);
    console.onTerminal = isatty(STDOUT_FILENO);
}

void ConsoleRefreshRunningLog() {
    BuildRunningLog(&console.panel);
    const int count = console.panel.results.count;
    const int finished = console.panel.finishedLines;
    PrintNotes();
    PrintFinished(finished);
    if (console.onTerminal && finished < count) {
        std::fputs("\r\033[K", stdout);
        PrintLine(console.panel.results.lines[count - 1], LineColumns());
        console.partialShown = 1;
    }
    FlushConsole();
}

void ConsoleCloseRunningLog() {
    BuildRunningLog(&console.panel);
    PrintFinished(console.panel.results.count);
    FlushConsole();
}

void ConsoleEndRun() {
    ClearPartial();
    FlushConsole();
}

void ConsoleReportFailure(const char *message) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
}
