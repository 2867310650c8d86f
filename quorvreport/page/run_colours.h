// The colours of the charts: ten in turn, a run's the same in charts and tables.
#pragma once

#include <cstddef>

// The colour at `place` in the charts' list of colours (an eleventh takes the first again).
const char *ChartColour(size_t place);

// The colour of the run at `run` in the list of runs.
inline const char *RunColour(size_t run) {
    return ChartColour(run);
}
