// The runs a page holds: the first maxPageRuns, and the count of the rest.
#include "quorvreport/page/page_runs.h"

#include <memory>

// Collects the runs for a page as they are handed over one at a time, in the one shared record
// that the functions here change. StartPage has to come first, then for each run HoldPageRun, its
// thread sections through HoldPageThread, and HoldPageRunEnd. The later calls don't look up their
// run: they write to the last one held, and holdingLast tells them whether that is the run being
// given. LeftOutText turns the counts into words.
PageRuns pageRuns;

void StartPage(FILE *) {
    pageRuns.runs.clear();
    pageRuns.runs.shrink_to_fit();
    pageRuns.leftOut = 0;
    pageRuns.threadsLeftOut = 0;
    pageRuns.holdingLast = 0;
}

void HoldPageRun(FILE *, const ReportRun &run) {
    // Tested before the push: with 100 runs held, 100 < 100 fails, so run 101 is counted and its
    // later sections are ignored.
    pageRuns.holdingLast = pageRuns.runs.size() < maxPageRuns;
    if (!pageRuns.holdingLast) {
        ++pageRuns.leftOut;
        return;
    }
    pageRuns.runs.push_back(run);
    // Its thread sections come one at a time, after it.
    pageRuns.runs.back().threadSections.clear();
    // Cleared with the sections, because the two lists are filled in step and must start out
    // equally long.
    pageRuns.runs.back().threadSpreads.clear();
    pageRuns.runs.back().vectorThreadSections.clear();
}

void HoldPageThread(FILE *, const ReportRun &, const ResultsSection &section,
                    const CellSpread *spread) {
    if (!pageRuns.holdingLast) return;
    ReportRun &run = pageRuns.runs.back();
    // Vector sections have a list and a limit of their own, but share the left-out count with the
    // others. Their spread is not kept.
    if (section.hasVector) {
        if (run.vectorThreadSections.size() < maxPageThreadSections)
            run.vectorThreadSections.push_back(section);
        else
            ++pageRuns.threadsLeftOut;
        return;
    }
    if (run.threadSections.size() >= maxPageThreadSections) {
        ++pageRuns.threadsLeftOut;
        return;
    }
    run.threadSections.push_back(section);
    // A null is pushed when there is no spread, so that threadSpreads[i] still belongs to
    // threadSections[i]. The spread is copied, so the caller's pointer need not outlive the call.
    run.threadSpreads.push_back(spread ? std::make_shared<const CellSpread>(*spread) : nullptr);
}

void HoldPageRunEnd(FILE *, const ReportRun &run) {
    if (pageRuns.holdingLast) pageRuns.runs.back().endSections = run.endSections;
}

std::string LeftOutText() {
    const std::string threads = pageRuns.threadsLeftOut == 0
                                    ? std::string()
                                    : "Drawn: the first " + std::to_string(maxPageThreadSections) +
                                          " thread sections of each run; " +
                                          std::to_string(pageRuns.threadsLeftOut) + " left out.";
    if (pageRuns.leftOut == 0) return threads;
    const std::string drawn = std::to_string(pageRuns.runs.size());
    // With 100 runs held and 3 left out this gives 103.
    const std::string all =
        std::to_string(static_cast<int64_t>(pageRuns.runs.size()) + pageRuns.leftOut);
    return "Drawn: the first " + drawn + " of " + all + " runs; " +
           std::to_string(pageRuns.leftOut) +
           " left out. Choose the runs to draw with --last or --section N." +
           (threads.empty() ? "" : " " + threads);
}
