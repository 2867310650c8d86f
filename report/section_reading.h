// What the reader's grammar files share: where a line belongs, the walk through a layout's
// opening lines and rows, and the description lines every part ends with. Only the reader's
// own files include it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "report/line_match.h"
#include "report/results_layout.h"
#include "report/results_reader.h"

// Where the next line belongs: the states every part shares; a grammar numbers its own from
// firstPartState on.
enum ReaderState : int32_t {
    seekTitle,    // outside any section
    afterTitle,   // the empty line after a title
    expectStart,  // the start line: only with it does a section begin
    // The lines every part has, walked alike; `step` goes through each.
    inHeadings,      // the empty line, the part's layout lines (a HeadingStep), an empty line
    inRows,          // row lines, then the cancel mark or one empty line and the line after
    afterFailure,    // after "Cannot allocate memory"
    afterStop,       // empty lines after the section stopped: cut short or damaged yet
    inMachineLines,  // a part's machine line, the empty line and the three description lines
    // A completed section whose part staysOpen, until an attached part's title or anything else.
    afterCompleted,
    firstPartState,
};

// The steps of inHeadings, in the order of a SectionLayout.
enum HeadingStep : int32_t {
    startBlankStep,  // the empty line after the start line
    kernelStep,      // the kernel line, where the layout has one
    typesStep,       // the first column line, or the allocation failure
    unitsStep,       // the second column line
    unitsBlankStep,  // the empty line under it; then the rows
};

void CopyText(char *to, size_t size, const char *from, size_t length);

// The end line, its stamp whole.
bool MatchEndLine(const char *line, size_t length, LineFields *fields);

// The size and the three groups of three figures of a speed grid's row in `layout`, from the
// start of `line`: where they end, or noMatch.
size_t MatchSpeedGrid(const SectionLayout &layout, const char *line, size_t length,
                      LineFields *fields);

// One line of inHeadings in `layout`; false when it is not the line of its step.
bool ReadHeadingLine(SectionReader *reader, const SectionLayout &layout, const char *line,
                     size_t length);

// One line of inRows: `readRow` reads a row, `readAfterRows` the line after the rows' empty
// line; empty lines are counted for the cancel mark.
typedef bool (*PartLineReader)(SectionReader *reader, const char *line, size_t length);
bool ReadRowsLine(SectionReader *reader, const char *line, size_t length, PartLineReader readRow,
                  PartLineReader readAfterRows);

// One line of inMachineLines. The part ends with its memory line; a section whose title row
// stays open then waits for the parts that may be attached to it.
bool ReadMachineLines(SectionReader *reader, const char *line, size_t length);

// Visits the section under way with `status` and looks for the next title.
void EndSection(SectionReader *reader, int32_t status);
