// The two pages, HTML and SVG: the runs a page holds until it is written (as many as it draws,
// and a count of those it leaves out, so that its memory does not grow with the file), and
// their writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "quorvreport/runs/report_runs.h"

// A page draws at most this many runs; of more, it says how many it left out.
const size_t maxPageRuns = 100;

// Of a run's thread sections, a page draws at most this many: as many as one run writes.
const size_t maxPageThreadSections = static_cast<size_t>(maxThreadSections);

struct PageRuns {
    // The first maxPageRuns runs given, in their order, each with the first
    // maxPageThreadSections of its thread sections and of its vector thread sections.
    std::vector<ReportRun> runs;
    int64_t leftOut;         // runs given beyond them
    int64_t threadsLeftOut;  // thread sections of the runs drawn beyond those
    int32_t holdingLast;     // 1 while the thread sections given are those of the last run held
};

extern PageRuns pageRuns;

// Empties pageRuns for a new page; `out` is not written yet.
void StartPage(FILE *out);
// Holds `run` for the page, or counts it as left out.
void HoldPageRun(FILE *out, const ReportRun &run);
// Holds a thread section of the run given last with it (and its spread, of a median group),
// or counts it as left out.
void HoldPageThread(FILE *out, const ReportRun &run, const ResultsSection &section,
                    const CellSpread *spread);
// Takes the run-end sections of the run held last, now that it has ended.
void HoldPageRunEnd(FILE *out, const ReportRun &run);
// What a page says of the runs it left out: "" when it left out none.
std::string LeftOutText();

// One self-contained page of the held runs: a line per run, the charts of each kind of
// section, then each run's tables.
void WriteHtmlEnd(FILE *out);
// The charts on the size axis alone, as one SVG document.
void WriteSvgEnd(FILE *out);
