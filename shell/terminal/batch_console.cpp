// The Running Log of a batch run printed line by line, rows redrawn in place on a terminal.
#include "shell/terminal/batch_console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "shell/panels.h"
#include "shell/terminal/text_layout.h"

namespace {

struct BatchConsole {
    int onTerminal;                // standard output is a terminal: the row under way is drawn
    int linesPrinted;              // results lines printed in full so far
    int partialShown;              // an unfinished row is on the current terminal line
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

void PrintFinished(int upTo) {
    const PanelList &results = console.panel.results;
    if (upTo > results.count) upTo = results.count;
    if (console.linesPrinted >= upTo) return;
    ClearPartial();
    while (console.linesPrinted < upTo) {
        PrintLine(results.lines[console.linesPrinted++], 0);
        std::fputc('\n', stdout);
    }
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
    PrintFinished(finished);
    if (console.onTerminal && finished < count) {
        std::fputs("\r\033[K", stdout);
        PrintLine(console.panel.results.lines[count - 1], TerminalWidth() - 1);
        console.partialShown = 1;
    }
    std::fflush(stdout);
}

void ConsoleCloseRunningLog() {
    BuildRunningLog(&console.panel);
    PrintFinished(console.panel.results.count);
    std::fflush(stdout);
}

void ConsoleEndRun() {
    ClearPartial();
    std::fflush(stdout);
}

void ConsoleReportFailure(const char *message) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
}
