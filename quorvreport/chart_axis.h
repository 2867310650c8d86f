// What every chart of the page draws alike: the size axis from 4 KB to 1 GB, coordinates as
// text, and which figures can be drawn on a log axis.
#pragma once

#include <string>

const int sizeAxisRows = 19;  // 4 KB to 1048576 KB
extern const char *const sizeAxisLabels[sizeAxisRows];

// A coordinate to a tenth of a pixel, so that the same runs give the same bytes.
std::string Coordinate(double value);

// A figure that a log axis can show: finite and above 0.
bool Plotted(double figure);
