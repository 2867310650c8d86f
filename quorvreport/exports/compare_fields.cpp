// The --compare columns of the CSV export: ratios to four decimals (ExportedRatio), the
// figures of the JSON item's comparison too.
#include "quorvreport/exports/compare_fields.h"

#include <cmath>
#include <cstdio>

// Builds the three comparison fields that end a CSV line. CompareLines works out the median ratios
// per base band once per run, and the two CompareCsv functions then pair a row's own ratio with
// the median of the band its size falls in. Both go through Fields, so bandwidth and latency lines
// keep the same column count.
const char compareCsvColumns[] = ",base_level,ratio_to_base,base_level_ratio";
const char compareCsvBlank[] = ",,,";

namespace {

std::string RatioField(double ratio) {
    if (!std::isfinite(ratio)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", ExportedRatio(ratio));
    return text;
}

std::string Fields(const ComparedLines &lines, int32_t bytes, double ratio, int32_t column,
                   int32_t chain) {
    const int32_t band = BandOfBytes(lines.bands, bytes);
    // Without a ratio or a band all three fields stay empty, but their commas remain. If only the
    // band's median is not finite, just the last field is empty: label L2 and ratio 1.25 give
    // ",L2,1.2500,".
    if (!std::isfinite(ratio) || band < 0) return compareCsvBlank;
    // A negative `chain` selects the bandwidth medians; otherwise `column` is ignored.
    const BandRatio &level = chain < 0 ? lines.speed[band][column] : lines.latency[band][chain];
    return std::string(",") + lines.bands.label[band] + "," + RatioField(ratio) + "," +
           RatioField(level.ratio);
}

}  // namespace

ComparedLines CompareLines(const ReportRun &run) {
    ComparedLines lines{};
    const ReportRun &base = comparison.base;
    // Bands come from the base, not from `run`, so every index into `speed` and `latency` must be
    // looked up in these same bands.
    lines.bands = BandsOf(base);
    for (int32_t b = 0; b < lines.bands.count; ++b) {
        for (int32_t column = 0; column < resultColumns; ++column)
            lines.speed[b][column] = BandSpeedRatio(run, base, lines.bands, b, column);
        for (int32_t chain = 0; chain < latencyColumns; ++chain)
            lines.latency[b][chain] = BandLatencyRatio(run, base, lines.bands, b, chain);
    }
    return lines;
}

std::string CompareCsvKernel(const ComparedLines &lines, const ReportRun &run, int32_t row,
                             int32_t column) {
    return Fields(lines, run.section.table.usedBytes[row],
                  SpeedRatio(run, comparison.base, row, column), column, -1);
}

std::string CompareCsvLatency(const ComparedLines &lines, const ReportRun &run, int32_t row,
                              int32_t chain) {
    return Fields(lines, run.section.latency.table.usedBytes[row],
                  LatencyRatio(run, comparison.base, row, chain), 0, chain);
}
