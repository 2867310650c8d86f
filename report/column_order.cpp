// The order in which every report prints a row's storage columns: the writer's and the
// reader's of the results file alike.
#include "report/results_table.h"

// Dot products first, then adds, then copies; double, single, integer within each.
const int32_t reportColumnOrder[resultColumns] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
