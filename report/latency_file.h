// The lines of the latency section, written through the results file's one writer.
#pragma once

#include <cstdio>

void WriteLatencyHeading(FILE *file);       // title and start line, each with its empty line
void WriteLatencyColumns(FILE *file);       // the two heading lines and an empty line; flush
void WriteLatencyRow(FILE *file, int row);  // one finished row; flush
// End time, caches, notes and machine lines, an empty line (no flush).
void WriteLatencyEnd(FILE *file);
