// The colours of the charts: ten in turn, a run's the same in charts and tables; and the
// dash of each data type's line, the same in every chart that draws the types.
#pragma once

#include <cstddef>

#include "core/results_grid.h"

// By data type: double solid, single dashed, integer dotted (an SVG stroke-dasharray).
extern const char *const typeDashes[resultTypes];

// The colour at `place` in the charts' list of colours (an eleventh takes the first again).
const char *ChartColour(size_t place);

// The colour of the run at `run` in the list of runs.
inline const char *RunColour(size_t run) {
    return ChartColour(run);
}
