// The --compare part of a run's item: its ratios to the base, rounded as the CSV columns
// round them (ExportedRatio).
#include <cmath>
#include <cstdint>

#include "quorvreport/exports/compare_fields.h"
#include "quorvreport/exports/json_parts.h"
#include "quorvreport/text/text_clean.h"

namespace {

// Builds the comparison object of a run's JSON item: first the median ratios of each base level,
// then the ratios of each size. Both lists take their shape from KernelRatios, which is handed
// lookups by column and by chain, so one function serves medians and single rows. The medians come
// from CompareLines, as they do for the CSV, while the ratios of single sizes are worked out here.
Json RatioJson(double ratio) {
    return Figure(ExportedRatio(ratio));
}

// The latency row of the run at `bytes`, or -1.
int32_t LatencyRowOf(const ReportRun &run, int32_t bytes) {
    const LatencyTable &table = run.section.latency.table;
    if (!run.section.hasLatency) return -1;
    // Sizes must match to the byte; the first matching row wins.
    for (int32_t r = 0; r < table.rowsMeasured && r < resultRows; ++r)
        if (table.usedBytes[r] == bytes) return r;
    return -1;
}

// {"dot": {"double": .., ...}, ..., "latency": {"random": .., ...}}: `speed(column)` of the
// nine kernels, then `latency(chain)` of the `chains` chains both runs measured.
template <typename Speed, typename Latency>
Json KernelRatios(Speed speed, int32_t chains, Latency latency) {
    Json ratios = Json::object();
    for (int32_t op = 0; op < resultOperations; ++op) {
        Json types = Json::object();
        for (int32_t type = 0; type < resultTypes; ++type)
            types[typeNames[type]] = RatioJson(speed(ColumnOf(op, type)));
        ratios[operationNames[op]] = types;
    }
    // With no chain in common the "latency" key is left out altogether, not written empty.
    if (chains > 0) {
        Json latencies = Json::object();
        for (int32_t chain = 0; chain < chains; ++chain)
            latencies[latencyChainNames[chain]] = RatioJson(latency(chain));
        ratios["latency"] = latencies;
    }
    return ratios;
}

}  // namespace

Json ComparisonJson(const ReportRun &run) {
    const ReportRun &base = comparison.base;
    const ComparedLines lines = CompareLines(run);
    const int32_t chains = ComparedChains(run, base);
    Json levels = Json::array();
    for (int32_t b = 0; b < lines.bands.count; ++b) {
        Json level;
        level["baseLevel"] = lines.bands.label[b];
        level["fromKB1000"] = lines.bands.firstBytes[b] / 1000;
        level["toKB1000"] = lines.bands.lastBytes[b] / 1000;
        level["baseLevelRatio"] =
            KernelRatios([&](int32_t column) { return lines.speed[b][column].ratio; }, chains,
                         [&](int32_t chain) { return lines.latency[b][chain].ratio; });
        levels.push_back(level);
    }
    Json sizes = Json::array();
    const ResultsTable &table = run.section.table;
    for (int32_t r = 0; r < table.rowsMeasured && r < resultRows; ++r) {
        const int32_t band = BandOfBytes(lines.bands, table.usedBytes[r]);
        // One finite ratio among the columns is enough to list the size. Sizes without any, or
        // outside the base's bands, are skipped, so "sizes" can be shorter than the run's table. A
        // size that only the latency table has is never listed, as the loop walks the bandwidth
        // rows.
        bool shared = false;
        for (int32_t column = 0; column < resultColumns; ++column)
            shared = shared || std::isfinite(SpeedRatio(run, base, r, column));
        if (!shared || band < 0) continue;
        // Latency rows have their own numbering, so `r` can't index them; the row is found again
        // by its size.
        const int32_t latencyRow = LatencyRowOf(run, table.usedBytes[r]);
        Json size;
        size["sizeKB1000"] = table.usedBytes[r] / 1000;
        size["baseLevel"] = lines.bands.label[band];
        size["ratioToBase"] = KernelRatios(
            [&](int32_t column) { return SpeedRatio(run, base, r, column); }, chains,
            [&](int32_t chain) {
                // NaN stands for a size without a latency row, which keeps -1 from being used as a
                // row index. The "latency" object still gets its keys, since `chains` depends on
                // the two runs and not on the size.
                return latencyRow < 0 ? std::nan("") : LatencyRatio(run, base, latencyRow, chain);
            });
        sizes.push_back(size);
    }
    Json json;
    json["base"] = Json{{"file", CleanName(base.file)}, {"section", base.section.index}};
    json["levels"] = levels;
    json["sizes"] = sizes;
    return json;
}
