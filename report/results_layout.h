// What the lines of every kind of results-file section share, as the writer prints them and
// the reader matches them: the start, end, memory and allocation-failure lines, the speed
// grid's row, the machine line's label, and the layout record each kind's header fills with
// its own texts (results_file.h, latency_file.h, thread_file.h, vector_section.h,
// loaded_latency.h; the grid's headings in grid_headings.h). Each is one line without its line
// feed; the writer adds the line feeds.
#pragma once

#include "core/kernel_facts.h"

// What every kind's title begins with: the reader tries its titles only on a line that does.
constexpr char titleStart[] = "      Memory ";

constexpr bool BeginsWith(const char *text, const char *start) {
    for (int i = 0; start[i]; ++i)
        if (text[i] != start[i]) return false;
    return true;
}

// Seconds per test, and the start stamp (which brings its own line feed).
constexpr char startLineFormat[] = " %10.3f seconds per test, Start %s";
// A row: the size in KB and three groups of three speeds, in report column order.
constexpr char rowSizeFormat[] = "%7d  ";
constexpr char rowGroupFormat[] = "%7.0f%7.0f%7.0f";
// The end stamp (which brings its own line feed).
constexpr char endLineFormat[] = "                End of test %s";

// The memory line of the start-up description and the free KB (of 1024 bytes) at the end.
constexpr char memoryLineFormat[] = "%s, at end %llu KB";

// Written instead of the column heading when a work buffer cannot be had.
constexpr char allocationFailureLine[] = "Cannot allocate memory";
// A cancelled run ends its rows with this many empty lines.
constexpr int cancelMarkLines = 3;

// What the writer walks for each kind of section. Every section opens alike: an empty line,
// the title, an empty line, the start line (whose stamp brings the line feed) and an empty
// line, then the kernel line where the kind has one. After its allocation come the column
// lines, data types (or chain kinds) and units, and an empty line; the rows of a kind that
// measures the nine kernels are the size and three groups of three figures.
struct SectionLayout {
    const char *titleFormat;     // the version text, then a thread section's thread count
    const char *kernelLine;      // nullptr: none
    const char *typesLine;       // the first column line
    const char *unitsLine;       // the second
    const char *rowSizeFormat;   // the size in KB
    const char *rowGroupFormat;  // one operation's three figures; nullptr: not a speed grid
};

// 1 when `part` stands in `text`.
constexpr bool Contains(const char *text, const char *part) {
    for (int i = 0; text[i]; ++i) {
        int j = 0;
        while (part[j] && text[i + j] == part[j]) ++j;
        if (!part[j]) return true;
    }
    return false;
}

// 1 when every operation's formula stands in `kernelLine` and every type's label in
// `columnLine`.
constexpr bool PrintsTheFacts(const char *kernelLine, const char *columnLine) {
    for (const OperationFacts &operation : operationFacts)
        if (!Contains(kernelLine, operation.formula)) return false;
    for (const TypeFacts &type : typeFacts)
        if (!Contains(columnLine, type.label)) return false;
    return true;
}

// The machine line of this program's own sections (all but the run's own), just above the empty
// line before their description lines: the label, then "key value" fields, each separated by
// the separator (machine_line.cpp), in the order cpu, host, os, thp, smt, governor,
// hypervisor. A value that is not known is "unknown".
constexpr char machineLineLabel[] = " Machine: ";
constexpr char machineFieldSeparator[] = "; ";
