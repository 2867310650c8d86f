// Each run's own cache levels as a strip in its colour under a chart of several runs, so that
// every chart shows them the same way whether or not the runs agree enough to be shaded.
#pragma once

#include <string>
#include <vector>

#include "quorvreport/page/chart_frame.h"
#include "quorvreport/runs/report_runs.h"

// The strips of `runs`, one under another from `y0`, across the plot of `frame`, each
// frame.stripHeight high.
std::string LevelStrips(const ChartFrame &frame, const std::vector<ReportRun> &runs, double y0);
// The height they take, none for a single run, which has no strip.
double LevelStripsHeight(const ChartFrame &frame, const std::vector<ReportRun> &runs);
