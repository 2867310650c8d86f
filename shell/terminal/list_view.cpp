// A list box of the screen: drawing, keys, the wheel and clicks.
#include "shell/terminal/list_view.h"

#include "shell/terminal/curses_layer.h"
#include "shell/terminal/list_layout.h"
#include "shell/text_layout.h"

namespace {

const int wheelLines = 3;

// The list laid out for the window it is in; one at a time, redone at every use.
ShownList shown;

// Every use of the list goes through here or ShownLineCount, and both overwrite `shown`, so an
// index into it holds only until the next layout. The top PlaceWindow settles on is written back
// to the view. After the wheel, -1 stands in for the selection so that it cannot pull the window
// back.
ListWindow LayOut(const PanelList &list, ListView *view, const ListPlace &place) {
    LayOutList(list, view->fixedLines, place.width, &shown);
    const ListWindow window =
        PlaceWindow(shown, view->top, view->freeScroll ? -1 : list.selected, place.rows);
    view->top = window.top;
    return window;
}

}  // namespace

void DrawList(const PanelList &list, ListView *view, const ListPlace &place) {
    const ListWindow window = LayOut(list, view, place);
    // ListKey moves the offset without any limit; it is settled only here, once the layout has
    // given the widest line.
    view->offset = ClampOffset(view->offset, shown.widest, place.width);
    for (int row = 0; row < place.rows; ++row) {
        const int index = ShownLineAt(shown, window, row);
        if (index < 0) break;
        const ShownLine &line = shown.lines[index];
        const TextStyle style = line.line == list.selected ? reverseText : plainText;
        const int skipped = line.scrolls ? view->offset : 0;
        Fill(place.y + row, place.x, place.width, style);
        if (skipped < line.width)
            PutText(place.y + row, place.x, line.text + skipped, place.width, style);
    }
    const int right = place.x + place.width - 1;
    const int below = place.y + place.rows;
    // The marks go on the rules around the list, so those rules must be drawn before it or they
    // would cover the marks.
    if (window.top > 0) PutText(place.y - 1, right, "^", 1, boldText);
    if (window.top + window.scrollRows < window.scrollCount)
        PutText(below, right, "v", 1, boldText);
    if (view->offset > 0) PutText(below, place.x, "<", 1, boldText);
    if (view->offset + place.width < shown.widest) PutText(below, right - 1, ">", 1, boldText);
}

int ShownLineCount(const PanelList &list, int width) {
    LayOutList(list, 0, width, &shown);
    return shown.count;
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
    // The next layout brings the selection back into view, even if the key could not move it.
    view->freeScroll = 0;
}

void ListWheel(const PanelList &list, ListView *view, const ListPlace &place, int steps) {
    // This must be set before LayOut, which would otherwise scroll back to the selection.
    view->freeScroll = 1;
    view->top += steps * wheelLines;
    LayOut(list, view, place);
}

void ListClick(PanelList *list, ListView *view, const ListPlace &place, int row) {
    const ListWindow window = LayOut(*list, view, place);
    const int index = ShownLineAt(shown, window, row);
    if (index < 0) return;
    // A wrapped line fills several rows, and a click on any of them selects the same list line.
    list->selected = shown.lines[index].line;
    view->freeScroll = 0;
}
