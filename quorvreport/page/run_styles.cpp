// Markers drawn as small paths around their centre, and a run's swatch of line and marker.
#include "quorvreport/page/run_styles.h"

#include "quorvreport/page/run_colours.h"

namespace {

// Paths relative to the centre, drawn with a relative move from it.
const char *const markerPaths[runMarkers] = {
    "m-3,0a3,3 0 1,0 6,0a3,3 0 1,0 -6,0z",  // circle
    "m-2.7,-2.7h5.4v5.4h-5.4z",             // square
    "m0,-3.5l3.2,5.5h-6.4z",                // triangle
    "m0,-3.6l3.6,3.6l-3.6,3.6l-3.6,-3.6z",  // diamond
    "m0,3.5l3.2,-5.5h-6.4z",                // triangle pointing down
    "m-3,-1h2v-2h2v2h2v2h-2v2h-2v-2h-2z",   // cross
};
const char *const markerNames[runMarkers] = {"circle",  "square",        "triangle",
                                             "diamond", "down triangle", "cross"};
const size_t coloursBeforeRepeat = 10;

}  // namespace

int32_t RunMarker(size_t run) {
    return static_cast<int32_t>((run / coloursBeforeRepeat) % runMarkers);
}

const char *MarkerName(int32_t marker) {
    return markerNames[marker];
}

std::string MarkerSvg(int32_t marker, const std::string &x, const std::string &y,
                      const std::string &inside) {
    return "<path d=\"M" + x + "," + y + markerPaths[marker] + "\" stroke-width=\"1\">" + inside +
           "</path>";
}

std::string RunSwatch(size_t run) {
    return std::string(
               "<svg class=\"swatch\" width=\"30\" height=\"12\" viewBox=\"0 0 30 12\" "
               "stroke=\"") +
           RunColour(run) + "\" fill=\"" + RunColour(run) +
           "\"><line x1=\"1\" y1=\"6\" x2=\"29\" y2=\"6\" stroke-width=\"2\"/>" +
           MarkerSvg(RunMarker(run), "15", "6", "") + "</svg>";
}
