// The parts of a run's item in the JSON document, one file each: json_export.cpp only
// assembles them. The kinds' parts of the part table (report_parts.h) are written with the
// primitives of json_text.h.
#pragma once

#include <string>

#include "quorvreport/exports/json_text.h"
#include "quorvreport/parts/report_parts.h"
#include "quorvreport/runs/report_runs.h"

// The run's own section (json_run.cpp).
// Its rows, as the value of a key at `depth`.
void RowsText(std::string &text, int depth, const ReportRun &run);
// The rate of bytes moved of a row's kernels, as the value of a key at `depth`.
void MovedRatesText(std::string &text, int depth, const double (&speeds)[resultColumns]);
// Its summaries, as the value of a key at `depth`: the memory ratio lines, the MIPS rows and
// the largest MFLOPS.
void SummariesText(std::string &text, int depth, const ResultsSection &section);
// A section's machine lines and their fields; null when it has none.
Json SectionMachineJson(const ResultsSection &section);
// A part's machine lines (its latency or vector part's): os, cpu, memory and the free KB at
// its end; null when it has none.
Json PartMachineJson(int32_t hasMachine, const SystemDescription &machine);
// The machine line's fields, null where it says unknown.
Json MachineLineJson(const MachineLine &machine);
// The cache levels of the run's curves, each with its first and last size.
Json LevelsJson(const ReportRun &run);

// A vector thread section's streaming figures by row (json_vector.cpp), as the value of a key at
// `depth`.
void StreamingRowsText(std::string &text, int depth, const VectorSection &vector);

// A thread section's item at `depth` (json_threads.cpp): its count, times, status and
// largest spread, and per row the aggregate MB/s of every kernel with the row's largest
// spread. Of a median run, how many repeats, with `spread` over them (null for a section
// alone).
std::string ThreadItem(const ReportRun &run, const ResultsSection &section,
                       const CellSpread *spread, int depth);

// With --compare, the run's ratios to the base (json_compare.cpp): {"base": {file, section},
// "levels": [...], "sizes": [...]}, per level of the base and per size both have, the
// latency chains among the operations; the figures of compare_fields.h's CSV columns.
Json ComparisonJson(const ReportRun &run);
