// The latency section's columns as the reader meets them: two in files of earlier versions
// (Random, Page), three in today's (with Huge, a figure or a mark in each row, and the line
// saying why when the mark stands).
#pragma once

#include <cstddef>
#include <cstdint>

#include "report/latency_table.h"

// The heading line: sets table.hugeColumn; false when it is neither heading.
bool ReadLatencyHeading(LatencyTable &table, const char *line, size_t length);

// True when the line is the units line of the table's heading.
bool IsLatencyUnits(const LatencyTable &table, const char *line, size_t length);

// What follows a row's first two figures, from `from` on: nothing in a two-column section;
// else the Huge figure, or the mark, which the section's rows must all agree on (the first
// row sets hugeAvailable). Stores the figure in `row`.
bool ReadHugeFigure(LatencyTable &table, int32_t row, const char *line, size_t length, size_t from);

// The closing line `step` after the caches line: the notes of the section's columns, then,
// for a Huge column without huge pages, the line saying why (stored in hugeAbsentText).
// 1 when `line` is that line, 0 when it is not, -1 when the closing lines are over.
int32_t ReadLatencyClosingLine(LatencyTable &table, int32_t step, const char *line, size_t length);
