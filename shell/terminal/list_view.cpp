// A list box of the screen: drawing, keys, the wheel and clicks.
#include "shell/terminal/list_view.h"

#include "shell/terminal/curses_layer.h"
#include "shell/text_layout.h"

namespace {

const int wheelLines = 3;

int stops[panelTabStopCount];  // the list tab stops in columns

int WidestLine(const PanelList &list) {
    int widest = 0;
    char text[4 * panelLineSize];
    for (int i = 0; i < list.count; ++i) {
        int width = ExpandTabs(list.lines[i], stops, panelTabStopCount, text, sizeof text);
        if (width > widest) widest = width;
    }
    return widest;
}

}  // namespace

void SetListTabStops(const int *dialogUnits, int count) {
    TabStopColumns(dialogUnits, count, stops);
}

void DrawList(const PanelList &list, ListView *view, const ListPlace &place) {
    const int y = place.y;
    const int x = place.x;
    const int rows = place.rows;
    const int width = place.width;
    view->top = ScrollTop(view->top, view->freeScroll ? -1 : list.selected, rows, list.count);
    const int widest = WidestLine(list);
    view->offset = ClampOffset(view->offset, widest, width);
    char text[4 * panelLineSize];
    for (int r = 0; r < rows && view->top + r < list.count; ++r) {
        const int index = view->top + r;
        const int length =
            ExpandTabs(list.lines[index], stops, panelTabStopCount, text, sizeof text);
        const TextStyle style = index == list.selected ? reverseText : plainText;
        Fill(y + r, x, width, style);
        if (view->offset < length) PutText(y + r, x, text + view->offset, width, style);
    }
    if (view->top > 0) PutText(y, x + width, "^", 1, boldText);
    if (view->top + rows < list.count) PutText(y + rows - 1, x + width, "v", 1, boldText);
    if (view->offset > 0) PutText(y + rows, x, "<", 1, boldText);
    if (view->offset + width < widest) PutText(y + rows, x + width - 1, ">", 1, boldText);
}

void ListKey(PanelList *list, ListView *view, int rows, int key) {
    int delta = 0;
    switch (key) {
        case keyUp:
            delta = -1;
            break;
        case keyDown:
            delta = 1;
            break;
        case keyPageUp:
            delta = -rows;
            break;
        case keyPageDown:
            delta = rows;
            break;
        case keyHome:
            delta = -list->count;
            break;
        case keyEnd:
            delta = list->count;
            break;
        case keyLeft:
            view->offset -= 4;
            return;
        case keyRight:
            view->offset += 4;
            return;
        default:
            return;
    }
    list->selected = MoveSelection(list->selected, delta, list->count);
    view->freeScroll = 0;
}

void ListWheel(const PanelList &list, ListView *view, int rows, int steps) {
    view->top = ScrollTop(view->top + steps * wheelLines, -1, rows, list.count);
    view->freeScroll = 1;
}

void ListClick(PanelList *list, ListView *view, int line) {
    if (view->top + line < list->count) {
        list->selected = view->top + line;
        view->freeScroll = 0;
    }
}
