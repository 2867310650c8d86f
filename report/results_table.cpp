// The one record between measuring and reporting.
#include "report/results_table.h"

ResultsTable resultsTable;
