// The screen lines of a list box: cells laid out as the batch console lays them out, plain
// text wrapped to the window, and the window of them in view.
#include "shell/terminal/list_layout.h"

#include <cstdio>
#include <cstring>

#include "shell/text_layout.h"

namespace {

struct Stops {
    int list[panelTabStopCount];     // the list box's stops in columns
    int console[panelTabStopCount];  // where the batch console puts them
};

Stops MakeStops() {
    Stops stops;
    TabStopColumns(panelTabStops, panelTabStopCount, stops.list);
    ConsoleStopColumns(stops.console, panelTabStopCount);
    return stops;
}

const Stops stops = MakeStops();

void AddShown(ShownList *shown, int line, int scrolls, const char *text, int length, int indent) {
    if (shown->count >= maxShownLines) return;
    ShownLine *to = &shown->lines[shown->count++];
    to->line = line;
    to->scrolls = scrolls;
    to->width = std::snprintf(to->text, sizeof to->text, "%*s%.*s", indent, "", length, text);
    if (to->width >= shownTextSize) to->width = shownTextSize - 1;
    if (scrolls && to->width > shown->widest) shown->widest = to->width;
}

// Plain text in pieces of at most `width` columns, each ended after its last blank that
// fits; a word longer than the window is cut at its edge. The pieces after the first keep
// the first one's indent when that leaves half the window.
void AddWrapped(ShownList *shown, int line, const char *text, int width) {
    int indent = 0;
    while (text[indent] == ' ') ++indent;
    if (indent > width / 2) indent = 0;
    const char *piece = text;
    int pieceIndent = 0;
    for (;;) {
        const int room = width - pieceIndent;
        const int length = static_cast<int>(std::strlen(piece));
        if (length <= room) {
            AddShown(shown, line, 0, piece, length, pieceIndent);
            return;
        }
        const int skip = piece == text ? indent : 0;  // the indent is not a place to break
        int cut = room;
        for (int i = room; i > skip; --i) {
            if (piece[i] == ' ') {
                cut = i;
                break;
            }
        }
        int end = cut;
        while (end > 0 && piece[end - 1] == ' ') --end;
        AddShown(shown, line, 0, piece, end, pieceIndent);
        piece += cut;
        while (*piece == ' ') ++piece;
        if (!*piece) return;
        pieceIndent = indent;
    }
}

}  // namespace

void LayOutList(const PanelList &list, int fixedLines, int width, ShownList *shown) {
    if (width < 1) width = 1;
    shown->count = 0;
    shown->fixedCount = 0;
    shown->widest = 0;
    char text[shownTextSize];
    for (int i = 0; i < list.count; ++i) {
        const char *line = list.lines[i];
        LayoutCells(line, stops.list, stops.console, panelTabStopCount, 0, text,
                    static_cast<int>(sizeof text));
        if (std::strchr(line, '\t'))
            AddShown(shown, i, 1, text, static_cast<int>(std::strlen(text)), 0);
        else
            AddWrapped(shown, i, text, width);
        if (i < fixedLines) shown->fixedCount = shown->count;
    }
}

ListWindow PlaceWindow(const ShownList &shown, int top, int selected, int rows) {
    ListWindow window;
    window.fixed = shown.fixedCount < rows ? shown.fixedCount : 0;
    window.scrollRows = rows > window.fixed ? rows - window.fixed : 0;
    window.scrollCount = shown.count - window.fixed;
    int first = -1;
    int last = -1;
    for (int s = window.fixed; s < shown.count && selected >= 0; ++s) {
        if (shown.lines[s].line != selected) continue;
        if (first < 0) first = s - window.fixed;
        last = s - window.fixed;
    }
    if (first >= 0) {
        top = ScrollTop(top, last, window.scrollRows, window.scrollCount);
        top = ScrollTop(top, first, window.scrollRows, window.scrollCount);
    }
    window.top = ScrollTop(top, -1, window.scrollRows, window.scrollCount);
    return window;
}

int ShownLineAt(const ShownList &shown, const ListWindow &window, int row) {
    if (row < 0) return -1;
    if (row < window.fixed) return row;
    const int scrolled = row - window.fixed;
    const int index = window.fixed + window.top + scrolled;
    return scrolled < window.scrollRows && index < shown.count ? index : -1;
}
