// The runs a page holds: the first maxPageRuns, and the count of the rest.
#include "quorvreport/page_runs.h"

// Holds copies of the runs for one page in a global that the three functions share: StartPage must
// empty it before a page's first HoldPageRun, and LeftOutText is right only once every run has
// been offered.
PageRuns pageRuns;

void StartPage(FILE *) {
    pageRuns.runs.clear();
    // clear alone would keep the capacity the earlier runs took.
    pageRuns.runs.shrink_to_fit();
    pageRuns.leftOut = 0;
}

void HoldPageRun(FILE *, const ReportRun &run) {
    if (pageRuns.runs.size() < maxPageRuns)
        pageRuns.runs.push_back(run);
    else
        ++pageRuns.leftOut;
}

std::string LeftOutText() {
    if (pageRuns.leftOut == 0) return "";
    const std::string drawn = std::to_string(pageRuns.runs.size());
    const std::string all =
        std::to_string(static_cast<int64_t>(pageRuns.runs.size()) + pageRuns.leftOut);
    return "Drawn: the first " + drawn + " of " + all + " runs; " +
           std::to_string(pageRuns.leftOut) +
           " left out. Choose the runs to draw with --last or --section N.";
}
