// Matching one line of a results file against the printf format that wrote it, so that the
// reader knows the layout from the same formats as the writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/results_grid.h"

// The most numbers a line holds: a thread row's size, a speed per column and its spread.
const int maxLineNumbers = 2 + resultColumns;

// What a match yields: the numbers of the numeric conversions in order, and the text of the
// one "%s" conversion (a span of the line, not terminated).
struct LineFields {
    double numbers[maxLineNumbers];
    int32_t numberCount;
    const char *text;
    size_t textLength;
};

// Returned by MatchFormat when the line does not fit.
const size_t noMatch = static_cast<size_t>(-1);

// Matches `format` against line[from, length) and returns the offset just past what it
// matched, or noMatch. Understands the conversions the layout uses: %d, %u, %llu, %s and
// %f with width and precision ("%7d", "%7.d", "%7.0f", "%10.3f"). A number must sit in
// its field exactly as printf puts it (right-aligned, wider only when it needs more room;
// "%7.d" prints 0 as spaces); %f also takes inf and nan. "%s" takes the text up to the last
// place where the literal text after it appears (the rest of the line when none follows).
// Numbers are appended to `fields`; at most maxLineNumbers are kept.
size_t MatchFormat(const char *format, const char *line, size_t length, size_t from,
                   LineFields *fields);

// True when the whole line is what `format` prints; `fields` starts empty.
bool MatchLine(const char *format, const char *line, size_t length, LineFields *fields);

// True when the line is exactly `text`.
bool IsLine(const char *text, const char *line, size_t length);
