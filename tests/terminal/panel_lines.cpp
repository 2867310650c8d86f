// Prints what the terminal should show in a dialog's two lists, as the screen tests expect
// it: the lines of shell/panels laid out by the screen's list layout and cut to the width.
// Usage: panel_lines <list width> <results rows> test|log [command-line words...]
//   test: the Test Panel before any run; log: the Running Log before the first result.
// Output: the results window (exactly <results rows> lines, scrolled as the screen
// scrolls it, the heading block of a Running Log kept at its top), then every notes line
// as the width wraps it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/settings.h"
#include "platform/platform.h"
#include "report/results_table.h"
#include "shell/panels.h"
#include "shell/terminal/list_layout.h"

namespace {

PanelContents panel;
ShownList shown;
char commandLine[1024];

void PrintWindow(const PanelList &list, int fixedLines, int rows, int width) {
    LayOutList(list, fixedLines, width, &shown);
    if (rows < 0) rows = shown.count;
    const ListWindow window = PlaceWindow(shown, 0, list.selected, rows);
    for (int r = 0; r < rows; ++r) {
        const int index = ShownLineAt(shown, window, r);
        std::printf("%.*s\n", width, index < 0 ? "" : shown.lines[index].text);
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: panel_lines <width> <rows> test|log [words...]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int rows = std::atoi(argv[2]);
    size_t used = 0;
    for (int i = 4; i < argc && used < sizeof commandLine; ++i) {
        int written = std::snprintf(commandLine + used, sizeof commandLine - used, "%s%s",
                                    i > 4 ? " " : "", argv[i]);
        if (written < 0) break;
        used += static_cast<size_t>(written);
    }
    StoreCommandLine(commandLine);
    PhysicalMemory memory;
    platform.readPhysicalMemory(&memory);
    InitRunSettings(memory.totalBytes, memory.availVirtualBytes);

    if (std::strcmp(argv[3], "log") == 0) {
        resultsTable.resultsAvailable = 1;
        BuildRunningLog(&panel);
    } else {
        BuildTestPanel(&panel);
    }
    PrintWindow(panel.results, panel.wideResults ? panelHeadingLines : 0, rows, width);
    PrintWindow(panel.notes, 0, -1, width);
    return 0;
}
