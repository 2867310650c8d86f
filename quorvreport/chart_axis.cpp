// The size axis, coordinates and drawable figures the charts share.
#include "quorvreport/chart_axis.h"

#include <cmath>
#include <cstdio>

const char *const sizeAxisLabels[sizeAxisRows] = {
    "4K", "8K", "16K", "32K", "64K", "128K", "256K", "512K", "1M", "2M",
    "4M", "8M", "16M", "32M", "64M", "128M", "256M", "512M", "1G"};

std::string Coordinate(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

bool Plotted(double figure) {
    return std::isfinite(figure) && figure > 0.0;
}
