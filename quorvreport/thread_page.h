// The page's part for thread sections: per operation the aggregate curves, a line per thread
// count beside the single-thread one; the scaling chart; and each thread section's table.
#pragma once

#include <string>
#include <vector>

#include "quorvreport/report_runs.h"

// "1 thread", "4 threads".
std::string CountLabel(int32_t threads);

// The aggregate charts (one per operation: MB/s against size on a log 2 axis, a log 10 MB/s
// axis) and the scaling chart (aggregate MB/s against thread count at a cache size and at
// the largest size, with N times one thread for comparison), as <svg> elements.
std::string ThreadChartsHtml(const std::vector<ReportRun> &runs);

// Each thread section of `run`: its count, status and largest spread, and its rows.
std::string ThreadTablesHtml(const ReportRun &run);
