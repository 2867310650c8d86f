// The one record between measuring and reporting, and the column order every report uses.
#include "report/results_table.h"

ResultsTable resultsTable;

// Dot products first, then adds, then copies; double, single, integer within each.
const int32_t reportColumnOrder[resultColumns] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
