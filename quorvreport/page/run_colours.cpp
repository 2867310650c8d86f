// The charts' colours, by their place in the list, and the data types' dashes.
#include "quorvreport/page/run_colours.h"

const char *const typeDashes[resultTypes] = {"", "7 4", "2 3"};

const char *ChartColour(size_t place) {
    static const char *const colours[10] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                            "#8c564b", "#e377c2", "#17becf", "#bcbd22", "#7f7f7f"};
    return colours[place % 10];
}
