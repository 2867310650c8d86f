// What the CSV writer (csv_export.cpp) gives the parts of the part table (report_parts.h)
// that write its lines: the columns every line begins and ends with, and the buffer of lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "quorvreport/runs/report_runs.h"

// The lines of a run or a section, built in one buffer and written at once: they are most of
// the bytes QuorvReport writes, several times those of the file they come from.
extern std::string csvLines;
// Writes csvLines and empties it.
void WriteCsvLines(FILE *out);

// The columns that are the same for every line of `section` of `run`, ending in a comma: with
// `threads` in the threads column; of a group, how many sections its figures are taken from
// (`repeats`) after its section numbers.
std::string CsvRunFields(const ReportRun &run, const ResultsSection &section, int32_t repeats,
                         int32_t threads);
// 1 when the file has a spread column (after the rates of bytes moved): a run has thread
// sections.
int32_t CsvHasSpread();
// The machine line's columns at the end of every line of `run` (after the figure columns),
// when a run of the file has one; "" when none has.
std::string CsvMachineColumns(const ReportRun &run);
// The kernel set column after them, `set` ("scalar" or an instruction set), when a run of the
// file has vector figures; "" when none has.
std::string CsvKernelSetColumn(const char *set);
