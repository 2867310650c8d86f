// The list the panels' blocks write to, and the grid lines several blocks share.
#include "core/panel_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/kernel_facts.h"

namespace {

struct TabStops {
    int dialogUnits[panelTabStopCount];
};

// The size's stop at 1, then one every 30 dialog units.
constexpr TabStops FieldStops() {
    TabStops stops{};
    stops.dialogUnits[0] = 1;
    for (int i = 1; i < panelTabStopCount; ++i) stops.dialogUnits[i] = 30 * i;
    return stops;
}

constexpr TabStops fieldStops = FieldStops();

}  // namespace

const int (&panelTabStops)[panelTabStopCount] = fieldStops.dialogUnits;

namespace {

const char tab = '\t';

// The character column a TAB at `column` reaches, as the terminal counts them: the first tab
// stop past it; past the last stop, the next column.
int TabReaches(int column) {
    for (int stop : panelTabStops)
        if (TabStopColumn(stop) > column) return TabStopColumn(stop);
    return column + 1;
}

// Each operation's formula (with "Int+" where the integer kernel adds instead) stands over
// its first type's field: after the text before it, as many TABs as it takes to reach that
// field, and at least one.
void AddKernelHeading(PanelList *list) {
    static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    char line[panelLineSize] = "Memory";
    int used = static_cast<int>(std::strlen(line));
    int column = used;
    for (int32_t op = 0; op < resultOperations && used < panelLineSize; ++op) {
        const int field = TabStopColumn(panelTabStops[1 + op * resultTypes]);
        int tabsNeeded = 0;
        do {
            ++tabsNeeded;
            column = TabReaches(column);
        } while (column < field && tabsNeeded < static_cast<int>(sizeof tabs) - 1);
        const OperationFacts &facts = operationFacts[op];
        const int added =
            std::snprintf(line + used, static_cast<size_t>(panelLineSize - used), "%.*s  %s%s",
                          tabsNeeded, tabs, facts.formula, facts.integerFormula ? " Int+ " : "");
        if (added < 0) break;
        used += added;
        column += added - tabsNeeded;
    }
    AddLine(list, "%s", line);
}

}  // namespace

int TabStopColumn(int dialogUnits) {
    return dialogUnits * 3 / 10;
}

void AddLine(PanelList *list, const char *format, ...) {
    if (list->count >= panelMaxLines) return;
    va_list args;
    va_start(args, format);
    vsnprintf(list->lines[list->count], panelLineSize, format, args);
    va_end(args);
    ++list->count;
}

int RowsShown(int32_t count, int32_t limit) {
    if (count < 0) return 0;
    return count < limit ? count : limit;
}

void AddColumnHeadings(PanelList *list) {
    AddKernelHeading(list);
    // Each data type's label right-aligned in its five places, for each operation.
    char types[panelLineSize] = "KBytes";
    size_t used = std::strlen(types);
    for (int32_t i = 0; i < resultColumns && used < sizeof types; ++i)
        used += static_cast<size_t>(std::snprintf(types + used, sizeof types - used, "%c%5s", tab,
                                                  typeFacts[i % resultTypes].label));
    AddLine(list, "%s", types);
    char units[panelLineSize] = "  Used";
    used = std::strlen(units);
    for (int32_t i = 0; i < resultColumns && used < sizeof units; ++i)
        used +=
            static_cast<size_t>(std::snprintf(units + used, sizeof units - used, "%c MB/S", tab));
    AddLine(list, "%s", units);
}

int AddGridRows(PanelList *list, int rows, int32_t finished, const int32_t *usedBytes,
                const double (*speeds)[resultColumns], PendingCells pending) {
    const int firstRow = list->count;
    for (int r = 0; r < rows; ++r) {
        AddSpeeds(list, usedBytes[r], speeds[r], r >= finished ? pending : pendingAsZero);
        list->selected = firstRow + r;
    }
    return firstRow + RowsShown(finished, rows);
}

void AddSpeeds(PanelList *list, int32_t usedBytes, const double *speeds, PendingCells pending) {
    if (list->count >= panelMaxLines) return;
    char *line = list->lines[list->count++];
    int used = std::snprintf(line, panelLineSize, "%6d ", usedBytes / 1000);
    for (int i = 0; i < resultColumns && used >= 0 && used < panelLineSize; ++i) {
        const double speed = speeds[reportColumnOrder[i]];
        const char *after = i + 1 < resultColumns ? " " : "";
        const size_t room = static_cast<size_t>(panelLineSize - used);
        used += pending == pendingBlank && speed == 0.0
                    ? std::snprintf(line + used, room, "%c%7s%s", tab, "", after)
                    : std::snprintf(line + used, room, "%c%7.0f%s", tab, speed, after);
    }
}
