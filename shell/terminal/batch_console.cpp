// The Running Log of a batch run printed line by line, rows redrawn in place on a terminal.
// On a terminal the log's notes come first. Every line goes out in the console's columns,
// eight to a field, so that a row fits 80 columns; on a narrower terminal a row goes on to a
// second line rather than lose a figure. Without a terminal every line is printed whole.
#include "shell/terminal/batch_console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/extra_options.h"
#include "shell/panels.h"
#include "shell/text_layout.h"

namespace {

struct BatchConsole {
    int onTerminal;                    // standard output is a terminal: the row under way is drawn
    int notesPrinted;                  // the notes went out before the heading block
    int linesPrinted;                  // results lines printed in full so far
    int partialLines;                  // terminal lines the unfinished row takes, 0 for none
    int failureTold;                   // standard output failed and standard error has said so
    int listStops[panelTabStopCount];  // the list box's tab stops in columns
    int consoleStops[panelTabStopCount];  // where the same stops are on the console
    PanelContents panel;                  // the log as built at the last refresh
};

BatchConsole console;

// Prints `line` in the console's columns, broken to fit `width` when that is above 0;
// returns the terminal lines it took.
int PrintLine(const char *line, int width) {
    char text[8 * panelLineSize];
    const int lines = LayoutCells(line, console.listStops, console.consoleStops, panelTabStopCount,
                                  width, text, static_cast<int>(sizeof text));
    std::fputs(text, stdout);
    return lines;
}

// Columns of the terminal now (it may have been resized), 80 when it does not say.
int TerminalWidth() {
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

// Takes the unfinished row off the terminal, back to the start of its first line.
void ClearPartial() {
    if (console.partialLines == 0) return;
    std::fputs("\r\033[K", stdout);
    for (int i = 1; i < console.partialLines; ++i) std::fputs("\033[A\033[K", stdout);
    console.partialLines = 0;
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
        PrintLine(notes.lines[i], LineColumns());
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
        PrintLine(results.lines[console.linesPrinted++], LineColumns());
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
                 "on and its results go to %s\n",
                 std::strerror(error ? error : EIO), ResultsFilePath());
    std::fflush(stderr);
}

}  // namespace

void StartBatchConsole() {
    console = BatchConsole();
    TabStopColumns(panelTabStops, panelTabStopCount, console.listStops);
    ConsoleStopColumns(console.consoleStops, panelTabStopCount);
    console.onTerminal = isatty(STDOUT_FILENO);
}

void ConsoleRefreshRunningLog() {
    BuildRunningLog(&console.panel, pendingBlank);
    const int count = console.panel.results.count;
    // A run's log only grows, so a shorter one is the next run of a series (--repeat): its
    // log goes out whole below the last one, after a blank line.
    if (count < console.linesPrinted) {
        ClearPartial();
        std::fputc('\n', stdout);
        console.linesPrinted = 0;
    }
    const int finished = console.panel.finishedLines;
    PrintNotes();
    PrintFinished(finished);
    if (console.onTerminal && finished < count) {
        ClearPartial();
        console.partialLines = PrintLine(console.panel.results.lines[count - 1], LineColumns());
    }
    FlushConsole();
}

void ConsoleCloseRunningLog() {
    BuildRunningLog(&console.panel, pendingBlank);
    PrintFinished(console.panel.results.count);
    FlushConsole();
}

void ConsoleEndRun() {
    ClearPartial();
    FlushConsole();
}
