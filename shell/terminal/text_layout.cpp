// Tab-stop expansion and list scrolling for the terminal front end and its batch output.
#include "shell/terminal/text_layout.h"

// Integer arithmetic that places tabbed text in character cells and keeps a list window in range.
// A stop in dialog units becomes a column at three tenths, rounded toward zero, so 70 units give
// column 21, and ExpandTabs expects stops already converted this way. Nothing is kept between
// calls: the caller holds the top line, offset and selection.
int TabStopColumn(int dialogUnits) {
    return dialogUnits * 3 / 10;
}

void TabStopColumns(const int *dialogUnits, int count, int *columns) {
    for (int i = 0; i < count; ++i) columns[i] = TabStopColumn(dialogUnits[i]);
}

// With outSize above 0, a result of outSize or more means the text was cut, since column counts on
// after out is full.
int ExpandTabs(const char *line, const int *columns, int count, char *out, int outSize) {
    int column = 0;
    int used = 0;
    auto put = [&](char c) {
        if (used < outSize - 1) out[used++] = c;
        ++column;
    };
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(line); *p; ++p) {
        if (*p == '\t') {
            // Past the last stop a TAB still moves one column. The first larger stop wins, so
            // columns must ascend.
            int target = column + 1;
            for (int i = 0; i < count; ++i) {
                if (columns[i] > column) {
                    target = columns[i];
                    break;
                }
            }
            while (column < target) put(' ');
        } else if (*p < 32 || *p > 126) {
            put('?');
        } else {
            put(static_cast<char>(*p));
        }
    }
    if (outSize > 0) out[used] = '\0';
    return column;
}

int ScrollTop(int top, int selected, int rows, int count) {
    if (rows < 1) return 0;
    if (selected >= 0 && selected < top) top = selected;
    if (selected >= 0 && selected >= top + rows) top = selected - rows + 1;
    // A list shorter than the window goes negative here (8 lines in 10 rows give -2), which the
    // return turns into 0.
    if (top > count - rows) top = count - rows;
    return top < 0 ? 0 : top;
}

int ClampOffset(int offset, int widest, int columns) {
    int most = widest - columns;
    if (offset > most) offset = most;
    return offset < 0 ? 0 : offset;
}

int MoveSelection(int selected, int delta, int count) {
    if (count <= 0) return -1;
    if (selected < 0) return 0;
    int moved = selected + delta;
    if (moved >= count) moved = count - 1;
    return moved < 0 ? 0 : moved;
}
