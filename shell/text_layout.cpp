// Cell layout and list scrolling for the terminal front end and its batch output.
#include "shell/text_layout.h"

#include <cstring>

namespace {

char Shown(unsigned char c) {
    return c < 32 || c > 126 ? '?' : static_cast<char>(c);
}

// Console text being laid out: the bytes so far, the column on its last line.
struct LaidOut {
    char *out;
    int size;
    int used;
    int column;
    int lines;
};

void Put(LaidOut *text, char c) {
    if (text->used < text->size - 1) text->out[text->used++] = c;
    ++text->column;
}

void PadTo(LaidOut *text, int column) {
    while (text->column < column) Put(text, ' ');
}

// Ends the line under way without its blanks at the end.
void TrimLine(LaidOut *text) {
    while (text->used > 0 && text->out[text->used - 1] == ' ') --text->used;
}

void NewLine(LaidOut *text) {
    TrimLine(text);
    Put(text, '\n');
    text->column = 0;
    ++text->lines;
}

// Index of the first stop strictly right of `column`, -1 when there is none.
int NextStop(const int *columns, int count, int column) {
    for (int i = 0; i < count; ++i) {
        if (columns[i] > column) return i;
    }
    return -1;
}

}  // namespace

void TabStopColumns(const int *dialogUnits, int count, int *columns) {
    for (int i = 0; i < count; ++i) columns[i] = TabStopColumn(dialogUnits[i]);
}

void ConsoleStopColumns(int *columns, int count) {
    for (int i = 0; i < count; ++i) columns[i] = i * consoleFieldWidth;
}

int LayoutCells(const char *line, const int *fromColumns, const int *toColumns, int count,
                int width, char *out, int outSize) {
    LaidOut text = {out, outSize, 0, 0, 1};
    if (!std::strchr(line, '\t')) {
        for (const char *p = line; *p; ++p) Put(&text, Shown(static_cast<unsigned char>(*p)));
    } else {
        const int indent = count > 1 ? toColumns[1] : 0;
        int listColumn = 0;  // where the list box has got to
        int column = 0;      // where an unbroken console line has got to
        int shift = 0;       // columns the cells of the line under way have moved left
        int stop = 0;        // the stop the cell goes to, -1 for one column on
        int cellsOnLine = 0;
        bool blankBefore = true;
        for (const char *cell = line;;) {
            const char *end = std::strchr(cell, '\t');
            if (!end) end = cell + std::strlen(cell);
            const int length = static_cast<int>(end - cell);
            int figure = length;
            while (figure > 0 && cell[figure - 1] == ' ') --figure;

            int at = stop >= 0 ? toColumns[stop] : column + 1;
            if (at < column) at = blankBefore ? column : column + 1;
            if (width > 0 && cellsOnLine > 0 && figure > 0 && at - shift + figure > width) {
                NewLine(&text);
                shift = at - indent;
                cellsOnLine = 0;
            }
            PadTo(&text, at - shift);
            for (int i = 0; i < length; ++i) Put(&text, Shown(static_cast<unsigned char>(cell[i])));
            if (figure > 0) ++cellsOnLine;
            if (length > 0) blankBefore = cell[length - 1] == ' ';
            column = at + length;
            listColumn += length;
            if (*end != '\t') break;
            stop = NextStop(fromColumns, count, listColumn);
            listColumn = stop >= 0 ? fromColumns[stop] : listColumn + 1;
            cell = end + 1;
        }
    }
    TrimLine(&text);
    if (outSize > 0) out[text.used] = '\0';
    return text.lines;
}

int ScrollTop(int top, int selected, int rows, int count) {
    if (rows < 1) return 0;
    if (selected >= 0 && selected < top) top = selected;
    if (selected >= 0 && selected >= top + rows) top = selected - rows + 1;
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
