// How a run is told apart in charts: its colour (RunColour) and the marker of its points,
// so that the first 60 runs all differ (ten colours, each with six markers in turn).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

const int32_t runMarkers = 6;

// The marker of the run at `run` in the list of runs: 0 circle, 1 square, 2 triangle,
// 3 diamond, 4 triangle pointing down, 5 cross; it changes after every ten runs, when the
// colours begin again.
int32_t RunMarker(size_t run);

// "circle", "square", ...
const char *MarkerName(int32_t marker);

// The marker as an SVG element centred on (x, y), about 6 pixels across, holding `inside`
// (a <title>, or nothing); it takes its colour from the enclosing group.
std::string MarkerSvg(int32_t marker, const std::string &x, const std::string &y,
                      const std::string &inside);

// A run's line and marker in its colour, as the charts draw them, as an <svg> 30 by 12
// pixels to stand in a line of text.
std::string RunSwatch(size_t run);
