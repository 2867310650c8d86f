// The region a size lies in.
#include "quorvreport/levels/level_regions.h"

const char *LevelOfRow(const CacheLevels &levels, int32_t row) {
    for (int32_t i = 0; i < levels.regionCount; ++i)
        if (row >= levels.firstRow[i] && row <= levels.lastRow[i]) return levels.label[i];
    return "";
}
