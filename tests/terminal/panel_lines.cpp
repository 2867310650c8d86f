// Prints what the terminal should show in a dialog's two lists, as the screen tests expect
// it: the lines of shell/panels expanded at the tab stops and cut to the list width.
// Usage: panel_lines <list width> <results rows> test|log [command-line words...]
//   test: the Test Panel before any run; log: the Running Log before the first result.
// Output: the results window (exactly <results rows> lines, scrolled as the screen
// scrolls it), then the three notes lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/settings.h"
#include "platform/platform.h"
#include "report/results_table.h"
#include "shell/panels.h"
#include "shell/text_layout.h"

namespace {

PanelContents panel;
char commandLine[1024];

void PrintWindow(const PanelList &list, int rows, int width, const int *stops) {
    const int top = ScrollTop(0, list.selected, rows, list.count);
    char text[1024];
    for (int r = 0; r < rows; ++r) {
        text[0] = '\0';
        if (top + r < list.count) {
            const int most = static_cast<int>(sizeof text);
            int size = width + 1 < most ? width + 1 : most;
            ExpandTabs(list.lines[top + r], stops, panelTabStopCount, text, size);
        }
        std::printf("%s\n", text);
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

    int stops[panelTabStopCount];
    TabStopColumns(panelTabStops, panelTabStopCount, stops);
    if (std::strcmp(argv[3], "log") == 0) {
        resultsTable.resultsAvailable = 1;
        BuildRunningLog(&panel);
    } else {
        BuildTestPanel(&panel);
    }
    PrintWindow(panel.results, rows, width, stops);
    PrintWindow(panel.notes, 3, width, stops);
    return 0;
}
