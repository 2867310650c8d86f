// The SVG text every chart is written in: elements with their places to a tenth of a pixel,
// so that the same runs give the same bytes in every build. Texts given to it are markup
// already (HtmlText for a file's text).
#pragma once

#include <string>

// A coordinate to a tenth of a pixel.
std::string Coordinate(double value);

// ` stroke-dasharray="DASH"`, or nothing for a solid line (DASH "").
std::string Dash(const char *dash);

// <line x1=.. y1=.. x2=.. y2=.. STYLE/>, STYLE its further attributes (`stroke="#666"`).
std::string SvgLine(double x1, double y1, double x2, double y2, const std::string &style);

// <rect x=.. y=.. width=.. height=.. STYLE/>.
std::string SvgRect(double x, double y, double width, double height, const std::string &style);

// <text x=.. y=..ATTRIBUTES>TEXT</text>, each of ATTRIBUTES with its leading space.
std::string SvgText(double x, double y, const std::string &attributes, const std::string &text);
// The same with class="NAME" first.
std::string SvgClassText(const char *name, double x, double y, const std::string &attributes,
                         const std::string &text);

// <circle cx=X cy=Y r=R/>, or holding `inside` (a <title>) when that is not "".
std::string SvgCircle(const std::string &x, const std::string &y, const char *r,
                      const std::string &inside);

// The point x,y added to a polyline's or polygon's list, a space before all but the first.
void AddPoint(std::string *points, const std::string &x, const std::string &y);
