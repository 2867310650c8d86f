// SVG elements as text.
#include "quorvreport/page/svg_text.h"

#include <cstdio>

std::string Coordinate(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Dash(const char *dash) {
    // Looks at the first character, so `dash` must not be null; "" stands for solid.
    return dash[0] ? std::string(" stroke-dasharray=\"") + dash + "\"" : std::string();
}

std::string SvgLine(double x1, double y1, double x2, double y2, const std::string &style) {
    return "<line x1=\"" + Coordinate(x1) + "\" y1=\"" + Coordinate(y1) + "\" x2=\"" +
           Coordinate(x2) + "\" y2=\"" + Coordinate(y2) + "\" " + style + "/>";
}

std::string SvgRect(double x, double y, double width, double height, const std::string &style) {
    return "<rect x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" width=\"" +
           Coordinate(width) + "\" height=\"" + Coordinate(height) + "\" " + style + "/>";
}

std::string SvgText(double x, double y, const std::string &attributes, const std::string &text) {
    // The attributes follow the closing quote directly, unlike the style of SvgLine and SvgRect,
    // which gets its space here.
    return "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\"" + attributes + ">" +
           text + "</text>";
}

std::string SvgClassText(const char *name, double x, double y, const std::string &attributes,
                         const std::string &text) {
    return std::string("<text class=\"") + name + "\" x=\"" + Coordinate(x) + "\" y=\"" +
           Coordinate(y) + "\"" + attributes + ">" + text + "</text>";
}

std::string SvgCircle(const std::string &x, const std::string &y, const char *r,
                      const std::string &inside) {
    // The radius is put in as written, so "2.5" and "3" stay as they are.
    const std::string open = "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + r + "\"";
    return inside.empty() ? open + "/>" : open + ">" + inside + "</circle>";
}

void AddPoint(std::string *points, const std::string &x, const std::string &y) {
    *points += (points->empty() ? "" : " ") + x + "," + y;
}
