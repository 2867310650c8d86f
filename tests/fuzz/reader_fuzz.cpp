// The reader and everything QuorvReport makes of what it reads, on any bytes, for libFuzzer
// under ASan and UBSan. The first byte also picks where the input is split into two blocks,
// so that lines cut between blocks are tried too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "quorvreport/outputs.h"
#include "quorvreport/report_runs.h"
#include "report/results_reader.h"

namespace {

const size_t maxRuns = 16;

void Keep(const ResultsSection &section, void *context) {
    std::vector<ReportRun> *runs = static_cast<std::vector<ReportRun> *>(context);
    if (runs->size() >= maxRuns) return;
    runs->push_back(ReportRun());
    runs->back().file = "fuzz.txt";
    runs->back().section = section;
    FindCacheLevels(section.table, &runs->back().levels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FILE *sink = std::fopen("/dev/null", "wb");
    const char *bytes = reinterpret_cast<const char *>(data);
    const size_t split = size > 0 ? data[0] % (size + 1) : 0;
    std::vector<ReportRun> runs;
    SectionReader reader;
    StartReading(&reader, Keep, &runs);
    ReadBytes(&reader, bytes, split);
    ReadBytes(&reader, bytes + split, size - split);
    FinishReading(&reader);
    if (!runs.empty() && sink) {
        WriteListing(sink, runs);
        WriteCsv(sink, runs);
        WriteJson(sink, runs);
        WriteHtml(sink, runs);
        WriteSvg(sink, runs);
    }
    return 0;
}
