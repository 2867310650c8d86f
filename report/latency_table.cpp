// The latency sweep's record.
#include "report/latency_table.h"

#include <cstring>

// Holds the one global latency record, which StoreLatency fills a figure at a time.
LatencyTable latencyTable;

void StoreLatency(int32_t row, int32_t column, double nanoseconds) {
    if (row < 0 || row >= resultRows || column < 0 || column >= latencyColumns) return;
    latencyTable.nanoseconds[row][column] = nanoseconds;
    // Only grows: a random figure in row 4 makes it 5, and storing row 2 again leaves it.
    if (column == randomChainColumn && latencyTable.rowsMeasured < row + 1)
        latencyTable.rowsMeasured = row + 1;
}

int32_t ChainsMeasured(const LatencyTable &table) {
    // hugeChainColumn is 2, so it is also the count of the chains before it.
    return table.hugeColumn && table.hugeAvailable ? latencyColumns : hugeChainColumn;
}

void ResetLatencyTable() {
    std::memset(&latencyTable, 0, sizeof latencyTable);
}
